#pragma once
// Speech bubbles beside the seats.
#include <cstdint>
#include <string>

struct Client;

// Makes sure a bubble window exists for the relative side 0-3.
void CreateSpeakBox(Client& c, int side);
// Shows a phrase in the side's bubble with a fade in, a hold and a fade out.
void ShowSpeakBubble(Client& c, int side, const std::string& phrase, int16_t perc, int16_t fadeIn,
                     int16_t fadeOut, int32_t showTime);
