#include "dispatch/player_panels.h"

#include <optional>
#include <string>

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/player_info.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "dispatch/roster.h"
#include "dispatch/state.h"
#include "dispatch/table_wealth.h"
#include "platform/core/convert.h"
#include "props/prop_host.h"
#include "restore/spectator.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/hand_state.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// The seat field of the own information and of a player whose seat is not known yet.
constexpr uint8_t kOwnInformation = 15;
constexpr uint8_t kSeatNotKnown = 0;
// Players counted at the table when the table window comes forward.
constexpr int16_t kThirdPlayer = 3;
// The rule labels: doubling by the dice, the least coins setting the multiple, the coin cap.
constexpr int kDiceRule = 0;
constexpr int kWealthRule = 1;
constexpr int kCapRule = 2;

bool IsSeatBit(uint8_t seat) {
    return seat == 1 || seat == 2 || seat == 4 || seat == 8;
}

// A message after the first four (the server describes the table again when a spectator's
// connection is back) changes nothing but the coins of the seat it names: a hand that ended
// while the connection was away has moved them, and its result never reached the client.
void RefreshSpectatorCoins(Client& c, const Packet& msg) {
    PlayerRecord fresh;
    ParsePlayerInfo(fresh, msg);
    if (fresh.Account.empty()) return;
    for (int side = 0; side < 4; ++side) {
        if (c.roster.PlayerInfo[side].Account != fresh.Account) continue;
        SetCoins(c, side, fresh.Coins);
        c.main.Cash[side].SetCaption(plat::NumberText(fresh.Coins) + "金币");
        return;
    }
}

// Spectator mode keeps the first four messages; the fourth seats the watched table. True when
// the handling goes on with this message.
bool KeepForSpectator(Client& c, const Packet& msg) {
    const int slot = KeepSpectatorInfo(c, msg);
    if (slot < 0) RefreshSpectatorCoins(c, msg);
    if (slot < kSeriesLength - 1) return false;
    FillSpectatorTable(c);
    return true;
}

// The own seat-bit message: the own record and panel stay as the own information set them.
void OwnSeatMessage(Client& c, const Packet& msg) {
    MainForm& m = c.main;
    c.props->SeatPlayer(0);
    SetWealthMultiplier(c, ReadLittleLong(msg, kInfoWealthAt));
    bool shown = c.roster.WealthMultiplier != 0;
    if (shown) {
        SetSeatWealth(c, 0, c.roster.WealthMultiplier);
        m.lbwealth.SetCaption(std::to_string(TableWealth(c)));
    }
    m.lbwealth.SetVisible(shown);
    m.Imgwealth.SetVisible(shown);
}

// A player seated before the seats are known, on view side 1-3: counted when the side held
// another player at the previous table; the first such change tears the peer video down.
void CheckChangedPlayer(Client& c, int side) {
    if (side <= 0) return;
    const std::string& previous = c.roster.PreviousTableNames[side - 1];
    if (previous.empty() || previous == c.table.custom[side].name) return;
    if (CountChangedSeat(c) == 1) c.video->PlayersChanged(c.roster.PreviousTableNames);
}

// A player at the table before the seats are known takes the first free side; nullopt when none
// is free.
std::optional<int> SideOfNewPlayer(Client& c, const std::string& account) {
    DispatchState& d = c.dispatch;
    std::optional<int> side;
    if (c.roster.SeatedCount <= 0) {
        side = 1;
    } else {
        for (int s = 1; s <= 3 && !side; ++s) {
            if (c.main.Nid[s].Caption().empty()) side = s;
        }
    }
    if (side) {
        SetSeatName(c, *side, account);
        CheckChangedPlayer(c, *side);
        c.video->PeerSeated(*side);
    }
    CountSeatedPlayer(c);
    if (c.roster.SeatedCount == kThirdPlayer && d.FirstHandStarted == 0) {
        c.main.SetWindowState(plat::WindowState::Normal);
        MinimizeLobbyWindow(c);
        c.main.ZOrder(0);  // the table window takes the focus
    }
    return side;
}

// The player is registered with the plug-in and the plug-in told whether the seat shows video.
void RegisterSeat(Client& c, int side) {
    if (c.props->SeatPlayer(side)) c.video->PluginTookSeat(side);
}

// Everybody else is ready after a hand: the table is reset for the next one.
void ResetWhenAllReady(Client& c) {
    MainForm& m = c.main;
    if (!(m.OK[1].Visible() && m.OK[2].Visible() && m.OK[3].Visible())) return;
    if (c.dispatch.FirstHandStarted <= 0) return;
    ShowContinueLook(c);
    ResetForComingHand(c);
}

void FillSeatPanel(Client& c, int side) {
    const PlayerRecord& p = c.roster.PlayerInfo[side];
    MainForm& m = c.main;
    int16_t head = HeadPictureIndex(p.FigureCode);
    int32_t headPicture = c.win.AvatarPictureIds[head];
    c.Score.Tou[side].SetTag(std::to_string(head));
    LoadGifResource(c, headPicture, "GIF", m.Tou[side]);
    m.Nid[side].SetCaption("[" + p.Title + "] " + p.NickName);
    m.Cash[side].SetCaption(plat::NumberText(p.Coins) + "金币");
    m.Level[side].SetCaption(p.LevelName);
    c.Hero.ID[side].SetCaption(p.NickName);
    LoadGifResource(c, headPicture, "GIF", c.Hero.Tou[side]);
    SetRoundSeat(c, side, p.NickName, std::to_string(head));
}

// The wealth label: a smaller font and its own place for a multiple of three digits.
void PlaceWealthLabel(Client& c, int32_t shown) {
    plat::Label& l = c.main.lbwealth;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const bool wide = shown > 99;
    const bool small = sx < 1.0f;
    l.SetFontSize(wide ? 13 : 18);
    float left = wide ? 56 * sx - 4 * sx : 56 * sx;
    if (small) left += wide ? 10 : 8;
    l.SetLeft(left);
    l.SetTop(wide ? 609 * sy + 3 * sy - 320 * sy : 609 * sy - 320 * sy);
}

// The table's rules and wealth doubling. A message without a side leaves the seats' multiples
// alone and shows the table's as it stands.
void ShowTableRules(Client& c, const Packet& msg, std::optional<int> side) {
    MainForm& m = c.main;
    if (msg[kInfoDiceDoublingAt] == 1) m.lbfont[kDiceRule].SetVisible(true);
    if (msg[kInfoCoinCapAt] == 1) m.lbfont[kCapRule].SetVisible(true);
    SetWealthMultiplier(c, ReadLittleLong(msg, kInfoWealthAt));
    if (c.roster.WealthMultiplier == 0) {
        m.Imgwealth.SetVisible(false);
        m.lbwealth.SetVisible(false);
        return;
    }
    m.lbfont[kWealthRule].SetVisible(true);
    m.Imgwealth.SetTop((607 - 320) * c.win.ScreenScaleY);
    if (side) SetSeatWealth(c, *side, c.roster.WealthMultiplier);
    int32_t shown = TableWealth(c);
    m.lbwealth.SetCaption(std::to_string(shown));
    PlaceWealthLabel(c, shown);
    m.Imgwealth.SetVisible(true);
    m.lbwealth.SetVisible(true);
}

}  // namespace

void HandlePlayerInfo(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    c.props->PlayerInfo(msg[kInfoNoPropsAt] == 0);
    const uint8_t seat = rec.seat & 15;
    d.TableClosed = 0;
    if (Spectating(c) && !KeepForSpectator(c, msg)) return;
    EndSeatChangeShow(c);
    m.WebBrowser2.SetVisible(false);
    const std::string account = ReadByteText(msg, kInfoAccountAt, kInfoAccountEnd);
    if (d.RosterSeriesOpen == On) CountSeriesMessage(c);

    std::optional<int> side;
    bool ownSeatMessage = false;
    if (seat == kOwnInformation) {
        side = 0;
        EnableButton(c, kStartButton, true);
    } else if (IsSeatBit(seat)) {
        c.video->SeatsAnnounced();
        const uint8_t own = c.table.custom[0].SeatBit;
        if (seat == own) {
            ownSeatMessage = true;
            OwnSeatMessage(c, msg);
        } else if (own != 0) {
            side = RelativeSide(own, seat);
        }
    } else if (seat == kSeatNotKnown) {
        side = SideOfNewPlayer(c, account);
    }

    if (side) {
        SetSeatName(c, *side, account);
        c.video->PlayerInfo(*side, Spectating(c));
        if (msg[kInfoReadyAt] == 1) {
            m.OK[*side].SetVisible(true);
            m.OK[*side].ZOrder(0);
        }
        StorePlayerInfo(c, *side, msg);
        RegisterSeat(c, *side);
    }
    if (!ownSeatMessage) {
        ResetWhenAllReady(c);
        if (side) FillSeatPanel(c, *side);
        if (c.roster.SeatedCount == kThirdPlayer && c.hand.HandResetDone == 0) {
            ResetForComingHand(c);
            m.Sysmsg[0].Clear();
            m.Sysmsg[0].AddItem("游戏将在15秒内开始");
        }
        ShowTableRules(c, msg, side);
    }
    if (d.RosterSeriesOpen == On && c.roster.SeatPacketCount == kSeriesLength) {
        EndSeatingSeries(c);
        DrawVoiceSlots(c);
    }
}
