#pragma once
// Private profile files (ini files) read and written one key at a time, with the rules a real
// profile file relies on: names compare without case; values are trimmed and lose one pair of
// quotes around the whole value; a line starting with ';' is a comment ('#' is not, and there
// are no end-of-line comments); lines before the first section are ignored; when a section or
// key is there twice the first one counts; reading never creates the file; a write keeps the
// order and casing of what is there, replaces the first matching key and appends a new key at
// the end of its section and a new section at the end of the file. A line ends in CR, LF or
// CR LF.
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/whole_file.h"

namespace plat {

// What a profile file may hold unless its user says otherwise: settings or quick phrases take a
// few hundred bytes.
constexpr size_t kLargestProfileFile = size_t{4} << 20;

// A profile file and the most bytes it may hold. A larger file is not read, which would hold
// the program up: it counts as missing, and a write replaces it with what is written.
struct ProfileFile {
    ProfileFile(std::filesystem::path file, size_t largestBytes = kLargestProfileFile)
        : path(std::move(file)), largest(largestBytes) {}
    std::filesystem::path path;
    size_t largest;
};

// What a reader finds at a profile file's path. Only a regular file (or a link to one) of at
// most the bytes it may hold is read; anything else counts as missing, and a write replaces it
// with a regular file, but for a folder, which stays and fails the write. No look at the path
// blocks: a named pipe in its place is not opened for reading as a pipe would be.
enum class ProfileFileState {
    Missing,     // nothing there
    Regular,     // a regular file the reader takes
    TooLarge,    // a regular file holding more than it may
    NotRegular,  // a folder, a named pipe, a device, a link that leads nowhere or to itself
    Unreadable,  // a path that cannot be looked at, or a regular file that cannot be opened
};

// A profile file opened for reading: the descriptor (closed with the object, -1 when the state
// is not Regular) and what was found.
class OpenedProfileFile {
  public:
    explicit OpenedProfileFile(const ProfileFile& file);
    ~OpenedProfileFile();
    OpenedProfileFile(const OpenedProfileFile&) = delete;
    OpenedProfileFile& operator=(const OpenedProfileFile&) = delete;
    ProfileFileState State() const { return state_; }
    int Fd() const { return fd_; }
    // The system's error number when the state is Unreadable, else 0.
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    ProfileFileState state_ = ProfileFileState::Missing;
    int error_ = 0;
};

// What a reader of the file finds there now.
ProfileFileState ExamineProfileFile(const ProfileFile& file);
// The whole file as stored, when a reader takes it (a regular file of at most the bytes it may
// hold); empty otherwise. Never waits: also for the program's other small files that someone
// else may have put something in place of (the window registry's entries).
std::string ReadFile(const ProfileFile& file);
// The same; `error` gets the system's error number when a file that is there could not be read
// whole (0 otherwise): a write must not then replace it with the part that was read, and a
// reader cannot tell what the file holds.
std::string ReadFile(const ProfileFile& file, int& error);

// The value of key in section, or defaultValue when the file, the section or the key is missing.
// At most maxBytes - 1 bytes are returned (the buffer size of the caller).
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const ProfileFile& file,
                                    size_t maxBytes = 1024);
// Every key of the section in file order, each once, with the value GetPrivateProfileString
// reads for it; empty when the file or the section is missing.
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(
    const std::string& section, const ProfileFile& file, size_t maxBytes = 1024);
// Writes key = value into section, creating the file and the section when they are missing.
// The file is replaced whole (WriteWholeFile); a link to a regular file is written through, into
// the file it leads to. When the file cannot be written it keeps what it held, and the result
// says why.
FileWritten WritePrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& value, const ProfileFile& file);
// Writes the keys into the section as WritePrivateProfileString would one after the other, in
// one pass: the file is read once and replaced once, whole, so that it holds either all of the
// keys or none of them.
FileWritten WritePrivateProfileKeys(const std::string& section,
                                    const std::vector<std::pair<std::string, std::string>>& keys,
                                    const ProfileFile& file);

}  // namespace plat
