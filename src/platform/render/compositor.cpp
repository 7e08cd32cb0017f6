/*
 * Paints windows back to front by plain overdrawing. ComposeScreen takes the windows from
 * ScreenOrder, has ComposeForm draw each into one shared frame and mixes that frame onto the
 * screen by its alpha. ComposeForm paints the background and picture, then DrawChildren and
 * DrawControl walk the controls, with picture boxes leading back into DrawChildren under a smaller
 * clip. Window alpha is written last, by ApplyWindowShape, because the drawing operations leave
 * opaque pixels behind them.
 */
#include "platform/render/compositor.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/render/browser.h"
#include "platform/render/color.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/web_page.h"

namespace plat::render {
namespace {

constexpr uint32_t kDesktop = 0xFF000000u;
constexpr uint32_t kHighlight = 0xFF3399FFu;
constexpr uint32_t kHighlightText = 0xFFFFFFFFu;
constexpr uint32_t kGrayText = 0xFF6D6D6Du;
constexpr int kTextMargin = 2;

// Sets the frame's alpha from the window's opacity and region.
void ApplyWindowShape(const Form& form, Bitmap& frame) {
    // A form without an opacity value counts as fully opaque.
    int opacity = std::clamp(form.Opacity().value_or(255), 0, 255);
    const auto& region = form.Region();
    // Nothing to do here, since the background fill in ComposeForm has already given the pixels
    // alpha 255.
    if (region.empty() && opacity == 255) return;
    uint32_t inside = static_cast<uint32_t>(opacity) << 24;
    // With a region the whole frame first becomes transparent and the region's rectangles are then
    // raised to the opacity. Without one, this first pass already writes the final alpha.
    uint32_t outside = region.empty() ? inside : 0;
    for (uint32_t& p : frame.pixels)
        p = (p & 0x00FFFFFFu) | outside;
    if (region.empty()) return;
    Rect all{0, 0, frame.width, frame.height};
    for (const PixelRect& pr : region) {
        // A region may reach past the frame, so each rectangle is cut before its rows are
        // addressed. Rectangles that overlap do no harm, as alpha is set and not added up.
        Rect r = Rect{pr.left, pr.top, pr.right, pr.bottom}.Intersect(all);
        for (int y = r.y0; y < r.y1; ++y) {
            uint32_t* row = &frame.At(0, y);
            for (int x = r.x0; x < r.x1; ++x)
                row[x] = (row[x] & 0x00FFFFFFu) | inside;
        }
    }
}

// The system's colours of a scroll bar: its track, the face of its arrows and thumb, their
// raised edges and the arrows' glyphs.
constexpr OleColor kScrollTrack = 0x80000000;
constexpr OleColor kButtonFace = 0x8000000F;
constexpr OleColor kButtonShadow = 0x80000010;
constexpr OleColor kGrayTextColor = 0x80000011;
constexpr OleColor kButtonText = 0x80000012;
constexpr OleColor kButtonHighlight = 0x80000014;
constexpr OleColor k3dDarkShadow = 0x80000015;
constexpr OleColor k3dLight = 0x80000016;

// A raised button face: light above and left, shadow below and right, two pixels deep.
void DrawRaised(Canvas& canvas, const Rect& r, const Rect& clip) {
    canvas.Fill(r, clip, ToArgb(kButtonFace));
    // Two nested edges need at least 4 pixels each way; a smaller face stays flat.
    if (r.Width() < 4 || r.Height() < 4) return;
    const Rect in{r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1};
    // The dark strokes come after the light ones, so they take the two corners both share, top
    // right and bottom left.
    const auto edges = [&](const Rect& e, OleColor light, OleColor dark) {
        canvas.Fill({e.x0, e.y0, e.x1, e.y0 + 1}, clip, ToArgb(light));
        canvas.Fill({e.x0, e.y0, e.x0 + 1, e.y1}, clip, ToArgb(light));
        canvas.Fill({e.x0, e.y1 - 1, e.x1, e.y1}, clip, ToArgb(dark));
        canvas.Fill({e.x1 - 1, e.y0, e.x1, e.y1}, clip, ToArgb(dark));
    };
    edges(r, k3dLight, k3dDarkShadow);
    edges(in, kButtonHighlight, kButtonShadow);
}

// A scroll arrow button: its face and a small triangle pointing up or down.
void DrawArrow(Canvas& canvas, const Rect& r, bool up, uint32_t glyph, const Rect& clip) {
    DrawRaised(canvas, r, clip);
    // The glyph's row count follows the shorter side, from 1 to 4. A button of 16 by 16 gives (16
    // - 5) / 3 = 3 rows, starting 6 pixels down.
    const int size = std::clamp((std::min(r.Width(), r.Height()) - 5) / 3, 1, 4);
    const int cx = r.x0 + r.Width() / 2;
    const int top = r.y0 + (r.Height() - size) / 2;
    for (int i = 0; i < size; ++i) {
        // Row i is 2 * half + 1 pixels wide, which keeps the triangle centred on cx. Three rows
        // pointing up are 1, 3 and 5 wide; pointing down they are 5, 3 and 1.
        const int half = up ? i : size - 1 - i;
        canvas.Fill({cx - half, top + i, cx + half + 1, top + i + 1}, clip, glyph);
    }
}

void DrawScrollBar(Canvas& canvas, const ListScrollBar& bar, bool enabled, const Rect& clip) {
    // The track goes first because the arrows and the thumb are painted over it.
    canvas.Fill(bar.track, clip, ToArgb(kScrollTrack));
    const uint32_t glyph = ToArgb(enabled ? kButtonText : kGrayTextColor);
    DrawArrow(canvas, bar.up, true, glyph, clip);
    DrawArrow(canvas, bar.down, false, glyph, clip);
    if (!bar.thumb.Empty()) DrawRaised(canvas, bar.thumb, clip);
}

}  // namespace

std::vector<Form*> ScreenOrder(const App& app) {
    std::vector<Form*> order;
    for (Form* f : app.Forms()) {
        if (f->Loaded() && f->Visible() && f->GetWindowState() != WindowState::Minimized) {
            order.push_back(f);
        }
    }
    // The sort is stable, so windows with the same stacking value keep their order from
    // app.Forms().
    std::stable_sort(order.begin(), order.end(), [](const Form* a, const Form* b) {
        if (a->Topmost() != b->Topmost()) return !a->Topmost();
        return a->Stacking() < b->Stacking();
    });
    return order;
}

// ForeColor is ignored while the control is disabled.
uint32_t TextColor(const Control& control) {
    return control.Enabled() ? ToArgb(control.ForeColor()) : kGrayText;
}

void Compositor::ComposeForm(const Form& form, Bitmap& frame) {
    // The clamp also turns a negative size into 0, which ends in an empty frame below.
    int w = std::clamp(form.WidthPx(), 0, kMaxFrameSide);
    int h = std::clamp(form.HeightPx(), 0, kMaxFrameSide);
    // Old contents may stay when the size matches, since the fill below overwrites each pixel,
    // including the alpha left by an earlier ApplyWindowShape.
    if (frame.width != w || frame.height != h) frame = Bitmap(w, h);
    if (w == 0 || h == 0) return;
    Canvas canvas(frame);
    Rect all = canvas.Bounds();
    canvas.Fill(all, all, ToArgb(form.BackColor()));
    if (const Bitmap* pic = form.GetPicture().Get()) canvas.Blit(*pic, 0, 0, all);
    DrawChildren(canvas, form, 0, 0, all);
    // This must stay last: Blit and Blend set alpha to 255 and would undo the window's shape.
    ApplyWindowShape(form, frame);
}

Bitmap Compositor::ComposeForm(const Form& form) {
    Bitmap frame;
    ComposeForm(form, frame);
    return frame;
}

Bitmap Compositor::ComposeScreen(const App& app, int width, int height) {
    Bitmap screen(std::clamp(width, 0, kMaxFrameSide), std::clamp(height, 0, kMaxFrameSide),
                  kDesktop);
    // One frame serves all windows in turn and is reallocated only when the size differs from the
    // window before.
    Bitmap frame;
    for (const Form* form : ScreenOrder(app)) {
        ComposeForm(*form, frame);
        int fx = ToPixels(form->Left(), kTwipsPerPixel);
        int fy = ToPixels(form->Top(), kTwipsPerPixel);
        // A window may lie partly or wholly off the screen. Only the overlap is copied, and the
        // source pointer skips the hidden part: at fx = -10 it starts 10 pixels into each row.
        Rect r = Rect{fx, fy, fx + frame.width, fy + frame.height}.Intersect(
            Rect{0, 0, screen.width, screen.height});
        for (int y = r.y0; y < r.y1; ++y) {
            const uint32_t* s =
                frame.pixels.data() + static_cast<size_t>(y - fy) * frame.width + (r.x0 - fx);
            uint32_t* d = &screen.At(r.x0, y);
            for (int x = r.x0; x < r.x1; ++x, ++s, ++d) {
                // Alpha 0 leaves whatever is already there, either the desktop or a window further
                // back. Blend returns opaque pixels, so the screen itself stays opaque. White at
                // alpha 128 over the black desktop becomes 0xFF808080.
                unsigned a = *s >> 24;
                if (a == 255) {
                    *d = *s;
                } else if (a) {
                    *d = Blend(*d, *s, a);
                }
            }
        }
    }
    return screen;
}

// ox and oy are the frame position of the container's client corner, to which the children's
// positions are relative.
void Compositor::DrawChildren(Canvas& canvas, const Container& container, int ox, int oy,
                              const Rect& clip) {
    for (const Control* c : DrawingOrder(container)) {
        // Skipping a hidden container also skips everything inside it, as its children are reached
        // only through it.
        if (!c->Visible()) continue;
        Rect bounds = ChildRect(*c, ox, oy);
        // Both rectangles are handed on: bounds keeps the full size for placing content, and inner
        // limits the pixels written. Laying out from inner would shift text and pictures when a
        // control is partly covered by its container's edge.
        Rect inner = bounds.Intersect(clip);
        if (inner.Empty()) continue;
        DrawControl(canvas, *c, bounds, inner);
    }
}

void Compositor::DrawControl(Canvas& canvas, const Control& c, const Rect& bounds,
                             const Rect& clip) {
    // The static casts rely on Kind() matching the control's real class, so a new class that
    // reports one of these kinds must derive from the type cast to. A kind without a case here
    // draws nothing.
    switch (c.Kind()) {
        case ControlKind::PictureBox:
            if (const auto* box = dynamic_cast<const PictureBox*>(&c)) {
                DrawPictureBox(canvas, *box, bounds, clip);
            }
            break;
        case ControlKind::Image:
            DrawImage(canvas, static_cast<const Image&>(c), bounds, clip);
            break;
        case ControlKind::Label:
            DrawLabel(canvas, static_cast<const Label&>(c), bounds, clip);
            break;
        case ControlKind::ListBox:
            DrawList(canvas, static_cast<const ListBox&>(c), bounds, clip);
            break;
        case ControlKind::TextBox:
            DrawTextBox(canvas, static_cast<const TextBox&>(c), bounds, clip);
            break;
        case ControlKind::Browser:
            DrawBrowser(canvas, c, bounds, clip);
            break;
        case ControlKind::Custom:
            // A custom control supplies its own finished pixels; while it has no surface, what
            // lies behind it stays visible.
            if (const Bitmap* surface = c.CustomSurface()) {
                canvas.Blit(*surface, bounds.x0, bounds.y0, clip);
            }
            break;
    }
}

void Compositor::DrawPictureBox(Canvas& canvas, const PictureBox& box, const Rect& bounds,
                                const Rect& clip) {
    canvas.Fill(bounds, clip, ToArgb(box.BackColor()));
    int inset = ClientInset(box);
    // Each ring is drawn dark at the top and left, then light at the bottom and right, the reverse
    // of DrawRaised, so the box looks pressed in.
    if (inset > 0) {
        // A sunken edge, two pixels deep.
        Rect outer = bounds;
        Rect inner{bounds.x0 + 1, bounds.y0 + 1, bounds.x1 - 1, bounds.y1 - 1};
        canvas.Fill({outer.x0, outer.y0, outer.x1, outer.y0 + 1}, clip, 0xFFA0A0A0u);
        canvas.Fill({outer.x0, outer.y0, outer.x0 + 1, outer.y1}, clip, 0xFFA0A0A0u);
        canvas.Fill({outer.x0, outer.y1 - 1, outer.x1, outer.y1}, clip, 0xFFFFFFFFu);
        canvas.Fill({outer.x1 - 1, outer.y0, outer.x1, outer.y1}, clip, 0xFFFFFFFFu);
        canvas.Fill({inner.x0, inner.y0, inner.x1, inner.y0 + 1}, clip, 0xFF696969u);
        canvas.Fill({inner.x0, inner.y0, inner.x0 + 1, inner.y1}, clip, 0xFF696969u);
        canvas.Fill({inner.x0, inner.y1 - 1, inner.x1, inner.y1}, clip, 0xFFE3E3E3u);
        canvas.Fill({inner.x1 - 1, inner.y0, inner.x1, inner.y1}, clip, 0xFFE3E3E3u);
    }
    // The picture and the children start inside the edge and are clipped to this area, so they
    // cannot paint over the edge drawn above. A box too small to have a client area stops at the
    // check below.
    Rect client{bounds.x0 + inset, bounds.y0 + inset, bounds.x1 - inset, bounds.y1 - inset};
    Rect inside = client.Intersect(clip);
    if (inside.Empty()) return;
    if (const Bitmap* pic = box.GetPicture().Get()) canvas.Blit(*pic, client.x0, client.y0, inside);
    DrawChildren(canvas, box, client.x0, client.y0, inside);
}

void Compositor::DrawImage(Canvas& canvas, const Image& image, const Rect& bounds,
                           const Rect& clip) {
    const Bitmap* pic = image.GetPicture().Get();
    if (!pic) return;
    // Stretching maps the picture to the full bounds even when clip shows only part of them.
    // Otherwise the picture keeps its size and clip cuts what extends beyond the control.
    if (image.Stretch()) {
        canvas.Stretch(*pic, bounds, clip);
    } else {
        canvas.Blit(*pic, bounds.x0, bounds.y0, clip);
    }
}

void Compositor::DrawLine(Canvas& canvas, const Font& font, const std::string& text, int x, int y,
                          uint32_t argb, const Rect& clip) {
    if (text.empty()) return;
    canvas.Paint(text_->Run(font, text), x, y, argb, clip);
}

void Compositor::DrawLabel(Canvas& canvas, const Label& label, const Rect& bounds,
                           const Rect& clip) {
    // With another back style nothing is filled, and what was drawn earlier shows through behind
    // the text.
    if (label.BackStyle() == 1) canvas.Fill(bounds, clip, ToArgb(label.BackColor()));
    if (label.Caption().empty()) return;
    const Font& font = label.GetFont();
    int lh = text_->LineHeight(font);
    uint32_t color = TextColor(label);
    // A label breaks its caption at word boundaries to fit its width, as system labels do.
    std::vector<std::string> lines = text_->Layout(font, label.Caption(), bounds.Width());
    int y = bounds.y0;
    for (const std::string& line : lines) {
        // y only grows, so once a line starts below the clip the later ones cannot show either.
        if (y >= clip.y1) break;
        int w = text_->Width(font, line);
        int x = bounds.x0;
        if (label.Alignment() == Label::RightJustify) {
            x = bounds.x1 - w;
        } else if (label.Alignment() == Label::Center) {
            // Each line is placed by its own width: a line of 30 pixels in a label 100 wide starts
            // 35 in. A line wider than the label starts left of it, and clip cuts the overhang.
            x = bounds.x0 + (bounds.Width() - w) / 2;
        }
        DrawLine(canvas, font, line, x, y, color, clip);
        y += lh;
    }
}

void Compositor::DrawList(Canvas& canvas, const ListBox& list, const Rect& bounds,
                          const Rect& clip) {
    canvas.Fill(bounds, clip, ToArgb(list.BackColor()));
    const Font& font = list.GetFont();
    int lh = text_->LineHeight(font);
    uint32_t color = TextColor(list);
    // Rows narrower by the scroll bar while it shows.
    const ListScrollBar bar = MeasureScrollBar(list, bounds, lh);
    const Rect items = bar.items;
    int y = items.y0;
    // A negative top index is treated as the first row.
    int top = std::max(0, list.TopIndex());
    for (int i = top; i < list.ListCount() && y < clip.y1; ++i) {
        // Whole rows only, as a list box shows them; the first however small the box.
        if (i > top && y + lh > items.y1) break;
        Rect row{items.x0, y, items.x1, y + lh};
        // A negative ListIndex matches no row, so nothing is highlighted.
        bool selected = i == list.ListIndex();
        if (selected) canvas.Fill(row, clip, kHighlight);
        // The text is clipped to its row, which keeps a long item from running under the scroll
        // bar.
        DrawLine(canvas, font, list.List(i), items.x0 + kTextMargin, y,
                 selected ? kHighlightText : color, row.Intersect(clip));
        y += lh;
    }
    if (bar.shown) DrawScrollBar(canvas, bar, list.Enabled(), clip);
}

void Compositor::DrawTextBox(Canvas& canvas, const TextBox& box, const Rect& bounds,
                             const Rect& clip) {
    canvas.Fill(bounds, clip, ToArgb(box.BackColor()));
    const Font& font = box.GetFont();
    int lh = text_->LineHeight(font);
    uint32_t color = TextColor(box);
    // This area is used for line breaking and for scrolling alike, so text and caret share one
    // origin.
    Rect area{bounds.x0 + kTextMargin, bounds.y0 + 1, bounds.x1 - kTextMargin, bounds.y1};
    Rect inside = area.Intersect(clip);
    bool focused = box.HasFocus();
    // The caret position is counted in characters, not bytes, and is held between 0 and the text's
    // length.
    size_t caretChar = std::min<size_t>(std::max(box.SelStart(), 0), CharCount(box.Text()));

    if (box.MultiLine()) {
        std::vector<std::string> lines = text_->Layout(font, box.Text(), area.Width());
        // The caret starts out at the end of the last line, which is where it stays if the search
        // below finds no line for it. With no lines at all, caretLine is -1.
        int caretLine = static_cast<int>(lines.size()) - 1;
        size_t caretInLine = caretLine >= 0 ? CharCount(lines.back()) : 0;
        size_t seen = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t n = CharCount(lines[i]);
            // A caret on the border between two lines goes to the end of the earlier one. With
            // lines of 5 and 4 characters, position 5 is the end of the first line and position 7
            // is 2 characters into the second.
            if (caretChar <= seen + n) {
                caretLine = static_cast<int>(i);
                caretInLine = caretChar - seen;
                break;
            }
            seen += n;
        }
        int y = area.y0;
        for (const std::string& line : lines) {
            if (y >= inside.y1) break;
            DrawLine(canvas, font, line, area.x0, y, color, inside);
            y += lh;
        }
        if (focused) {
            // The caret's place comes from its line index, not from y, because the drawing loop
            // may stop early at the clip. With no lines it stands at the top left of the area.
            int cy = area.y0 + std::max(caretLine, 0) * lh;
            int cx = area.x0;
            if (caretLine >= 0) cx += text_->Width(font, LeftChars(lines[caretLine], caretInLine));
            canvas.Fill({cx, cy, cx + 1, cy + lh}, inside, color);
        }
        return;
    }
    // One line: scrolled left when the caret would pass the right edge.
    int caretX = text_->Width(font, LeftChars(box.Text(), caretChar));
    // The scroll is worked out afresh at each draw and nothing is stored. In an area 100 wide with
    // the caret at 130, it is 130 - 99 = 31, which puts the caret in the last visible column.
    int scroll = std::max(0, caretX - (area.Width() - 1));
    DrawLine(canvas, font, box.Text(), area.x0 - scroll, area.y0, color, inside);
    if (focused) {
        int cx = area.x0 + caretX - scroll;
        canvas.Fill({cx, area.y0, cx + 1, area.y0 + lh}, inside, color);
    }
}

void Compositor::DrawBrowser(Canvas& canvas, const Control& browser, const Rect& bounds,
                             const Rect& clip) {
    // The white fill is what remains visible while there is no laid-out page, and it also lies
    // behind a page that is drawn.
    canvas.Fill(bounds, clip, 0xFFFFFFFFu);
    const auto* web = dynamic_cast<const WebBrowser*>(&browser);
    if (!web || !web->Page()) return;
    web->Page()->Draw(canvas, bounds, clip);
}

}  // namespace plat::render
