#pragma once
// What the table's dialogs share: the translucency they take on when they load, and
// the look of their labels.
#include "platform/core/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// Layered at opacity 200 of 255 on the NT platform with major version 5 or 6, opaque otherwise.
inline void MakeDialogTranslucent(plat::Form& f) {
    plat::App& app = f.GetApp();
    bool nt56 = app.OsPlatformId() == 2 && (app.OsMajorVersion() == 5 || app.OsMajorVersion() == 6);
    if (nt56) f.SetOpacity(200);
}

// A SimSun label with a transparent background.
inline void StyleDialogLabel(plat::Label& l, float size, bool bold, plat::OleColor color) {
    plat::Font font;
    font.name = "宋体";
    font.charset = 134;
    font.size = size;
    font.bold = bold;
    l.SetFont(font);
    l.SetForeColor(color);
    l.SetBackStyle(0);
}
