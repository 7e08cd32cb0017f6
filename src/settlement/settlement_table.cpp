#include "settlement/settlement_table.h"

#include <vector>

#include "client/client.h"
#include "connection/helpers.h"
#include "platform/text.h"
#include "settlement/settlement.h"

namespace {

constexpr int kFirstBodyField = 2;
constexpr int kFirstBodyByte = 16;
constexpr int kNoteFlagByte = 13;
constexpr int kNoteStart = 235;
constexpr int kNoteEnd = 255;  // a character may start at 254 and take this byte as its second

// The note text: single-byte characters below 0x80 (zero bytes included), double-byte GBK
// characters from a lead byte of 0x80 or more; trimmed of blanks at both ends.
std::string ReadNote(const Packet& msg) {
    std::string note;
    for (int i = kNoteStart; i < kNoteEnd;) {
        uint8_t b = msg[i];
        if (b < 0x80) {
            note += static_cast<char>(b);
            ++i;
        } else {
            note += plat::CharFromGbkCode(b * 256 + msg[i + 1]);
            i += 2;
        }
    }
    return plat::Trim(note);
}

}  // namespace

void OnSettlementRow(Client& c) {
    SettleState& s = c.settle;
    const MessageRecord& info = c.net.info;
    const Packet& msg = c.net.Msg;
    int side = RelativeSide(c.table.custom[0].seat, info.seat & 15);
    std::array<int32_t, kSettlementFields>& row = s.SettlementTable[static_cast<size_t>(side)];
    row[BaseStake] = int32_t{info.value[0]} * 256 + info.value[1];
    row[AmountUnit] = info.value[3];
    ++s.SettlementCount;
    for (int k = kFirstBodyField; k < kSettlementFields; ++k)
        row[static_cast<size_t>(k)] =
            msg[static_cast<size_t>(k - kFirstBodyField + kFirstBodyByte)];
    s.SettlementNote = ReadNote(msg);

    if (s.SettlementCount < 4) return;
    s.SettlementCount = 0;
    s.SettlementNoteFlag = msg[kNoteFlagByte];
    c.dispatch.PropHandEnded = -1;
    PropsState& p = c.props;
    if (p.Prop_GameDllState <= 0) {
        ShowSettlement(c);
        return;
    }
    p.PropSettlementPhase = 1;
    p.PropSeatGold.clear();
    p.PropResultTexts.clear();
    p.PropPrizeTexts.clear();
    if (p.PropPlugin) p.PropPlugin->InitShowEnd();
}
