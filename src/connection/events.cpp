/*
 * Routes the main window's load, resize and unload, the socket's data and close events and the two
 * timers to free functions; each handler holds the client by reference, so the client must outlive
 * them.
 */
#include "connection/events.h"

#include "client/client.h"
#include "connection/lifecycle.h"
#include "connection/packet.h"
#include "connection/scheduler.h"
#include "connection/startup.h"

void BindConnectionEvents(Client& c) {
    MainForm& m = c.main;
    m.OnLoad = [&c] { Form_Load(c); };
    m.OnResize = [&c] { Form_Resize(c); };
    m.OnUnload = [&c] { Form_Unload(c); };
    m.Winsock1.OnDataArrival = [&c](int32_t n) { Winsock1_DataArrival(c, n); };
    m.Winsock1.OnClose = [&c] { Winsock1_Close(c); };
    m.TimerBong.OnTimer = [&c] { TimerBong_Timer(c); };
    m.TimerKeepAlive.OnTimer = [&c] { TimerKeepAlive_Timer(c); };
}
