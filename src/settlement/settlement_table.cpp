#include "settlement/settlement_table.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "settlement/settlement.h"
#include "settlement/state.h"
#include "table/state.h"

namespace {

// The first field of a row that comes from the body.
constexpr int kFirstBodyField = 2;

// The note text: single-byte characters below 0x80 (zero bytes included), double-byte GBK
// characters from a lead byte of 0x80 or more; trimmed of blanks at both ends.
std::string ReadNote(const Packet& msg) {
    std::string note;
    for (int i = kSettlementNoteAt; i < kSettlementNoteEnd;) {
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

void OnSettlementRow(Client& c, const MessageRecord& rec, const Packet& msg) {
    SettleState& s = c.settle;
    int side = RelativeSide(c.table.custom[0].SeatBit, rec.seat & 15);
    auto& row = s.SettlementTable[side];
    row[BaseStake] = int32_t{rec.value[0]} * 256 + rec.value[1];
    row[AmountUnit] = rec.value[3];
    ++s.SettlementCount;
    for (int k = kFirstBodyField; k < kSettlementFields; ++k)
        row[k] = msg[kSettlementFieldsAt + k - kFirstBodyField];
    s.SettlementNote = ReadNote(msg);

    if (s.SettlementCount < 4) return;
    s.SettlementCount = 0;
    s.SettlementNoteFlag = msg[kSettlementNoteFlagAt];
    // With the plug-in running the settlement waits for its results (the scheduler polls them).
    if (!c.props->SettlementComplete()) ShowSettlement(c);
}
