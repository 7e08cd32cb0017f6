/*
 * Shows the player card and the plug-in's pop-up as the pointer passes over seats, and sets the
 * tool tips of the two multipliers. A mouse event is checked for a valid seat and a named player,
 * then the one shared card is moved, filled from the roster and shown. Two pieces of shared state
 * steer this: CardForPlugin tells a card the plug-in asked for from one the mouse brought up, and
 * PluginPopupArmed keeps the plug-in from being asked again on each move.
 */
#include "commands/info_popup.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "client/client.h"
#include "commands/player_card.h"
#include "commands/state.h"
#include "connection/roster_state.h"
#include "platform/core/convert.h"
#include "platform/ui/controls.h"
#include "props/prop_host.h"
#include "table/hand_state.h"
#include "video/controls.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

constexpr int kRows = 9;
// Must stay in the order of the values in FillCard, since captions and values are paired by row
// only.
const std::array<const char*, kRows> kCaptions = {"玩家昵称", "性    别", "所 在 地",
                                                  "积    分", "信 用 度", "登录次数",
                                                  "掉线次数", "胜场次数", "败场次数"};
// Places in pixels of the card: the captions, the first one a little further left, the values,
// and the rows.
constexpr float kCaptionLeft = 24;
constexpr float kFirstCaptionLeft = 22;
constexpr float kValueLeft = 128;
constexpr float kFirstRowTop = 40;
constexpr float kRowHeight = 32;
constexpr float kCardWidth = 220;
constexpr float kCaptionWidth = 100;
constexpr float kLabelHeight = 24;
// What the card places are measured from: a share of the table's (or the window's) height.
constexpr float kOwnCardDown = 0.42f;
constexpr float kOwnCardDownSmall = 0.3f;
constexpr float kHeadCardDown = 0.11f;
constexpr float kVideoCardDown = 0.14f;
// The video display reports its pointer in twips.
constexpr float kDisplayUnitsPerPixel = 15;

// The left of a seat's card from a width: the seat's third of it.
float ThirdOf(float width, int16_t index) {
    // Multiplied and rounded before the whole-number division, which drops the remainder. Width
    // 1000 gives 0 for seat 1, 333 for seat 2 and 666 for seat 3.
    auto whole = static_cast<int64_t>(plat::RoundHalfEven((index - 1) * width));
    return static_cast<float>(whole / 3);
}

// The callers have checked that the index lies in 0 to 3. A Sex of 0 gives 女, any other value 男.
void FillCard(Client& c, int16_t index) {
    const PlayerRecord& p = c.roster.PlayerInfo[index];
    InformationForm& card = c.Information;
    const std::array<std::string, kRows> values = {p.NickName,
                                                   p.Sex == 0 ? "女" : "男",
                                                   p.Locality,
                                                   plat::NumberText(p.Points),
                                                   plat::NumberText(p.Credit),
                                                   std::to_string(p.LoginCount),
                                                   std::to_string(p.DropCount),
                                                   std::to_string(p.WinCount),
                                                   std::to_string(p.LossCount)};
    for (int row = 0; row < kRows; ++row)
        card.Inf[row].SetCaption(values[static_cast<size_t>(row)]);
}

// The card is created hidden on first use. True when it may be shown for the player.
bool CardFree(Client& c, int16_t index) {
    c.Information.Load();
    // An open card counts as not free, so further mouse moves neither move nor refill it. An empty
    // nickname stands for a seat with no player to show.
    return !c.Information.Visible() && !c.roster.PlayerInfo[index].NickName.empty();
}

// The props plug-in's pop-up over a seat, asked for once until the pointer crosses the table.
void AskForPluginPopup(Client& c, int16_t side) {
    CommandsState& w = c.commands;
    // Zero means the plug-in may be asked; -1 means it has answered already.
    if (w.PluginPopupArmed != 0) return;
    std::optional<bool> shown = c.props->ShowPlayerPopup(side);
    // The flag stays at zero here, so the next move asks again.
    if (!shown) return;  // no plug-in runs
    w.PluginPopupArmed = -1;
    // Stored one higher than the side: side 0 becomes 1 and side 3 becomes 4.
    if (*shown) w.PluginPopupSeat = static_cast<int16_t>(side + 1);
}

}  // namespace

InformationForm::InformationForm(plat::App& app) : Form(app, "Information") {
    SetBorderless(true);
    // Shown under the pointer as it passes: the keyboard stays with the table's chat box.
    SetNoActivate(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    // The form's own size is given in twips, while the labels below are placed in pixels by the
    // scale mode.
    Move(0, 0, kCardWidth * plat::kTwipsPerPixel, 330 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("Information", "Picture"));
    // The captions are separate members; this array lets the loop reach them by row.
    std::array<plat::Label*, kRows> captions = {&Label1, &Label2, &Label3, &Label4, &Label5,
                                                &Label6, &Label7, &Label8, &Label9};
    plat::Font captionFont;
    captionFont.name = "隶书";
    captionFont.size = 14.25f;
    captionFont.bold = true;
    for (int row = 0; row < kRows; ++row) {
        plat::Label& caption = *captions[static_cast<size_t>(row)];
        Add(caption);
        caption.SetCaption(kCaptions[static_cast<size_t>(row)]);
        caption.SetFont(captionFont);
        caption.SetBackStyle(0);
        // Row 0 starts at 40 and row 8 at 40 + 8 * 32 = 296. With a height of 24 the last row ends
        // at 320, inside the card's 330.
        float top = kFirstRowTop + kRowHeight * row;
        caption.Move(row == 0 ? kFirstCaptionLeft : kCaptionLeft, top, kCaptionWidth, kLabelHeight);
        // The label is defined under its row number, which FillCard and Form_Load use to find it
        // again.
        plat::Label& value = Inf.Define(row);
        value.Move(kValueLeft, top, kCardWidth - kValueLeft, kLabelHeight);
    }
}

namespace Information {

// Runs through the card's OnLoad, bound in BindInfoPopupEvents; it styles the value labels the
// constructor has defined.
void Form_Load(Client& c) {
    InformationForm& card = c.Information;
    MakeDialogTranslucent(card);
    for (int row = 0; row < kRows; ++row) {
        plat::Label& value = card.Inf[row];
        value.SetFontSize(12);
        value.SetBackStyle(0);
    }
}

}  // namespace Information

// Places the card from the table picture. Seat 0 is the player's own and keeps the table's left
// edge; seats 1 to 3 move right by thirds.
void Tou_MouseMove(Client& c, int16_t index, int, int, float, float) {
    if (index < 0 || index > 3 || !CardFree(c, index)) return;
    const MainForm& m = c.main;
    const plat::PictureBox& table = m.Pic1;
    float left = table.Left() + m.Left();
    float top = table.Top() + m.Top();
    if (index == 0) {
        // For a table 1000 high the own card starts 420 below its top, or 300 when the screen
        // scale is under 1; the other seats' cards start 110 below.
        top += (c.win.ScreenScaleX < 1.0f ? kOwnCardDownSmall : kOwnCardDown) * table.Height();
    } else {
        top += kHeadCardDown * table.Height();
        left += ThirdOf(table.Width(), index);
    }
    // Moved and filled before it is shown, so it does not appear in the last place with the last
    // player's data.
    c.Information.Move(left, top);
    FillCard(c, index);
    c.Information.Show();
    // A card brought up by the mouse is not the plug-in's, so HidePluginCard will leave it alone.
    c.commands.CardForPlugin = false;
}

void ShowCardForPlugin(Client& c, int16_t side) {
    if (side < 0 || side > 3) return;
    c.Information.Load();
    // An open card would make CardFree refuse the new one, so it is hidden first.
    if (c.Information.Visible()) c.Information.Hide();
    Tou_MouseMove(c, side, 0, 0, 0, 0);
    // Set after the call, which clears the mark when it shows a card. If the seat has no named
    // player, nothing is visible and the mark ends up false.
    c.commands.CardForPlugin = c.Information.Visible();
}

void HidePluginCard(Client& c) {
    // Without the mark the open card belongs to the mouse and stays.
    if (!c.commands.CardForPlugin) return;
    c.commands.CardForPlugin = false;
    if (c.Information.Visible()) c.Information.Hide();
}

void OnVideoMouseMove(Client& c, int16_t index, int, int, float x, float y) {
    // Seat 0 is turned away: its plug-in pop-up is asked for in Proponeself_MouseMove.
    if (index < 1 || index > 3 || !CardFree(c, index)) return;
    const MainForm& m = c.main;
    const VShowControl& display = m.vshow1[index];
    // The pointer is in twips and the display's size in pixels: x = 1500 is pixel 100, inside a
    // display 160 wide. Outside it only the plug-in is not asked; the card is still shown.
    if (x > 0 && x / kDisplayUnitsPerPixel < display.Width() && y > 0 &&
        y / kDisplayUnitsPerPixel < display.Height()) {
        AskForPluginPopup(c, index);
    }
    // The offsets are shares of the main window's size, unlike Tou_MouseMove, which takes them
    // from the table picture.
    c.Information.Move(m.Pic1.Left() + m.Left() + ThirdOf(m.Width(), index),
                       m.Pic1.Top() + m.Top() + kVideoCardDown * m.Height());
    FillCard(c, index);
    c.Information.Show();
    c.commands.CardForPlugin = false;
}

void Proponeself_MouseMove(Client& c, int, int, float x, float y) {
    // Needs no free card and no nickname, as only the plug-in's pop-up is wanted here.
    if (x > 0 && y > 0) AskForPluginPopup(c, 0);
}

void DiceTooltip_MouseMove(Client& c) {
    // At zero there is no doubling to tell of, and the tool tips are left as they are.
    if (c.hand.DiceMultiplier == 0) return;
    MainForm& m = c.main;
    // The number comes from the label on screen, so tip and label agree; picture and label get the
    // same text. WealthTooltip_MouseMove works the same way.
    std::string tip = "骰子加倍 ×" + m.lblDifen.Caption();
    m.imgBeishu.SetToolTipText(tip);
    m.lblDifen.SetToolTipText(tip);
}

void WealthTooltip_MouseMove(Client& c) {
    if (c.roster.WealthMultiplier == 0) return;
    MainForm& m = c.main;
    std::string tip = "财富加倍 ×" + m.lbwealth.Caption();
    m.Imgwealth.SetToolTipText(tip);
    m.lbwealth.SetToolTipText(tip);
}

void BindInfoPopupEvents(Client& c) {
    MainForm& m = c.main;
    c.Information.OnLoad = [&c] { Information::Form_Load(c); };
    // One handler serves four control arrays, because the control's index in each is taken as the
    // seat.
    auto seat = [&c](int i, int button, int shift, float x, float y) {
        Tou_MouseMove(c, static_cast<int16_t>(i), button, shift, x, y);
    };
    m.Tou.Events().MouseMove = seat;
    m.Nid.Events().MouseMove = seat;
    m.Cash.Events().MouseMove = seat;
    m.Level.Events().MouseMove = seat;
    m.vshow1.Events().MouseMove = [&c](int i, int button, int shift, float x, float y) {
        // The event's pixels become the twips that the handler expects: 100 is passed as 1500.
        OnVideoMouseMove(c, static_cast<int16_t>(i), button, shift, x * kDisplayUnitsPerPixel,
                         y * kDisplayUnitsPerPixel);
    };
    m.Proponeself.Events().MouseMove = [&c](int, int button, int shift, float x, float y) {
        Proponeself_MouseMove(c, button, shift, x, y);
    };
    auto dice = [&c](int, int, int, float, float) { DiceTooltip_MouseMove(c); };
    m.imgBeishu.Events().MouseMove = dice;
    m.lblDifen.Events().MouseMove = dice;
    auto wealth = [&c](int, int, int, float, float) { WealthTooltip_MouseMove(c); };
    m.Imgwealth.Events().MouseMove = wealth;
    m.lbwealth.Events().MouseMove = wealth;
}
