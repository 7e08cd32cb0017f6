#pragma once
// State of chat and the speech bubbles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/checked_array.h"

class FrmSpeakBox;

struct ChatState {
    ChatState();
    ~ChatState();
    ChatState(const ChatState&) = delete;
    ChatState& operator=(const ChatState&) = delete;

    // -1 while the next Enter may send: 0 from an accepted Enter until TimerChat ticks.
    int16_t ChatMaySend = 0;
    std::string ChatSendText;
    int16_t ChatHasFocus = 0;
    // The whisper being typed: the prefix put into the chat box ("" when none) and its seat.
    std::string WhisperPrefix;
    int16_t WhisperSeat = 0;
    plat::CheckedArray<int16_t, 2> AltCKeyState{};
    // Blinks left of the chat button after a chat line from another player.
    int16_t ChatBlinkCount = 0;
    // A Backspace typed at or inside the whisper prefix: the box's text before it, and whether
    // the next change of the box takes the whole prefix away.
    std::string ChatTextBeforeErase;
    bool WhisperEraseArmed = false;
    // The speech-bubble windows made so far; an unloaded one is freed soon after.
    std::vector<std::unique_ptr<FrmSpeakBox>> SpeakBoxes;
};
