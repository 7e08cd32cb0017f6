/*
 * Thin wrappers over a form's opacity and topmost calls that test their 16-bit argument.
 */
#include "chat/form_alpha.h"

bool SetFormAlpha(plat::Form& form, int16_t alpha) {
    if (alpha < 0 || alpha > 255) return false;
    form.SetOpacity(alpha);
    return true;
}

void SetFormTopmost(plat::Form& form, int16_t on) {
    form.SetTopmost(on == -1);
}
