// Files the program writes: a whole file takes the place of whatever stands at its name without
// opening it, a write that fails leaves the file as it was and says why, and the trace is
// appended without ever waiting on a named pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/app.h"
#include "platform/core/loop.h"
#include "platform/core/whole_file.h"
#include "platform/core/window_registry.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// A link at the name is replaced itself, and what it leads to keeps its bytes; a folder stays
// and fails the write.
TEST(WholeFile, TakesThePlaceOfWhatStandsAtItsNameWithoutOpeningIt) {
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::TempDir dir;
        const fs::path path = dir.Path() / "photo.bmp";
        test::PutInPlaceOfAFile(path, kind, "elsewhere");
        test::PipeUnblocker unblocker(path);
        const plat::FileWritten written = plat::WriteWholeFile(path, "BM new");
        EXPECT_FALSE(unblocker.HeldUp());
        if (kind == test::NotAFile::Folder) {
            EXPECT_EQ(written.error, EISDIR);
            EXPECT_TRUE(fs::is_directory(path));
        } else {
            EXPECT_TRUE(written) << written.Reason();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(test::ReadAll(path), "BM new");
        }
        if (kind == test::NotAFile::LinkToAFile) {
            EXPECT_EQ(test::ReadAll(path.string() + ".target"), "elsewhere");
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp")));
    }
}

TEST(WholeFile, AWriteThatFailsLeavesTheFileAsItWasAndSaysWhy) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "info.wq";
    test::WriteAll(path, "old");
    {
        // The disk takes the first few bytes of the new file, and no more.
        test::FilesFullPast full(4096);
        const plat::FileWritten written = plat::WriteWholeFile(path, std::string(10000, 'x'));
        EXPECT_EQ(written.error, EFBIG);
        EXPECT_EQ(written.Reason(), std::strerror(EFBIG));
    }
    EXPECT_EQ(test::ReadAll(path), "old");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_EQ(plat::WriteWholeFile(dir.Path() / "no-folder" / "a.ini", "x").error, ENOENT);
}

// The trace is the file its user named, appended to. A named pipe there holds nothing up: without
// a reader, or full, it takes no line; with a reader and room the lines arrive.
TEST(Trace, ANamedPipeAtItsNameNeverHoldsTheProgramUp) {
    test::TempDir dir;
    const fs::path trace = dir.Path() / "trace.txt";
    test::PutInPlaceOfAFile(trace, test::NotAFile::NamedPipe);
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry{loop, dir.Path() / "runtime"};
    plat::AppConfig config;
    config.tracePath = trace;
    plat::App app{loop, registry, config};
    {
        test::PipeUnblocker unblocker(trace);
        app.Trace("nobody reads this");
        EXPECT_FALSE(unblocker.HeldUp());
    }
    const int reader = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    app.Trace("read");
    char buf[64];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(std::max<ssize_t>(n, 0))), "read\n");
    // Filled up by a writer of its own, the pipe takes no more.
    const int writer = ::open(trace.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string block(4096, 'f');
    while (::write(writer, block.data(), block.size()) > 0) {
    }
    while (::write(writer, "f", 1) > 0) {
    }
    {
        test::PipeUnblocker unblocker(trace);
        app.Trace("no room");
        EXPECT_FALSE(unblocker.HeldUp());
    }
    ::close(writer);
    ::close(reader);
}

}  // namespace
