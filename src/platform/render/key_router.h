#pragma once
// Turns a window system's keys and typed text into the forms' key events, as the system's
// keyboard does: keys go to the program's active window (App::ActiveForm), whichever of the
// program's windows the system delivered them to. A window that never takes the keyboard (a
// bubble, the player card) so never swallows a key. With no active window, the window the key
// came to takes the keyboard first, unless it never takes it; then the key goes nowhere.
#include <string>

#include "platform/core/app.h"
#include "platform/ui/form.h"

namespace plat::render {

class KeyRouter {
  public:
    explicit KeyRouter(App& app) : app_(&app) {}

    // A key went down or up in the window `to`: its virtual-key code (0 none) and, going down,
    // the character it types besides (0 none), then KeyPress.
    void Key(Form& to, int keyCode, int character, int shift, bool down);
    // Text typed in the window `to`: one KeyPress per character.
    void Text(Form& to, const std::string& utf8);

  private:
    // The window that takes what came to `to`, or nullptr.
    Form* Target(Form& to) const;
    // Whether the window still exists and is loaded (a handler may have unloaded it).
    bool Takes(const Form* f) const;

    App* app_;
};

}  // namespace plat::render
