#pragma once
// The notice that another player has left or that the gold does not cover the table
// (FrmOtherExit, frm_other_exit.h), shown with its text, and its handlers. They are defined with
// the window, frm_other_exit.cpp.
#include <string>

struct Client;

// Shows the window with the text, topmost and centred over the table window; it does not wait.

void ShowOtherExitNotice(Client& c, const std::string& text);

namespace frmOtherExit {
void Form_Load(Client& c);
// Leave the table.

void imgOK_Click(Client& c);
// Stay at the table view.

void imgCancel_Click(Client& c);
}  // namespace frmOtherExit
