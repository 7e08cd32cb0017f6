#pragma once
// Files of a test: a temporary folder, and whole files written and read back at once.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The bytes of a file, as text or as bytes; empty when there is no such file.
std::string ReadAll(const std::filesystem::path& file);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
// Makes the file hold exactly these bytes.
void WriteAll(const std::filesystem::path& file, const std::string& bytes);
// Makes a file of exactly `size` bytes that ends with `tail`, with zeros before it left as a hole
// of the file system, so that a large file costs neither disk nor time.
void WriteSparseFile(const std::filesystem::path& file, uintmax_t size, const std::string& tail);

// What may stand at a file's path in place of the regular file a program expects there.
enum class NotAFile { NamedPipe, SelfLink, DanglingLink, Folder, LinkToAFile };
inline constexpr NotAFile kNotAFile[] = {NotAFile::NamedPipe, NotAFile::SelfLink,
                                         NotAFile::DanglingLink, NotAFile::Folder,
                                         NotAFile::LinkToAFile};
const char* Describe(NotAFile kind);
// Puts one at the path, in place of whatever was there. A link to a file leads to a regular file
// beside it (the path with ".target" added) holding `bytes`.
void PutInPlaceOfAFile(const std::filesystem::path& path, NotAFile kind,
                       const std::string& bytes = {});

// While it lives, a write of this process that would make a regular file larger than `bytes`
// fails (with EFBIG), as a write fails on a full disk; what was written up to there stays. Pipes,
// sockets and terminals are not touched.
class FilesFullPast {
  public:
    explicit FilesFullPast(rlim_t bytes);
    ~FilesFullPast();
    FilesFullPast(const FilesFullPast&) = delete;
    FilesFullPast& operator=(const FilesFullPast&) = delete;

  private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};

// While it lives, the process `pid` (this one when 0) can open no more files, sockets or
// folders: its open-file limit stands at the lowest descriptor number it does not use, as
// `prlimit --nofile` would put it. The descriptors it holds stay open. The limit it had comes
// back at the end.
class NoMoreOpenFiles {
  public:
    explicit NoMoreOpenFiles(pid_t pid = 0);
    ~NoMoreOpenFiles();
    NoMoreOpenFiles(const NoMoreOpenFiles&) = delete;
    NoMoreOpenFiles& operator=(const NoMoreOpenFiles&) = delete;
    // Whether the limit was put.
    bool Ok() const { return ok_; }

  private:
    pid_t pid_;
    rlimit before_{};
    bool ok_ = false;
};

// Frees whatever is held up on the named pipe at `path` once `after` has passed: from then until
// it is destroyed it opens the pipe both ways, takes what was written into it and closes it
// again, every few milliseconds. Put beside a call that must never wait on a pipe, it makes a
// fault that comes back fail the test rather than hang it: HeldUp() says whether the call was
// still running when the time had passed.
class PipeUnblocker {
  public:
    explicit PipeUnblocker(std::filesystem::path path,
                           std::chrono::milliseconds after = std::chrono::seconds(3));
    ~PipeUnblocker();
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;
    // Ends the watch; true when the time had passed before.
    bool HeldUp();

  private:
    std::filesystem::path path_;
    void (*signalBefore_)(int) = nullptr;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    bool heldUp_ = false;
    std::thread thread_;
};

// A named pipe at `pipe` whose every byte goes on into `file`, appended, while it lives: a file
// that a program writes through it (a trace) grows in the test's name, so that no file-size limit
// put on that program cuts it. The pipe always has a reader, so a writer opening it without
// waiting finds one.
class PipeIntoFile {
  public:
    PipeIntoFile(std::filesystem::path pipe, std::filesystem::path file);
    ~PipeIntoFile();
    PipeIntoFile(const PipeIntoFile&) = delete;
    PipeIntoFile& operator=(const PipeIntoFile&) = delete;

  private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace test
