#pragma once
// The quick-phrase window's handlers (HuifuForm, huifu_form.h), and the phrase zones of the
// location banner that open it. Defined with the window, huifu_form.cpp.

struct Client;

namespace huifu {
// Translucent where the system allows; the two lists from chat.ini.

void Form_Load(Client& c);
void Label1_Click(Client& c);
// Sends the selected text phrase (kind 1).

void List1_DblClick(Client& c);
// Sends the selected voice phrase (kind 2) and plays the own recording of it.

void List2_DblClick(Client& c);
}  // namespace huifu

// The two phrase zones of the location banner open the window on their list, switch it to their
// list, or close it when their list shows; either closes the history window.

void imgword1_Click(Client& c);
void imgword2_Click(Client& c);
