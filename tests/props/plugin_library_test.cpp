// Loading the props plug-in from real shared libraries: every reason a library is refused, the
// calls carried across the C table and back, a plug-in given up after a failed call, and the
// C++ helper that turns a plug-in class into the table; texts cut to their places as they are
// copied; a library cut short or naming bytes past its end refused before it is mapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/core/shared_library.h"
#include "props/plugin_abi.h"
#include "props/plugin_library.h"
#include "support/files.h"
#include "support/library_bytes.h"
#include "support/world.h"

namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The program folder of a test library built by tests/props/libs.cmake.
std::filesystem::path TestPlugin(const std::string& name) {
    return std::filesystem::path(TC_BINARY_DIR) / "test-plugins" / name;
}

// The library's own counters, read through a second handle on the same loaded library.
class Counters {
  public:
    explicit Counters(const std::filesystem::path& folder) {
        std::string error;
        library_ = plat::SharedLibrary::Open(PropPluginFile(folder), error);
        entered_ = reinterpret_cast<int32_t (*)()>(library_.Symbol("TestPluginEntered"));
        closed_ = reinterpret_cast<int32_t (*)()>(library_.Symbol("TestPluginClosed"));
    }
    bool Ready() const { return entered_ && closed_; }
    int32_t Entered() const { return entered_(); }
    bool Closed() const { return closed_() != 0; }

  private:
    plat::SharedLibrary library_;
    int32_t (*entered_)() = nullptr;
    int32_t (*closed_)() = nullptr;
};

// A loaded plug-in that records the reasons it was given up for.
struct Loaded {
    explicit Loaded(const std::filesystem::path& folder) : load(LoadPropPlugin(folder)) {
        if (load.plugin) {
            load.plugin->SetFailureHandler(
                [this](const std::string& reason) { failures.push_back(reason); });
        }
    }
    PropPluginApi& operator*() { return *load.plugin; }
    PropPluginApi* operator->() { return load.plugin.get(); }

    PluginLoad load;
    std::vector<std::string> failures;
};

TEST(PluginLibrary, TheLibraryIsFoundUnderTheProgramFolder) {
    EXPECT_EQ(PropPluginFile("/opt/table"), "/opt/table/plugin/tools/Trovel.so");
}

TEST(PluginLibrary, ALibraryThatCannotServeIsRefusedWithItsReason) {
    TempDir empty, notALibrary;
    std::filesystem::create_directories(notALibrary.Path() / "plugin/tools");
    std::ofstream(PropPluginFile(notALibrary.Path())) << "not a library\n";
    struct Case {
        std::filesystem::path folder;
        PluginProblem problem;
        const char* reason;
    };
    const Case cases[] = {
        {empty.Path(), PluginProblem::NoFile, "no library"},
        {notALibrary.Path(), PluginProblem::NotALibrary, "Trovel.so"},
        {TestPlugin("c-plugin-no-entry"), PluginProblem::NoEntry, "exports no TrovelEntry"},
        {TestPlugin("c-plugin-no-table"), PluginProblem::NoTable, "gave no table"},
        {TestPlugin("c-plugin-other-version"), PluginProblem::OtherVersion, "version 2"},
        {TestPlugin("c-plugin-other-size"), PluginProblem::OtherVersion, "version 1 with"},
        {TestPlugin("c-plugin-missing-member"), PluginProblem::MissingMember, "lacks ShowGif"},
        {TestPlugin("class-plugin-throwing"), PluginProblem::NoTable, "gave no table"},
        // Its start ends the process that loads it: the trial's copy, not this one (before, the
        // trial took either status for a load that returned, and this process ended with it).
        {TestPlugin("c-plugin-ends-loading-3"), PluginProblem::NotALibrary,
         "loading the library ends the process that loads it, with status 3"},
        {TestPlugin("c-plugin-ends-loading-0"), PluginProblem::NotALibrary,
         "loading the library ends the process that loads it, with status 0"},
        // Its start forks and ends the process that loads it, the fork going on with the load:
        // the fork's word is no verdict (before, it passed for the trial's, and this process
        // loaded the library and ended with it).
        {TestPlugin("c-plugin-forks-loading"), PluginProblem::NotALibrary,
         "loading the library ends the process that loads it, with status 0"},
        {TestPlugin("c-plugin-daemon-loading"), PluginProblem::NotALibrary,
         "loading the library ends the process that loads it, with status 0"},
        // Its start leaves a thread running in its code: the library stays loaded when it is
        // refused (before, unloading it ended this process when the thread woke).
        {TestPlugin("c-plugin-thread-no-entry"), PluginProblem::NoEntry, "exports no TrovelEntry"},
        {TestPlugin("c-plugin-thread-other-version"), PluginProblem::OtherVersion, "version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        PluginLoad load = LoadPropPlugin(c.folder);
        EXPECT_EQ(load.plugin, nullptr);
        EXPECT_EQ(load.problem, c.problem);
        EXPECT_NE(load.reason.find("the props plug-in is not available: "), std::string::npos);
        EXPECT_NE(load.reason.find(c.reason), std::string::npos) << load.reason;
    }
}

using Library = test::LibraryBytes;
using test::ChangeDynamic;
using test::ChangeHeader;
using test::ChangeSegment;

// The practice plug-in cut short, as an interrupted copy or a full disk leaves it, or with a
// header naming bytes past the file's end, is refused before the loader maps it: mapped, its
// missing bytes would end the client when touched. Cut and padded with zeros back to its size,
// or with zeros where the loader's tables should be, it is refused once a trial load in another
// process has ended that process (before, the load ended this one). The same copy whole loads.
// Past its headers, the library is cut at shares of the bytes the loader maps, which hold the
// same parts of it in every build.
TEST(PluginLibrary, ALibraryCutShortDamagedOrNamingBytesPastItsEndIsRefused) {
    const Library whole = test::ReadBytes(fs::path(TC_BINARY_DIR) / "plugin/tools/Trovel.so");
    const size_t size = whole.size();
    const size_t loaded = test::LoadedEnd(whole);
    ASSERT_GT(loaded, 4096u);
    ASSERT_LE(loaded, size);
    const auto cut = [&](size_t length) { return Library(whole.begin(), whole.begin() + length); };
    const auto endsAt = [](size_t length) {
        return "the file ends at byte " + std::to_string(length);
    };
    const auto changed = [&](const std::function<void(Library&)>& change) {
        Library bytes = whole;
        change(bytes);
        return bytes;
    };
    struct Case {
        std::string name;
        Library bytes;
        std::string reason;  // empty: it loads
    };
    const char* kEnds = "loading the library ends the process that loads it";
    const Case cases[] = {
        {"whole", whole, ""},
        {"cut in its ELF header", cut(40), "the file ends at byte 40, before the end of its ELF"},
        {"cut at 300 bytes", cut(300), "before the end of its program headers"},
        {"cut at a 64th of what it loads", cut(loaded / 64), endsAt(loaded / 64)},
        {"cut at a 16th of what it loads", cut(loaded / 16), endsAt(loaded / 16)},
        {"cut at a quarter of what it loads", cut(loaded / 4), endsAt(loaded / 4)},
        {"cut at half of what it loads", cut(loaded / 2), endsAt(loaded / 2)},
        {"cut one byte short", cut(size - 1), "before the end of its section headers"},
        {"a loaded segment past the end", changed([&](Library& b) {
             ChangeSegment(b, PT_LOAD, [&](ElfW(Phdr) & s) { s.p_filesz += size; });
         }),
         "before the end of its segment"},
        {"the dynamic section past the end", changed([&](Library& b) {
             ChangeSegment(b, PT_DYNAMIC, [&](ElfW(Phdr) & s) { s.p_offset = size; });
         }),
         "before the end of its segment"},
        {"the dynamic section outside the loaded bytes", changed([&](Library& b) {
             ChangeSegment(b, PT_DYNAMIC, [&](ElfW(Phdr) & s) { s.p_vaddr += size << 4; });
         }),
         "outside its loaded segments"},
        {"a table of the dynamic section outside the loaded bytes",
         changed([&](Library& b) { ChangeDynamic(b, DT_STRTAB, size << 4); }),
         "the table of its dynamic tag 5 outside"},
        {"a name past the string table",
         changed([&](Library& b) { ChangeDynamic(b, DT_STRSZ, 4); }), "outside its string table"},
        {"program headers past the end",
         changed([&](Library& b) { ChangeHeader(b, [&](ElfW(Ehdr) & h) { h.e_phoff = size; }); }),
         "before the end of its program headers"},
        {"section headers past the end",
         changed([&](Library& b) { ChangeHeader(b, [&](ElfW(Ehdr) & h) { h.e_shoff = size; }); }),
         "before the end of its section headers"},
        {"another processor", changed([&](Library& b) {
             ChangeHeader(b, [&](ElfW(Ehdr) & h) { h.e_machine = h.e_machine + 1; });
         }),
         "another processor"},
        {"another class", changed([&](Library& b) {
             ChangeHeader(b, [&](ElfW(Ehdr) & h) { h.e_ident[EI_CLASS] ^= 3; });
         }),
         "another class"},
        {"a program",
         changed([&](Library& b) { ChangeHeader(b, [&](ElfW(Ehdr) & h) { h.e_type = ET_EXEC; }); }),
         "not a shared object"},
        {"cut at half of what it loads and padded with zeros",
         test::CutAndPadded(whole, loaded / 2), kEnds},
        {"cut at nine tenths of what it loads and padded with zeros",
         test::CutAndPadded(whole, loaded * 9 / 10), kEnds},
        {"its dynamic segment zeroed",
         changed([&](Library& b) { test::ZeroSegments(b, PT_DYNAMIC); }), kEnds},
        {"its relocations zeroed", changed([&](Library& b) { test::ZeroSections(b, SHT_RELA); }),
         kEnds},
        {"its symbol, hash and string tables zeroed", changed([&](Library& b) {
             for (uint32_t type : {SHT_DYNSYM, SHT_GNU_HASH, SHT_STRTAB})
                 test::ZeroSections(b, type, true);
         }),
         kEnds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path file = PropPluginFile(folder.Path());
        fs::create_directories(file.parent_path());
        test::WriteAll(file, std::string(c.bytes.begin(), c.bytes.end()));
        PluginLoad load = LoadPropPlugin(folder.Path());
        if (c.reason.empty()) {
            EXPECT_NE(load.plugin, nullptr) << load.reason;
            continue;
        }
        EXPECT_EQ(load.plugin, nullptr);
        EXPECT_EQ(load.problem, PluginProblem::NotALibrary);
        EXPECT_EQ(
            load.reason.rfind("the props plug-in is not available: " + file.string() + ": ", 0), 0u)
            << load.reason;
        EXPECT_NE(load.reason.find(c.reason), std::string::npos) << load.reason;
    }
}

// A library whose file an update changes while the library is tried (another file put at its
// name, or a byte written to its end) is refused: what was tried is no longer what would be
// loaded. (Before, the changed file was loaded untried.) The library changes its file from its
// own start, so in the trial's copy, the first to load it.
TEST(PluginLibrary, ALibraryWhoseFileChangesWhileItIsTriedIsRefused) {
    const std::vector<uint8_t> changing =
        test::ReadBytes(PropPluginFile(TestPlugin("c-plugin-changes-its-file")));
    const std::vector<uint8_t> good = test::ReadBytes(PropPluginFile(TestPlugin("c-plugin")));
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "written to");
        TempDir folder;
        const fs::path file = PropPluginFile(folder.Path());
        fs::create_directories(file.parent_path());
        test::WriteAll(file, std::string(changing.begin(), changing.end()));
        const fs::path replacement = folder.Path() / "replacement.so";
        test::WriteAll(replacement, std::string(good.begin(), good.end()));
        ::setenv("TEST_LIBRARY_FILE", file.c_str(), 1);
        if (replaced) ::setenv("TEST_REPLACEMENT", replacement.c_str(), 1);
        PluginLoad load = LoadPropPlugin(folder.Path());
        ::unsetenv("TEST_LIBRARY_FILE");
        ::unsetenv("TEST_REPLACEMENT");
        EXPECT_EQ(fs::exists(replacement), !replaced) << "the library's start ran in the trial";
        EXPECT_EQ(load.plugin, nullptr);
        EXPECT_EQ(load.problem, PluginProblem::NotALibrary);
        EXPECT_EQ(load.reason, "the props plug-in is not available: " + file.string() +
                                   ": the library's file changed while it was tried");
    }
}

TEST(PluginLibrary, ACPluginIsCalledAcrossItsTableAndClosedWhenDropped) {
    const auto folder = TestPlugin("c-plugin");
    Counters counters(folder);
    ASSERT_TRUE(counters.Ready());
    {
        Loaded p(folder);
        ASSERT_NE(p.load.plugin, nullptr) << p.load.reason;
        EXPECT_EQ(p.load.problem, PluginProblem::None);
        EXPECT_TRUE(p->Initdll(2, 0, "/home/table", "newwqp"));

        // The item's outputs hold the client's values before the call: what the plug-in leaves
        // alone stays.
        std::string picture = "old", text = "old";
        std::vector<uint8_t> packet(272, 5);
        int32_t kind = -1;
        std::vector<int32_t> geometry, style = {1, 2, 3, 4, 5, 6};
        ASSERT_EQ(p->CheckSendBuff(), 1);
        p->GetSendBuff(picture, text, packet, kind, geometry, style);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(text, "layout 2, folder /home/table, name newwqp");
        EXPECT_EQ(picture, "old");
        EXPECT_EQ(packet, std::vector<uint8_t>(272, 5));
        EXPECT_EQ(geometry, (std::vector<int32_t>{10, 20, 30, 40}));
        EXPECT_EQ(style, (std::vector<int32_t>{1, 2, 3, 4, 2}));
        EXPECT_EQ(p->CheckSendBuff(), 0);

        ChestLayout chests;
        chests.ChestCentre = {7, 8};
        EXPECT_TRUE(p->GetBaoInfo(chests));
        EXPECT_EQ(chests.ChestPositions[14][0], 140);
        EXPECT_EQ(chests.ChestPositions[14][1], 141);
        EXPECT_EQ(chests.ChestSeatTargets[3][1], 31);
        EXPECT_EQ(chests.ChestCentre[1], 8);
        EXPECT_EQ(chests.ChestResultTiming[0], 100);
        EXPECT_EQ(chests.ChestResultTiming[1], 10);
        EXPECT_EQ(chests.ChestClosedPicture, (std::vector<uint8_t>{'B', 'M'}));
        EXPECT_TRUE(chests.ChestOpenedPicture.empty());
        EXPECT_EQ(chests.ChestOpenedSize[0], 72);

        // Four sides of results; two prize texts per side, label first.
        std::vector<std::string> texts;
        PrizeTexts prizes, expected;
        std::vector<double> gold;
        EXPECT_EQ(p->GetScoreInfo(texts, gold, prizes), 1);
        EXPECT_EQ(texts, (std::vector<std::string>{"", "", "宝箱|16711680", ""}));
        EXPECT_EQ(gold, (std::vector<double>{0, 0, 1500, 0}));
        expected[0][2] = "阿梅：";
        EXPECT_EQ(prizes, expected);

        Packet received{};
        received[3] = 44;
        p->Rec_MSG(received);
        EXPECT_EQ(received[16], 45) << "the packet comes back as the plug-in left it";
        int16_t flag = -1, key = 113, other = 114;
        p->rec_state(1, flag, kNoSeat);
        EXPECT_EQ(flag, 0);
        p->SetKeyDown(key);
        p->SetKeyDown(other);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(other, 114);
        EXPECT_TRUE(p->SetUserinfo("小林", "bot1", 2, 1, false, 1, "电脑", "m3"));
        EXPECT_FALSE(p->SetUserinfo("refused", "x", 4, 2, false, 1, "", ""));
        EXPECT_TRUE(p->ClearUser(3));
        EXPECT_FALSE(p->ClearUser(0));
        EXPECT_TRUE(p->ShowWqVideo(1, true, 0));
        EXPECT_FALSE(p->ShowWqVideo(1, false, 0));
        EXPECT_TRUE(p.failures.empty());
        EXPECT_FALSE(counters.Closed());
    }
    EXPECT_TRUE(counters.Closed());
}

// Whether a file is mapped in this process.
bool Mapped(const std::filesystem::path& file) {
    const std::string maps = test::ReadAll("/proc/self/maps");
    return maps.find(std::filesystem::canonical(file).string()) != std::string::npos;
}

// A library whose load has returned stays loaded, whatever becomes of it: refused, or dropped
// once its plug-in has been closed. Its start left a thread running in its code, which goes on.
// (Before, it was unloaded, and this process ended when the thread woke.)
TEST(PluginLibrary, ALibraryStaysLoadedOnceItsLoadHasReturned) {
    for (const char* name :
         {"c-plugin-thread", "c-plugin-thread-no-entry", "c-plugin-thread-other-version"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = TestPlugin(name);
        {
            Loaded p(folder);
            if (p.load.plugin) {
                EXPECT_TRUE(p->Initdll(1, 0, "/home/table", "newwqp"));
            }
        }
        EXPECT_TRUE(Mapped(PropPluginFile(folder)));
    }
}

TEST(PluginLibrary, InitdllFalseIsAnAnswerAndNoFailure) {
    Loaded p(TestPlugin("c-plugin"));
    ASSERT_NE(p.load.plugin, nullptr);
    EXPECT_FALSE(p->Initdll(1, 1, "/home/table", "newwqp"));
    EXPECT_FALSE(p->Failed());
    EXPECT_TRUE(p.failures.empty());
}

// A failed call gives the plug-in up: the host hears of it once, no entry of the library runs
// again (close neither), and every member answers as a plug-in that does nothing.
TEST(PluginLibrary, AFailedCallGivesThePluginUpForGood) {
    struct Case {
        int16_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {2, "the props plug-in's Initdll failed (status 1)"},
        {3, "the props plug-in's CheckSendBuff failed (status 1)"},
        {4, "the props plug-in's GetSendBuff handed back an item larger than its fields"},
    };
    const auto folder = TestPlugin("c-plugin");
    Counters counters(folder);
    ASSERT_TRUE(counters.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        {
            Loaded p(folder);
            ASSERT_NE(p.load.plugin, nullptr);
            bool started = p->Initdll(1, c.mode, "/home/table", "newwqp");
            EXPECT_EQ(started, c.mode != 2);
            std::string picture, text = "kept";
            std::vector<uint8_t> packet;
            int32_t kind = -1;
            std::vector<int32_t> geometry, style;
            if (started && p->CheckSendBuff() > 0) {
                p->GetSendBuff(picture, text, packet, kind, geometry, style);
                EXPECT_EQ(kind, -1);
                EXPECT_EQ(text, "kept");
            }
            ASSERT_TRUE(p->Failed());
            EXPECT_EQ(p.failures.size(), 1u);
            EXPECT_EQ(p->FailureReason().rfind(c.reason, 0), 0u) << p->FailureReason();

            const int32_t entered = counters.Entered();
            ChestLayout chests;
            std::vector<std::string> texts;
            PrizeTexts prizes;
            std::vector<double> gold;
            int16_t flag = 0, key = 113;
            EXPECT_EQ(p->CheckSendBuff(), 0);
            p->GetSendBuff(picture, text, packet, kind, geometry, style);
            EXPECT_FALSE(p->GetBaoInfo(chests));
            EXPECT_EQ(p->GetScoreInfo(texts, gold, prizes), 0);
            EXPECT_FALSE(p->SetUserinfo("小林", "bot1", 2, 1, false, 1, "电脑", "m3"));
            EXPECT_FALSE(p->Initdll(1, 0, "/home/table", "newwqp"));
            p->SetKeyDown(key);
            p->InitExit(flag);
            p->InitShowEnd();
            EXPECT_EQ(key, 113);
            EXPECT_EQ(counters.Entered(), entered);
            EXPECT_EQ(p.failures.size(), 1u);
        }
        EXPECT_FALSE(counters.Closed());
    }
}

// A text longer than its place on the table is cut as it is copied, to the characters that
// place can show: the plug-in's texts are one "字" longer than each.
TEST(PluginLibrary, TextsAreCutToWhatTheirPlaceShows) {
    Loaded p(TestPlugin("c-plugin"));
    ASSERT_NE(p.load.plugin, nullptr) << p.load.reason;
    ASSERT_TRUE(p->Initdll(1, 7, "/home/table", "newwqp"));
    const auto chars = [](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += "字";
        return s;
    };
    struct Item {
        int32_t kind;
        size_t chars;
    };
    ASSERT_EQ(p->CheckSendBuff(), 3);
    for (const Item& want : {Item{0, TROVEL_SYSTEM_LINE_CHARS}, Item{1, TROVEL_PROP_TEXT_CHARS},
                             Item{3, TROVEL_NUMBER_CHARS}}) {
        std::string picture, text;
        std::vector<uint8_t> packet;
        int32_t kind = -1;
        std::vector<int32_t> geometry, style;
        p->GetSendBuff(picture, text, packet, kind, geometry, style);
        EXPECT_EQ(kind, want.kind);
        EXPECT_EQ(text, chars(want.chars)) << "kind " << kind;
    }
    std::vector<std::string> texts;
    PrizeTexts prizes;
    std::vector<double> gold;
    ASSERT_EQ(p->GetScoreInfo(texts, gold, prizes), 1);
    EXPECT_EQ(texts[0], chars(TROVEL_RESULT_TEXT_CHARS));
    EXPECT_EQ(prizes[0][1], chars(TROVEL_CHEST_LABEL_CHARS));
    EXPECT_EQ(prizes[1][2], chars(TROVEL_PRIZE_LINES_CHARS));
    EXPECT_FALSE(p->Failed());
}

// No kind of item shows a picture, so the one an item hands back is not read at all: a picture
// whose size claims 4 GB over two bytes costs nothing and gives the plug-in up for nothing.
TEST(PluginLibrary, AnItemsPictureIsLeftUnread) {
    Loaded p(TestPlugin("c-plugin"));
    ASSERT_NE(p.load.plugin, nullptr) << p.load.reason;
    ASSERT_TRUE(p->Initdll(1, 8, "/home/table", "newwqp"));
    ASSERT_EQ(p->CheckSendBuff(), 1);
    std::string picture, text;
    std::vector<uint8_t> packet;
    int32_t kind = -1;
    std::vector<int32_t> geometry, style;
    p->GetSendBuff(picture, text, packet, kind, geometry, style);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(text, "图片");
    EXPECT_TRUE(picture.empty());
    EXPECT_FALSE(p->Failed());
}

// A chest picture of the most bytes the client takes is copied whole; one that claims a byte
// more (over two bytes: reading it would run past them) is left out with a line for the trace,
// and the plug-in goes on. Handed back as the client holds them, the pictures are not copied
// again.
TEST(PluginLibrary, ChestPicturesAreBoundAndCopiedOnce) {
    Loaded p(TestPlugin("c-plugin"));
    ASSERT_NE(p.load.plugin, nullptr) << p.load.reason;
    std::vector<std::string> notices;
    p->SetNoticeHandler([&](const std::string& line) { notices.push_back(line); });
    ASSERT_TRUE(p->Initdll(1, 9, "/home/table", "newwqp"));
    ChestLayout chests;
    chests.ChestOpenedPicture = {'G', 'I', 'F'};
    EXPECT_TRUE(p->GetBaoInfo(chests));
    ASSERT_EQ(chests.ChestClosedPicture.size(), TROVEL_CHEST_PICTURE_BYTES);
    EXPECT_EQ(chests.ChestClosedPicture[1], 'M');
    EXPECT_TRUE(chests.ChestOpenedPicture.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "the props plug-in's opened chest picture of 4194305 bytes is larger "
                           "than the 4194304 a chest picture may have; the chests show none"}));
    EXPECT_FALSE(p->Failed());

    const uint8_t* held = chests.ChestClosedPicture.data();
    EXPECT_TRUE(p->GetBaoInfo(chests));
    EXPECT_EQ(chests.ChestClosedPicture.data(), held);
    EXPECT_EQ(chests.ChestClosedPicture.size(), TROVEL_CHEST_PICTURE_BYTES);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(p.failures.empty());
}

TEST(PluginLibrary, APluginClassIsCarriedByTheHelperWithItsBoundsIntact) {
    Loaded p(TestPlugin("class-plugin"));
    ASSERT_NE(p.load.plugin, nullptr) << p.load.reason;
    ASSERT_TRUE(p->Initdll(1, 0, "/home/table", "newwqp"));
    ASSERT_EQ(p->CheckSendBuff(), 2);
    std::string picture, text;
    std::vector<uint8_t> packet;
    int32_t kind = -1;
    std::vector<int32_t> geometry, style;
    p->GetSendBuff(picture, text, packet, kind, geometry, style);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(text, "短");
    EXPECT_EQ(packet, std::vector<uint8_t>(100, 7));
    EXPECT_EQ(geometry, (std::vector<int32_t>{1, 2, 3}));
    kind = -1;
    p->GetSendBuff(picture, text, packet, kind, geometry, style);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(text, "系统消息");
    EXPECT_EQ(packet, std::vector<uint8_t>(272, 9));
    EXPECT_EQ(geometry, std::vector<int32_t>(5, 4));

    ChestLayout chests;
    EXPECT_FALSE(p->GetBaoInfo(chests));
    EXPECT_EQ(chests.ChestPositions[0][1], 2);
    EXPECT_EQ(chests.ChestClosedPicture, (std::vector<uint8_t>{'G', 'I', 'F'}));
    std::vector<std::string> texts;
    PrizeTexts prizes, expected;
    prizes[0][1] = "标签";
    std::vector<double> gold;
    EXPECT_EQ(p->GetScoreInfo(texts, gold, prizes), 0);
    expected[1][0] = "一|二";
    expected[0][1] = "标签";
    EXPECT_EQ(prizes, expected);
    int16_t key = 113;
    p->SetKeyDown(key);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(p->Failed());
}

TEST(PluginLibrary, TheHelperTurnsAnExceptionOrAnOversizedAnswerIntoAFailedCall) {
    {
        Loaded p(TestPlugin("class-plugin"));
        ASSERT_TRUE(p->Initdll(1, 1, "/home/table", "newwqp"));
        int16_t key = 113;
        p->SetKeyDown(key);
        EXPECT_EQ(key, 113);
        EXPECT_EQ(p.failures,
                  (std::vector<std::string>{"the props plug-in's SetKeyDown failed (status 1)"}));
    }
    {
        Loaded p(TestPlugin("class-plugin"));
        ASSERT_TRUE(p->Initdll(1, 2, "/home/table", "newwqp"));
        std::string picture, text;
        std::vector<uint8_t> packet;
        int32_t kind = -1;
        std::vector<int32_t> geometry, style;
        p->GetSendBuff(picture, text, packet, kind, geometry, style);
        EXPECT_FALSE(p->Failed()) << "the first item fits";
        kind = -1;
        p->GetSendBuff(picture, text, packet, kind, geometry, style);
        EXPECT_EQ(kind, -1);
        EXPECT_EQ(p.failures,
                  (std::vector<std::string>{"the props plug-in's GetSendBuff failed (status 1)"}));
    }
}

}  // namespace
