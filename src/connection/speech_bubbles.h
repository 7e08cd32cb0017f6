#pragma once
// The speech-bubble windows, found among the program's windows by their caption "speakbox".
#include <functional>

#include "platform/form.h"

struct Client;

// Runs fn for every loaded window whose caption is "speakbox".
void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn);
// Unloads every speech-bubble window.
void UnloadSpeechBubbles(Client& c);
