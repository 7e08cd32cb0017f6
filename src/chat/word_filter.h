#pragma once
// The chat word filter: every received chat text passes through it before it is shown.
#include <string>

// The text with every occurrence of the fifteen filtered words removed, word after word in the
// list's order, each in one left-to-right pass over what the words before it left; nothing is
// put in their place. Characters compare exactly (so case matters), NUL characters included.
std::string FilterChat(const std::string& text);
