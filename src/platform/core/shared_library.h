#pragma once
// Shared libraries loaded at run time (dlopen) from a file of the program folder: the props
// plug-in. A library once loaded stays loaded for the rest of the process, whatever becomes of
// its object: its start may have left a thread running in its code, or handed its code to the
// process in another way, and nothing of its own unloading code runs before the process ends.
// (The system's libraries, SDL and curl, are loaded by their names elsewhere.)
#include <filesystem>
#include <string>

namespace plat {

// The platform's ending of a shared library's file name.
constexpr const char* kSharedLibrarySuffix = ".so";

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary() = default;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads a library with every symbol it needs resolved at once, once its file has been seen
    // to be a whole shared object for this machine (CheckSharedObject) and a short-lived copy of
    // this program has loaded it and seen the load return, within five seconds: damage inside
    // the file (zeros where the loader's tables or the code should be), or a start of the
    // library's own that ends the process, ends that copy, not this process; only the copy
    // itself may say that the load returned, not a fork that the library's start made of it. A
    // file that was replaced or written to meanwhile is not loaded, nor one whose copy could
    // not be set up. A library that cannot be loaded gives a closed one and `error` says why.
    static SharedLibrary Open(const std::filesystem::path& path, std::string& error);

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol; nullptr when the library has none of that name.
    void* Symbol(const char* name) const;

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}

    void* handle_ = nullptr;
};

}  // namespace plat
