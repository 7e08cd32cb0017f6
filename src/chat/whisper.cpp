/*
 * Starts a whisper when a player's head is clicked. It rewrites the chat box and sets
 * WhisperPrefix and WhisperSeat, which composing the next message reads to address that seat.
 */
#include "chat/whisper.h"

#include "chat/state.h"
#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster_state.h"
#include "connection/state.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "table/state.h"
#include "window/main_form.h"

void Tou_Click(Client& c, int16_t index) {
    if (!IsOn(c.net.LoggedIn) || index < 1 || index > 3) return;
    const std::string& name = c.roster.PlayerInfo[index].NickName;
    if (name.empty()) return;
    ChatState& chat = c.chat;
    plat::TextBox& box = c.main.Chat;
    const std::string prefix = "你对" + name + "说 ：";
    std::string typed = box.Text();
    chat.WhisperSeat = c.table.custom[index].SeatBit;
    // Has to run while WhisperPrefix still holds the old prefix; otherwise a click on a second
    // head would stack the new prefix before the old one.
    if (!typed.empty() && !chat.WhisperPrefix.empty() &&
        typed.find(chat.WhisperPrefix) != std::string::npos) {
        typed = plat::MidChars(typed, plat::CharCount(chat.WhisperPrefix));
    }
    chat.WhisperPrefix = prefix;
    box.SetText(prefix + typed);
    // The caret goes behind the last character, so typing continues after the kept text.
    box.SetSelStart(static_cast<int>(plat::CharCount(box.Text())));
    plat::SkipIfFails([&] { box.SetFocus(); });
}
