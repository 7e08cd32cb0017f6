/*
 * Builds a speech-bubble window, works out its places and runs its fade. showMe stores the fade
 * numbers in the box and starts the timer; each tick then advances FadeCounter, which serves first
 * as the rising opacity and afterwards as the clock for the hold. When the opacity is spent, the
 * tick stops the timer itself. Places are design twips times the screen scale, with the main
 * window's corner added where a screen position needs it.
 */
#include "chat/frm_speak_box.h"

#include "chat/form_alpha.h"
#include "client/client.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

constexpr int kSides = 4;
// The phrase box in twips; it keeps its size whatever the phrase.
constexpr float kPhraseWidth = 2100, kPhraseHeight = 750;
// Twips from the main window's corner where each side's bubble shows, and the phrase's place
// inside the bubble; both are design values of the full-size layout.
constexpr SpeakBoxPlace kShowAt[kSides] = {{1500, 7950}, {1050, 3000}, {6150, 1050}, {11400, 3000}};
constexpr SpeakBoxPlace kPhraseAt[kSides] = {{260, 180}, {570, 350}, {450, 620}, {270, 470}};

plat::Font PhraseFont() {
    plat::Font f;
    f.name = "宋体";
    f.size = 10.5f;
    f.charset = 134;
    return f;
}

}  // namespace

FrmSpeakBox::FrmSpeakBox(plat::App& app) : Form(app, "frmSpeakBox"), tmrFadeIn(*this, "tmrFadeIn") {
    SetCaption("speakbox");
    SetBorderless(true);
    SetNoActivate(true);
    for (int side = 0; side < kSides; ++side) {
        plat::Image& picture = imgSpeakBox.Define(side);
        picture.SetVisible(false);
        picture.SetPicture(StoredPicture("frmSpeakBox", "imgSpeakBox" + std::to_string(side)));
    }
    Add(picSplash);
    picSplash.SetVisible(false);
    Add(labPhrase);
    labPhrase.SetBackStyle(0);
    labPhrase.SetFont(PhraseFont());
    labPhrase.SetWordWrap(true);
    labPhrase.Move(0, 0, kPhraseWidth, kPhraseHeight);
    tmrFadeIn.SetInterval(1);
}

SpeakBoxPlace ShowingPlace(const Client& c, int seat) {
    const SpeakBoxPlace& at = kShowAt[seat];
    // At a scale of 0.5, side 0 shows 750 twips right of the main window's corner and 3975 below
    // it.
    return {c.main.Left() + at.left * c.win.ScreenScaleX,
            c.main.Top() + at.top * c.win.ScreenScaleY};
}

SpeakBoxPlace ParkingPlace(const Client& c, const FrmSpeakBox& box, int seat) {
    const MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    switch (seat) {
        case 0:
            // Minus the box's own width puts its right edge on the screen's left edge, so the box
            // needs its final size before this is asked.
            return {-box.Width(), m.Top() + 8550 * sy};
        case 1:
            return {-box.Width(), m.Top() + 3000 * sy};
        case 2:
            return {m.Left() + 6150 * sx, 40 * sy - box.Height()};
        default:
            return {m.Left() + 11400 * sx, -box.Height()};
    }
}

SpeakBoxPlace PhrasePlace(const Client& c, int seat) {
    const SpeakBoxPlace& at = kPhraseAt[seat];
    return {at.left * c.win.ScreenScaleX, at.top * c.win.ScreenScaleY};
}

namespace frmSpeakBox {

void showMe(const Client& c, FrmSpeakBox& box, int16_t seat, const std::string& phrase,
            int16_t perc, int16_t fadeIn, int16_t fadeOut, int16_t showTime) {
    if (seat >= 0 && seat < kSides) {
        SpeakBoxPlace at = ShowingPlace(c, seat);
        box.Move(at.left, at.top);
    }
    // Has to be set afresh for each phrase, since the last fade-out counted it down.
    box.perc = perc;
    box.fadeIn = fadeIn;
    box.fadeOut = fadeOut;
    box.showTime = showTime;
    box.labPhrase.SetCaption(phrase);
    box.tmrFadeIn.SetEnabled(true);
    box.FadeCounter = 0;
}

void tmrFadeIn_Timer(FrmSpeakBox& box) {
    // Sums as 16-bit numbers; the callers' values keep far from their limits.
    box.FadeCounter = static_cast<int16_t>(box.FadeCounter + box.fadeIn);
    // Strictly below the peak: with perc 200 and fadeIn 10 the opacity climbs 10, 20 and so on to
    // 190, and stays at 190 through the hold.
    if (box.FadeCounter < box.perc) SetFormAlpha(box, box.FadeCounter);
    // showTime is measured in counter units, not in ticks: with perc 200, fadeIn 10 and showTime
    // 300 the fade-out starts when the counter reaches 510, on tick 51. Lowering perc lowers this
    // bound too, so with positive steps the fall goes on at every later tick.
    if (box.FadeCounter > box.perc + box.showTime) {
        box.perc = static_cast<int16_t>(box.perc - box.fadeOut);
        // Refused once perc is below 0: the last opacity stays.
        SetFormAlpha(box, box.perc);
        // From perc 200 with fadeOut 20, the tenth falling step reaches 0 and ends the fade.
        if (box.perc <= 1) {
            box.tmrFadeIn.SetEnabled(false);
            box.labPhrase.SetCaption("");
            // showMe only moves the window and does not show it, so a spent bubble is moved away
            // here and not hidden.
            box.SetLeft(-2 * box.Width());
        }
    }
}

}  // namespace frmSpeakBox
