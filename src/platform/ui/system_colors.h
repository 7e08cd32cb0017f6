#pragma once
// The system colours (0x800000nn) as the desktop scheme gives them.
#include "platform/ui/controls.h"

namespace plat {

// The colour as plain 0x00BBGGRR: a system colour takes the classic desktop scheme's value (an
// unknown index is black); any other colour stays as it is, without its top byte.
OleColor ResolveColor(OleColor color);

}  // namespace plat
