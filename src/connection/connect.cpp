#include "connection/connect.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/socks5.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "window/main_form.h"

namespace {

// Through the proxy, whose handshake sends the request: the connect slot stays off.
void StartProxyConnection(Client& c) {
    DisableSlot(c, SlotConnect);
    ProxyConnect(c);
}

// Straight to the server, with the connect slot watching the attempt.
void StartDirectConnection(Client& c) {
    MainForm& m = c.main;
    m.Winsock1.SetRemoteHost(c.net.ServerHost);
    m.Winsock1.SetRemotePort(c.net.ServerPort);
    m.Winsock1.Connect();
    m.TimerBong.SetEnabled(true);
    RestartSlot(c, SlotConnect);
}

}  // namespace

void StartConnection(Client& c) {
    c.net.StreamMode = On;
    switch (c.net.ConnectMode) {
        case ConnectDirect:
            StartDirectConnection(c);
            break;
        case ConnectThroughProxy:
            StartProxyConnection(c);
            break;
        default:
            break;
    }
}

void ConnectForLogin(Client& c) {
    NetState& n = c.net;
    MainForm& m = c.main;
    n.LoginPending = On;
    n.LoginPacket[kCommandAt] = CmdLogin;
    n.reconnectRequest = ReconnectRequestState::None;
    // The proxy's handshake empties the rings and closes an open connection itself.
    if (n.ConnectMode == ConnectDirect) {
        ResetRings(c);
        if (m.Winsock1.State() != plat::Winsock::kClosed) m.Winsock1.Close();
    }
    StartConnection(c);
}

void ConnectForReconnect(Client& c) {
    NetState& n = c.net;
    MainForm& m = c.main;
    Packet& packet = n.LoginPacket;
    packet[kCommandAt] = CmdReconnect;
    StampEchoToken(packet, n.EchoToken);
    WriteReconnectId(packet, n.ReconnectId);
    n.reconnectRequest = ReconnectRequestState::Due;
    n.StreamMode = On;
    m.Winsock1.Close();
    switch (n.ConnectMode) {
        case ConnectDirect:
            // A partial packet left by the lost connection would shift the new stream's
            // framing: the receive ring starts empty. Queued packets wait in the send ring.
            n.ReceiveReadIndex = 0;
            n.ReceiveWriteIndex = 0;
            m.Winsock1.Connect();
            RestartSlot(c, SlotConnect);
            break;
        case ConnectThroughProxy:
            StartProxyConnection(c);
            break;
        default:
            break;
    }
}

AttemptOutcome LatestAttemptOutcome(Client& c) {
    const NetState& n = c.net;
    // A socket connected to the proxy whose handshake has not come through is no game
    // connection.
    if (c.main.Winsock1.State() != plat::Winsock::kConnected || !IsOn(n.StreamMode))
        return AttemptOutcome::Failed;
    switch (n.reconnectRequest) {
        case ReconnectRequestState::Due:
            return AttemptOutcome::Pending;
        case ReconnectRequestState::Awaited:
            return c.app.Loop().Now() - n.reconnectRequestSentAt < ReconnectAnswerLimitMs
                       ? AttemptOutcome::Pending
                       : AttemptOutcome::Failed;
        case ReconnectRequestState::None:
        case ReconnectRequestState::Answered:
            break;
    }
    return AttemptOutcome::Succeeded;
}
