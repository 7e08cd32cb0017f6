#include "connection/reconnect.h"

#include "client/client.h"
#include "connection/socks5.h"

void LoadReconnectWindow(Client& c) {
    c.frmReconnect.Load();
}

void ReconnectServer(Client& c, Packet& packet) {
    NetState& n = c.net;
    MainForm& m = c.main;
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();
    m.Sysmsg[0].AddItem("正在重新连接服务器...");
    packet[3] = 28;
    packet[260] = n.EchoToken[0];
    packet[261] = n.EchoToken[1];
    auto id = static_cast<uint32_t>(n.ReconnectId);
    for (int i = 0; i < 4; ++i)
        packet[268 + i] = static_cast<uint8_t>((id >> (8 * i)) & 255);
    n.StreamMode = -1;
    m.Winsock1.Close();
    switch (n.ConnectMode) {
        case 0:
            // A partial packet left by the lost connection would shift the new stream's
            // framing: the receive ring starts empty. Queued packets wait in the send ring.
            n.ReceiveReadIndex = 0;
            n.ReceiveWriteIndex = 0;
            m.Winsock1.Connect();
            n.TickFlag[2] = -1;
            n.TickCount[2] = 0;
            break;
        case 5:
            n.TickFlag[2] = 0;
            ProxyConnect(c);
            break;
        default:
            break;
    }
}
