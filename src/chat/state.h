#pragma once
// State of chat and the speech bubbles.
#include <array>
#include <cstdint>
#include <string>

struct ChatState {
    int16_t ChatMaySend = 0;
    std::string ChatSendText;
    int16_t ChatHasFocus = 0;
    std::array<int16_t, 2> AltCKeyState{};
};
