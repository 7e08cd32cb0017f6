/*
 * Works out where a chat window opens: the main window's corner, plus the table picture's offset,
 * plus a share of a width and a height.
 */
#include "chat/placement.h"

#include "client/client.h"
#include "window/main_form.h"

void PlaceOverTable(const Client& c, plat::Form& window, float scale) {
    const MainForm& m = c.main;
    if (scale < 1.0f) {
        window.Move(m.Left() + m.Pic1.Left() + 0.22f * m.Width(),
                    m.Top() + m.Pic1.Top() + 0.6f * m.Height());
    } else {
        window.Move(m.Left() + m.Pic1.Left() + 0.3f * m.Pic1.Width(),
                    m.Top() + m.Pic1.Top() + 0.66f * m.Pic1.Height());
    }
}
