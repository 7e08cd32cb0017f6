#pragma once
// Which sound output the program uses, chosen by the environment variable TABLECLIENT_SOUND:
//   sdl     the real output through SDL2 audio
//   record  no output; every operation is written to the trace
//   none    the sound is switched off: nothing opens, the program runs silent and the trace
//           says "sound off"
// Unset (or any other value): record when the program runs headless, sdl otherwise.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sound/sound.h"

namespace plat {

enum class SoundBackend { Sdl, Record, None };

SoundBackend ParseSoundBackend(std::string_view value, bool headless);
SoundBackend SoundBackendFromEnvironment(bool headless);
std::unique_ptr<Sound> MakeSound(SoundBackend backend,
                                 std::function<void(const std::string&)> trace);

}  // namespace plat
