/*
 * Sends keys and text to the active window, first trying to activate the receiving window when
 * none is active. Takes is asked again between events, because each dispatched event can run a
 * handler that unloads the window.
 */
#include "platform/render/key_router.h"

#include <algorithm>

#include "platform/core/text.h"

namespace plat::render {

bool KeyRouter::Takes(const Form* f) const {
    const auto& forms = app_->Forms();
    // The list lookup comes first, so a stale pointer is compared but not dereferenced.
    return f && std::find(forms.begin(), forms.end(), f) != forms.end() && f->Loaded();
}

Form* KeyRouter::Target(Form& to) const {
    Form* active = app_->ActiveForm();
    if (!active && to.Activate()) active = &to;
    return Takes(active) ? active : nullptr;
}

void KeyRouter::Key(Form& to, int keyCode, int character, int shift, bool down) {
    Form* target = Target(to);
    if (!target) return;
    if (!down) {
        if (keyCode) target->DispatchKeyUp(keyCode, shift);
        return;
    }
    if (keyCode) target->DispatchKeyDown(keyCode, shift);
    // The character goes where its key went, as long as that window is there.
    if (character && Takes(target)) target->DispatchKeyPress(character);
}

void KeyRouter::Text(Form& to, const std::string& utf8) {
    Form* target = Target(to);
    for (const std::string& c : SplitChars(utf8)) {
        // This also covers a null target, and drops the remaining characters once the window has
        // gone.
        if (!Takes(target)) return;
        target->DispatchKeyPress(CharCode(c));
    }
}

}  // namespace plat::render
