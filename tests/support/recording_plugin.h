#pragma once
// A props plug-in that records what the client asks of it and hands out the outgoing items and
// results a test gives it.
#include <optional>
#include <string>
#include <vector>

#include "client/client.h"
#include "props/plugin.h"

namespace test {

class RecordingPlugin : public PropPluginApi {
  public:
    // An outgoing item: its kind, text, packet and geometry.
    struct Item {
        int32_t kind = -1;
        std::string text;
        std::vector<uint8_t> packet;
        std::vector<int32_t> geometry;
    };

    // main: the table window, whose state SetKeyDown notes; none for a plug-in without one.
    explicit RecordingPlugin(const plat::Form* main = nullptr) : main_(main) {}

    void Rec_MSG(Packet& packet) override { received.push_back(packet); }
    int32_t CheckSendBuff() override { return static_cast<int32_t>(items.size()); }
    void GetSendBuff(std::string&, std::string& text, std::vector<uint8_t>& packet, int32_t& kind,
                     std::vector<int32_t>& geometry, std::vector<int32_t>&) override {
        if (items.empty()) return;
        Item item = items.front();
        items.erase(items.begin());
        kind = item.kind;
        text = item.text;
        packet = item.packet;
        geometry = item.geometry;
    }
    void InitShowEnd() override { ++showEnds; }
    int32_t GetScoreInfo(std::vector<std::string>&, std::vector<double>& gold,
                         std::vector<std::string>& prizes) override {
        gold = scoreGold;
        prizes = scorePrizes;
        return scoreReady;
    }
    void InitShowNext(bool) override { ++showNext; }
    void rec_state(int32_t kind, int16_t& flag, int16_t seat) override {
        calls.push_back("rec_state " + std::to_string(kind) + " " + std::to_string(flag) +
                        (seat == kNoSeat ? "" : " " + std::to_string(seat)));
        if (kind == 3) connectionState = flag;
    }
    bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                     int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                     const std::string& figureCode) override {
        calls.push_back("SetUserinfo " + nickName + " " + account + " " + std::to_string(seat) +
                        " " + std::to_string(side) + " " + (hasCredit ? "credit" : "-") + " " +
                        std::to_string(sex) + " " + title + " " + figureCode);
        return acceptUsers;
    }
    bool ClearUser(int16_t side) override {
        calls.push_back("ClearUser " + std::to_string(side));
        return true;
    }
    bool Ainit(const std::string& file) override {
        calls.push_back("Ainit " + file);
        return true;
    }
    void SetKeyDown(int16_t& key) override {
        bool minimised = main_ && main_->GetWindowState() == plat::WindowState::Minimized;
        keys.push_back(key);
        calls.push_back("SetKeyDown " + std::to_string(key) + (minimised ? " minimised" : ""));
        if (replaceKey) key = *replaceKey;
    }
    void setbankstate(int32_t state) override {
        calls.push_back("setbankstate " + std::to_string(state));
    }
    void FixBuffPos() override { ++fixed; }
    bool ShowWqVideo(int16_t seat, bool show, int32_t reserved) override {
        calls.push_back("ShowWqVideo " + std::to_string(seat) + " " + (show ? "show" : "close") +
                        " " + std::to_string(reserved));
        return show && popupOpens;
    }
    void UpdataMyProp(bool flag) override { updated.push_back(flag); }
    void InitExit(int16_t&) override {}

    // rec_state, SetUserinfo, ClearUser, Ainit, ShowWqVideo, SetKeyDown and setbankstate, one
    // line each.
    std::vector<std::string> calls;
    std::vector<int16_t> keys;
    // The key SetKeyDown leaves to the client, when set.
    std::optional<int16_t> replaceKey;
    std::vector<Item> items;
    std::vector<Packet> received;
    int16_t connectionState = 99;
    int32_t scoreReady = 0;
    std::vector<double> scoreGold;
    std::vector<std::string> scorePrizes;
    // What SetUserinfo answers, and whether ShowWqVideo opens the pop-up it is asked for.
    bool acceptUsers = true;
    bool popupOpens = false;
    int showNext = 0;
    int showEnds = 0;
    int fixed = 0;
    std::vector<bool> updated;

  private:
    const plat::Form* main_;
};

// Makes a recording plug-in the client's running props plug-in.
inline RecordingPlugin& InstallPlugin(Client& c, int16_t state = 1) {
    auto p = std::make_unique<RecordingPlugin>(&c.main);
    RecordingPlugin& ref = *p;
    c.props.PropPlugin = std::move(p);
    c.props.Prop_GameDllState = state;
    c.props.PropPluginReady = -1;
    return ref;
}

}  // namespace test
