#pragma once
// One private-profile file per instance: the video switch, the quick phrases and the result
// history are read and written through it. Nothing is cached; every call touches the file.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/profile.h"

namespace plat {
class App;
}

// The keys of one section as read at one moment.
class IniSection {
  public:
    // What GetIniKey gave for the key at that moment: "" when it was missing.
    std::string Get(const std::string& strKey) const;

  private:
    friend class classIniFile;
    std::unordered_map<std::string, std::string> values_;  // by key in small letters
};

class classIniFile {
  public:
    // Receives a line for the program's trace.
    using TraceLine = std::function<void(const std::string&)>;

    classIniFile() = default;
    // A file larger than largestFile bytes, or anything but a regular file (or a link to one) at
    // the path, is taken as absent: it reads as "", and a write replaces it with what is
    // written (a folder stays, and the write fails). Each call that meets one sends a line to
    // trace.
    explicit classIniFile(TraceLine trace, size_t largestFile = plat::kLargestProfileFile)
        : trace_(std::move(trace)), largest_(largestFile) {}

    // The full path of the file; set before the other members are used.
    const std::string& INIFileName() const { return path_; }
    void SetINIFileName(const std::string& New_IniPath) { path_ = New_IniPath; }

    // Writes the value, creating the file, the section or the key as needed. A write that fails
    // leaves the file as it was and sends a line with the reason to trace; false then.
    bool WriteIniKey(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue) const;
    // The value stored under the key, "" when the file, the section or the key is missing;
    // trimmed, without NUL characters, at most 1023 bytes of the file's code page.
    std::string GetIniKey(const std::string& strSection, const std::string& strKey) const;

    // Writes the keys in order as WriteIniKey would, all in one replacement of the file: after
    // a failure the file holds none of them and keeps its old content, and trace has the reason.
    bool WriteIniSection(const std::string& strSection,
                         const std::vector<std::pair<std::string, std::string>>& keys) const;
    // Every key of the section, read in one pass.
    IniSection GetIniSection(const std::string& strSection) const;

    // The most bytes the file may hold.
    size_t LargestFile() const { return largest_; }

  private:
    // Sends the trace line when the file is taken as absent although something is there.
    void NoteUnusable() const;
    // Sends the trace line of a write that failed; whether it was written.
    bool NoteWritten(const plat::FileWritten& written) const;

    std::string path_;
    TraceLine trace_;
    size_t largest_ = plat::kLargestProfileFile;
};

// A section of an ini file whose write failed, kept to be written again (window/ini_writes.h).
struct UnsavedIniSection {
    classIniFile file;
    std::string section;
    std::vector<std::pair<std::string, std::string>> keys;
};

// An instance on a file of the program folder, whose trace lines go to the program's trace.
classIniFile ProgramIniFile(plat::App& app, const std::string& fileName,
                            size_t largestFile = plat::kLargestProfileFile);
