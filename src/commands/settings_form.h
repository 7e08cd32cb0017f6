#pragma once
// The settings dialog "音效设置": switches for the background music, the system sound, the
// action sound, the voice dialect and video. A switch acts the moment it is clicked; OK closes
// the dialog, Cancel closes it and turns back the first four switches clicked an odd number of
// times since the last OK or Cancel. Only the video switch is saved (vidiosetting.ini).
#include <array>
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class VosSetForm : public plat::Form {
  public:
    explicit VosSetForm(plat::App& app);

    // The captions of the five switches.
    plat::ControlArray<plat::Image> Image1{"Image1", *this};
    // The switches; member 0 is stored with the window, 1-4 are loaded with it.
    plat::ControlArray<plat::Image> Command2{"Command2", *this};
    // 0 OK, 1 Cancel.
    plat::ControlArray<plat::Image> Command1{"Command1", *this};

    // -1 while a switch has been clicked an odd number of times since the last OK or Cancel.
    std::array<int16_t, 5> PendingMarks{};
};
