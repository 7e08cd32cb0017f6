/*
 * Writes names, seat bits, dealer marks and amounts into the seat records, and turns the roster
 * into seats. AssignSeats compares RosterNames with the name on side 0, so both have to be
 * complete before it runs.
 */
#include "table/seats.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "table/state.h"

void SetSeatName(Client& c, int side, const std::string& name) {
    c.table.custom[side].name = name;
}

void SetSeatBit(Client& c, int side, uint8_t bit) {
    c.table.custom[side].SeatBit = bit;
}

void ClearSeatBits(Client& c) {
    for (SeatRecord& seat : c.table.custom)
        seat.SeatBit = 0;
}

void MarkDealerSeat(Client& c, uint8_t seatBit) {
    for (SeatRecord& seat : c.table.custom) {
        if (seat.SeatBit == seatBit) {
            seat.DealerFlag = On;
            break;
        }
    }
}

void MarkDealer(Client& c, int side) {
    c.table.custom[side].DealerFlag = On;
}

void SetHandAmount(Client& c, int side, int32_t amount) {
    c.table.custom[side].HandAmount = amount;
}

void AddToRosterName(Client& c, int seatIndex, const std::string& part) {
    c.table.RosterNames[seatIndex] += part;
}

void AssignSeats(Client& c) {
    TableState& t = c.table;
    for (int v = 3; v >= 0; --v) {
        if (t.RosterNames[v] != t.custom[0].name) continue;
        for (int m = 0; m < 4; ++m) {
            // Side m gets the seat index m below the own one, round 4: with the own name at index
            // 1, sides 0 to 3 get indexes 1, 0, 3 and 2. Adding 4 keeps the sum from going
            // negative.
            auto bit = static_cast<uint8_t>(PowerOfTwo(static_cast<int16_t>((v + 4 - m) % 4)));
            t.custom[m].SeatBit = bit;
            t.custom[m].name = t.RosterNames[BitIndex(bit)];
        }
        return;
    }
}
