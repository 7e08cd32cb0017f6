#pragma once
// Speech bubbles beside the seats: one window per side, captioned "speakbox".
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/form.h"

struct Client;

// Makes sure a bubble window exists for the relative side 0-3.
void CreateSpeakBox(Client& c, int side);
// Shows a phrase in the side's bubble with a fade in, a hold and a fade out.
void ShowSpeakBubble(Client& c, int side, const std::string& phrase, int16_t perc, int16_t fadeIn,
                     int16_t fadeOut, int32_t showTime);
// Runs fn for every loaded window whose caption is "speakbox".
void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn);
// Unloads every speech-bubble window.
void UnloadSpeechBubbles(Client& c);
