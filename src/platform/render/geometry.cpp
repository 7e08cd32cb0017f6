/*
 * Turns positions held in container units into window pixels. ChildRect places one control against
 * its container's client origin, and Locate repeats that step from the form down to a nested
 * control, narrowing a clip rectangle on the way. ToPixels does the rounding for every edge that
 * ChildRect computes. Nothing here keeps state; each call reads the controls as they stand.
 */
#include "platform/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace plat::render {
namespace {

constexpr double kLimit = 1 << 26;  // far beyond any screen, far inside int

}  // namespace

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Rectangles that do not meet give all zeros rather than inverted edges, so empty results
    // compare equal.
    if (r.Empty()) return Rect{};
    return r;
}

int ToPixels(double units, double unitsPerPixel) {
    // Written as a negation so that a NaN scale falls back to 1 as well, not just zero and
    // negative ones.
    if (!(unitsPerPixel > 0)) unitsPerPixel = 1;
    double px = units / unitsPerPixel;
    if (std::isnan(px)) return 0;
    // The clamp must precede the cast, since converting an out-of-range double to int is
    // undefined. Halves go up: 2.5 gives 3 and -0.5 gives 0.
    px = std::clamp(px, -kLimit, kLimit);
    return static_cast<int>(std::floor(px + 0.5));
}

int ClientInset(const PictureBox& box) {
    return box.BorderStyle() == 1 ? 2 : 0;
}

Rect ChildRect(const Control& child, int originX, int originY) {
    const Container* parent = child.Parent();
    double u = parent ? parent->UnitsPerPixel() : 1.0;
    double left = child.Left();
    double top = child.Top();
    Rect r;
    r.x0 = originX + ToPixels(left, u);
    r.y0 = originY + ToPixels(top, u);
    // The far edge is rounded from the sum, so the pixel width can vary with the position. At 10
    // units per pixel, left 4 and width 12 give edges 0 and 2, while left 0 gives 0 and 1.
    r.x1 = originX + ToPixels(left + child.Width(), u);
    r.y1 = originY + ToPixels(top + child.Height(), u);
    return r;
}

Rect FormRect(const Form& form) {
    return Rect{0, 0, std::max(0, form.WidthPx()), std::max(0, form.HeightPx())};
}

Placement Locate(const Control& control) {
    // The chain from the form down to the control.
    std::vector<const Control*> chain;
    const Form* form = nullptr;
    for (const Control* c = &control; c;) {
        chain.push_back(c);
        Container* p = c->Parent();
        // A control without a parent on the way up is in no window; the default placement has an
        // empty clip.
        if (!p) return {};
        if (Form* f = p->AsForm()) {
            form = f;
            break;
        }
        c = p->AsControl();
    }
    if (!form) return {};
    Rect clip = FormRect(*form);
    int ox = 0, oy = 0;
    Placement out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Control* c = *it;
        Rect r = ChildRect(*c, ox, oy);
        clip = clip.Intersect(r);
        if (c == &control) {
            out.bounds = r;
            out.clip = clip;
            break;
        }
        // An inner container: its children start at its client origin.
        const auto* box = dynamic_cast<const PictureBox*>(c);
        int inset = box ? ClientInset(*box) : 0;
        Rect client{r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y1 - inset};
        // Narrowing to the client area keeps children off the border: a bordered box at 10 to 50
        // lets them show from 12 to 48.
        clip = clip.Intersect(client);
        ox = client.x0;
        oy = client.y0;
    }
    return out;
}

std::vector<Control*> DrawingOrder(const Container& container) {
    std::vector<Control*> order;
    order.reserve(container.Children().size());
    for (Control* c : container.Children())
        if (!c->Windowed()) order.push_back(c);
    for (Control* c : container.Children())
        if (c->Windowed()) order.push_back(c);
    return order;
}

}  // namespace plat::render
