/*
 * Ends play when a seat's result arrives and records that seat's signed coin amount. The packet
 * carries the size of the amount and value[1] its sign.
 */
#include "dispatch/hand_end.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "props/prop_host.h"
#include "settlement/score_form.h"
#include "table/hand_course.h"
#include "table/seats.h"
#include "table/state.h"
#include "video/peer_video.h"

namespace {

constexpr int kAmountBytes = 8;
constexpr int64_t kLargestAmount = 2147483647;

// The 64-bit amount, low byte first, as a 32-bit number; one that does not fit (-2^31 included)
// is an overflow.
int32_t ReadHandAmount(const Packet& msg) {
    uint64_t bits = 0;
    // Going from the last byte down leaves the first one lowest: 44, 1 and six zeros give 1 * 256
    // + 44 = 300.
    for (int i = kAmountBytes - 1; i >= 0; --i)
        bits = (bits << 8) | msg[kHandAmountAt + i];
    auto amount = static_cast<int64_t>(bits);
    // The range is symmetric so that HandleHandEnd can negate any accepted amount without
    // overflowing.
    if (amount > kLargestAmount || amount < -kLargestAmount) {
        throw plat::RuntimeError(plat::RuntimeError::kOverflow, "hand amount out of range");
    }
    return static_cast<int32_t>(amount);
}

}  // namespace

void HandleHandEnd(Client& c, const MessageRecord& rec, const Packet& msg) {
    c.props->HandEnd();
    const int side = RelativeSide(c.table.custom[0].SeatBit, rec.seat & 15);
    EndHandPlay(c);
    c.Score.Load();
    c.Score.State[side].Clear();
    c.Score.State[side + 4].Clear();
    int32_t amount = ReadHandAmount(msg);
    // A value[1] of 0 marks a loss: 300 is stored as -300.
    if (rec.value[1] == 0) amount = -amount;
    SetHandAmount(c, side, amount);
    c.video->HandEnd();
}
