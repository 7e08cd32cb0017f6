#pragma once
// Files the program writes whole: the ini files, photos, screenshots, the window registry's
// entries. The bytes go into a scratch file beside the file (its name with ".tmp" added), made
// new: whatever stands at the scratch name (an earlier write's remains, a named pipe that would
// hold the write up, a link that would lead it elsewhere) is removed first and never opened.
// They are written to the disk and the scratch file is then renamed into the file's place, so
// that what stood at the path is never opened either: a file, a named pipe or a link there (the
// link itself, not what it leads to) is replaced, and a folder there fails the write. A write
// that fails or is cut short leaves the file as it was and no scratch file behind.
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// What a write came to: done, or the system's error number of the step that failed.
struct FileWritten {
    int error = 0;
    explicit operator bool() const { return error == 0; }
    // The system's words for the error ("No space left on device").
    std::string Reason() const;
};

FileWritten WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace plat
