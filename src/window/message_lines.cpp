/*
 * Keeps two one-item lists as a scrolling pair by asking the controls themselves how many lines
 * they hold, so clearing a list elsewhere changes where the next line lands.
 */
#include "window/message_lines.h"

#include "window/main_form.h"

void AddToMessageLines(MainForm& m, const std::string& text) {
    plat::ListBox& first = m.Sysmsg[0];
    plat::ListBox& second = m.Sysmsg[1];
    if (second.ListCount() > 0) {
        std::string previous = second.List(0);
        first.Clear();
        first.AddItem(previous);
        second.Clear();
        second.AddItem(text);
    } else if (first.ListCount() > 0) {
        second.Clear();
        second.AddItem(text);
    } else {
        first.Clear();
        first.AddItem(text);
    }
}
