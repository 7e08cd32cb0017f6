#include "dispatch/roster_name.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/seat_bits.h"

void AppendRosterName(Client& c) {
    c.table.RosterNames[BitIndex(c.net.info.seat)] +=
        ReadByteText(c.net.Msg, kRosterNameAt, kRosterNameEnd);
}
