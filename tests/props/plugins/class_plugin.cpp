// A props plug-in written as a C++ class through the helper, for the loader's tests. Its start
// parameter picks what it does: 0 it works and hands out one item of each size the relay must
// see, 1 SetKeyDown throws, 2 GetSendBuff answers a geometry larger than its field. Built with
// TEST_THROWING_CONSTRUCTOR, the class cannot be made.
#include <stdexcept>

#include "props/plugin_class.h"

namespace {

class ClassPlugin : public trovel::Plugin {
  public:
    ClassPlugin() {
#if defined(TEST_THROWING_CONSTRUCTOR)
        throw std::runtime_error("no plug-in today");
#endif
    }

    bool Initdll(int16_t, int16_t initParam, const std::string&, const std::string&) override {
        mode_ = initParam;
        items_ = 2;
        return true;
    }
    bool GetBaoInfo(trovel::ChestInfo& chests) override {
        chests.positions[0] = {1, 2};
        chests.closedPicture = {'G', 'I', 'F'};
        return false;
    }
    int32_t CheckSendBuff() override {
        return items_;
    }
    void GetSendBuff(trovel::SendItem& item) override {
        if (items_ == 0) return;
        --items_;
        if (items_ == 1) {
            // A short packet and three geometry values: the relay's bounds must see them.
            item.kind = 2;
            item.packet.assign(100, 7);
            item.geometry = {1, 2, 3};
            item.text = "短";
        } else {
            item.kind = 0;
            item.text = "系统消息";
            item.packet.assign(TROVEL_PACKET_BYTES, 9);
            item.geometry.assign(mode_ == 2 ? TROVEL_GEOMETRY_CAPACITY + 1 : 5, 4);
        }
    }
    void Rec_MSG(trovel::Packet&) override {}
    void InitShowEnd() override {}
    int32_t GetScoreInfo(trovel::ScoreInfo& info) override {
        info.prizeLines[0] = "一|二";
        return 0;
    }
    void InitShowNext(bool) override {}
    void ShowGif(int16_t, bool) override {}
    bool SetUserinfo(const std::string&, const std::string&, int16_t, int16_t, bool, uint8_t,
                     const std::string&, const std::string&) override {
        return true;
    }
    bool ClearUser(int16_t) override {
        return true;
    }
    bool Ainit(const std::string&) override {
        return true;
    }
    void rec_state(int32_t, int16_t&, int16_t) override {}
    void SetKeyDown(int16_t& keyCode) override {
        if (mode_ == 1) throw std::runtime_error("no keys");
        keyCode = 0;
    }
    void setbankstate(int32_t) override {}
    void FixBuffPos() override {}
    bool ShowWqVideo(int16_t, bool show, int32_t) override {
        return show;
    }
    void UpdataMyProp(bool) override {}
    void InitExit(int16_t&) override {}

  private:
    int16_t mode_ = 0;
    int32_t items_ = 0;
};

}  // namespace

TROVEL_PLUGIN(ClassPlugin)
