#pragma once
// The leave confirmation (FrmExit, frm_exit.h) shown over the table window, and its handlers.
// They are defined with the window, frm_exit.cpp.

struct Client;

// Places the dialog over the main window, with its warning shown only during a running hand
// outside spectator mode, and shows it.

void ShowExitDialog(Client& c);

namespace frmExit {
void Form_Load(Client& c);
// Leave the table.

void pbCloseMe_Click(Client& c);
// Stay.

void pbCancel_Click(Client& c);
}  // namespace frmExit
