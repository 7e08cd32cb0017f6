#include "chat/bubbles.h"

#include "client/client.h"

// The bubble windows come with the chat subsystem; until then a phrase shows no bubble.
void CreateSpeakBox(Client&, int) {}

void ShowSpeakBubble(Client&, int, const std::string&, int16_t, int16_t, int16_t, int32_t) {}
