/*
 * Turns the record's seat bit into a roster index and adds the packet's name text there.
 */
#include "dispatch/roster_name.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/seat_bits.h"
#include "table/seats.h"

void AppendRosterName(Client& c, const MessageRecord& rec, const Packet& msg) {
    AddToRosterName(c, BitIndex(rec.seat), ReadByteText(msg, kRosterNameAt, kRosterNameEnd));
}
