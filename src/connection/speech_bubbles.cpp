/*
 * Visits the loaded windows captioned "speakbox", and unloads them through that same walk.
 */
#include "connection/speech_bubbles.h"

#include <vector>

#include "client/client.h"

void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn) {
    // A copy: fn may unload windows.
    std::vector<plat::Form*> forms = c.app.Forms();
    for (plat::Form* f : forms) {
        // The copy still lists windows that an earlier fn call unloaded, so Loaded is tested at
        // each one's turn.
        if (f->Loaded() && f->Caption() == "speakbox") fn(*f);
    }
}

void UnloadSpeechBubbles(Client& c) {
    ForEachSpeechBubble(c, [](plat::Form& f) { f.Unload(); });
}
