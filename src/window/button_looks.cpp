#include "window/button_looks.h"

#include "client/client.h"
#include "connection/flags.h"
#include "dispatch/state.h"
#include "table/hand_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// The start button's face while it waits for the next hand (a ButtonPictureIds entry).
constexpr int kStartFaceWaiting = 6;

// ButtonPictureIds entry of a button's plain look; its highlighted look is the entry after it.
int PlainEntry(const Client& c, int index) {
    if (index < 2) return 2 * index;
    if (index == 2) return c.hand.juNum < 1 && IsOn(c.dispatch.StartEnabled) ? 4 : 6;
    return 2 * index + 2;
}

void ShowLook(Client& c, int index, int entry) {
    if (!c.main.AnNiu.Exists(index)) return;
    LoadGifResource(c, c.win.ButtonPictureIds[static_cast<size_t>(entry)], "GIF",
                    c.main.AnNiu[index]);
}

}  // namespace

void ShowContinueLook(Client& c) {
    ShowLook(c, 2, kStartFaceWaiting);
}

void LightButton(Client& c, int16_t index) {
    int16_t& hover = c.win.ButtonHover[index];
    if (hover != 0) return;
    hover = On;
    ShowLook(c, index, PlainEntry(c, index) + 1);
}

void UnlightButton(Client& c, int16_t index) {
    int16_t& hover = c.win.ButtonHover[index];
    if (hover == 0) return;
    hover = 0;
    ShowLook(c, index, PlainEntry(c, index));
}
