// The ini-file class: one file per instance, read and written one key at a time, nothing cached.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/core/text.h"
#include "support/files.h"
#include "support/table_client.h"
#include "support/world.h"
#include "window/ini_file.h"
#include "window/ini_writes.h"
#include "window/state.h"

namespace {

using test::ReadAll;
using test::WriteAll;

std::string Gbk(const std::string& utf8) {
    std::vector<uint8_t> b = plat::Utf8ToGbk(utf8);
    return {b.begin(), b.end()};
}

class IniFile : public ::testing::Test {
  protected:
    IniFile() { ini.SetINIFileName(path.string()); }
    test::TempDir dir;
    std::filesystem::path path = dir.Path() / "vidiosetting.ini";
    classIniFile ini;
};

TEST(IniFileName, StartsEmptyAndKeepsWhatIsSet) {
    classIniFile ini;
    EXPECT_EQ(ini.INIFileName(), "");
    ini.SetINIFileName("/some/folder/chat.ini");
    EXPECT_EQ(ini.INIFileName(), "/some/folder/chat.ini");
}

struct ReadCase {
    const char* why;
    std::string file;  // bytes on disk
    const char* section;
    const char* key;
    std::string expected;
};

TEST_F(IniFile, ReadsWhatTheFileHolds) {
    const ReadCase cases[] = {
        {"a value", "[vidiosetting]\r\nvidiovalue=1\r\n", "vidiosetting", "vidiovalue", "1"},
        {"names without regard to case", "[VidioSetting]\r\nVIDIOVALUE=0\r\n", "vidiosetting",
         "vidiovalue", "0"},
        {"a missing key in an existing file", "[vidiosetting]\r\nother=1\r\n", "vidiosetting",
         "vidiovalue", ""},
        {"a missing section", "[other]\r\nvidiovalue=1\r\n", "vidiosetting", "vidiovalue", ""},
        {"blanks around the value", "[s]\r\nk=   a b   \r\n", "s", "k", "a b"},
        {"only blanks", "[s]\r\nk=     \r\n", "s", "k", ""},
        {"NUL characters dropped", std::string("[s]\r\nk=a\0b\0\r\n", 12), "s", "k", "ab"},
        {"Chinese text from the GBK code page", Gbk("[短语]\r\n1=你好，麻将\r\n"), "短语", "1",
         "你好，麻将"},
        {"longer than 1023 bytes: the first 1023", "[s]\r\nk=" + std::string(1500, 'x') + "\r\n",
         "s", "k", std::string(1023, 'x')},
        {"exactly 1023 bytes", "[s]\r\nk=" + std::string(1023, 'y') + "\r\n", "s", "k",
         std::string(1023, 'y')},
        {"the cap counts GBK bytes, never half a character",
         Gbk("[s]\r\nk=" + std::string(1022, 'x') + "啊啊\r\n"), "s", "k", std::string(1022, 'x')},
    };
    for (const ReadCase& c : cases) {
        WriteAll(path, c.file);
        EXPECT_EQ(ini.GetIniKey(c.section, c.key), c.expected) << c.why;
    }
}

TEST_F(IniFile, ReadingAMissingFileGivesNothingAndDoesNotCreateIt) {
    EXPECT_EQ(ini.GetIniKey("vidiosetting", "vidiovalue"), "");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder where the file should be reads as nothing too.
    std::filesystem::create_directory(path);
    EXPECT_EQ(ini.GetIniKey("vidiosetting", "vidiovalue"), "");
}

TEST_F(IniFile, WritingCreatesTheFileAndReplacesInPlace) {
    ini.WriteIniKey("vidiosetting", "vidiovalue", "1");
    EXPECT_EQ(ReadAll(path), "[vidiosetting]\r\nvidiovalue=1\r\n");
    ini.WriteIniKey("vidiosetting", "other", "x");
    ini.WriteIniKey("VIDIOSETTING", "VidioValue", "0");
    EXPECT_EQ(ReadAll(path), "[vidiosetting]\r\nvidiovalue=0\r\nother=x\r\n");
    // A value written with blanks around it comes back without them.
    ini.WriteIniKey("vidiosetting", "other", "  spaced  ");
    EXPECT_EQ(ini.GetIniKey("vidiosetting", "other"), "spaced");
    // Chinese text goes into the file as double-byte text.
    ini.WriteIniKey("名字", "1", "东风");
    EXPECT_NE(ReadAll(path).find(Gbk("[名字]\r\n1=东风\r\n")), std::string::npos);
    EXPECT_EQ(ini.GetIniKey("名字", "1"), "东风");
}

TEST_F(IniFile, TwoInstancesOnOneFileSeeEachOthersWritesAtOnce) {
    classIniFile other;
    other.SetINIFileName(path.string());
    ini.WriteIniKey("s", "k", "first");
    EXPECT_EQ(other.GetIniKey("s", "k"), "first");
    other.WriteIniKey("s", "k", "second");
    EXPECT_EQ(ini.GetIniKey("s", "k"), "second");
}

// A file beyond the instance's limit is taken as absent, with a trace line for each call that
// meets it; a write starts it afresh.
TEST_F(IniFile, AFileLargerThanItsLimitIsTakenAsAbsentWithATraceLine) {
    std::vector<std::string> lines;
    classIniFile small([&](const std::string& line) { lines.push_back(line); }, 64);
    small.SetINIFileName(path.string());
    test::WriteSparseFile(path, 65, "\n[s]\r\nk=v\r\n");
    EXPECT_EQ(small.GetIniKey("s", "k"), "");
    EXPECT_EQ(small.GetIniSection("s").Get("k"), "");
    small.WriteIniKey("s", "j", "w");
    EXPECT_EQ(ReadAll(path), "[s]\r\nj=w\r\n");
    EXPECT_EQ(lines, std::vector<std::string>(
                         3, "ini file larger than 64 bytes, taken as absent: " + path.string()));
    test::WriteSparseFile(path, 64, "\n[s]\r\nk=v\r\n");
    EXPECT_EQ(small.GetIniKey("s", "k"), "v");
    EXPECT_EQ(lines.size(), 3u);
}

// Anything but a regular file at the path is taken as absent: nothing is read from it, no call
// waits on it, each call says so in the trace, and a write puts a regular file in its place (a
// folder stays, and the write fails). A link to a regular file is the file: read, and written
// through with the link kept.
TEST_F(IniFile, AnythingButARegularFileIsTakenAsAbsent) {
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::PutInPlaceOfAFile(path, kind, "[s]\r\nk=linked\r\n");
        std::vector<std::string> lines;
        classIniFile traced([&](const std::string& line) { lines.push_back(line); });
        traced.SetINIFileName(path.string());
        const bool linked = kind == test::NotAFile::LinkToAFile;
        EXPECT_EQ(traced.GetIniKey("s", "k"), linked ? "linked" : "");
        EXPECT_EQ(traced.GetIniSection("s").Get("k"), linked ? "linked" : "");
        traced.WriteIniKey("s", "a", "1");
        traced.WriteIniSection("s", {{"b", "2"}});
        // Two reads and the first write meet it; the second write meets the written file, or
        // the folder again, which fails each write.
        const std::string absent = "ini file is no regular file, taken as absent: " + path.string();
        const std::string failed =
            "ini file not written, " + std::string(std::strerror(EISDIR)) + ": " + path.string();
        std::vector<std::string> expected(linked ? 0 : 3, absent);
        if (kind == test::NotAFile::Folder)
            expected = {absent, absent, absent, failed, absent, failed};
        EXPECT_EQ(lines, expected);
        if (kind == test::NotAFile::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
            EXPECT_EQ(ini.GetIniKey("s", "a"), "");
        } else if (linked) {
            EXPECT_TRUE(std::filesystem::is_symlink(path));
            EXPECT_EQ(ReadAll(path.string() + ".target"), "[s]\r\nk=linked\r\na=1\r\nb=2\r\n");
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
            EXPECT_EQ(ReadAll(path), "[s]\r\na=1\r\nb=2\r\n");
        }
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
        std::filesystem::remove_all(path);
        std::filesystem::remove(path.string() + ".target");
    }
}

// A write that fails leaves the file as it was and sends a line with the file and the reason to
// the trace.
TEST_F(IniFile, AFileThatCannotBeWrittenKeepsItsContentAndTheTraceSaysWhy) {
    std::vector<std::string> lines;
    classIniFile traced([&](const std::string& line) { lines.push_back(line); });
    const std::string nowhere = (dir.Path() / "missing-folder" / "a.ini").string();
    traced.SetINIFileName(nowhere);
    EXPECT_FALSE(traced.WriteIniKey("s", "k", "v"));
    EXPECT_EQ(traced.GetIniKey("s", "k"), "");

    traced.SetINIFileName(path.string());
    EXPECT_TRUE(traced.WriteIniKey("s", "k", "old"));
    // The file is written through a temporary file beside it; a folder in its way fails the
    // write.
    std::filesystem::create_directory(path.string() + ".tmp");
    EXPECT_FALSE(traced.WriteIniKey("s", "k", "new"));
    EXPECT_FALSE(traced.WriteIniSection("s", {{"k", "new"}, {"j", "1"}}));
    EXPECT_EQ(traced.GetIniKey("s", "k"), "old");
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "ini file not written, " + std::string(std::strerror(ENOENT)) + ": " + nowhere,
            "ini file not written, " + std::string(std::strerror(EEXIST)) + ": " + path.string(),
            "ini file not written, " + std::string(std::strerror(EEXIST)) + ": " + path.string()}));
}

}  // namespace

namespace {

// Sections kept for a file that cannot be written: the later value of a key wins, and once more
// waits than the file may hold the oldest sections are given up, with a line in the trace. The
// rest go in, in order, once the file can be written.
class KeptIniSections : public test::TableTest {};

TEST_F(KeptIniSections, TheOldestAreGivenUpOnceMoreWaitsThanTheFileMayHold) {
    const std::filesystem::path folder = Home() / "later";
    const std::filesystem::path file = folder / "a.ini";
    classIniFile small([this](const std::string& line) { c().app.Trace(line); }, 120);
    small.SetINIFileName(file.string());
    const std::string value(30, 'v');
    EXPECT_FALSE(SaveIniSection(c(), small, "one", {{"k", "old"}, {"j", value}}));
    EXPECT_FALSE(SaveIniSection(c(), small, "ONE", {{"K", "new"}}));
    EXPECT_FALSE(SaveIniSection(c(), small, "two", {{"k", value}}));
    EXPECT_FALSE(tc->TraceHas("given up"));
    EXPECT_FALSE(SaveIniSection(c(), small, "three", {{"k", value}}));
    EXPECT_EQ(tc->TraceCount("ini section given up, more waits unwritten than the file may hold: "
                             "[one] " +
                             file.string()),
              1);
    std::filesystem::create_directory(folder);
    SaveKeptIniSections(c());
    EXPECT_EQ(ReadAll(file), "[two]\r\nk=" + value + "\r\n[three]\r\nk=" + value + "\r\n");
    EXPECT_TRUE(c().win.UnsavedIniSections.empty());
}

}  // namespace
