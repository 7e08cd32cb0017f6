#pragma once
// State of chat and the speech bubbles.
#include <cstdint>
#include <string>

#include "platform/core/checked_array.h"

struct ChatState {
    int16_t ChatMaySend = 0;
    std::string ChatSendText;
    int16_t ChatHasFocus = 0;
    // The whisper being typed: the prefix put into the chat box ("" when none) and its seat.
    std::string WhisperPrefix;
    int16_t WhisperSeat = 0;
    plat::CheckedArray<int16_t, 2> AltCKeyState{};
};
