/*
 * Puts what the plug-in sends onto the main window and the chat history, and takes it away before
 * a new hand. PropDisplayCleared lets ClearPropDisplay work once until PropHost::TableCleared
 * lowers the flag. ShowPropText fills the one props label and, for a timed text, sets the tick
 * limit and count in the props state and starts TimerProp. Calls into the plug-in are guarded by
 * PropPluginRuns, while the client's own controls and lists are cleared regardless.
 */
#include "props/prop_display.h"

#include <algorithm>

#include "chat/chat_history.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/text.h"
#include "props/plugin_lifecycle.h"
#include "props/state.h"
#include "window/main_form.h"
#include "window/message_lines.h"

namespace {

// The chat history's width in display columns, and the length of a system line.
constexpr int16_t kHistoryColumns = 44;
constexpr size_t kSystemLineChars = 45;
// What setbankstate tells the plug-in when the bank is clicked.
constexpr int32_t kBankClicked = 0;
// A prop text's style.
constexpr size_t kStyleValues = 5;
constexpr int32_t kLargestAlignment = 2;
constexpr int32_t kLargestColour = 0xFFFFFF;

}  // namespace

void ClearPropDisplay(Client& c) {
    PropsState& p = PropsOf(c);
    // PropHost::Deal may call this repeatedly while the own hand is empty; later calls must not
    // wipe results that have arrived since.
    if (IsOn(p.PropDisplayCleared)) return;
    p.PropDisplayCleared = On;
    MainForm& m = c.main;
    for (int i = 0; i <= m.ImgProp.UBound(); ++i) {
        if (!m.ImgProp.Exists(i)) continue;
        plat::Image& chest = m.ImgProp[i];
        if (chest.Visible() || chest.Enabled()) {
            chest.SetVisible(false);
            chest.SetEnabled(false);
        }
    }
    if (m.LbProp.Visible()) {
        m.LbProp.SetCaption("");
        m.LbProp.SetVisible(false);
    }
    if (PropPluginRuns(c)) p.PropPlugin->InitShowNext(true);
    p.PropResultTexts.clear();
    p.PropPrizeLines.clear();
    p.PropSeatGold.clear();
}

void AddChatHistory(Client& c, const std::string& text) {
    AddToHistory(c.Talk, text, kHistoryColumns);
}

void AddSystemMessage(Client& c, std::string& text) {
    // The history gets the text before the cut: of a 60-character line it receives all 60, the
    // message lines and the caller's string only the first 45.
    AddChatHistory(c, text);
    text = plat::LeftChars(text, kSystemLineChars);
    AddToMessageLines(c.main, text);
}

void ShowPropText(Client& c, const std::string& text, const std::vector<int32_t>& geometry,
                  const std::vector<int32_t>& style) {
    // Checked before any indexing below; values beyond the needed ones are ignored.
    if (geometry.size() < kGeometryValues || style.size() < kStyleValues) return;
    // A label has no negative width or height.
    if (geometry[0] < 0 || geometry[1] < 0) return;
    MainForm& m = c.main;
    PropsState& p = PropsOf(c);
    plat::Label& label = m.LbProp;
    label.SetVisible(false);
    // The geometry comes size first, Move takes the position first: {200, 40, 10, 300} gives a
    // label 200 wide and 40 high at left 10, top 300.
    label.Move(static_cast<float>(geometry[2]), static_cast<float>(geometry[3]),
               static_cast<float>(geometry[0]), static_cast<float>(geometry[1]));
    // A size below 1 point draws nothing sensible: the smallest size instead.
    label.SetFontSize(static_cast<float>(std::max<int32_t>(style[2], 1)));
    // Keeps the low 24 bits, so a colour of -1 becomes 0xFFFFFF.
    label.SetForeColor(static_cast<plat::OleColor>(style[3] & kLargestColour));
    label.SetAlignment(style[4] >= 0 && style[4] <= kLargestAlignment ? style[4]
                                                                      : plat::Label::LeftJustify);
    label.SetCaption(text);
    label.SetVisible(true);
    label.ZOrder(0);
    // Both values must be at least 1 for a timed text: an interval of 1000 with 5 ticks lasts
    // about five seconds. The count restarts at 0, so a new text does not inherit the ticks of the
    // one before.
    if (style[0] >= 1 && style[1] >= 1) {
        m.TimerProp.SetInterval(style[0]);
        p.PropTextTickLimit = style[1];
        p.PropTextTicks = 0;
        p.PropTextShowing = true;
        m.TimerProp.SetEnabled(true);
    }
}

// Single-byte codes end at 0xFF and GBK's double-byte codes start above 0x8000, so 0xFFF separates
// them: "A中" counts 1 + 2 = 3.
int32_t AnsiByteLength(const std::string& text) {
    int32_t length = 0;
    for (const std::string& ch : plat::SplitChars(text))
        length += plat::GbkCode(ch) > 0xFFF ? 2 : 1;
    return length;
}

void Bank_Click(Client& c) {
    if (PropsOf(c).Prop_GameDllState >= 1 && PropPluginRuns(c)) {
        PropsOf(c).PropPlugin->setbankstate(kBankClicked);
    }
}
