#pragma once
// The practice props plug-in: treasure chests after each hand, the bank, a whisper and the
// players' cards on its keys, and the props packets of the practice server, in the client's props
// plug-in interface. Every call is written as one line to practice-plugin.log in the program
// folder (README.md).
#include <array>
#include <deque>
#include <fstream>
#include <string>

#include "practice-plugin/props_protocol.h"
#include "props/plugin_class.h"

namespace practice_plugin {

class PracticePlugin : public trovel::Plugin {
  public:
    bool Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                 const std::string& name) override;
    bool GetBaoInfo(trovel::ChestInfo& chests) override;
    int32_t CheckSendBuff() override;
    void GetSendBuff(trovel::SendItem& item) override;
    void Rec_MSG(trovel::Packet& packet) override;
    void InitShowEnd() override;
    int32_t GetScoreInfo(trovel::ScoreInfo& info) override;
    void InitShowNext(bool show) override;
    void ShowGif(int16_t which, bool show) override;
    bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                     int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                     const std::string& figureCode) override;
    bool ClearUser(int16_t side) override;
    bool Ainit(const std::string& file) override;
    void rec_state(int32_t kind, int16_t& flag, int16_t side) override;
    void SetKeyDown(int16_t& keyCode) override;
    void setbankstate(int32_t state) override;
    void FixBuffPos() override;
    bool ShowWqVideo(int16_t side, bool show, int32_t reserved) override;
    void UpdataMyProp(bool flag) override;
    void InitExit(int16_t& flag) override;
    void Failed(const char* member, const char* what) noexcept override;

  private:
    struct Player {
        bool present = false;
        std::string nickName;
        std::string title;
        int16_t seat = 0;  // the seat bit
    };

    void Log(const std::string& line);
    // Outgoing items.
    void Say(const std::string& text);
    void ShowText(const std::string& text, int32_t width, int32_t height, int32_t left, int32_t top,
                  int32_t ticks);
    void Send(int16_t kind, int16_t v1 = 0, int16_t v2 = 0, int16_t v3 = 0);
    void Ask(int32_t kind, int side);
    // A design pixel at the layout the plug-in was started with.
    int32_t Px(int32_t v) const;
    // The view side of a seat index 0-3; -1 while the own seat is not known.
    int SideOfSeat(int seatIndex) const;
    void Answer(const practice_props::Bytes& p);

    std::ofstream log_;
    int16_t layout_ = 1;
    std::array<Player, 4> players_{};
    // This hand's chests per view side, and whether the server said they are complete.
    std::array<practice_props::ChestRecord, 4> chests_{};
    bool scoreReady_ = false;
    // From the chests' opening to the end of their result.
    bool chestsOpen_ = false;
    bool connectionLost_ = false;
    // The view side whose card F6 asks for next.
    int nextCard_ = 1;
    std::deque<trovel::SendItem> queue_;
};

}  // namespace practice_plugin
