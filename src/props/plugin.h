#pragma once
// The members of the props plug-in object that the client calls. The plug-in is an outside
// component; the client only relies on these calls, their arguments and results.
#include <cstdint>
#include <string>
#include <vector>

#include "connection/packet_format.h"

// The seat argument of rec_state for the kinds that name no seat.
constexpr int16_t kNoSeat = -1;

class PropPluginApi {
  public:
    virtual ~PropPluginApi() = default;

    // A received plug-in packet, whole.
    virtual void Rec_MSG(Packet& packet) = 0;
    // Outgoing items waiting; GetSendBuff fills the next one.
    virtual int32_t CheckSendBuff() = 0;
    virtual void GetSendBuff(std::string& picture, std::string& text, std::vector<uint8_t>& packet,
                             int32_t& kind, std::vector<int32_t>& geometry,
                             std::vector<int32_t>& style) = 0;
    // The settlement messages of the hand are complete; the results follow through GetScoreInfo.
    virtual void InitShowEnd() = 0;
    // 1 when the hand's prop results are ready and the three arrays are filled.
    virtual int32_t GetScoreInfo(std::vector<std::string>& resultTexts, std::vector<double>& gold,
                                 std::vector<std::string>& prizeTexts) = 0;
    virtual void InitShowNext(bool show) = 0;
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
};
