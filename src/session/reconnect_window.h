#pragma once
// The reconnect window's handlers (FrmReconnect, frm_reconnect.h): its load and unload, its two
// timers and its buttons. They are defined with the window, frm_reconnect.cpp.

struct Client;

namespace frmReconnect {
void Form_Load(Client& c);
void Form_Unload(Client& c);
void TimerReconnect_Timer(Client& c);
void TimerCount_Timer(Client& c);
// Start the attempts at once.

void pbReconnect_Click(Client& c);
// Give up and leave the table.

void pbCancel_Click(Client& c);
}  // namespace frmReconnect
