// Picture tables, the program's picture resources and LoadGifResource.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "chat/state.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/anigif/gif_scan.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/resources.h"
#include "window/state.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

// Names of the files in a folder.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    // Lists names without entering subfolders. The iterator throws if the folder is missing, so a
    // caller must know that it exists, and the order of the names is whatever the file system
    // gives.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    return out;
}

// Leaves the ini files out, so that settings the client writes do not count as files left by a
// picture load. The match is on ".ini" anywhere in the name, so a name like "a.ini.tmp" is skipped
// too.
std::vector<std::string> NonIniFiles(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const std::string& f : FilesIn(dir))
        if (f.find(".ini") == std::string::npos) out.push_back(f);
    return out;
}

// The first two button entries are shared by both layouts. From entry 2 on the small layout has
// its own pictures: 379 + 2 = 381 up to 379 + 19 = 398, against 103 to 120 in the normal one.
TEST(PictureTables, NormalAndSmallLayoutsDifferOnlyInButtonsAndCompass) {
    TableClient normal({.stage = Stage::Started});
    TableClient small({.stage = Stage::Started, .screenWidth = 800, .screenHeight = 600});
    const WindowState& n = normal.c().win;
    const WindowState& s = small.c().win;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(n.ButtonPictureIds[i], 101 + i);
        EXPECT_EQ(s.ButtonPictureIds[i], i < 2 ? 101 + i : 379 + i);
    }
    EXPECT_EQ(s.ButtonPictureIds[2], 381);
    EXPECT_EQ(s.ButtonPictureIds[19], 398);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(n.CompassPictureIds[i], 565 + i);
        EXPECT_EQ(s.CompassPictureIds[i], 126 + i);
    }
    EXPECT_EQ(n.TilePictureTable, s.TilePictureTable);
    EXPECT_EQ(n.ClaimButtonPictureIds, s.ClaimButtonPictureIds);
    EXPECT_EQ(n.AvatarPictureIds, s.AvatarPictureIds);
    EXPECT_EQ(n.VideoSkinPictureIds, s.VideoSkinPictureIds);
}

// Picks the entries on both sides of each jump in the numbering, where a wrong bound in a filling
// loop would show.
TEST(PictureTables, EntriesAtTheEdges) {
    TableClient t({.stage = Stage::Started});
    const WindowState& w = t.c().win;
    struct Case {
        int entry, number;
    };
    // Entries 0 to 179 run on from 201, so entry 179 is 380. Entry 180 jumps to 501, and from
    // there entry 224 is 501 + 44 = 545.
    for (Case k :
         {Case{0, 201}, {7, 208}, {8, 209}, {179, 380}, {180, 501}, {188, 509}, {224, 545}})
        EXPECT_EQ(w.TilePictureTable[k.entry], k.number) << "tile entry " << k.entry;
    // The claim numbers jump as well, from 149 at entry 8 to 153 at entry 9. A number in a table
    // need not have a picture: 149 is among the missing ones tested further down.
    EXPECT_EQ(w.ClaimButtonPictureIds[8], 149);
    EXPECT_EQ(w.ClaimButtonPictureIds[9], 153);
    EXPECT_EQ(w.ClaimButtonPictureIds[17], 161);
    EXPECT_EQ(w.AvatarPictureIds[9], 200);
    EXPECT_EQ(w.AvatarPictureIds[10], 401);
    EXPECT_EQ(w.KoupaiPictureIds[0], 411);
    EXPECT_EQ(w.ActionWordPictureIds[7], 190);
    EXPECT_EQ(w.FlowerBubblePictureIdsAlt[2], 571);
    EXPECT_EQ(w.VideoButtonPictureIds[12], 862);
    EXPECT_EQ(w.SmallDicePictureIds[5], 605);
}

// Every picture the tables name that must exist loads at the size the layout relies on.
TEST(PictureResources, EveryNumberedPictureExistsAtItsSize) {
    TableClient t({.stage = Stage::Started});
    // Both ends belong to the range, so a single picture is written with first equal to last.
    struct Range {
        int first, last, w, h;
    };
    const Range sized[] = {
        {101, 102, 48, 30},   {103, 120, 55, 31},   {126, 129, 77, 77},   {130, 133, 70, 29},
        {134, 137, 64, 26},   {141, 142, 50, 71},   {144, 145, 50, 71},   {147, 148, 50, 69},
        {153, 154, 50, 69},   {156, 157, 50, 69},   {161, 166, 50, 56},   {183, 185, 58, 58},
        {186, 186, 78, 38},   {189, 189, 78, 38},   {190, 190, 43, 32},   {191, 191, 85, 90},
        {192, 192, 87, 92},   {193, 200, 85, 90},   {381, 398, 43, 24},   {401, 410, 85, 90},
        {418, 420, 131, 102}, {562, 563, 131, 102}, {564, 564, 129, 100}, {569, 571, 131, 102},
        {565, 568, 77, 77},   {580, 584, 150, 143}, {600, 605, 24, 24},   {850, 859, 16, 14},
        {860, 862, 17, 16},   {870, 870, 175, 138}, {871, 871, 276, 215}, {872, 872, 434, 341},
        {873, 873, 137, 108}, {874, 874, 216, 168}, {875, 875, 339, 266},
    };
    plat::Image probe;
    t.m().Pic1.Add(probe);
    for (const Range& r : sized) {
        for (int id = r.first; id <= r.last; ++id) {
            // Stops at the first picture that fails to load. A failed load leaves the probe with
            // its earlier picture, so going on would measure the wrong one.
            ASSERT_EQ(LoadGifResource(t.c(), id, "GIF", probe), 1) << "picture " << id;
            EXPECT_EQ(probe.GetPicture().WidthPx(), r.w) << "picture " << id;
            EXPECT_EQ(probe.GetPicture().HeightPx(), r.h) << "picture " << id;
        }
    }
    // These frames differ in size from one to the next, so only the limits are checked: 45 to 58
    // wide and 44 to 56 high.
    for (int id = 167; id <= 176; ++id) {  // the rolling frames
        ASSERT_EQ(LoadGifResource(t.c(), id, "GIF", probe), 1) << id;
        EXPECT_GE(probe.GetPicture().WidthPx(), 45);
        EXPECT_LE(probe.GetPicture().WidthPx(), 58);
        EXPECT_GE(probe.GetPicture().HeightPx(), 44);
        EXPECT_LE(probe.GetPicture().HeightPx(), 56);
    }
}

// The tile table holds five sets of 36 entries, followed by nine entries per set for the flowers.
// Within a set, entry 7 is the standing tile, entry 8 the wall tile, and the others share the face
// size.
TEST(PictureResources, TileSetsHaveTheirSizes) {
    TableClient t({.stage = Stage::Started});
    struct Set {
        int faceW, faceH, standW, standH, wallW, wallH;
    };
    const Set sets[] = {{50, 58, 50, 77, 38, 56},
                        {59, 46, 33, 66, 50, 44},
                        {34, 37, 34, 50, 33, 37},
                        {59, 46, 34, 66, 50, 44},
                        {50, 77, 50, 77, 38, 56}};
    plat::Image probe;
    t.m().Pic1.Add(probe);
    // Loads one table entry into the shared probe and returns its size. If the load fails, the
    // size returned is that of the picture before, so look at the load failure first.
    auto size = [&](int entry) {
        EXPECT_EQ(LoadGifResource(t.c(), t.c().win.TilePictureTable[entry], "GIF", probe), 1)
            << "tile entry " << entry;
        return std::pair(probe.GetPicture().WidthPx(), probe.GetPicture().HeightPx());
    };
    for (int s = 0; s < 5; ++s) {
        const Set& z = sets[s];
        // For set 2 the entries start at 72, so entry 79 must be 34 by 50, entry 80 must be 33 by
        // 37, and the rest 34 by 37.
        for (int k = 0; k < 36; ++k) {
            std::pair<int, int> want{z.faceW, z.faceH};
            if (k == 7) want = {z.standW, z.standH};
            if (k == 8) want = {z.wallW, z.wallH};
            EXPECT_EQ(size(36 * s + k), want) << "set " << s << " entry " << k;
        }
        // Only eight of the nine flower entries are loaded. The ninth, entry 188 for set 0, names
        // picture 509, which does not exist; the same goes for 518, 527, 536 and 545 in the other
        // sets.
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(size(180 + 9 * s + r), std::pair(z.faceW, z.faceH)) << "flower " << r;
    }
}

TEST(PictureResources, WinAnimationsHaveTheirFrames) {
    const std::pair<int, int> animations[] = {
        {580, 16}, {581, 21}, {582, 17}, {583, 11}, {584, 21}};
    for (auto [id, frames] : animations) {
        auto bytes = FindResource("GIF", id);
        // The bytes are dereferenced by the scan below, so a missing resource has to end the test
        // here.
        ASSERT_TRUE(bytes) << id;
        anigif::GifScan scan;
        EXPECT_EQ(anigif::ScanGifBlocks(*bytes, scan), frames) << id;
        EXPECT_EQ(scan.canvasWidth, 150);
        EXPECT_EQ(scan.canvasHeight, 143);
    }
}

TEST(LoadGifResource, MissingNumbersFailSilentlyAndLeaveNoFile) {
    TableClient t({.stage = Stage::Started});
    plat::Image& target = t.m().Words;
    // Gives the target a real picture first. With an empty one, a failed load that cleared the
    // target would go unnoticed.
    ASSERT_EQ(LoadGifResource(t.c(), 184, "GIF", target), 1);
    const plat::Picture before = target.GetPicture();
    // Besides gaps in the numbering, some of them named by the picture tables, the list tries
    // zero, a negative number and the largest signed 16-bit number.
    const int missing[] = {143, 146, 149, 155, 158, 159, 160, 187, 188, 411, 412,  413,
                           414, 450, 451, 509, 518, 527, 536, 545, 0,   -1,  32767};
    for (int id : missing) {
        EXPECT_EQ(LoadGifResource(t.c(), id, "GIF", target), 0) << id;
        EXPECT_EQ(target.GetPicture(), before) << id;
    }
    // Only "GIF" is a resource type of the program.
    EXPECT_EQ(LoadGifResource(t.c(), 184, "JPEG", target), 0);
    EXPECT_TRUE(NonIniFiles(t.Home()).empty());
}

TEST(LoadGifResource, ALoadWritesNoFileAndEveryControlSharesOnePicture) {
    TableClient t({.stage = Stage::Started});
    plat::Image& target = t.m().Words;
    ASSERT_EQ(LoadGifResource(t.c(), 186, "GIF", target), 1);
    const plat::Picture first = target.GetPicture();
    ASSERT_EQ(LoadGifResource(t.c(), 186, "GIF", target), 1);
    EXPECT_TRUE(target.GetPicture() == first);  // decoded once, shared from then on
    EXPECT_EQ(target.GetPicture().Source(), "GIF/186");
    plat::Image other;
    t.m().Pic1.Add(other);
    ASSERT_EQ(LoadGifResource(t.c(), 186, "GIF", other), 1);
    // Compares the addresses of the bitmaps, not their pixels: a second control must get the very
    // same decoded bitmap and not an equal copy.
    EXPECT_EQ(other.GetPicture().Get(), first.Get());
    EXPECT_TRUE(NonIniFiles(t.Home()).empty());
}

// Pictures come from the program's own bytes: a program folder that takes no file (read-only,
// or gone) changes nothing, and nothing is written to it. Each case loads pictures that no
// control has shown yet, so they are decoded here.
TEST(LoadGifResource, AProgramFolderThatTakesNoFileDoesNotMatter) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& home);
    };
    const Case cases[] = {
        {"read-only",
         [](const fs::path& home) {
             fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"removed", [](const fs::path& home) { fs::remove_all(home); }},
    };
    for (const Case& k : cases) {
        TableClient t({.stage = Stage::Started});
        const fs::path home = t.Home();
        // Must be read before the folder is spoiled, since a removed folder can no longer be
        // listed.
        const std::vector<std::string> before = FilesIn(home);
        k.spoil(home);
        plat::Image& words = t.m().Words;
        plat::Form window(t.c().app, "frm_Remote1");
        EXPECT_EQ(LoadGifResource(t.c(), 186, "GIF", words), 1) << k.what;
        EXPECT_EQ(words.GetPicture().WidthPx(), 78) << k.what;
        EXPECT_EQ(LoadGifResource(t.c(), t.c().win.VideoSkinPictureIds[1], "GIF", window), 1)
            << k.what;
        EXPECT_EQ(window.GetPicture().WidthPx(), 276) << k.what;
        std::error_code ec;
        // Only the read-only case still has a folder to compare. Its full permissions are then
        // given back, and the removed folder is made again below, so a usable home is in place
        // when the client is torn down at the end of the pass.
        if (fs::exists(home, ec)) {
            EXPECT_EQ(FilesIn(home), before) << k.what;
            fs::permissions(home, fs::perms::owner_all);
        } else {
            fs::create_directories(home);
        }
    }
}

TEST(LoadGifResource, AWindowTakesABitmapBackgroundFromAGifName) {
    TableClient t({.stage = Stage::Started});
    plat::Form window(t.c().app, "frm_Remote1");
    EXPECT_EQ(LoadGifResource(t.c(), t.c().win.VideoSkinPictureIds[1], "GIF", window), 1);
    EXPECT_EQ(window.GetPicture().WidthPx(), 276);
    EXPECT_EQ(window.GetPicture().HeightPx(), 215);
}

TEST(LoadGifResource, PictureBoxTakesThePicture) {
    TableClient t({.stage = Stage::Started});
    plat::PictureBox& strip = t.m().PicLocal[1];
    EXPECT_EQ(LoadGifResource(t.c(), 858, "GIF", strip), 1);
    EXPECT_EQ(strip.GetPicture().Source(), "GIF/858");
}

// The blink slot of the scheduler shows the chat button's highlighted and plain pictures by
// turns while ChatBlinkCount runs down.
TEST(ChatBlink, EightBlinksAlternateThenSettleOnThePlainPicture) {
    TableClient t({.stage = Stage::Started});
    // Waits for the connection first, so that the blinking is watched on a client that has
    // finished connecting.
    ASSERT_TRUE(t.world.RunUntil([&] { return t.server.ConnectionCount() == 1; }));
    Client& c = t.c();
    test::BlinkChatButton(c, 8);
    std::vector<std::string> seen;
    // Eight rounds follow the count down, each ending when it changes. The ninth samples the
    // picture the button is left with.
    for (int n = 0; n < 9; ++n) {
        int16_t countBefore = c.chat.ChatBlinkCount;
        // In the last round the count rests at 0 and would never change again, so the condition
        // lets that round through at once; the ticks advanced below then give the button time to
        // settle.
        ASSERT_TRUE(t.world.RunUntil([&] { return c.chat.ChatBlinkCount != countBefore || n == 8; },
                                     test::Seconds(1)));
        if (n == 8) t.AdvanceTicks(8);
        seen.push_back(c.main.AnNiu[1].GetPicture().Source());
    }
    // 103 is the plain picture, entry 2 of the normal button table, and 104 the highlighted one.
    // The eighth step still shows 104, so without the ninth sample the test would miss the return
    // to the plain picture.
    const std::vector<std::string> want = {"GIF/103", "GIF/104", "GIF/103", "GIF/104", "GIF/103",
                                           "GIF/104", "GIF/103", "GIF/104", "GIF/103"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(c.chat.ChatBlinkCount, 0);
}

}  // namespace
}  // namespace tablewin
