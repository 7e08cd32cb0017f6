#pragma once
// Speech bubbles beside the seats: one window per side, captioned "speakbox" and tagged "speak" &
// side, made the first time the side sends a quick phrase, kept for the side's later phrases and
// unloaded (and freed) when the table is left.
#include <cstdint>
#include <functional>

#include "platform/ui/form.h"

struct Client;
class FrmSpeakBox;

// Makes sure a bubble window exists for the side: the first time, a new window is shaped to the
// side's picture, parked off the screen beside the seat, made topmost and shown.
void CreateSpeakBox(Client& c, int16_t seat);
// Claims the new window for the side and shapes it: tag, background picture, size and a region
// of exactly the picture's pixels that differ from the key colour (a key of 0 or below becomes
// the colour of pixel (0, 0), given back to the caller). False, with the window untouched, when
// a window with the side's tag is open already. Each failing step is skipped.
bool ShapeSpeakBox(FrmSpeakBox& form, int16_t seat, int32_t& keyColour);
// The open bubble window tagged "speak" & seat; nullptr when there is none.
FrmSpeakBox* FindSpeakBox(Client& c, int seat);

// Runs fn for every loaded window whose caption is "speakbox".
void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn);
// Unloads every speech-bubble window and frees it.
void UnloadSpeechBubbles(Client& c);
// Every bubble's fade stops; it turns fully transparent, hides and is made topmost again (it
// shows with its side's next phrase).
void HushSpeechBubbles(Client& c);
