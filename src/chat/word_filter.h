#pragma once
// The chat word filter.
#include <string>

struct Client;

// The text with the filtered words removed.
std::string FilterChat(Client& c, const std::string& text);
