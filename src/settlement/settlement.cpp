#include "settlement/settlement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet_format.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/text_columns.h"
#include "connection/tick_counts.h"
#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "settlement/hero_form.h"
#include "settlement/hu_breakdown.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "table/countdown.h"
#include "table/hand_course.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/record_window_style.h"
#include "window/state.h"

namespace {

constexpr plat::OleColor kLargestColour = 16777215;
// Characters at the end of a plug-in result piece that give its colour.
constexpr size_t kColourDigits = 8;
constexpr int16_t kReadySeconds = 15;

int Field(const Client& c, int side, int k) {
    return c.settle.Field(side, k);
}

// A number as the board writes it: plain digits, a "-" when negative, never "-0".
std::string Text(double v) {
    return plat::NumberText(v + 0.0);
}

std::string Unit(const Client& c, int side) {
    return (Field(c, side, AmountUnit) & 0xFF) == 1 ? "金币" : "金条";
}

// The unsigned 64-bit little-endian score of the row, negated when its sign field says so.
double HandScoreOf(const Client& c, int side) {
    double v = Field(c, side, ScoreBytes + 7);
    for (int k = 6; k >= 0; --k)
        v = v * 256 + Field(c, side, ScoreBytes + k);
    return Field(c, side, ScoreSign) == 2 ? 0.0 - v : v;
}

// The level title: GBK pairs up to the first zero lead byte. A pair whose lead byte is below
// 0x80 shows the one-byte characters it holds.
std::string LevelNameOf(const Client& c, int side) {
    std::string name;
    for (int k = 0; k < 8; ++k) {
        int lead = Field(c, side, LevelTitle + 2 * k);
        int trail = Field(c, side, LevelTitle + 2 * k + 1);
        if (lead == 0) break;
        if (lead >= 0x80) {
            name += plat::CharFromGbkCode(lead * 256 + trail);
        } else {
            name += static_cast<char>(lead);
            if (trail != 0) name += plat::CharFromGbkCode(trail);
        }
    }
    return name;
}

// A text read as a whole number; 0 when it is none or does not fit 32 bits.
int32_t WholeNumber(const std::string& text) {
    try {
        return plat::ToInt32(text);
    } catch (const plat::RuntimeError&) {
        return 0;
    }
}

// The subtotal line: the hand's amount before the doublings, when a doubling applies.
void AddSubtotal(Client& c, int side, plat::ListBox& list) {
    int32_t w = WholeNumber(c.hand.WealthFactorText);
    int32_t dice = WholeNumber(c.main.lblDifen.Caption());
    double amount = c.table.custom[side].HandAmount;
    double quotient;
    if (w != 0 && dice != 0 && c.roster.WealthMultiplier != 0 && c.hand.DiceMultiplier != 0) {
        quotient = amount / w / dice;
    } else if (w != 0 && c.roster.WealthMultiplier != 0) {
        quotient = amount / w;
    } else if (dice != 0 && c.hand.DiceMultiplier != 0) {
        quotient = amount / dice;
    } else {
        return;
    }
    list.AddItem("小计:" + Text(plat::RoundHalfEven(quotient)) + "金币");
}

// The plug-in's results of the side: its pieces in their colours, and its gold booked.
void AddPluginResults(Client& c, int side, plat::ListBox& list) {
    std::optional<PropSideResult> result = c.props->TakeSideResult(side);
    if (!result) return;
    auto at = static_cast<size_t>(side);
    list.AddItem("");
    for (std::string piece : result->lines) {
        size_t chars = plat::CharCount(piece);
        size_t textChars = chars >= kColourDigits ? chars - kColourDigits : 0;
        if (auto colour = plat::ParseNumber(plat::MidChars(piece, textChars))) {
            if (*colour >= 0 && *colour <= kLargestColour)
                list.SetForeColor(static_cast<plat::OleColor>(plat::RoundHalfEven(*colour)));
        }
        if (chars >= kColourDigits) piece = plat::LeftChars(piece, textChars);
        list.AddItem(piece);
    }
    list.AddItem("");
    double gold = result->gold;
    c.settle.HandScore[at] += gold;
    AddCoins(c, at, gold);
    c.settle.SessionScore[at] += gold;
}

// Each side's score of the hand from its row, its running sum and its level title.
void ScoreTheHand(Client& c) {
    for (int side = 0; side < 4; ++side) {
        c.settle.HandScore[side] = HandScoreOf(c, side);
        c.settle.SessionScore[side] += c.settle.HandScore[side];
        SetLevelName(c, side, LevelNameOf(c, side));
        c.main.Level[side].SetCaption(c.roster.PlayerInfo[side].LevelName);
    }
}

void AddHeadLines(Client& c) {
    for (int side = 0; side < 4; ++side) {
        plat::ListBox& list = c.Score.State[side];
        int dealer = Field(c, side, DealerAndCap);
        list.AddItem("   初始：" + Text(c.roster.PlayerInfo[side].Coins));
        list.AddItem(" -------------------  ");
        list.AddItem("");
        list.AddItem("   房间底金:  " + std::to_string(Field(c, side, BaseStake)));
        list.AddItem(" ");
        list.AddItem(dealer == 1 || dealer == 3 ? "      庄家" : " ");
    }
}

// A side's win or loss: with a win on a discard only the feeder loses and the first winner
// wins; otherwise the sign of the score decides.
HandResult WinOrLoss(const Client& c, int side, bool discardWin) {
    double score = c.settle.HandScore[side];
    if (discardWin) {
        if (Field(c, side, WinWay) == 3) return HandResult::Loss;
        if (side == c.table.WinnerSide) return HandResult::Win;
        return HandResult::Neither;
    }
    if (score > 0) return HandResult::Win;
    if (score < 0) return HandResult::Loss;
    return HandResult::Neither;
}

// The players' coins, points and counts, and each side's coin lines down to the cap line; the
// block of each list ends before its hand total. Returns the block lengths.
plat::CheckedArray<int, 4> AddCoinLines(Client& c) {
    bool noCoins = true;
    for (const SeatRecord& seat : c.table.custom)
        noCoins = noCoins && seat.HandAmount == 0;
    bool discardWin = false;
    for (int side = 0; side < 4; ++side)
        discardWin = discardWin || Field(c, side, WinWay) == 3;

    plat::CheckedArray<int, 4> block{};
    for (int side = 0; side < 4; ++side) {
        plat::ListBox& list = c.Score.State[side];
        RecordHandResult(c, side, c.settle.HandScore[side], WinOrLoss(c, side, discardWin));
        if (!noCoins) {
            AddSubtotal(c, side, list);
            if (c.hand.DiceMultiplier != 0) list.AddItem("骰子加倍 ×" + c.main.lblDifen.Caption());
            if (c.roster.WealthMultiplier != 0)
                list.AddItem("财富加倍 ×" + c.hand.WealthFactorText);
        }
        block[side] = list.ListCount();
        list.AddItem("胡牌总分：" + std::to_string(c.table.custom[side].HandAmount) +
                     Unit(c, side));
        list.AddItem("");
        int cap = Field(c, side, DealerAndCap);
        list.AddItem(cap == 2 || cap == 3 ? "封顶" : "");
    }
    return block;
}

// The note for the sides that gained, when the hand's messages asked for it.
void AddNote(Client& c) {
    SettleState& s = c.settle;
    if (s.SettlementNoteFlag != 1) return;
    // The note's padding NUL characters are not text.
    std::string note = s.SettlementNote.substr(0, s.SettlementNote.find('\0'));
    for (int side = 0; side < 4; ++side)
        if (s.HandScore[side] > 0) c.Score.State[side].AddItem(note);
}

// Each side's final score with the plug-in's results, its figures on the table and in the
// record board, and the empty lines that put every list's hand total on the same row.
void AddFinalLines(Client& c, const plat::CheckedArray<int, 4>& block) {
    SettleState& s = c.settle;
    HeroForm& hero = c.Hero;
    int longest = *std::max_element(block.begin(), block.end());
    for (int side = 0; side < 4; ++side) {
        plat::ListBox& list = c.Score.State[side];
        const std::string unit = Unit(c, side);
        if (side != c.table.WinnerSide && s.HandScore[side] <= 0) list.AddItem("    ");
        list.AddItem("最终分：" + Text(s.HandScore[side]) + unit);
        list.SetForeColor(records::kListText);
        AddPluginResults(c, side, list);
        c.main.Cash[side].SetCaption(Text(c.roster.PlayerInfo[side].Coins) + unit);
        c.Score.State[side + 4].AddItem("最终分：" + Text(s.HandScore[side]) + unit);
        hero.Grade[side].AddItem(PadLeft(Text(s.HandScore[side]), 9) + unit);
        hero.sumScore[side].SetCaption(Text(s.SessionScore[side]) + unit);
        int own = block[side];
        for (int k = 0; k < longest - own + 1; ++k)
            list.AddItem("", own - 1 + k);
    }
}

void ShowHeads(Client& c) {
    for (int side = 0; side < 4; ++side) {
        const RoundSeat& seat = c.roster.RoundSeats[side];
        LoadGifResource(c, HeadPicture(c, seat.PicIndex), "GIF", c.Score.Tou[side]);
        c.Score.ID[side].SetCaption(seat.name);
    }
}

// Over the table, unless the win animation still plays (the scheduler shows it once it stops)
// or the boss key has hidden the game.
void ShowBoard(Client& c) {
    if (c.main.bombPlayer.Action() != 0) {
        c.settle.ScoreAfterAnimation = On;
    } else if (c.win.BossKeyUsed == 0) {
        records::CentreOver(c.Score, c.main);
        c.Score.Show();
        c.Score.ZOrder(0);
    }
}

// The prompt to continue and, for a player, the ready countdown.
void ArmNextHand(Client& c) {
    MainForm& m = c.main;
    m.Sysmsg[0].Clear();
    m.Sysmsg[0].AddItem(kContinuePromptLine);
    EnableButton(c, kStartButton, true);
    StopGame(c);
    AwaitTableReset(c);
    DisableSlot(c, SlotActionCountdown);
    m.Sysmsg[1].Clear();
    m.Sysmsg[1].AddItem(kStartsSoonLine);
    if (Spectating(c)) return;
    RestartSlot(c, SlotReadyCountdown);
    SetCountdown(c, kReadySeconds);
    ShowCountdownClock(c);
}

}  // namespace

void ShowSettlement(Client& c) {
    c.Score.Load();
    c.Hero.Load();
    ScoreTheHand(c);
    c.Hero.Num.AddItem(PadLeft(std::to_string(c.hand.juNum), 12));
    AddHeadLines(c);
    ShowHuBreakdown(c);
    for (int side = 0; side < 4; ++side)
        c.Score.State[side].AddItem("------------------------------");
    for (int side = 0; side < 4; ++side)
        c.Score.State[side].AddItem(" ");
    plat::CheckedArray<int, 4> block = AddCoinLines(c);
    AddNote(c);
    AddFinalLines(c, block);
    ShowHeads(c);
    ShowBoard(c);
    ArmNextHand(c);
    SaveRoundRecord(c, c.hand.juNum);
    c.props->SettlementShown();
}

void ShowResultAfterAnimation(Client& c) {
    MainForm& m = c.main;
    if (m.bombPlayer.Action() != 0 || !m.Img_bg.Visible()) return;
    m.Img_bg.SetVisible(false);
    if (c.settle.ScoreAfterAnimation == On) {
        if (m.GetWindowState() != plat::WindowState::Minimized) {
            ScoreForm& s = c.Score;
            s.Move((m.Width() - s.Width()) / 2 + m.Left(), (m.Height() - s.Height()) / 2 + m.Top());
            s.Show();
            s.ZOrder(0);
        }
        c.settle.ScoreAfterAnimation = 0;
    }
}
