#pragma once
// What the props plug-in shows on the table: the system lines it sends, its timed prop texts in
// the props label, the bank, and the clearing of its display before a hand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Client;

// The values of a prop text's geometry.
inline constexpr size_t kGeometryValues = 4;

// Clears the prop display once for each coming hand: the chests and the props label, the
// plug-in told, the hand's prop results forgotten.
void ClearPropDisplay(Client& c);
// A line into the chat history of the Talk window, wrapped at its width, scrolled to the end.
void AddChatHistory(Client& c, const std::string& text);
// A system line of the plug-in: into the chat history, wrapped, and into the two message lines,
// cut to 45 characters (in the caller's text too).
void AddSystemMessage(Client& c, std::string& text);
// A prop text in the props label: geometry width, height, left, top (pixels of the window,
// unscaled); style the timer's interval in ms and its ticks until the text goes (a text without
// both stays), font size, colour, alignment. A style of fewer than five values, or a negative
// width or height, is dropped.
void ShowPropText(Client& c, const std::string& text, const std::vector<int32_t>& geometry,
                  const std::vector<int32_t>& style);
// A text's length in bytes of the GBK code page: a double-byte character counts 2, any other 1.
int32_t AnsiByteLength(const std::string& text);
// The bank image clicked: the plug-in opens its bank.
void Bank_Click(Client& c);
