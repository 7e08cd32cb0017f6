/*
 * Gives tests real files to work with, awkward things in place of files, and ways to make file
 * operations fail or stall. The plain functions act once and leave their result on disk. The
 * classes hold a condition for as long as they live: the constructor creates a folder, lowers a
 * limit or starts a thread, and the destructor undoes it or stops the thread. Limits and signal
 * handling belong to the whole process, so guards that overlap should end in the reverse order of
 * their start.
 */
#include "support/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>

namespace test {

// mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with its own
// terminating NUL.
TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tctest-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = ::mkdtemp(buf.data());
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    path_ = made;
}

TempDir::~TempDir() {
    // Taking an error code keeps remove_all from throwing out of a destructor; a folder that
    // cannot be removed simply stays.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Reads in binary, so line ends and NULs come through unchanged. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The unnamed stream closes at the end of the statement, so the bytes
// can be read back on return.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Size counts the tail: for 1000 and a 4-byte tail the file is stretched to 996, then the tail is
// appended. The stretched part reads as zeros without being written. The tail must not be longer
// than size, or the unsigned subtraction wraps.
void WriteSparseFile(const std::filesystem::path& file, uintmax_t size, const std::string& tail) {
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    std::filesystem::resize_file(file, size - tail.size());
    std::ofstream(file, std::ios::binary | std::ios::app) << tail;
}

const char* Describe(NotAFile kind) {
    switch (kind) {
        case NotAFile::NamedPipe:
            return "a named pipe";
        case NotAFile::SelfLink:
            return "a link to itself";
        case NotAFile::DanglingLink:
            return "a link to nothing";
        case NotAFile::Folder:
            return "a folder";
        case NotAFile::LinkToAFile:
            return "a link to a file";
    }
    return "?";
}

void PutInPlaceOfAFile(const std::filesystem::path& path, NotAFile kind, const std::string& bytes) {
    // Removes a link itself rather than what it points to, and a folder with its contents.
    std::filesystem::remove_all(path);
    std::filesystem::path target = path;
    target += ".target";
    switch (kind) {
        case NotAFile::NamedPipe:
            if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
            break;
        case NotAFile::SelfLink:
            // A relative link is resolved from the folder it lies in, so the bare file name leads
            // back to the link and opening it fails with a loop error.
            std::filesystem::create_symlink(path.filename(), path);
            break;
        case NotAFile::DanglingLink:
            // Dangles only as long as nothing exists under the target name, which this case does
            // not create.
            std::filesystem::create_symlink(target.filename(), path);
            break;
        case NotAFile::Folder:
            std::filesystem::create_directory(path);
            break;
        case NotAFile::LinkToAFile:
            // The one kind that uses bytes; they go into the target, and path becomes a link to
            // it.
            std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
            std::filesystem::create_symlink(target.filename(), path);
            break;
    }
}

// While this lives, a write by this process that would take a file past the given size fails with
// an error.
FilesFullPast::FilesFullPast(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    // Without it the write that passes the limit would end the process.
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    // Only the soft limit goes down; with the hard limit untouched, the destructor can raise it
    // again without privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FilesFullPast::~FilesFullPast() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    // Comes after the limit is lifted, so that no write can meet the low limit with the signal
    // active again.
    std::signal(SIGXFSZ, signalBefore_);
}

namespace {

// The lowest descriptor number the process does not use. Another process's are read from its
// descriptor folder several times over, the least taken: one it opens and closes at once (a
// line of its trace) is not counted as held.
rlim_t LowestFreeDescriptor(pid_t pid) {
    // Pid 0 stands for this process. An open always takes the lowest free number, so one trial
    // open gives the answer; 0 reports failure.
    if (pid == 0) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd < 0 ? 0 : static_cast<rlim_t>(fd);
    }
    rlim_t lowest = std::numeric_limits<rlim_t>::max();
    for (int look = 0; look < 20; ++look) {
        std::set<rlim_t> used;
        std::error_code ec;
        const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
        // The error code ends the walk instead of throwing if the process goes away. A folder that
        // cannot be read leaves the set empty and the result 0.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            used.insert(std::stoul(it->path().filename().string()));
        }
        rlim_t free = 0;
        // With 0, 1, 2 and 4 in use this stops at 3.
        while (used.count(free) != 0)
            ++free;
        lowest = std::min(lowest, free);
        ::usleep(10 * 1000);
    }
    return lowest;
}

}  // namespace

NoMoreOpenFiles::NoMoreOpenFiles(pid_t pid) : pid_(pid) {
    if (::prlimit(pid_, RLIMIT_NOFILE, nullptr, &before_) != 0) return;
    rlimit limit = before_;
    // The limit is one above the highest number allowed, so with 0 to 2 in use a limit of 3 makes
    // the next open fail. A descriptor closed below the limit can still be used again.
    limit.rlim_cur = LowestFreeDescriptor(pid_);
    // A limit of 0 means that no free number was found, and nothing is changed then.
    ok_ = limit.rlim_cur > 0 && ::prlimit(pid_, RLIMIT_NOFILE, &limit, nullptr) == 0;
}

NoMoreOpenFiles::~NoMoreOpenFiles() {
    if (ok_) ::prlimit(pid_, RLIMIT_NOFILE, &before_, nullptr);
}

PipeUnblocker::PipeUnblocker(std::filesystem::path path, std::chrono::milliseconds after)
    : path_(std::move(path)) {
    // A writer freed to find the pipe closed again gets an error, rather than a signal that
    // ends the test program.
    signalBefore_ = std::signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([this, after] {
        std::unique_lock lock(mutex_);
        // Stopped before the time is up, the thread leaves without touching the pipe, and HeldUp
        // reports false.
        if (stop_.wait_for(lock, after, [this] { return stopped_; })) return;
        heldUp_ = true;
        while (!stopped_) {
            // Both ways at once: an open waiting for a reader or for a writer goes on, and a
            // reader sees the end once this closes.
            const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                char buf[65536];
                // Emptying the pipe frees a writer blocked on a full one. The descriptor does not
                // block, so read fails once nothing is left and the loop ends.
                while (::read(fd, buf, sizeof buf) > 0) {
                }
                ::close(fd);
            }
            // Repeats because the held-up code may open the pipe again. The wait also releases the
            // mutex, which HeldUp needs to set the flag.
            stop_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stopped_; });
        }
    });
}

PipeUnblocker::~PipeUnblocker() {
    // Joins the thread before the SIGPIPE handling is put back.
    HeldUp();
    std::signal(SIGPIPE, signalBefore_);
}

// Ends the watch as well as reporting on it; later calls return the same answer.
bool PipeUnblocker::HeldUp() {
    {
        // The lock ends with this block, before the join: the thread must take the mutex again to
        // wake and finish, so holding it would block both.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stop_.notify_all();
    if (thread_.joinable()) thread_.join();
    return heldUp_;
}

PipeIntoFile::PipeIntoFile(std::filesystem::path pipe, std::filesystem::path file) {
    if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Open both ways: the open does not wait for a writer, and the pipe never reads as ended
    // between two writers.
    fd_ = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the named pipe");
    // Appends what arrives in the pipe to the file until the destructor sets the stop flag.
    thread_ = std::thread([this, file = std::move(file)] {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        char buf[65536];
        for (;;) {
            // Waits at most 20 ms for data, so a quiet pipe does not keep the thread from seeing
            // the stop flag.
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, 20);
            ssize_t n = 0;
            while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
                out.write(buf, n);
                // Flushed after each piece so a test can read the file while the pipe is still in
                // use.
                out.flush();
            }
            if (stop_) return;
        }
    });
}

PipeIntoFile::~PipeIntoFile() {
    stop_ = true;
    // The thread still uses the descriptor, so it has to end before the close.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

}  // namespace test
