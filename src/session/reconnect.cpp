/*
 * Makes one attempt to reconnect, called repeatedly by the reconnect window's timer.
 */
#include "session/reconnect.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/connect.h"
#include "connection/flags.h"
#include "connection/socks5.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "session/frm_reconnect.h"
#include "window/main_form.h"

void LoadReconnectWindow(Client& c) {
    c.frmReconnect.Load();
}

void ReconnectServer(Client& c) {
    MainForm& m = c.main;
    // Emptying both lists first keeps repeated attempts from piling up the same line.
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();
    m.Sysmsg[0].AddItem("正在重新连接服务器...");
    ConnectForReconnect(c);
}
