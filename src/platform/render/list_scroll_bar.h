#pragma once
// The vertical scroll bar of a list box, shown while its items do not all fit: an arrow at each
// end, a track between them and a thumb whose length is the visible share of the rows and whose
// place is the top index. The compositor draws it and the mouse router works it from the same
// measures, so the bar is clicked where it is drawn.
//
// The rows run from 0 to the last item, or further when the program set the top index past the
// last full page (the list then shows its tail and white below): the bar then reaches the top
// index, so that the thumb stands at the bottom and no step down scrolls back up.
//
// Lists that follow another's top index (ListBox::FollowTopIndexOf) show no bar: the list they
// follow carries the one bar of them all, spanning the rows of the longest.
#include "platform/render/geometry.h"
#include "platform/ui/controls.h"

namespace plat::render {

// The bar's width, as the system's vertical scroll bars have it.
constexpr int kScrollBarWidth = 17;

struct ListScrollBar {
    bool shown = false;
    int rows = 1;     // whole rows the list shows
    int top = 0;      // the first row shown (TopIndex)
    int lastTop = 0;  // the greatest top index the bar scrolls to
    Rect items;       // where the rows are drawn: the list less the bar
    // In window pixels; empty while the bar is not shown.
    Rect bar, up, down, track, thumb;
};

// The bar of a list drawn in bounds with rows lineHeight pixels high.
ListScrollBar MeasureScrollBar(const ListBox& list, const Rect& bounds, int lineHeight);

// The top index that puts the thumb's upper edge at y, within 0 .. lastTop.
int TopForThumbAt(const ListScrollBar& bar, int y);

// Rows one press on the track scrolls by.
inline int PageRows(const ListScrollBar& bar) {
    return bar.rows > 1 ? bar.rows - 1 : 1;
}

// Scrolls the list (and the lists that follow it) to top, kept within 0 .. lastTop and the rows
// they still hold; nothing changes when it is already there.
void ScrollListTo(ListBox& list, const ListScrollBar& bar, int top);

}  // namespace plat::render
