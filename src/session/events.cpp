/*
 * Connects the events of the main window, its socket and timers, and the three dialogs to free
 * handler functions. Binding only stores closures; the handlers run later, when a control raises
 * its event. Each closure holds the client by reference, so the client must stay at its address
 * for as long as an event can fire.
 */
#include "session/events.h"

#include "client/client.h"
#include "connection/socket_events.h"
#include "session/exit_dialog.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "session/frm_reconnect.h"
#include "session/lifecycle.h"
#include "session/other_exit_notice.h"
#include "session/reconnect_window.h"
#include "session/scheduler.h"
#include "session/startup.h"
#include "window/main_form.h"

void BindSessionEvents(Client& c) {
    MainForm& m = c.main;
    m.OnLoad = [&c] { Form_Load(c); };
    m.OnResize = [&c] { Form_Resize(c); };
    m.OnUnload = [&c] { Form_Unload(c); };
    m.Winsock1.OnDataArrival = [&c](int32_t n) { Winsock1_DataArrival(c, n); };
    m.Winsock1.OnClose = [&c] { Winsock1_Close(c); };
    // The numeric error code is dropped here; the handler gets only the text.
    m.Winsock1.OnError = [&c](int32_t, const std::string& what) { Winsock1_Error(c, what); };
    m.TimerBong.OnTimer = [&c] { TimerBong_Timer(c); };
    m.TimerKeepAlive.OnTimer = [&c] { TimerKeepAlive_Timer(c); };

    // The dialogs reuse handler names such as Form_Load, so the namespace must be spelled out: an
    // unqualified Form_Load is the main window's.
    FrmExit& e = c.frmExit;
    e.OnLoad = [&c] { frmExit::Form_Load(c); };
    e.pbCloseMe.Events().Click = [&c](int) { frmExit::pbCloseMe_Click(c); };
    e.pbCancel.Events().Click = [&c](int) { frmExit::pbCancel_Click(c); };

    FrmOtherExit& o = c.frmOtherExit;
    o.OnLoad = [&c] { frmOtherExit::Form_Load(c); };
    o.imgOK.Events().Click = [&c](int) { frmOtherExit::imgOK_Click(c); };
    o.imgCancel.Events().Click = [&c](int) { frmOtherExit::imgCancel_Click(c); };

    FrmReconnect& r = c.frmReconnect;
    r.OnLoad = [&c] { frmReconnect::Form_Load(c); };
    r.OnUnload = [&c] { frmReconnect::Form_Unload(c); };
    r.TimerReconnect.OnTimer = [&c] { frmReconnect::TimerReconnect_Timer(c); };
    r.TimerCount.OnTimer = [&c] { frmReconnect::TimerCount_Timer(c); };
    r.pbReconnect.Events().Click = [&c](int) { frmReconnect::pbReconnect_Click(c); };
    r.pbCancel.Events().Click = [&c](int) { frmReconnect::pbCancel_Click(c); };
}
