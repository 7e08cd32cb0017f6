/*
 * Gives the record boards one look through small helpers that set control properties, and leaves
 * window dragging to the system's own caption handling.
 */
#include "window/record_window_style.h"

#include "window/main_form.h"

namespace records {

plat::Font SimSun(float size, bool bold) {
    plat::Font f;
    f.name = "宋体";
    f.size = size;
    f.bold = bold;
    return f;
}

void StyleLabel(plat::Label& l, plat::OleColor color, const plat::Font& font) {
    l.SetForeColor(color);
    l.SetFont(font);
    l.SetBackStyle(0);
}

void StyleHotSpot(plat::Image& spot) {
    spot.SetStretch(true);
    spot.SetMousePointer(kPointerCustom);
}

void CentreOver(plat::Form& window, const plat::Form& main) {
    // Half the difference goes on each side; a window larger than the main one gets a negative
    // offset and overhangs it evenly.
    window.Move(main.Left() + (main.Width() - window.Width()) / 2,
                main.Top() + (main.Height() - window.Height()) / 2);
}

void DragByCaption(plat::Form& window) {
    // The move takes the mouse from whatever the press went to.
    window.Deliver(plat::kWmNcLButtonDown, plat::kHtCaption, 0);
}

}  // namespace records
