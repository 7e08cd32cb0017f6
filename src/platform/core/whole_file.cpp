/*
 * Puts a whole byte string in a file's place through a chain of system calls in which the first
 * failure is the one reported and stops the later steps, except closing and cleaning up.
 */
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

// Writes every byte; the error number of a write that fails, 0 when all went.
int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        // A write may take fewer bytes than asked: with 4 of 10 taken, the next pass asks for 6
        // from offset 4.
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

std::string FileWritten::Reason() const {
    return std::strerror(error);
}

FileWritten WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path scratch = path;
    scratch += ".tmp";
    ::unlink(scratch.c_str());
    const int fd =
        ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return {errno};
    int error = WriteAll(fd, bytes);
    // Must come before the rename, or a crash could leave the final name on data that never
    // reached the disk.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Runs after a failure too, so that the descriptor is not leaked, but never overwrites an
    // earlier error.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(scratch.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(scratch.c_str());
    return {error};
}

}  // namespace plat
