#include "platform/core/shared_library.h"

#include <dlfcn.h>

#include <utility>

#include "platform/core/shared_object_check.h"

namespace plat {

SharedLibrary::~SharedLibrary() {
    Close();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error) {
    // The loader maps what the headers say without looking at the file's length: a library cut
    // short would end the process when its missing bytes are touched.
    if (!CheckSharedObject(path, error)) return SharedLibrary();
    // Each library keeps its symbols to itself, so that two plug-ins never meet.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "the library cannot be loaded";
        return SharedLibrary();
    }
    error.clear();
    return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    ::dlerror();
    return ::dlsym(handle_, name);
}

void SharedLibrary::Keep() {
    handle_ = nullptr;
}

void SharedLibrary::Close() {
    if (handle_) ::dlclose(std::exchange(handle_, nullptr));
}

}  // namespace plat
