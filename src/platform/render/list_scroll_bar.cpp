/*
 * Measures a list's scroll bar and converts between top index and thumb position. MeasureScrollBar
 * returns a snapshot, which TopForThumbAt and ScrollListTo then work from, so a caller can keep
 * one snapshot for a whole drag.
 */
#include "platform/render/list_scroll_bar.h"

#include <algorithm>

namespace plat::render {
namespace {

// The shortest thumb; a shorter track shows none.
constexpr int kMinThumb = 8;

}  // namespace

ListScrollBar MeasureScrollBar(const ListBox& list, const Rect& bounds, int lineHeight) {
    ListScrollBar b;
    b.items = bounds;
    b.rows = std::max(1, bounds.Height() / std::max(lineHeight, 1));
    const int count = list.ScrollRows();
    b.top = std::clamp(list.TopIndex(), 0, std::max(count - 1, 0));
    // A top index past the last full page extends the range: 10 rows, 4 shown and top 8 give a
    // total of 12 and a lastTop of 8.
    const int total = std::max(count, b.top + b.rows);
    b.lastTop = total - b.rows;
    b.shown = total > b.rows && !bounds.Empty() && !list.Follows();
    if (!b.shown) return b;

    const int width = std::min(kScrollBarWidth, bounds.Width());
    b.bar = {bounds.x1 - width, bounds.y0, bounds.x1, bounds.y1};
    b.items.x1 = b.bar.x0;
    // In a low list the arrows share the height, so they do not overlap: 20 pixels give two of 10
    // and no track.
    const int arrow = std::min(kScrollBarWidth, bounds.Height() / 2);
    b.up = {b.bar.x0, b.bar.y0, b.bar.x1, b.bar.y0 + arrow};
    b.down = {b.bar.x0, b.bar.y1 - arrow, b.bar.x1, b.bar.y1};
    b.track = {b.bar.x0, b.up.y1, b.bar.x1, b.down.y0};
    const int trackHeight = b.track.Height();
    if (trackHeight < kMinThumb) return b;
    const int thumb = std::clamp(trackHeight * b.rows / total, kMinThumb, trackHeight);
    const int free = trackHeight - thumb;
    // A shown bar has total above rows, so lastTop is at least 1 here. With free 75 and lastTop
    // 30, top 10 puts the thumb 25 pixels down, and top 30 puts it at the very end.
    const int at = b.track.y0 + (free * b.top + b.lastTop / 2) / b.lastTop;
    b.thumb = {b.bar.x0, at, b.bar.x1, at + thumb};
    return b;
}

int TopForThumbAt(const ListScrollBar& bar, int y) {
    const int free = bar.track.Height() - bar.thumb.Height();
    if (!bar.shown || bar.thumb.Empty() || free <= 0) return bar.top;
    const int offset = std::clamp(y - bar.track.y0, 0, free);
    // The inverse of the thumb placement, rounded to the nearest row: offset 25 of 75 with lastTop
    // 30 gives 10 again.
    return std::clamp((offset * bar.lastTop + free / 2) / free, 0, bar.lastTop);
}

void ScrollListTo(ListBox& list, const ListScrollBar& bar, int top) {
    // The rows may have gone since the bar was measured (a drag outlives them).
    const int to = std::clamp(top, 0, std::min(bar.lastTop, std::max(list.ScrollRows() - 1, 0)));
    if (to != list.TopIndex()) list.SetTopIndex(to);
}

}  // namespace plat::render
