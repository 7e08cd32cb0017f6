#include "session/reconnect.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/socks5.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "session/frm_reconnect.h"
#include "window/main_form.h"

void LoadReconnectWindow(Client& c) {
    c.frmReconnect.Load();
}

void ReconnectServer(Client& c, Packet& packet) {
    NetState& n = c.net;
    MainForm& m = c.main;
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();
    m.Sysmsg[0].AddItem("正在重新连接服务器...");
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
            DisableSlot(c, SlotConnect);
            ProxyConnect(c);
            break;
        default:
            break;
    }
}
