#pragma once
// State of chat and the speech bubbles.
#include <array>
#include <cstdint>
#include <string>

struct ChatState {
    int16_t ChatMaySend = 0;
    std::string ChatSendText;
    int16_t ChatHasFocus = 0;
    // The whisper being typed: the prefix put into the chat box ("" when none) and its seat.
    std::string WhisperPrefix;
    int16_t WhisperSeat = 0;
    std::array<int16_t, 2> AltCKeyState{};
};
