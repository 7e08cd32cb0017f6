#include "platform/sdllib/sdl_library.h"

#include <dlfcn.h>

#include <optional>

namespace plat::sdl {
namespace {

template <class F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

// The libraries stay loaded for the rest of the process.
std::optional<SdlLibrary> LoadSdl() {
    void* so = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    SdlLibrary l{};
    bool found = true;
#define TC_SDL_ENTRY(name) found = found && Find(so, "SDL_" #name, l.name);
#include "platform/sdllib/sdl_entries.inc"
#undef TC_SDL_ENTRY
    if (!found) return std::nullopt;
    return l;
}

std::optional<TtfLibrary> LoadTtf() {
    if (!SdlAvailable()) return std::nullopt;
    void* so = ::dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    TtfLibrary l{};
    bool found = true;
#define TC_TTF_ENTRY(name) found = found && Find(so, "TTF_" #name, l.name);
#include "platform/sdllib/ttf_entries.inc"
#undef TC_TTF_ENTRY
    if (!found) return std::nullopt;
    return l;
}

const std::optional<SdlLibrary>& SdlOnce() {
    static const std::optional<SdlLibrary> library = LoadSdl();
    return library;
}

const std::optional<TtfLibrary>& TtfOnce() {
    static const std::optional<TtfLibrary> library = LoadTtf();
    return library;
}

}  // namespace

bool SdlAvailable() {
    return SdlOnce().has_value();
}

bool TtfAvailable() {
    return TtfOnce().has_value();
}

const SdlLibrary& Sdl() {
    return *SdlOnce();
}

const TtfLibrary& Ttf() {
    return *TtfOnce();
}

}  // namespace plat::sdl
