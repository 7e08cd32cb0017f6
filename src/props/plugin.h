#pragma once
// The members of the props plug-in object that the client calls. The plug-in is an outside
// component; the client only relies on these calls, their arguments and results.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "platform/core/checked_array.h"

// The seat argument of rec_state for the kinds that name no seat.
constexpr int16_t kNoSeat = -1;

// The plug-in's chests as GetBaoInfo hands them over: places, pictures (GIF or BMP bytes) and
// timing, in pixels of the main window at the layout the plug-in was started with. Chests 5k to
// 5k + 4 are group k.
struct ChestLayout {
    using Point = plat::CheckedArray<int32_t, 2>;
    // Left and top of each chest image.
    plat::CheckedArray<Point, 15> ChestPositions{};
    // Where a chest opens.
    Point ChestCentre{};
    // Per view side, where an opened chest goes.
    plat::CheckedArray<Point, 4> ChestSeatTargets{};
    // Centre x and top of the chest label.
    Point ChestLabelAnchor{};
    // The props timer's interval in ms during the chest result, and the ticks of its count-up.
    plat::CheckedArray<int16_t, 2> ChestResultTiming{};
    std::vector<uint8_t> ChestClosedPicture;
    Point ChestClosedSize{};
    std::vector<uint8_t> ChestOpenedPicture;
    Point ChestOpenedSize{};
};

// The chest texts of a hand per view side: (0, side) the side's chest label, (1, side) its
// "|"-separated prize lines. A side with both empty has no chest.
using PrizeTexts = plat::CheckedArray<plat::CheckedArray<std::string, 4>, 2>;

// Whether no side has a chest text.
inline bool NoPrizeTexts(const PrizeTexts& texts) {
    for (const auto& row : texts)
        for (const std::string& t : row)
            if (!t.empty()) return false;
    return true;
}

class PropPluginApi {
  public:
    virtual ~PropPluginApi() = default;

    // Starts the plug-in for a table: the layout (1 at full scale, else 2), the start parameter
    // of the command line, the program folder and the name of the plug-in's configuration.
    // False: the client drops the plug-in.
    virtual bool Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                         const std::string& name) = 0;
    // True: the plug-in offers treasure chests, laid out in `chests`.
    virtual bool GetBaoInfo(ChestLayout& chests) = 0;

    // A received plug-in packet, whole.
    virtual void Rec_MSG(Packet& packet) = 0;
    // Outgoing items waiting; GetSendBuff fills the next one (all but `picture`, which no kind
    // of item shows: it keeps what it holds).
    virtual int32_t CheckSendBuff() = 0;
    virtual void GetSendBuff(std::string& picture, std::string& text, std::vector<uint8_t>& packet,
                             int32_t& kind, std::vector<int32_t>& geometry,
                             std::vector<int32_t>& style) = 0;
    // The settlement messages of the hand are complete; the results follow through GetScoreInfo.
    virtual void InitShowEnd() = 0;
    // 1 when the hand's prop results are ready and the three arrays are filled: per view side
    // its result lines, its gold, and its two chest texts.
    virtual int32_t GetScoreInfo(std::vector<std::string>& resultTexts, std::vector<double>& gold,
                                 PrizeTexts& prizeTexts) = 0;
    virtual void InitShowNext(bool show) = 0;
    // which 1: the chests open (show on) or their result ends (off).
    virtual void ShowGif(int16_t which, bool show) = 0;
    // A state of the table: kind 1 the action sound's switch, kind 2 whether the seat's video
    // panel shows no live video (flag on), kind 3 whether the connection is up again.
    virtual void rec_state(int32_t kind, int16_t& flag, int16_t seat) = 0;
    // Registers one player: nickname, account, seat bit, view side, whether the player has
    // credit, sex, title and figure code. False: the plug-in refuses the player.
    virtual bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                             int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                             const std::string& figureCode) = 0;
    // Forgets the player of a view side 1-3.
    virtual bool ClearUser(int16_t side) = 0;
    // Starts again from the named configuration file.
    virtual bool Ainit(const std::string& file) = 0;
    virtual void SetKeyDown(int16_t& keyCode) = 0;
    virtual void setbankstate(int32_t state) = 0;
    virtual void FixBuffPos() = 0;
    virtual bool ShowWqVideo(int16_t seat, bool show, int32_t reserved) = 0;
    virtual void UpdataMyProp(bool flag) = 0;
    virtual void InitExit(int16_t& flag) = 0;

    // A plug-in whose call failed, or that answered what the client cannot take, is given up:
    // from then on none of its code runs, and its members answer as a plug-in that does nothing
    // (no items, results not ready, False). The host learns of it once, inside the failing
    // call, through its handler, which must not destroy the plug-in.
    using FailureHandler = std::function<void(const std::string& reason)>;
    void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
    // What the plug-in handed back that the client left out, for the host's trace.
    using NoticeHandler = std::function<void(const std::string& line)>;
    void SetNoticeHandler(NoticeHandler handler) { onNotice_ = std::move(handler); }
    bool Failed() const { return failed_; }
    const std::string& FailureReason() const { return failureReason_; }

  protected:
    // Gives the plug-in up (the first time) and tells the host why.
    void ReportFailure(const std::string& reason) {
        if (failed_) return;
        failed_ = true;
        failureReason_ = reason;
        if (onFailure_) onFailure_(reason);
    }
    void ReportNotice(const std::string& line) {
        if (onNotice_) onNotice_(line);
    }

  private:
    FailureHandler onFailure_;
    NoticeHandler onNotice_;
    bool failed_ = false;
    std::string failureReason_;
};
