#pragma once
// A speech bubble: a small shaped window beside a seat that shows a quick phrase, fades in,
// stays, fades out and is parked off the screen. One per view side (0 own, 1 left, 2 top,
// 3 right), captioned "speakbox" and tagged "speak" & side; it never takes the keyboard.
#include <cstdint>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

class FrmSpeakBox : public plat::Form {
  public:
    explicit FrmSpeakBox(plat::App& app);

    // The four bubble pictures, one per side, stored with the window.
    plat::ControlArray<plat::Image> imgSpeakBox{"imgSpeakBox", *this};
    // Scratch box that takes a picture to learn its size.
    plat::PictureBox picSplash{"picSplash"};
    // The phrase, wrapped inside its fixed box.
    plat::Label labPhrase{"labPhrase"};
    // One fade step per tick.
    plat::Timer tmrFadeIn;

    // The fade: the counter and the four numbers showMe was given (perc, the peak opacity, is
    // lowered while the bubble fades out).
    int16_t FadeCounter = 0;
    int16_t perc = 0;
    int16_t fadeIn = 0;
    int16_t fadeOut = 0;
    int16_t showTime = 0;
};

struct Client;

// Where a side's bubble shows and where it waits after it was made, in twips of the screen.
struct SpeakBoxPlace {
    float left = 0, top = 0;
};
SpeakBoxPlace ShowingPlace(const Client& c, int seat);
SpeakBoxPlace ParkingPlace(const Client& c, const FrmSpeakBox& box, int seat);
// The phrase label's place inside the side's bubble, in twips.
SpeakBoxPlace PhrasePlace(const Client& c, int seat);

namespace frmSpeakBox {
// Moves the bubble of a side 0-3 to its place (another seat leaves it where it is), shows the
// phrase and starts the fade from the beginning.
void showMe(const Client& c, FrmSpeakBox& box, int16_t seat, const std::string& phrase,
            int16_t perc, int16_t fadeIn, int16_t fadeOut, int16_t showTime);
// One fade step: the opacity rises with the counter to below the peak, holds, then falls by
// fadeOut a tick; once it is spent the bubble is parked at twice its width left of the screen.
void tmrFadeIn_Timer(FrmSpeakBox& box);
}  // namespace frmSpeakBox
