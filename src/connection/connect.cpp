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

}  // namespace

void StartConnection(Client& c) {
    c.net.StreamMode = On;
    switch (c.net.ConnectMode) {
        case ConnectDirect:
            c.main.Winsock1.SetRemoteHost(c.net.ServerHost);
            c.main.Winsock1.SetRemotePort(c.net.ServerPort);
            c.main.Winsock1.Connect();
            c.main.TimerBong.SetEnabled(true);
            RestartSlot(c, SlotConnect);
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
    n.StreamMode = On;
    n.LoginPending = On;
    switch (n.ConnectMode) {
        case ConnectDirect:
            ResetRings(c);
            m.Winsock1.SetRemoteHost(n.ServerHost);
            m.Winsock1.SetRemotePort(n.ServerPort);
            if (m.Winsock1.State() != plat::Winsock::kClosed) m.Winsock1.Close();
            m.Winsock1.Connect();
            n.LoginPacket[kCommandAt] = CmdLogin;
            m.TimerBong.SetEnabled(true);
            RestartSlot(c, SlotConnect);
            break;
        case ConnectThroughProxy:
            DisableSlot(c, SlotConnect);
            n.LoginPacket[kCommandAt] = CmdLogin;
            ProxyConnect(c);
            break;
        default:
            break;
    }
}

void ConnectForReconnect(Client& c, Packet& packet) {
    NetState& n = c.net;
    MainForm& m = c.main;
    packet[kCommandAt] = CmdReconnect;
    StampEchoToken(packet, n.EchoToken);
    WriteReconnectId(packet, n.ReconnectId);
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
