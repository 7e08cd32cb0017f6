#include "dispatch/server_notice.h"

#include <string>

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "connection/waits.h"
#include "dispatch/state.h"
#include "platform/core/text.h"
#include "session/leave.h"
#include "session/other_exit_notice.h"
#include "table/hand_course.h"
#include "table/state.h"
#include "window/main_form.h"

namespace {

constexpr float kNoticePauseSeconds = 2;
constexpr int16_t kReady = 1;

// The notice text: single-byte characters and double-byte pairs up to the first zero byte; a
// pair that starts at the field's last byte takes the byte after it.
std::string ReadNoticeText(const Packet& msg) {
    std::string text;
    for (int at = kNoticeTextAt; at < kNoticeTextEnd && msg[at] != 0;) {
        if (msg[at] >= 0x80) {
            text += plat::GbkPairChar(msg[at], msg[at + 1]);
            at += 2;
        } else {
            text += plat::GbkByteChar(msg[at]);
            ++at;
        }
    }
    return text;
}

void StopTable(Client& c) {
    DisableSlot(c, SlotReadyCountdown);
    DisableSlot(c, SlotConnectionWatch);
    StopGame(c);
}

}  // namespace

void HandleServerNotice(Client& c, const Packet& msg) {
    StopTable(c);
    SleepSeconds(c, kNoticePauseSeconds);
    const std::string text = ReadNoticeText(msg);
    for (int side = 0; side < 4; ++side)
        c.main.Tou[side].SetPicture(plat::Picture());
    ShowOtherExitNotice(c, text);
    c.dispatch.TableClosed = On;
    LeaveTable(c);
    // The wait in LeaveTable lets other events run: the table stays closed whatever they did.
    StopTable(c);
    ResetTickCount(c, SlotConnectionWatch);
    c.dispatch.TableClosed = On;
    AwaitTableReset(c);
}

void HandlePlayerReady(Client& c, const MessageRecord& rec, const Packet& msg) {
    const std::string account = ReadByteText(msg, kReadyNameAt, kReadyNameEnd);
    if (rec.value[3] != kReady) return;
    MainForm& m = c.main;
    for (int side = 0; side < 4; ++side) {
        if (!m.Nid[side].Caption().empty() && c.table.custom[side].name == account) {
            m.OK[side].SetVisible(true);
            m.OK[side].ZOrder(0);
        }
    }
}
