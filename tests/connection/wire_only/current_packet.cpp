// The current received message is the wire's alone. Compiled, not linked, by the
// current_packet_private test: each line marked "refused" must fail to compile with an error that
// matches the pattern after it, and the rest, the receive slot's own use of what ReadPacket hands
// on through the read-time steps, must compile.
#include "connection/packet.h"
#include "connection/state.h"
#include "dispatch/dispatcher.h"
#include "session/read_steps.h"

// Reads one packet and hands on the read-only view, as the receive slot does.
void ReceiveOne(Client& c) {
    const ReceivedPacket packet = ReadNextPacket(c);
    DispatchCommand(c, packet.info, packet.msg);
}

// Names the current message: by the names it had in the connection state, or in its holder.
void NameTheCurrentMessage(NetState& n) {
    n.Msg[0] = 0;              // refused: no member named 'Msg'
    n.info.cmd = 0;            // refused: no member named 'info'
    (void)n.Current.Msg[0];    // refused: Msg' is (a )?private
    (void)n.Current.info.cmd;  // refused: info' is (a )?private
}

// Writes through the view that ReadPacket hands on.
void WriteThroughTheView(Client& c) {
    ReadPacket(c).msg[0] = 0;     // refused: read-only|const
    ReadPacket(c).info.seat = 0;  // refused: read-only|const
}
