#pragma once
// A props plug-in that records what the client asks of it and hands out the outgoing items,
// results and chests a test gives it. A test can make any member fail (the plug-in is then
// given up, as a library's failed call gives it up) and run its own code inside a member.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/client.h"
#include "props/plugin.h"
#include "props/plugin_lifecycle.h"
#include "props/state.h"
#include "support/staging.h"

namespace test {

class RecordingPlugin : public PropPluginApi {
  public:
    // An outgoing item: its kind, text, packet, geometry and style.
    struct Item {
        Item(int32_t k = -1, std::string t = {}, std::vector<uint8_t> p = {},
             std::vector<int32_t> g = {}, std::vector<int32_t> s = {})
            : kind(k),
              text(std::move(t)),
              packet(std::move(p)),
              geometry(std::move(g)),
              style(std::move(s)) {}
        int32_t kind = -1;
        std::string text;
        std::vector<uint8_t> packet;
        std::vector<int32_t> geometry;
        std::vector<int32_t> style;
    };

    // main: the table window, whose state SetKeyDown notes; none for a plug-in without one.
    explicit RecordingPlugin(const plat::Form* main = nullptr) : main_(main) {}

    bool Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                 const std::string& name) override {
        if (Enter("Initdll")) return false;
        calls.push_back("Initdll " + std::to_string(layout) + " " + std::to_string(initParam) +
                        " " + programFolder + " " + name);
        return startAnswer;
    }
    bool GetBaoInfo(ChestLayout& layout) override {
        if (Enter("GetBaoInfo")) return false;
        calls.push_back("GetBaoInfo");
        layout = chests;
        return offersChests;
    }
    void Rec_MSG(Packet& packet) override {
        if (Enter("Rec_MSG")) return;
        received.push_back(packet);
        for (const auto& [at, value] : writes)
            packet[at] = value;
    }
    int32_t CheckSendBuff() override {
        if (Enter("CheckSendBuff")) return 0;
        return static_cast<int32_t>(items.size());
    }
    void GetSendBuff(std::string&, std::string& text, std::vector<uint8_t>& packet, int32_t& kind,
                     std::vector<int32_t>& geometry, std::vector<int32_t>& style) override {
        if (Enter("GetSendBuff") || items.empty()) return;
        Item item = items.front();
        items.erase(items.begin());
        kind = item.kind;
        text = item.text;
        packet = item.packet;
        geometry = item.geometry;
        style = item.style;
    }
    void InitShowEnd() override {
        if (Enter("InitShowEnd")) return;
        ++showEnds;
    }
    int32_t GetScoreInfo(std::vector<std::string>& texts, std::vector<double>& gold,
                         PrizeTexts& prizes) override {
        if (Enter("GetScoreInfo")) return 0;
        ++scorePolls;
        if (scoreTexts) texts = *scoreTexts;
        gold = scoreGold;
        prizes = scorePrizes;
        return scoreReady;
    }
    void InitShowNext(bool show) override {
        if (Enter("InitShowNext")) return;
        ++showNext;
        shownNext.push_back(show);
    }
    void ShowGif(int16_t which, bool show) override {
        if (Enter("ShowGif")) return;
        calls.push_back("ShowGif " + std::to_string(which) + " " + (show ? "show" : "end"));
    }
    void rec_state(int32_t kind, int16_t& flag, int16_t seat) override {
        if (Enter("rec_state")) return;
        calls.push_back("rec_state " + std::to_string(kind) + " " + std::to_string(flag) +
                        (seat == kNoSeat ? "" : " " + std::to_string(seat)));
        if (kind == 3) connectionState = flag;
    }
    bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                     int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                     const std::string& figureCode) override {
        if (Enter("SetUserinfo")) return false;
        calls.push_back("SetUserinfo " + nickName + " " + account + " " + std::to_string(seat) +
                        " " + std::to_string(side) + " " + (hasCredit ? "credit" : "-") + " " +
                        std::to_string(sex) + " " + title + " " + figureCode);
        return acceptUsers;
    }
    bool ClearUser(int16_t side) override {
        if (Enter("ClearUser")) return false;
        calls.push_back("ClearUser " + std::to_string(side));
        return true;
    }
    bool Ainit(const std::string& file) override {
        if (Enter("Ainit")) return false;
        calls.push_back("Ainit " + file);
        return true;
    }
    void SetKeyDown(int16_t& key) override {
        if (Enter("SetKeyDown")) return;
        bool minimised = main_ && main_->GetWindowState() == plat::WindowState::Minimized;
        keys.push_back(key);
        calls.push_back("SetKeyDown " + std::to_string(key) + (minimised ? " minimised" : ""));
        if (replaceKey) key = *replaceKey;
    }
    void setbankstate(int32_t state) override {
        if (Enter("setbankstate")) return;
        calls.push_back("setbankstate " + std::to_string(state));
    }
    void FixBuffPos() override {
        if (Enter("FixBuffPos")) return;
        ++fixed;
    }
    bool ShowWqVideo(int16_t seat, bool show, int32_t reserved) override {
        if (Enter("ShowWqVideo")) return false;
        calls.push_back("ShowWqVideo " + std::to_string(seat) + " " + (show ? "show" : "close") +
                        " " + std::to_string(reserved));
        return show && popupOpens;
    }
    void UpdataMyProp(bool flag) override {
        if (Enter("UpdataMyProp")) return;
        updated.push_back(flag);
    }
    void InitExit(int16_t& flag) override {
        if (Enter("InitExit")) return;
        calls.push_back("InitExit " + std::to_string(flag));
    }

    // Initdll, GetBaoInfo, ShowGif, rec_state, SetUserinfo, ClearUser, Ainit, ShowWqVideo,
    // SetKeyDown, setbankstate and InitExit, one line each.
    std::vector<std::string> calls;
    std::vector<int16_t> keys;
    // The key SetKeyDown leaves to the client, when set.
    std::optional<int16_t> replaceKey;
    std::vector<Item> items;
    std::vector<Packet> received;
    // Bytes Rec_MSG writes into the packet it is handed (position, value), as a plug-in may.
    std::vector<std::pair<int, uint8_t>> writes;
    int16_t connectionState = 99;
    // What Initdll answers; what GetBaoInfo answers and hands over.
    bool startAnswer = true;
    bool offersChests = false;
    ChestLayout chests;
    // What GetScoreInfo answers and hands over (the result texts only when set).
    int32_t scoreReady = 0;
    std::optional<std::vector<std::string>> scoreTexts;
    std::vector<double> scoreGold;
    PrizeTexts scorePrizes{};
    int scorePolls = 0;
    // What SetUserinfo answers, and whether ShowWqVideo opens the pop-up it is asked for.
    bool acceptUsers = true;
    bool popupOpens = false;
    int showNext = 0;
    std::vector<bool> shownNext;
    int showEnds = 0;
    int fixed = 0;
    std::vector<bool> updated;

    // Members that fail when called: the plug-in is given up with the member's name.
    std::set<std::string> failing;
    // Test code that runs inside a member (by name), when it is called, before its work; a
    // member that the plug-in is given up in (by failing, or by the code) does no work. The code
    // may unload the plug-in (ExitProp) but not destroy it.
    std::map<std::string, std::function<void()>> inside;
    // Every member called, in order, by name, failed ones included, given up or not.
    std::vector<std::string> entered;

  private:
    // True when the member is to do nothing: it failed now or the plug-in was given up before.
    bool Enter(const std::string& member) {
        entered.push_back(member);
        if (Failed()) return true;
        if (failing.count(member)) {
            ReportFailure(member + " failed");
            return true;
        }
        if (auto it = inside.find(member); it != inside.end() && it->second) it->second();
        return Failed();
    }

    const plat::Form* main_;
};

// Makes a recording plug-in the client's running props plug-in.
inline RecordingPlugin& InstallPlugin(Client& c, int16_t state = 1) {
    auto p = std::make_unique<RecordingPlugin>(&c.main);
    RecordingPlugin& ref = *p;
    WatchPlugin(c, ref);
    PropsOf(c).PropPlugin = std::move(p);
    PropsOf(c).Prop_GameDllState = state;
    PropsOf(c).PropPluginReady = -1;
    return ref;
}

// Starts the installed plug-in as a table's first player information starts it, logged in: the
// object is there, so InitProp goes straight to Initdll. True when it started.
inline bool StartInstalledPlugin(Client& c) {
    PropsOf(c).Prop_GameDllState = 0;
    PropsOf(c).PropPluginReady = 0;
    SetLoggedIn(c);
    return InitProp(c);
}

}  // namespace test
