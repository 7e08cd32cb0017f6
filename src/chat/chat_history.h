#pragma once
// The chat history window (TalkForm, talk_form.h): shown over the table, opened and closed by
// Alt and C, its lines, and its handlers. Defined with the window, talk_form.cpp.
#include <cstdint>
#include <string>

struct Client;
class TalkForm;

// Alt and C pressed in either order with no other key between them: true at the second of the
// two (and the watch starts again); any other key starts it again. Both the table window (which
// opens the history) and the history window (which closes it) follow it.

bool AltAndCPressed(Client& c, int keyCode);
// Shows the chat history window topmost over the lower part of the table.

void ShowTalkOverTable(Client& c);
// Adds a text to the history in pieces of at most `columns` display columns, scrolled to its
// end. The history keeps its latest 500 lines: the oldest go first.

void AddToHistory(TalkForm& talk, const std::string& text, int16_t columns);

namespace Talk {
// Translucent where the system allows; first placed at 30% of the main window's width and 66%
// of its height, measured from the screen's corner.

void Form_Load(Client& c);
void Label1_Click(Client& c);
// Alt and C, together or one after the other with no other key between, hide the window.

void Text1_KeyDown(Client& c, int keyCode, int shift);
}  // namespace Talk

// The chat-history label and the two system-message lines show or hide the history window.

void Lbchat_Click(Client& c);
void Sysmsg_Click(Client& c, int16_t index);
