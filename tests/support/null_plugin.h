/*
 * Gives each call an empty body or a result of 0 or false, so that a derived test class has to
 * write only the calls it watches.
 */
#pragma once
// A props plug-in that does nothing; tests override the calls they watch.
#include "props/plugin.h"

namespace test {

class NullPlugin : public PropPluginApi {
  public:
    void Rec_MSG(Packet&) override {}
    int32_t CheckSendBuff() override { return 0; }
    // The caller's strings, buffers and numbers keep what they held, here and in the other calls
    // that take references.
    void GetSendBuff(std::string&, std::string&, std::vector<uint8_t>&, int32_t&,
                     std::vector<int32_t>&, std::vector<int32_t>&) override {}
    void InitShowEnd() override {}
    int32_t GetScoreInfo(std::vector<std::string>&, std::vector<double>&,
                         std::vector<std::string>&) override {
        return 0;
    }
    void InitShowNext(bool) override {}
    void rec_state(int32_t, int16_t&) override {}
    void SetKeyDown(int16_t&) override {}
    void setbankstate(int32_t) override {}
    void FixBuffPos() override {}
    bool ShowWqVideo(int16_t, bool, int32_t) override { return false; }
    void UpdataMyProp(bool) override {}
    void InitExit(int16_t&) override {}
};

}  // namespace test
