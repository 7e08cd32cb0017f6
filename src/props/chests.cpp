/*
 * Runs a chest round as a state machine kept in PropsState and driven by two clocks.
 * StartChestRound lays out the chests and sets the countdown; ChestCountdown or a click then leads
 * to OpenChest, which moves the chosen chests to the centre and starts TimerProp. Timer ticks
 * count the gold up in LbProp, and the last one shows the exact result, sends the opened chests to
 * their sides and shows the settlement. The animation waits let other events run, so
 * ChestStageRuns is tested again after them and a round that ended meanwhile goes no further.
 */
#include "props/chests.h"

#include <algorithm>
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/text_columns.h"
#include "connection/waits.h"
#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_display.h"
#include "props/state.h"
#include "settlement/settlement.h"
#include "window/main_form.h"
#include "window/message_lines.h"

namespace {

constexpr int16_t kChestSeconds = 5;
// Calls of ChestCountdown that make up one countdown unit. The full countdown of 5 thus takes 100
// calls, and the wait for the others' chests, which stops at 2, takes 60.
constexpr int16_t kTicksPerSecond = 20;
// Without an own chest the others' chests open while this many seconds are left.
constexpr int16_t kOthersOpenAt = 2;
// A chest image's index is 5 * group + place, so three groups use 0 to 14, the same fifteen
// entries that ChestPositions has. Changing either number means changing that array too.
constexpr int kGroupSize = 5;
constexpr int kGroups = 3;
constexpr int kSides = 4;
// The chest animation: five steps, 37 ms apart.
constexpr int kMoveSteps = 5;
constexpr int16_t kMoveStepMs = 37;
// The prompt label: pixels per byte of text, its height; the result label's line height.
constexpr int32_t kPixelsPerByte = 14;
constexpr float kPromptHeight = 50;
constexpr int32_t kResultLineHeight = 30;
// An OLE colour holds red in its lowest byte, then green, then blue: 255 is 0x0000FF, and 65535 is
// 0x00FFFF, red plus green.
constexpr plat::OleColor kPromptColour = 255;    // red
constexpr plat::OleColor kResultColour = 65535;  // yellow
constexpr const char* kPickPrompt = "请选择一个宝箱打开";
constexpr const char* kWaitForOthersPrompt = "请等待其他玩家打开宝箱";
constexpr const char* kWaitPrompt = "请等待玩家打开宝箱";
constexpr const char* kGold = "金币";
constexpr const char* kLineBreak = "\r\n";
// The chests' pause before and after the settlement, blocking.
constexpr float kSettlementPause = 1.0f;

enum class Move { Opening, Closing };
// The two pictures of a chest.
enum class Lid { Closed, Opened };

double GoldOf(const PropsState& p, int side) {
    // The gold list can be shorter than the number of sides; a side beyond its end counts as
    // having won nothing.
    auto at = static_cast<size_t>(side);
    return at < p.PropSeatGold.size() ? p.PropSeatGold[at] : 0.0;
}

// Only the two texts decide: a side that has gold but neither a label nor prize lines gets no
// chest.
bool HasChest(const PropsState& p, int side) {
    return !p.PropPrizeTexts[0][side].empty() || !p.PropPrizeTexts[1][side].empty();
}

// The own side wins gold or prize lines.
bool OwnSideHasSomethingToWin(const PropsState& p) {
    return GoldOf(p, 0) > 0 || !p.PropPrizeTexts[1][0].empty();
}

// One of five chests, the two outer ones at half the chance of the inner three.
int16_t DrawChest(Client& c) {
    // With a random value from 0 up to 1, the product runs from 0 to 4 and is rounded to the
    // nearest place. Place 2 takes the whole stretch around 1.5 to 2.5, while place 0 has only 0
    // to 0.5 and place 4 only 3.5 to 4. For example, 0.6 gives 2.4 and so place 2.
    return static_cast<int16_t>(plat::RoundHalfEven(c.app.Loop().Random() * (kGroupSize - 1)));
}

// A result timing of the plug-in: at least 1 (an interval of 0 never ticks, 0 ticks divide by
// zero).
int32_t AtLeastOne(int32_t v) {
    return std::max<int32_t>(v, 1);
}

// A chest size of the plug-in: below 0 reads as 0 (an image has no negative width or height).
double Extent(int32_t v) {
    return std::max<int32_t>(v, 0);
}

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
// Callers therefore test for an empty text first, or a side without prizes would add a blank line.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
        size_t bar = text.find('|', from);
        pieces.push_back(text.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return pieces;
}

// Creates the image on first use, so it belongs to laying out chests. The animation indexes
// ImgProp after an Exists test instead, since calling this there would bring back an image that
// was unloaded during a wait.
plat::Image& Chest(Client& c, int index) {
    plat::ControlArray<plat::Image>& chests = c.main.ImgProp;
    if (!chests.Exists(index)) chests.Load(index);
    return chests[index];
}

// The chest is still there to be moved: its stage runs and the image was not unloaded.
bool ChestStays(Client& c, int index) {
    return PropsOf(c).ChestStageRuns && c.main.ImgProp.Exists(index);
}

// A chest picture, closed or opened: decoded the first time a chest shows after the plug-in
// handed the pictures over, and from then on shared by every chest image.
const plat::Picture& ChestLook(Client& c, Lid lid) {
    PropsState& p = PropsOf(c);
    if (!p.ChestLooksMade) {
        p.ChestClosedLook =
            plat::LoadPicture(c.app, p.Chests.ChestClosedPicture, "ChestClosedPicture");
        p.ChestOpenedLook =
            plat::LoadPicture(c.app, p.Chests.ChestOpenedPicture, "ChestOpenedPicture");
        p.ChestLooksMade = true;
    }
    return lid == Lid::Closed ? p.ChestClosedLook : p.ChestOpenedLook;
}

// A closed chest at its place, shown and in front; enabled when the player may pick it.
void PlaceChest(Client& c, int index, bool enabled) {
    const ChestLayout& l = PropsOf(c).Chests;
    plat::Image& chest = Chest(c, index);
    chest.Move(static_cast<float>(l.ChestPositions[index][0]),
               static_cast<float>(l.ChestPositions[index][1]),
               static_cast<float>(Extent(l.ChestClosedSize[0])),
               static_cast<float>(Extent(l.ChestClosedSize[1])));
    chest.SetPicture(ChestLook(c, Lid::Closed));
    chest.SetVisible(true);
    chest.SetEnabled(enabled);
    chest.ZOrder(0);
}

// Moves chest `index` in five steps, waiting 37 ms after each while other events run. False
// when the chest stage ended or the chest went meanwhile.
bool MoveInSteps(Client& c, float x0, float y0, float x1, float y1, int index) {
    // Each position is worked out from the start point, not from the previous position, so
    // rounding does not add up. From 100 to 200 the step is 20 and the chest stands at 120, 140,
    // 160, 180 and 200, over about 185 ms in all.
    const float dx = (x1 - x0) / kMoveSteps;
    const float dy = (y1 - y0) / kMoveSteps;
    for (int i = 1; i <= kMoveSteps; ++i) {
        // Tested before every step because the previous wait may have unloaded the image or ended
        // the stage. For the same reason the image is looked up anew each time instead of being
        // held by reference.
        if (!ChestStays(c, index)) return false;
        c.main.ImgProp[index].Move(x0 + static_cast<float>(i) * dx,
                                   y0 + static_cast<float>(i) * dy);
        WaitMilliseconds(c, kMoveStepMs);
    }
    return ChestStays(c, index);
}

// Moves one chest: opening, from its place to the opening point, where it goes; closing, opened
// from the opening point to the side's place. False when the chest stage ended meanwhile.
bool AnimateChest(Client& c, int index, Move move, int side) {
    PropsState& p = PropsOf(c);
    if (!ChestStays(c, index)) return false;
    const ChestLayout& l = p.Chests;
    plat::Image& chest = c.main.ImgProp[index];
    if (move == Move::Opening) {
        chest.SetEnabled(false);
        // Integer division finds the first chest of the group: index 7 gives 5, so chests 5 to 9
        // are the group, and those not chosen are hidden before the chosen one moves.
        const int first = index / kGroupSize * kGroupSize;
        for (int k = first; k < first + kGroupSize; ++k) {
            if (k == index || !c.main.ImgProp.Exists(k)) continue;
            plat::Image& other = c.main.ImgProp[k];
            if (other.Visible()) {
                other.SetVisible(false);
                other.SetEnabled(false);
            }
        }
        // The centre is turned into a left edge by taking off half the width, then rounded to a
        // whole pixel: centre 400 and width 75 give 362.5, which becomes 362.
        const double x = plat::RoundHalfEven(l.ChestCentre[0] - Extent(l.ChestClosedSize[0]) / 2);
        const double y = plat::RoundHalfEven(l.ChestCentre[1] - Extent(l.ChestClosedSize[1]) / 2);
        if (!MoveInSteps(c, chest.Left(), chest.Top(), static_cast<float>(x), static_cast<float>(y),
                         index))
            return false;
        c.main.ImgProp[index].SetVisible(false);
        return true;
    }
    const double width = Extent(l.ChestOpenedSize[0]), height = Extent(l.ChestOpenedSize[1]);
    // The opened picture has its own size, so the chest is resized and centred again before it
    // shows. The move below then starts from the Left and Top set here.
    chest.Move(static_cast<float>(l.ChestCentre[0] - width / 2),
               static_cast<float>(l.ChestCentre[1] - height / 2), static_cast<float>(width),
               static_cast<float>(height));
    chest.SetPicture(ChestLook(c, Lid::Opened));
    chest.SetVisible(true);
    return MoveInSteps(c, chest.Left(), chest.Top(),
                       static_cast<float>(l.ChestSeatTargets[side][0]),
                       static_cast<float>(l.ChestSeatTargets[side][1]), index);
}

// The gold as the result shows it: padded on the left to the largest gold's digits.
std::string GoldText(const PropsState& p, double gold) {
    return PadLeft(plat::NumberText(gold), static_cast<int16_t>(p.ChestGoldDigits));
}

// Sets up the count-up and sizes the label for the widest and tallest text of the result.
// ChestResultTicks must already be set and not be 0, because each side's step is its gold divided
// by it: 100 gold over 20 ticks gives 5 a tick.
void PrepareResult(Client& c) {
    PropsState& p = PropsOf(c);
    p.ChestGoldShown = {};
    p.ChestGoldStep = {};
    p.ChestNameWidth = 0;
    for (int side = 0; side < kSides; ++side) {
        p.ChestResultNames[side] = p.PropPrizeTexts[0][side];
        p.ChestNameWidth = std::max(p.ChestNameWidth, AnsiByteLength(p.ChestResultNames[side]));
    }
    int32_t lines = 0, widest = 0;
    double largest = 0;
    for (int side = 0; side < kSides; ++side) {
        const double gold = GoldOf(p, side);
        if (gold > 0) {
            largest = std::max(largest, gold);
            p.ChestGoldStep[side] = static_cast<float>(gold / p.ChestResultTicks);
            // A side's gold counts as two lines of height and each prize line as one. One side
            // with gold and the prizes "A|B" gives 4 lines and 120 pixels; fewer than 3 lines give
            // 50.
            lines += 2;
        }
        if (!p.PropPrizeTexts[1][side].empty()) {
            p.PropPrizeLines = SplitBars(p.PropPrizeTexts[1][side]);
            for (const std::string& piece : p.PropPrizeLines) {
                widest = std::max(widest, AnsiByteLength(piece));
                ++lines;
            }
        }
    }
    p.PropPrizeLines.clear();
    const int32_t height = lines < 3 ? 50 : kResultLineHeight * lines;
    p.ChestGoldDigits = static_cast<int32_t>(plat::CharCount(plat::NumberText(largest)));
    // The width is the longer of name plus gold digits and the widest prize line, plus 4 columns.
    // A 6-byte name with 4 digits against a 5-byte prize gives 14 columns, or 196 pixels.
    const int32_t columns = p.ChestGoldDigits + p.ChestNameWidth > widest
                                ? p.ChestGoldDigits + p.ChestNameWidth + 4
                                : widest + 4;
    const int32_t width = columns * kPixelsPerByte;
    plat::Label& label = c.main.LbProp;
    label.SetCaption("");
    label.Move(static_cast<float>(p.Chests.ChestLabelAnchor[0] - width / 2.0),
               static_cast<float>(p.Chests.ChestLabelAnchor[1]), static_cast<float>(width),
               static_cast<float>(height));
    label.SetAlignment(plat::Label::Center);
    label.SetForeColor(kResultColour);
    label.SetVisible(true);
    label.ZOrder(0);
}

// Draws the amount reached so far and only then adds the step, so the first frame shows 0. With
// 100 gold over 20 ticks, the 19 frames show 0, 5 and so on up to 90. Prize lines stay out until
// the final result.
void CountUpFrame(Client& c) {
    PropsState& p = PropsOf(c);
    std::string text;
    for (int side = 0; side < kSides; ++side) {
        if (GoldOf(p, side) == 0) continue;
        if (!text.empty()) text += kLineBreak;
        text += p.ChestResultNames[side] +
                GoldText(p, plat::RoundHalfEven(p.ChestGoldShown[side])) + kGold;
        p.ChestGoldShown[side] += p.ChestGoldStep[side];
    }
    c.main.LbProp.SetCaption(text);
    c.main.LbProp.ZOrder(0);
}

// Takes the gold from PropSeatGold and not from the running float sums, so the last figure is
// exact whatever rounding the count-up had. Prize lines follow their side's gold, and the whole
// text also goes to the message lines.
void FinalResult(Client& c) {
    PropsState& p = PropsOf(c);
    std::string text;
    for (int side = 0; side < kSides; ++side) {
        const double gold = GoldOf(p, side);
        if (gold != 0) {
            const std::string piece = p.ChestResultNames[side] + GoldText(p, gold);
            if (text.empty()) {
                text = piece + kGold;
                AddChatHistory(c, text);
            } else {
                AddChatHistory(c, piece);
                text += kLineBreak + piece + kGold;
            }
        }
        if (!p.PropPrizeTexts[1][side].empty()) {
            p.PropPrizeLines = SplitBars(p.PropPrizeTexts[1][side]);
            for (const std::string& piece : p.PropPrizeLines) {
                if (!text.empty()) text += kLineBreak;
                text += piece;
                AddChatHistory(c, piece);
            }
        }
    }
    p.PropPrizeLines.clear();
    AddToMessageLines(c.main, text);
    c.main.LbProp.SetCaption(text);
    c.main.LbProp.ZOrder(0);
}

}  // namespace

void StartChestRound(Client& c) {
    PropsState& p = PropsOf(c);
    MainForm& m = c.main;
    m.LbProp.SetCaption("");
    // -1 means that no chest is chosen for the side. OpenChest and ChestResultTimer skip such
    // sides, so choices left from an earlier round must be wiped here.
    p.ChestChoice = {-1, -1, -1, -1};
    int first = 0;
    while (first < kSides && !HasChest(p, first))
        ++first;
    if (first == kSides) {
        ShowSettlementAndTellPlugin(c);
        return;
    }
    p.ChestStageRuns = true;
    std::string prompt;
    // When the own side has a chest, only its group is shown, at 0 to 4, and can be clicked; the
    // other sides get neither images nor choices this round.
    if (first == 0) {
        for (int k = 0; k < kGroupSize; ++k)
            PlaceChest(c, k, true);
        prompt = kPickPrompt;
    } else {
        int group = 0;
        for (int side = 1; side < kSides && group < kGroups; ++side) {
            if (!HasChest(p, side)) continue;
            for (int k = kGroupSize * group; k < kGroupSize * (group + 1); ++k)
                PlaceChest(c, k, false);
            // Groups are handed out without gaps, so a group number is not a side number. If sides
            // 1 and 3 have chests, side 3 gets group 1, and a draw of 2 makes its choice chest 7.
            // The choice is kept here and opened when the countdown reaches 2.
            p.ChestChoice[side] = static_cast<int16_t>(kGroupSize * group + DrawChest(c));
            ++group;
        }
        prompt = kWaitForOthersPrompt;
    }
    const int32_t width = AnsiByteLength(prompt) * kPixelsPerByte;
    plat::Label& label = m.LbProp;
    label.SetAlignment(plat::Label::Center);
    label.Move(static_cast<float>(p.Chests.ChestLabelAnchor[0] - width / 2.0),
               static_cast<float>(p.Chests.ChestLabelAnchor[1]), static_cast<float>(width),
               kPromptHeight);
    label.SetCaption(prompt + kLineBreak + std::to_string(kChestSeconds));
    label.SetForeColor(kPromptColour);
    label.SetVisible(true);
    label.ZOrder(0);
    // LbProp also carries timed prop texts. Without this, TimerProp_Timer could reach an earlier
    // text's limit and blank the prompt.
    p.PropTextShowing = false;
    p.ChestCountdownOn = On;
    p.ChestTick = 0;
    p.ChestCountdown = kChestSeconds;
}

void ShowSettlementAndTellPlugin(Client& c) {
    ShowSettlement(c);
    if (PropPluginRuns(c)) PropsOf(c).PropPlugin->InitShowNext(false);
}

// Only a click while the countdown runs picks a chest: the first one wins.
void ImgProp_Click(Client& c, int index) {
    PropsState& p = PropsOf(c);
    if (p.Prop_GameDllState != kPropsWithChests || IsOn(p.ChestPicked) ||
        !IsOn(p.ChestCountdownOn) || index < 0 || index >= kGroupSize) {
        return;
    }
    // Set before the chest opens, because the animation lets other events run and a second click
    // during it must be turned away. ChestCountdown sees the flag at its next full second and
    // switches itself off without opening anything.
    p.ChestPicked = On;
    OpenChest(c, static_cast<int16_t>(index));
}

void OpenChest(Client& c, int16_t index) {
    PropsState& p = PropsOf(c);
    MainForm& m = c.main;
    if (index == -1) {
        for (int side = 1; side < kSides; ++side) {
            if (p.ChestChoice[side] == -1) continue;
            AnimateChest(c, p.ChestChoice[side], Move::Opening, 0);
            // The stage is tested rather than the animation's result: a chest whose image has gone
            // is passed over, but an ended stage stops the opening before the result timer starts.
            if (!p.ChestStageRuns) return;
        }
    } else {
        if (index < 0 || index >= kGroupSize) return;
        p.ChestChoice[0] = index;
        AnimateChest(c, index, Move::Opening, 0);
        if (!p.ChestStageRuns) return;
    }
    for (int side = 0; side < kSides; ++side) {
        const int chosen = p.ChestChoice[side];
        if (chosen == -1 || !m.ImgProp.Exists(chosen)) continue;
        m.ImgProp[chosen].SetVisible(false);
        m.ImgProp[chosen].SetEnabled(false);
    }
    if (p.Prop_GameDllState == kPropsWithChests && PropPluginRuns(c)) {
        p.PropPlugin->ShowGif(1, true);
        if (!p.ChestStageRuns) return;
    }
    m.TimerProp.SetInterval(AtLeastOne(p.Chests.ChestResultTiming[0]));
    p.ChestResultTick = 0;
    p.ChestResultShowing = true;
    p.PropTextShowing = false;
    // Must come before ShowChestResult with -1, which divides by it. The timer is enabled last,
    // once the label and the steps are ready.
    p.ChestResultTicks = AtLeastOne(p.Chests.ChestResultTiming[1]);
    ShowChestResult(c, -1);
    m.TimerProp.SetEnabled(true);
}

void ChestCountdown(Client& c) {
    PropsState& p = PropsOf(c);
    if (!IsOn(p.ChestCountdownOn)) return;
    if (++p.ChestTick < kTicksPerSecond) return;
    p.ChestTick = 0;
    --p.ChestCountdown;
    if (IsOn(p.ChestPicked)) {
        p.ChestCountdownOn = 0;
    } else if (OwnSideHasSomethingToWin(p)) {
        c.main.LbProp.SetCaption(kPickPrompt + std::string(kLineBreak) +
                                 std::to_string(p.ChestCountdown));
        if (p.ChestCountdown <= 0) {
            // Switched off before OpenChest, whose waits let events run; otherwise a click or a
            // further tick could open a chest a second time.
            p.ChestCountdownOn = 0;
            OpenChest(c, DrawChest(c));
        }
    } else {
        c.main.LbProp.SetCaption(kWaitPrompt + std::string(kLineBreak) +
                                 std::to_string(p.ChestCountdown));
        if (p.ChestCountdown <= kOthersOpenAt) {
            p.ChestCountdownOn = 0;
            OpenChest(c, -1);
        }
    }
}

void ShowChestResult(Client& c, int32_t tick) {
    const PropsState& p = PropsOf(c);
    if (tick == -1) {
        PrepareResult(c);
    } else if (tick < p.ChestResultTicks) {
        CountUpFrame(c);
    } else {
        FinalResult(c);
    }
}

void ChestResultTimer(Client& c) {
    PropsState& p = PropsOf(c);
    MainForm& m = c.main;
    // Ticks below the length draw frames and rearm the timer. With a length of 1 the first tick
    // already goes to the final result.
    if (++p.ChestResultTick < p.ChestResultTicks) {
        ShowChestResult(c, p.ChestResultTick);
        m.TimerProp.SetEnabled(true);
        return;
    }
    p.ChestResultShowing = false;
    p.ChestResultTick = 0;
    ShowChestResult(c, p.ChestResultTicks);
    if (PropPluginRuns(c)) p.PropPlugin->ShowGif(1, false);
    if (!p.ChestStageRuns) return;
    // An own pick means that only the own chest travels, to side 0. Otherwise the drawn chests go
    // to their sides one after another, and the first that cannot finish ends the row.
    if (p.ChestChoice[0] != -1) {
        AnimateChest(c, p.ChestChoice[0], Move::Closing, 0);
    } else {
        for (int side = 1; side < kSides; ++side) {
            if (p.ChestChoice[side] == -1) continue;
            if (!AnimateChest(c, p.ChestChoice[side], Move::Closing, side)) break;
        }
    }
    if (!p.ChestStageRuns) return;
    SleepSeconds(c, kSettlementPause);
    // Cleared before the settlement shows, so from here on ChestStays fails and no chest is moved
    // any more.
    p.ChestStageRuns = false;
    ShowSettlement(c);
    if (PropPluginRuns(c)) {
        p.PropPlugin->InitShowNext(false);
        SleepSeconds(c, kSettlementPause);
        m.LbProp.SetVisible(false);
    }
}

void TimerProp_Timer(Client& c) {
    MainForm& m = c.main;
    PropsState& p = PropsOf(c);
    // The timer works as a one-shot: it is stopped on entry and started again only on the paths
    // that need another tick. The closing animation and pauses of the chest result therefore run
    // without a new tick coming in, and a prop text that reached its limit leaves the timer off.
    m.TimerProp.SetEnabled(false);
    if (p.ChestResultShowing) {
        ChestResultTimer(c);
        return;
    }
    if (p.PropTextShowing && ++p.PropTextTicks >= p.PropTextTickLimit) {
        m.LbProp.SetCaption("");
        m.LbProp.SetVisible(false);
        p.PropTextTicks = 0;
        p.PropTextShowing = false;
        return;
    }
    m.TimerProp.SetEnabled(true);
}
