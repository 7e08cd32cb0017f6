/*
 * Finds the control under a window pixel by walking the container tree front to back, using the
 * same rectangles as drawing does. HitTest produces a target, LocalPoint converts a pixel into
 * that target's units, and StillThere tells whether a stored target may still be used after
 * handlers have run.
 */
#include "platform/render/hit_test.h"

#include <algorithm>

#include "platform/core/app.h"
#include "platform/render/geometry.h"

namespace plat::render {
namespace {

Control* HitIn(const Container& container, int ox, int oy, const Rect& clip, int px, int py,
               bool& overDisabled) {
    std::vector<Control*> order = DrawingOrder(container);
    // Walking the drawing order backwards makes the first match the topmost one.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible() || !c->TakesMouse()) continue;
        Rect r = ChildRect(*c, ox, oy).Intersect(clip);
        if (!r.Contains(px, py)) continue;
        // The search goes on among the siblings beneath, without looking at this control's
        // children. The flag stays set even when a lower control is then hit.
        if (!c->Enabled()) {
            overDisabled = true;
            continue;
        }
        if (auto* box = dynamic_cast<PictureBox*>(c)) {
            Rect b = ChildRect(*c, ox, oy);
            int inset = ClientInset(*box);
            Rect client{b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset};
            // The children are searched within the client area, so a point on the border, or on
            // none of them, falls back to the box itself.
            if (Control* inner =
                    HitIn(*box, client.x0, client.y0, r.Intersect(client), px, py, overDisabled)) {
                return inner;
            }
        }
        return c;
    }
    return nullptr;
}

bool Holds(const Container& container, const Control* wanted) {
    for (const Control* c : container.Children()) {
        if (c == wanted) return true;
        if (const auto* box = dynamic_cast<const PictureBox*>(c)) {
            if (Holds(*box, wanted)) return true;
        }
    }
    return false;
}

}  // namespace

MouseTarget HitTest(Form& form, int px, int py, bool* overDisabled) {
    MouseTarget t{&form, nullptr};
    bool passed = false;
    if (FormRect(form).Contains(px, py))
        t.control = HitIn(form, 0, 0, FormRect(form), px, py, passed);
    if (overDisabled) *overDisabled = passed;
    return t;
}

// The point is not clamped to the target: while a press is captured, it may be negative or lie
// past the far edge.
void LocalPoint(const MouseTarget& target, int px, int py, float& x, float& y) {
    if (!target.control) {
        float u = target.form ? target.form->UnitsPerPixel() : 1.0f;
        x = static_cast<float>(px) * u;
        y = static_cast<float>(py) * u;
        return;
    }
    Placement p = Locate(*target.control);
    int ox = p.bounds.x0, oy = p.bounds.y0;
    float u = 1.0f;
    if (const auto* box = dynamic_cast<const PictureBox*>(target.control)) {
        ox += ClientInset(*box);
        oy += ClientInset(*box);
        u = box->UnitsPerPixel();
    } else if (const Container* parent = target.control->Parent()) {
        u = parent->UnitsPerPixel();
    }
    x = static_cast<float>(px - ox) * u;
    y = static_cast<float>(py - oy) * u;
}

// The target's pointers may be stale, so the form is looked up by address before Loaded is called
// on it, and Holds compares the control's address without dereferencing it.
bool StillThere(const App& app, const MouseTarget& target) {
    if (!target.form) return false;
    const auto& forms = app.Forms();
    if (std::find(forms.begin(), forms.end(), target.form) == forms.end()) return false;
    if (!target.form->Loaded()) return false;
    return !target.control || Holds(*target.form, target.control);
}

}  // namespace plat::render
