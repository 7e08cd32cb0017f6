#include "chat/bubbles.h"

#include <vector>

#include "client/client.h"

// The bubble windows come with the chat subsystem; until then a phrase shows no bubble.
void CreateSpeakBox(Client&, int) {}

void ShowSpeakBubble(Client&, int, const std::string&, int16_t, int16_t, int16_t, int32_t) {}

void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn) {
    // A copy: fn may unload windows.
    std::vector<plat::Form*> forms = c.app.Forms();
    for (plat::Form* f : forms) {
        if (f->Loaded() && f->Caption() == "speakbox") fn(*f);
    }
}

void UnloadSpeechBubbles(Client& c) {
    ForEachSpeechBubble(c, [](plat::Form& f) { f.Unload(); });
}
