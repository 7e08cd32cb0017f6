#pragma once
// A table client connected to the scripted server, with a props plug-in that records what the
// window code asks of it, and small helpers to look at windows and packets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "props/plugin.h"
#include "support/connected.h"

namespace bar {

// The props plug-in as the client sees it. Each call is written down as one line; SetKeyDown
// notes whether the table window was minimised at that moment and may change the key it is
// given.
class RecordingPlugin : public PropPluginApi {
  public:
    explicit RecordingPlugin(const plat::Form& main) : main_(&main) {}

    void Rec_MSG(Packet&) override {}
    int32_t CheckSendBuff() override { return static_cast<int32_t>(keyRequests.size()); }
    void GetSendBuff(std::string&, std::string& text, std::vector<uint8_t>&, int32_t& kind,
                     std::vector<int32_t>&, std::vector<int32_t>&) override {
        if (keyRequests.empty()) return;
        kind = 4;
        text = keyRequests.front();
        keyRequests.erase(keyRequests.begin());
    }
    void InitShowEnd() override {}
    int32_t GetScoreInfo(std::vector<std::string>&, std::vector<double>&,
                         std::vector<std::string>&) override {
        return 0;
    }
    void InitShowNext(bool) override {}
    void rec_state(int32_t kind, int16_t& flag) override {
        calls.push_back("rec_state " + std::to_string(kind) + " " + std::to_string(flag));
    }
    void SetKeyDown(int16_t& key) override {
        bool minimised = main_->GetWindowState() == plat::WindowState::Minimized;
        keys.push_back(key);
        calls.push_back("SetKeyDown " + std::to_string(key) + (minimised ? " minimised" : ""));
        if (replaceKey) key = *replaceKey;
    }
    void setbankstate(int32_t state) override {
        calls.push_back("setbankstate " + std::to_string(state));
    }
    void FixBuffPos() override {}
    bool ShowWqVideo(int16_t, bool, int32_t) override { return false; }
    void UpdataMyProp(bool) override {}
    void InitExit(int16_t&) override {}

    std::vector<std::string> calls;
    std::vector<int16_t> keys;
    std::optional<int16_t> replaceKey;
    // Key codes the plug-in asks the client to carry out (outgoing items of kind 4).
    std::vector<std::string> keyRequests;

  private:
    const plat::Form* main_;
};

// Makes the recording plug-in the client's running props plug-in.
inline RecordingPlugin& InstallPlugin(Client& c, int16_t state = 1) {
    auto p = std::make_unique<RecordingPlugin>(c.main);
    RecordingPlugin& ref = *p;
    c.props.PropPlugin = std::move(p);
    c.props.Prop_GameDllState = state;
    c.props.PropPluginReady = -1;
    return ref;
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cc.connected); }

    Client& c() { return cc.c(); }
    MainForm& m() { return cc.c().main; }

    RecordingPlugin& InstallPlugin(int16_t state = 1) { return bar::InstallPlugin(c(), state); }

    // The packets of a command that the server has received once the send slot has run.
    std::vector<Packet> Sent(uint8_t cmd) {
        cc.world.Advance(300);
        return cc.conn().PacketsWithCommand(cmd);
    }

    // Text of a chat packet, from byte 16 to the first zero byte.
    static std::string ChatText(const Packet& p);

    test::ConnectedClient cc;
};

inline std::string TableTest::ChatText(const Packet& p) {
    std::vector<uint8_t> gbk;
    for (size_t i = 16; i < 260 && p[i] != 0; ++i)
        gbk.push_back(p[i]);
    return plat::GbkToUtf8(gbk);
}

// A 16-bit value of a packet as sent (big-endian at byte 8 + 2i).
inline int16_t Value(const Packet& p, int i) {
    return static_cast<int16_t>((p[8 + 2 * i] << 8) | p[9 + 2 * i]);
}

// Where a window stands, shown, hidden or not loaded at all.
inline std::string StateOf(const plat::Form& f) {
    if (!f.Loaded()) return "unloaded";
    return f.Visible() ? "shown" : "hidden";
}

}  // namespace bar
