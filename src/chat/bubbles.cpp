/*
 * Makes, finds and removes the bubble windows, with the tag "speak" plus the side's number as the
 * key that keeps them to one per side. A new window is shaped first and handed to
 * c.chat.SpeakBoxes, its owner, only if that succeeded. Hushing and unloading instead walk the
 * app's own form list and pick windows by caption. Unloading does not free a window; a separate
 * sweep over SpeakBoxes does.
 */
#include "chat/bubbles.h"

#include <string>
#include <vector>

#include "chat/form_alpha.h"
#include "chat/frm_speak_box.h"
#include "chat/state.h"
#include "client/client.h"
#include "platform/core/errors.h"

namespace {

std::string SpeakTag(int seat) {
    return "speak" + std::to_string(seat);
}

// The bubble windows that were unloaded go.
void FreeUnloaded(Client& c) {
    std::erase_if(c.chat.SpeakBoxes, [](const auto& box) { return !box->Loaded(); });
}

// The shaped region: for each row, every run of pixels whose colour differs from the key, a run
// at the last column included.
std::vector<plat::PixelRect> RegionOf(const plat::Form& form, int lastRow, int lastColumn,
                                      int32_t keyColour) {
    std::vector<plat::PixelRect> region;
    const auto key = static_cast<plat::OleColor>(keyColour);
    for (int y = 0; y <= lastRow; ++y) {
        int x = 0;
        while (x <= lastColumn) {
            if (form.Point(x, y) == key) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x <= lastColumn && form.Point(x, y) != key)
                ++x;
            // Right and bottom edges are exclusive: with the key colour in columns 0, 1 and 5, the
            // run in columns 2 to 4 becomes {2, y, 5, y + 1}.
            region.push_back({x1, y, x, y + 1});
        }
    }
    return region;
}

}  // namespace

ChatState::ChatState() = default;
// Destroying the unique_ptrs in SpeakBoxes needs the complete FrmSpeakBox type, which this file
// includes.
ChatState::~ChatState() = default;

bool ShapeSpeakBox(FrmSpeakBox& form, int16_t seat, int32_t& keyColour) {
    const std::string tag = SpeakTag(seat);
    // Searched before the new form gets its own tag below, so it does not find itself.
    for (const plat::Form* f : form.GetApp().Forms()) {
        if (f->Loaded() && f->Tag() == tag) return false;
    }
    form.Load();
    form.SetTag(tag);
    plat::SkipIfFails([&] {
        form.picSplash.SetAutoSize(true);
        form.picSplash.SetBorderStyle(0);
        form.picSplash.SetPicture(form.imgSpeakBox[seat].GetPicture());
        form.SetPicture(form.picSplash.GetPicture());
    });
    plat::SkipIfFails([&] {
        form.Hide();
        form.SetWidth(form.picSplash.Width());
        form.SetHeight(form.picSplash.Height());
    });
    // Read after the form has taken the picture's size; a form 100 pixels wide gives a last column
    // of 99.
    const int lastRow = static_cast<int>(form.Height() / plat::kTwipsPerPixel) - 1;
    const int lastColumn = static_cast<int>(form.Width() / plat::kTwipsPerPixel) - 1;
    if (keyColour < 1) keyColour = static_cast<int32_t>(form.Point(0, 0));
    form.SetRegion(RegionOf(form, lastRow, lastColumn, keyColour));
    form.picSplash.SetPicture(plat::Picture());
    return true;
}

void CreateSpeakBox(Client& c, int16_t seat) {
    FreeUnloaded(c);
    auto box = std::make_unique<FrmSpeakBox>(c.app);
    int32_t key = 0;
    bool mine = false;
    // A failure inside leaves mine false, so the half-made window is dropped just like a
    // duplicate.
    plat::SkipIfFails([&] { mine = ShapeSpeakBox(*box, seat, key); });
    if (!mine) return;  // the side's bubble is there; the new window goes
    // Taken before the move empties box. The window itself stays at its heap address when the
    // vector grows, so the timer's captured reference holds as long as the window does.
    FrmSpeakBox& b = *box;
    c.chat.SpeakBoxes.push_back(std::move(box));
    b.tmrFadeIn.OnTimer = [&b] { frmSpeakBox::tmrFadeIn_Timer(b); };
    plat::SkipIfFails([&] {
        b.labPhrase.SetCaption("  ");
        SpeakBoxPlace parked = ParkingPlace(c, b, seat);
        b.Move(parked.left, parked.top);
        SpeakBoxPlace phrase = PhrasePlace(c, seat);
        b.labPhrase.Move(phrase.left, phrase.top);
    });
    SetFormTopmost(b, -1);
    b.Show();
}

// The pointer is borrowed: it is good until the window is unloaded and swept from SpeakBoxes.
FrmSpeakBox* FindSpeakBox(Client& c, int seat) {
    const std::string tag = SpeakTag(seat);
    for (const auto& box : c.chat.SpeakBoxes) {
        if (box->Loaded() && box->Tag() == tag) return box.get();
    }
    return nullptr;
}

void ForEachSpeechBubble(Client& c, const std::function<void(plat::Form&)>& fn) {
    // A copy: fn may unload windows.
    std::vector<plat::Form*> forms = c.app.Forms();
    // Loaded is tested at each step because an earlier fn may have unloaded this window. fn must
    // not destroy one, since the copy holds plain pointers.
    for (plat::Form* f : forms) {
        if (f->Loaded() && f->Caption() == "speakbox") fn(*f);
    }
}

void UnloadSpeechBubbles(Client& c) {
    ForEachSpeechBubble(c, [](plat::Form& f) { f.Unload(); });
    // Freed only after the walk, while no copied pointer is in use any more.
    FreeUnloaded(c);
}

void HushSpeechBubbles(Client& c) {
    ForEachSpeechBubble(c, [](plat::Form& f) {
        // The fade timer stops first, so no later tick changes the opacity set here.
        if (auto* box = dynamic_cast<FrmSpeakBox*>(&f)) box->tmrFadeIn.SetEnabled(false);
        SetFormAlpha(f, 0);
        f.Hide();
        SetFormTopmost(f, -1);
    });
}
