#include "chat/whisper.h"

// The whisper target comes with the chat subsystem.
void Tou_Click(Client&, int16_t) {}
