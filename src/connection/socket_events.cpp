/*
 * Routes the socket's arrivals and closes by StreamMode, and traces its errors.
 */
#include "connection/socket_events.h"

#include <vector>

#include "client/client.h"
#include "connection/packet.h"
#include "connection/socks5.h"
#include "connection/state.h"
#include "window/main_form.h"

void Winsock1_DataArrival(Client& c, int32_t /*bytesTotal*/) {
    std::vector<uint8_t> data = c.main.Winsock1.GetData();
    if (c.net.StreamMode != 0) {
        AppendToReceiveRing(c, data);
    } else {
        AppendToProxyRing(c, data);
        // Runs on each arrival because a reply may come in pieces; once the CONNECT succeeds it
        // sets StreamMode, so later arrivals take the branch above.
        ProxyReceive(c);
    }
}

void Winsock1_Close(Client& c) {
    // Reports a failure only while a reply is awaited; that path already closes the socket before
    // the Close below.
    if (c.net.StreamMode == 0) ProxyClosed(c);
    c.main.Winsock1.Close();
}

void Winsock1_Error(Client& c, const std::string& description) {
    const plat::Winsock& w = c.main.Winsock1;
    c.app.Trace("game connection to " + w.RemoteHost() + ":" + std::to_string(w.RemotePort()) +
                " failed: " + description);
}
