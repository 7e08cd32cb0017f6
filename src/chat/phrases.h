#pragma once
// The quick phrases of the quick-phrase window.
#include <string>

struct Client;

// Item `index` (from 0) of the voice phrases (voice true) or the text phrases; "" when there is
// no such item.
std::string PhraseText(Client& c, bool voice, int index);
