/*
 * Picks a sound output from a text value and builds it. The environment string, or an empty one
 * when unset, goes through the parser, and the resulting enum value selects the class and its
 * mode.
 */
#include "platform/sound/choice.h"

#include <cstdlib>

#include "platform/sound/recording_sound.h"
#include "platform/sound/sdl_sound.h"

namespace plat {

SoundBackend ParseSoundBackend(std::string_view value, bool headless) {
    if (value == "sdl") return SoundBackend::Sdl;
    if (value == "record") return SoundBackend::Record;
    if (value == "none") return SoundBackend::None;
    // Matching is exact, so "SDL" in capitals also ends here.
    return headless ? SoundBackend::Record : SoundBackend::Sdl;
}

SoundBackend SoundBackendFromEnvironment(bool headless) {
    const char* v = std::getenv("TABLECLIENT_SOUND");
    return ParseSoundBackend(v ? std::string_view(v) : std::string_view(), headless);
}

std::unique_ptr<Sound> MakeSound(SoundBackend backend,
                                 std::function<void(const std::string&)> trace) {
    switch (backend) {
        case SoundBackend::Sdl:
            return std::make_unique<SdlSound>(std::move(trace));
        case SoundBackend::None:
            return std::make_unique<RecordingSound>(std::move(trace),
                                                    RecordingSound::Device::SwitchedOff);
        // Shares the return after the switch, which also covers a value outside the enumerators.
        case SoundBackend::Record:
            break;
    }
    return std::make_unique<RecordingSound>(std::move(trace));
}

}  // namespace plat
