// Private profile files: the rules a real profile file relies on, and writes that keep what is
// there.
#include <gtest/gtest.h>

#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "support/files.h"
#include "support/world.h"

namespace {

using test::ReadAll;
using test::WriteAll;

// Checks reading and writing of private profile files against real files in a temporary folder
// that each test makes for itself. The table tests put one row's text in a file, make a single
// call and compare the outcome. Reads are compared with the value expected, while most writes are
// compared with the file's whole content, so line ends and untouched lines count too. Names and
// values go in and come out as UTF-8, while the file holds GBK. The later tests cover the size
// limit and the scratch file a write goes through.
struct ReadCase {
    const char* why;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(Profile, ReadingFollowsTheProfileRules) {
    const ReadCase cases[] = {
        {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"names ignore case", "[Sec]\r\nKey=v\r\n", "sEC", "kEY", "v"},
        {"value and key trimmed", "[s]\r\n  k  =  v w  \r\n", "s", "k", "v w"},
        {"one pair of double quotes", "[s]\nk=\"  v \"\n", "s", "k", "  v "},
        {"one pair of single quotes", "[s]\nk='v'\n", "s", "k", "v"},
        {"quotes that do not match stay", "[s]\nk=\"v'\n", "s", "k", "\"v'"},
        {"only the outer pair goes", "[s]\nk=\"\"v\"\"\n", "s", "k", "\"v\""},
        {"first duplicate key wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"first duplicate section wins", "[s]\nk=1\n[t]\nx=0\n[s]\nk=2\nj=3\n", "s", "k", "1"},
        {"a key only in the second copy is not seen", "[s]\nk=1\n[s]\nj=3\n", "s", "j", "dflt"},
        {"semicolon comments", "[s]\n;k=1\nk=2\n", "s", "k", "2"},
        {"hash is no comment", "[s]\n#k=1\n", "s", "#k", "1"},
        {"no end-of-line comments", "[s]\nk=1 ; note\n", "s", "k", "1 ; note"},
        {"lines before the first section ignored", "k=0\n[s]\nj=1\n", "s", "k", "dflt"},
        {"missing section", "[t]\nk=1\n", "s", "k", "dflt"},
        {"missing key", "[s]\nj=1\n", "s", "k", "dflt"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"spaces inside a header", "[ s ]\nk=1\n", "s", "k", "1"},
        {"lines ended by a bare CR", "[s]\rk=v\r", "s", "k", "v"},
        {"CR, LF and CR LF in one file", "[t]\rk=1\n[s]\r\nj=0\rk=v", "s", "k", "v"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        auto path = dir.Path() / "a.ini";
        WriteAll(path, c.file);
        // The default "dflt" is stored in no row, so getting it back proves the key was not found.
        // The "empty value" row expects "" instead: a key with nothing after its equals sign
        // counts as found and does not fall back to the default.
        EXPECT_EQ(plat::GetPrivateProfileString(c.section, c.key, "dflt", path), c.expected)
            << c.why;
    }
}

TEST(Profile, ReadingNeverCreatesTheFile) {
    test::TempDir dir;
    auto path = dir.Path() / "none.ini";
    EXPECT_EQ(plat::GetPrivateProfileString("s", "k", "d", path), "d");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Profile, ValuesAreCutToTheCallersBuffer) {
    test::TempDir dir;
    auto path = dir.Path() / "a.ini";
    WriteAll(path, "[s]\nk=" + std::string(2000, 'x') + "\n");
    // The size of 1024 includes room for a terminating zero, as in a caller's C buffer, so 1023 of
    // the 2000 characters come back.
    EXPECT_EQ(plat::GetPrivateProfileString("s", "k", "", path, 1024).size(), 1023u);
    // A two-byte character that would be cut in half is left out.
    std::vector<uint8_t> gbk = plat::Utf8ToGbk(std::string(1022, 'x') + "啊");
    WriteAll(path, "[s]\nk=" + std::string(gbk.begin(), gbk.end()) + "\n");
    // The value takes 1022 + 2 = 1024 bytes in the file, one more than the 1023 that fit. A plain
    // cut would keep the first byte of the last character, so the result stops at 1022.
    EXPECT_EQ(plat::GetPrivateProfileString("s", "k", "", path, 1024), std::string(1022, 'x'));
}

TEST(Profile, FilesAreInTheGbkCodePage) {
    test::TempDir dir;
    auto path = dir.Path() / "a.ini";
    ASSERT_TRUE(plat::WritePrivateProfileString("短语", "1", "你好", path));
    // The expected text is converted as a whole and compared as raw bytes, so a section name, key
    // or value left in UTF-8 would show here. Reading it back below would not reveal that if both
    // directions skipped the conversion.
    std::vector<uint8_t> expected = plat::Utf8ToGbk("[短语]\r\n1=你好\r\n");
    EXPECT_EQ(ReadAll(path), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(plat::GetPrivateProfileString("短语", "1", "", path), "你好");
}

// One write and the file's exact bytes on either side of it. An empty `before` stands for a file
// that does not exist, not for an empty one.
struct WriteCase {
    const char* why;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(Profile, WritesKeepWhatIsThere) {
    // A line that is written ends in CR LF whatever its neighbours use, and other lines keep their
    // own ends: setting a to 9 in "[s]\ra=1\rb=2\r" gives "[s]\ra=9\r\nb=2\r". A line end is added
    // to an earlier line only where it has none; a bare CR is already one. A new key goes before
    // the blank lines that close its section.
    const WriteCase cases[] = {
        {"creates file and section", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replaces the value in place, keeping the key's casing", "[S]\r\nKey=1\r\nj=2\r\n", "s",
         "key", "9", "[S]\r\nKey=9\r\nj=2\r\n"},
        {"appends a new key at the end of its section", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s",
         "c", "3", "[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n"},
        {"appends a new section at the end", "[s]\r\na=1\r\n", "t", "b", "2",
         "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
        {"replaces only the first duplicate", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3",
         "[s]\r\nk=3\r\nk=2\r\n"},
        {"comments stay", "[s]\r\n;c\r\nk=1\r\n", "s", "k", "2", "[s]\r\n;c\r\nk=2\r\n"},
        {"a last line without its line end gets one", "[s]\r\na=1", "s", "c", "3",
         "[s]\r\na=1\r\nc=3\r\n"},
        {"a new section after a last line without its line end", "[s]\r\na=1", "t", "b", "2",
         "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
        {"a replaced last line without its line end", "[s]\r\na=1", "s", "a", "2",
         "[s]\r\na=2\r\n"},
        {"other lines keep their bytes", "[s]\na=1\n\n[t]\nb=\xb0\xa1\n", "s", "a", "2",
         "[s]\na=2\r\n\n[t]\nb=\xb0\xa1\n"},
        {"a new section after a last line ended by a bare CR", "[s]\r\n1=abc\r", "t", "b", "2",
         "[s]\r\n1=abc\r[t]\r\nb=2\r\n"},
        {"a new key among lines ended by a bare CR", "[s]\r1=abc\r[t]\rb=2\r", "s", "c", "3",
         "[s]\r1=abc\rc=3\r\n[t]\rb=2\r"},
        {"a replaced line ended by a bare CR", "[s]\ra=1\rb=2\r", "s", "a", "9",
         "[s]\ra=9\r\nb=2\r"},
        {"lines ended by LF before lines ended by a bare CR", "[s]\na=1\nb=2\n[t]\rc=3\r", "t", "c",
         "4", "[s]\na=1\nb=2\n[t]\rc=4\r\n"},
        {"lines ended by a bare CR before lines ended by LF", "[s]\ra=1\r[t]\nb=2\nc=3\n", "t", "d",
         "4", "[s]\ra=1\r[t]\nb=2\nc=3\nd=4\r\n"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        auto path = dir.Path() / "w.ini";
        // The rows share one path, so the file of the row before must go; otherwise a row with an
        // empty `before` would start from old content. Removing a file that is not there is no
        // error.
        std::filesystem::remove(path);
        if (!c.before.empty()) WriteAll(path, c.before);
        ASSERT_TRUE(plat::WritePrivateProfileString(c.section, c.key, c.value, path)) << c.why;
        EXPECT_EQ(ReadAll(path), c.after) << c.why;
    }
}

// A write elsewhere in the file leaves a key on a line ended by a bare CR as it reads.
TEST(Profile, AWriteKeepsTheValueOfALineEndedByABareCarriageReturn) {
    test::TempDir dir;
    auto path = dir.Path() / "w.ini";
    WriteAll(path, "[s]\r\n1=abc\r");
    ASSERT_TRUE(plat::WritePrivateProfileString("t", "b", "2", path));
    // This key belongs to [s], which [t] now follows, so the line has to go in the middle of the
    // file, right after the one ended by the bare CR. Were that CR not taken as a line end, the
    // value of key 1 would run on into the new text.
    ASSERT_TRUE(plat::WritePrivateProfileString("s", "2", "x", path));
    EXPECT_EQ(plat::GetPrivateProfileString("s", "1", "", path), "abc");
    EXPECT_EQ(plat::GetPrivateProfileString("s", "2", "", path), "x");
    EXPECT_EQ(plat::GetPrivateProfileString("t", "b", "", path), "2");
}

TEST(Profile, KeysWrittenTogetherEndAsWrittenOneByOne) {
    using Keys = std::vector<std::pair<std::string, std::string>>;
    struct BatchCase {
        const char* why;
        std::string before;
        const char* section;
        Keys keys;
    };
    // Order and repeats matter here. In the second row c=3 is added, a replaces the value of A, C
    // then finds the c just added and makes it 4, and d comes last, so the section ends as A=1,
    // c=4, d=5 ahead of its blank line.
    const BatchCase cases[] = {
        {"a new file", "", "s", {{"a", "1"}, {"b", "2"}}},
        {"keys replaced and added",
         "[S]\r\nA=0\r\n\r\n[t]\r\nb=2\r\n",
         "s",
         {{"c", "3"}, {"a", "1"}, {"C", "4"}, {"d", "5"}}},
        {"the first of a doubled section",
         "[s]\r\nk=1\r\n[s]\r\nk=2\r\n",
         "s",
         {{"k", "3"}, {"j", "4"}}},
        {"a section of its own", "[s]\r\na=1\r\n", "数据", {{"名", "值"}, {"名", "新"}}},
    };
    test::TempDir dir;
    auto one = dir.Path() / "one.ini";
    auto all = dir.Path() / "all.ini";
    for (const auto& c : cases) {
        // Both files start from the same text, so a difference at the end can only come from the
        // way the keys were written.
        for (const auto& path : {one, all}) {
            std::filesystem::remove(path);
            if (!c.before.empty()) WriteAll(path, c.before);
        }
        for (const auto& [k, v] : c.keys)
            ASSERT_TRUE(plat::WritePrivateProfileString(c.section, k, v, one)) << c.why;
        ASSERT_TRUE(plat::WritePrivateProfileKeys(c.section, c.keys, all)) << c.why;
        // The expected bytes come from the single-key writer, whose own output is checked by the
        // table in WritesKeepWhatIsThere.
        EXPECT_EQ(ReadAll(all), ReadAll(one)) << c.why;
    }
}

TEST(Profile, ASectionIsReadWholeAsKeysAreReadOneByOne) {
    test::TempDir dir;
    auto path = dir.Path() / "a.ini";
    std::vector<uint8_t> name = plat::Utf8ToGbk("名=值");
    WriteAll(path, "[t]\nx=0\n[S]\n;c\n  K = \"v\" \nk=2\nj\n" +
                       std::string(name.begin(), name.end()) + "\n[s]\nz=9\n");
    using Keys = std::vector<std::pair<std::string, std::string>>;
    // The section is found without regard to case and its first copy alone is read, so z is
    // absent. The comment line is skipped, K loses its spaces and quotes, k=2 is dropped as a
    // repeat of K, and j, which has no equals sign, comes back with an empty value.
    EXPECT_EQ(plat::GetPrivateProfileSection("s", path),
              (Keys{{"K", "v"}, {"j", ""}, {"名", "值"}}));
    EXPECT_TRUE(plat::GetPrivateProfileSection("u", path).empty());
    EXPECT_TRUE(plat::GetPrivateProfileSection("s", dir.Path() / "none.ini").empty());
}

TEST(Profile, AFailedWriteOfSeveralKeysWritesNoneOfThem) {
    test::TempDir dir;
    auto path = dir.Path() / "a.ini";
    WriteAll(path, "[s]\r\na=1\r\n");
    // A folder at the scratch name keeps the scratch file from being made, so the write fails
    // before the profile itself is touched.
    std::filesystem::create_directory(dir.Path() / "a.ini.tmp");
    EXPECT_FALSE(plat::WritePrivateProfileKeys("s", {{"a", "2"}, {"b", "3"}}, path));
    EXPECT_EQ(ReadAll(path), "[s]\r\na=1\r\n");
}

// A file larger than it may hold is not read: it counts as missing, and a write replaces it.
TEST(Profile, AFileLargerThanItMayHoldCountsAsMissing) {
    test::TempDir dir;
    // The leading line feed ends whatever fills the file before it, so that [s] starts a line of
    // its own and is seen as a header.
    const std::string tail = "\n[s]\r\nk=v\r\n";
    // The small limit shows that the one handed over is obeyed, not just the default.
    for (size_t largest : {size_t{64}, plat::kLargestProfileFile}) {
        for (bool over : {false, true}) {
            SCOPED_TRACE(std::to_string(largest) + (over ? " and one byte more" : ""));
            const plat::ProfileFile file(dir.Path() / "big.ini", largest);
            test::WriteSparseFile(file.path, largest + (over ? 1 : 0), tail);
            // The limit itself is still allowed: with 64, a file of 64 bytes is read and one of 65
            // is too large.
            EXPECT_EQ(plat::ExamineProfileFile(file) == plat::ProfileFileState::TooLarge, over);
            EXPECT_EQ(plat::GetPrivateProfileString("s", "k", "d", file), over ? "d" : "v");
            EXPECT_EQ(plat::GetPrivateProfileSection("s", file).size(), over ? 0u : 1u);
            ASSERT_TRUE(plat::WritePrivateProfileString("s", "j", "w", file));
            if (over) {
                // Nothing of the oversized file is carried over: k=v is gone and only the new
                // section and key remain.
                EXPECT_EQ(ReadAll(file.path), "[s]\r\nj=w\r\n");
            } else {
                // The new line "j=w" with its CR LF is five bytes and the rest is kept, so 64
                // bytes become 69.
                EXPECT_EQ(std::filesystem::file_size(file.path), largest + 5);
            }
        }
    }
    // The limit of a file no one named is the settings' few megabytes.
    test::WriteSparseFile(dir.Path() / "a.ini", plat::kLargestProfileFile + 1, tail);
    EXPECT_EQ(plat::GetPrivateProfileString("s", "k", "d", dir.Path() / "a.ini"), "d");
    // A missing file and one too large both read as the default; only the examined state tells
    // them apart.
    EXPECT_EQ(plat::ExamineProfileFile(dir.Path() / "none.ini"), plat::ProfileFileState::Missing);
}

// A write makes its scratch file beside the file anew: whatever lies at the scratch name (a pipe
// that would hold the write up, a link that would lead the write elsewhere) is removed first.
TEST(Profile, AWriteMakesItsScratchFileAnew) {
    for (test::NotAFile kind : {test::NotAFile::NamedPipe, test::NotAFile::SelfLink,
                                test::NotAFile::DanglingLink, test::NotAFile::LinkToAFile}) {
        SCOPED_TRACE(test::Describe(kind));
        test::TempDir dir;
        const auto path = dir.Path() / "a.ini";
        const auto scratch = dir.Path() / "a.ini.tmp";
        test::PutInPlaceOfAFile(scratch, kind, "elsewhere");
        ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "v", path));
        EXPECT_EQ(ReadAll(path), "[s]\r\nk=v\r\n");
        // The link itself is looked at, not what it leads to: a plain exists() would follow a
        // dangling link and report it gone while it still lay there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(scratch)));
        if (kind == test::NotAFile::LinkToAFile) {
            // The link's target still holds its text, so the write replaced the link and did not
            // go through it.
            EXPECT_EQ(ReadAll(dir.Path() / "a.ini.tmp.target"), "elsewhere");
        }
    }
}

TEST(Profile, UnwritableFileReportsFailure) {
    test::TempDir dir;
    // The folder "no" does not exist and a write does not make it; the failure comes back as
    // false.
    EXPECT_FALSE(plat::WritePrivateProfileString("s", "k", "v", dir.Path() / "no" / "such.ini"));
}

}  // namespace
