#pragma once
// SDL key codes and modifier states to the system's virtual-key codes and shift masks that the
// program's key handlers compare against.
#include <SDL_keycode.h>

namespace plat::sdl {

// The virtual-key code of a key, or 0 for a key the program cannot name.
int VirtualKey(SDL_Keycode key);
// The character code a key sends besides its key code (Enter 13, Backspace 8, Esc 27, Tab 9);
// 0 for keys whose characters come as text input.
int ControlCharacter(SDL_Keycode key);
// Shift 1, Ctrl 2, Alt 4.
int ShiftState(Uint16 modifiers);

}  // namespace plat::sdl
