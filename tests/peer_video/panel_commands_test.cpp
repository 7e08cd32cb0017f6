// The panel commands, clicked on the table: the album, photos of a seat's last frame, the own
// camera off and on, blocking and reopening a seat, the enlarge icons, and the icons' hover
// pictures with the own icons' hint.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/client.h"
#include "peer_video_fixture.h"
#include "support/files.h"
#include "support/recording_plugin.h"
#include "video/panel_commands.h"
#include "video/peer_video.h"
#include "video/video_windows.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace peer_video {
namespace {

using PanelCommands = PeerVideoTest;

std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int min,
                                                int sec) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_F(PanelCommands, PhotoNamesRunTheDateAndTimeTogetherWithoutLeadingZeros) {
    const auto folder = c().app.ProgramFolder() / "photo";
    EXPECT_EQ(PhotoPath(c(), LocalTime(2026, 9, 5, 8, 3, 7)), folder / "202695837.bmp");
    EXPECT_EQ(PhotoPath(c(), LocalTime(2026, 12, 12, 23, 59, 30)), folder / "20261212235930.bmp");
    // The 1st of November and the 11th of January give one name.
    EXPECT_EQ(PhotoPath(c(), LocalTime(2026, 11, 1, 10, 0, 0)),
              PhotoPath(c(), LocalTime(2026, 1, 11, 10, 0, 0)));
}

TEST_F(PanelCommands, APhotoSavesTheSeatsLastFrameAsItCameAndSaysSoInTheNextLine) {
    const std::vector<uint8_t> frame = {'B', 'M', 0, 1, 2, 255, 13, 10};
    v().LastVideoFrame[2] = frame;
    v().LastVideoFrame[0] = {'B', 'M', 9};
    m().Sysmsg[0].Clear();
    m().Sysmsg[1].Clear();
    world.Loop().SetSimulatedWallClock(LocalTime(2026, 9, 5, 8, 3, 7));
    const auto file = PhotoPath(c(), world.Loop().WallNow());
    m().ImCmd[10].FireClick();
    EXPECT_EQ(test::ReadBytes(file), frame);
    const std::string saved = "照相成功,照片保存在本机相册中。";
    EXPECT_EQ(m().Sysmsg[0].ListCount(), 1);
    EXPECT_EQ(m().Sysmsg[0].List(0), saved);
    EXPECT_EQ(m().Sysmsg[1].ListCount(), 0);
    // The own photo of the same second overwrites it; its line goes below the first.
    m().ImCmd[2].FireClick();
    EXPECT_EQ(test::ReadBytes(file), (std::vector<uint8_t>{'B', 'M', 9}));
    EXPECT_EQ(m().Sysmsg[1].List(0), saved);
    m().Sysmsg[1].Clear();
    m().Sysmsg[1].AddItem("newest");
    m().ImCmd[2].FireClick();
    EXPECT_EQ(m().Sysmsg[0].List(0), "newest");
    EXPECT_EQ(m().Sysmsg[1].List(0), saved);
}

TEST_F(PanelCommands, APhotoWithoutAFrameWritesNoFileAndSaysNothing) {
    m().Sysmsg[0].Clear();
    m().Sysmsg[1].Clear();
    m().ImCmd[6].FireClick();
    const auto folder = c().app.ProgramFolder() / "photo";
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
    EXPECT_EQ(m().Sysmsg[0].ListCount(), 0);
}

// Something else than a folder at the photo folder's name keeps every photo out and the album
// shut: nothing announces a photo, and the trace says why, naming what is there where the
// system's words would not (a link that leads nowhere, which it calls "File exists").
TEST_F(PanelCommands, APhotoFolderThatIsNoFolderKeepsThePhotosOutAndTheTraceSaysWhy) {
    struct Case {
        const char* what;
        std::optional<test::NotAFile> kind;  // none: a regular file
        std::string why;
    };
    const Case cases[] = {
        {"a file", std::nullopt, std::strerror(ENOTDIR)},
        {"a named pipe", test::NotAFile::NamedPipe, std::strerror(ENOTDIR)},
        {"a link to itself", test::NotAFile::SelfLink, std::strerror(ELOOP)},
        {"a link to nothing", test::NotAFile::DanglingLink, "a link that leads nowhere"},
        {"a link to a file", test::NotAFile::LinkToAFile, std::strerror(ENOTDIR)},
    };
    const auto folder = c().app.ProgramFolder() / "photo";
    v().LastVideoFrame[1] = {'B', 'M'};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(folder);
        if (k.kind) {
            test::PutInPlaceOfAFile(folder, *k.kind, "x");
        } else {
            test::WriteAll(folder, "x");
        }
        m().Sysmsg[0].Clear();
        m().Sysmsg[1].Clear();
        const auto file = PhotoPath(c(), world.Loop().WallNow());
        m().ImCmd[6].FireClick();
        EXPECT_EQ(m().Sysmsg[0].ListCount(), 0);
        EXPECT_TRUE(tc->TraceHas("photo not written, " + k.why + ": " + file.string()));
        m().ImCmd[0].FireClick();
        EXPECT_TRUE(tc->TraceHas("album not opened, " + k.why + ": " + folder.string()));
        for (const std::string& line : c().app.TraceLines())
            EXPECT_NE(line.rfind("start ", 0), 0u) << line;
        EXPECT_FALSE(Ended());
        std::filesystem::remove(folder.string() + ".target");
    }
}

// Whatever stands at the photo's name is replaced by the photo and never opened: a named pipe
// holds the table up no more than a file would, and a link is replaced itself while what it
// leads to keeps its bytes. A folder there keeps the photo out; the trace says why, and no line
// announces it.
TEST_F(PanelCommands, APhotoTakesThePlaceOfWhatStandsAtItsName) {
    const std::vector<uint8_t> frame = {'B', 'M', 7, 0, 255};
    v().LastVideoFrame[1] = frame;
    world.Loop().SetSimulatedWallClock(LocalTime(2026, 9, 5, 8, 3, 7));
    const auto file = PhotoPath(c(), world.Loop().WallNow());
    std::filesystem::create_directories(file.parent_path());
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::PutInPlaceOfAFile(file, kind, "elsewhere");
        m().Sysmsg[0].Clear();
        m().Sysmsg[1].Clear();
        test::PipeUnblocker unblocker(file);
        m().ImCmd[6].FireClick();
        EXPECT_FALSE(unblocker.HeldUp());
        if (kind == test::NotAFile::Folder) {
            EXPECT_EQ(m().Sysmsg[0].ListCount(), 0);
            EXPECT_TRUE(tc->TraceHas("photo not written, " + std::string(std::strerror(EISDIR)) +
                                     ": " + file.string()));
        } else {
            EXPECT_EQ(m().Sysmsg[0].ListCount(), 1);
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
            EXPECT_EQ(test::ReadBytes(file), frame);
        }
        if (kind == test::NotAFile::LinkToAFile) {
            EXPECT_EQ(test::ReadAll(file.string() + ".target"), "elsewhere");
        }
        std::filesystem::remove(file.string() + ".target");
    }
}

TEST_F(PanelCommands, TheAlbumMakesThePhotoFolderAndOpensIt) {
    m().ImCmd[0].FireClick();
    const auto folder = c().app.ProgramFolder() / "photo";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(tc->TraceHas(folder.string()));
}

TEST_F(PanelCommands, TheCameraSwitchStopsTheCameraAndOnlyTheOpenIconStartsItAgain) {
    m().vcap1.SetCamera("pattern");
    Dispatch(test::Cmd(CmdHandStart));
    ASSERT_EQ(v().CameraPresent, -1);
    size_t mark = Mark();
    m().ImCmd[3].FireClick();
    EXPECT_EQ(Calls(mark), (std::vector<std::string>{"camera stop"}));
    EXPECT_FALSE(m().vcap1.Visible());
    EXPECT_FALSE(m().PicLocal[0].Visible());
    EXPECT_TRUE(m().ImgShow[0].Visible());
    EXPECT_TRUE(m().Tou[0].Visible());
    // Off already: nothing.
    m().ImCmd[3].FireClick();
    EXPECT_EQ(Calls(mark).size(), 1u);
    m().ImgShow[0].FireClick();
    EXPECT_EQ(Calls(mark).back(), "camera start");
    EXPECT_TRUE(m().vcap1.Visible());
    EXPECT_TRUE(m().PicLocal[0].Visible());
    EXPECT_FALSE(m().ImgShow[0].Visible());
    // Without a camera neither does anything.
    v().CameraPresent = 0;
    mark = Mark();
    m().ImCmd[3].FireClick();
    m().ImgShow[0].FireClick();
    EXPECT_TRUE(Calls(mark).empty());
}

TEST_F(PanelCommands, BlockingASeatHidesItsPanelAndWindowOnceAndItsOpenIconShowsItAgain) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    Link(15, 15, 15);
    FrameFrom("alice", {1});
    ToggleVideoWindow(c(), 2);
    const size_t told = plugin.calls.size();
    m().ImCmd[8].FireClick();
    m().ImCmd[8].FireClick();
    EXPECT_EQ(v().PanelBlocked[1], -1);
    EXPECT_FALSE(m().PicLocal[2].Visible());
    EXPECT_FALSE(m().vshow1[2].Visible());
    EXPECT_FALSE(m().ImgKuang[2].Visible());
    EXPECT_TRUE(m().ImgShow[2].Visible());
    EXPECT_FALSE(VideoWindowsOf(c()).frm_Remote2.Visible());
    EXPECT_TRUE(VideoWindowsOf(c()).frm_Remote2.Loaded());
    EXPECT_EQ(std::count(plugin.calls.begin() + static_cast<long>(told), plugin.calls.end(),
                         "rec_state 2 -1 2"),
              1);
    // Blocked: the frames are kept, not drawn.
    FrameFrom("alice", {2});
    EXPECT_EQ(m().vshow1[2].Frame(), (std::vector<uint8_t>{1}));

    m().ImgShow[2].FireClick();
    EXPECT_EQ(v().PanelBlocked[1], 0);
    EXPECT_TRUE(m().PicLocal[2].Visible());
    EXPECT_TRUE(m().vshow1[2].Visible());
    EXPECT_TRUE(m().ImgKuang[2].Visible());
    EXPECT_TRUE(m().ImgShow[2].Visible());
    EXPECT_EQ(plugin.calls.back(), "rec_state 2 0 2");
    // The repaint 30 ms later shows the last frame.
    world.Advance(40);
    EXPECT_EQ(m().vshow1[2].Frame(), (std::vector<uint8_t>{2}));
    // The enlarge icon shows the same window again.
    m().ImCmd[9].FireClick();
    EXPECT_TRUE(VideoWindowsOf(c()).frm_Remote2.Visible());
}

TEST_F(PanelCommands, TheOpenIconOfASeatThatIsNotBlockedShowsItsPanelAllTheSame) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    v().LastVideoFrame[3] = {6};
    m().ImgShow[3].FireClick();
    EXPECT_EQ(v().PanelBlocked[2], 0);
    EXPECT_EQ(plugin.calls.back(), "rec_state 2 0 3");
    EXPECT_TRUE(m().vshow1[3].Visible());
    EXPECT_TRUE(m().ImgKuang[3].Visible());
    EXPECT_TRUE(m().PicLocal[3].Visible());
    world.Advance(40);
    EXPECT_EQ(m().vshow1[3].Frame(), (std::vector<uint8_t>{6}));
}

TEST_F(PanelCommands, VideoSwitchedBackOnShowsABlockedSeatUnblockedAndItsFramesDrawAgain) {
    Link(15, 15, 15);
    FrameFrom("alice", {1});
    m().ImCmd[8].FireClick();
    ASSERT_EQ(v().PanelBlocked[1], -1);
    ASSERT_TRUE(m().ImgShow[2].Visible());
    c().video->SwitchOff();
    c().video->SwitchOn();
    EXPECT_EQ(v().PanelBlocked[1], 0);
    EXPECT_TRUE(m().vshow1[2].Visible());
    EXPECT_FALSE(m().ImgShow[2].Visible());
    // Logged in again and bound again, alice's frames are drawn, not frozen.
    Link(15, 15, 15);
    FrameFrom("alice", {3});
    EXPECT_EQ(m().vshow1[2].Frame(), (std::vector<uint8_t>{3}));
    EXPECT_EQ(v().LastVideoFrame[2], (std::vector<uint8_t>{3}));
}

TEST_F(PanelCommands, AddFriendDoesNothingButItsHoverPictureComesAndGoes) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    const size_t told = plugin.calls.size();
    const size_t mark = Mark();
    m().ImCmd[7].FireClick();
    EXPECT_EQ(plugin.calls.size(), told);
    EXPECT_TRUE(Calls(mark).empty());
    m().ImCmd[7].FireMouseMove(0, 0, 1, 1);
    EXPECT_EQ(m().ImCmd[7].GetPicture().Source(), ResourceLabel("GIF", 859));
    EXPECT_EQ(v().VideoButtonHovered[7], -1);
    m().PicLocal[1].FireMouseMove(0, 0, 1, 1);
    EXPECT_EQ(m().ImCmd[7].GetPicture().Source(), ResourceLabel("GIF", 858));
    EXPECT_EQ(v().VideoButtonHovered[7], 0);
}

TEST_F(PanelCommands, TheOwnIconsShowTheirHintBesideThemAndTheStripTakesItAway) {
    struct Case {
        int icon;
        const char* hint;
        float width;
        int32_t hover;
    };
    const Case cases[] = {
        {0, "像册", 28, 864}, {1, "放大", 28, 855}, {2, "拍照", 28, 856}, {3, "视频开关", 54, 857}};
    MainForm& mm = m();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.icon);
        mm.ImCmd[k.icon].FireMouseMove(0, 0, 1, 1);
        EXPECT_TRUE(mm.Tiplbl.Visible());
        EXPECT_EQ(mm.Tiplbl.Caption(), k.hint);
        EXPECT_FLOAT_EQ(mm.Tiplbl.Width(), k.width * c().win.ScreenScaleX);
        EXPECT_FLOAT_EQ(mm.Tiplbl.Left(),
                        mm.PicLocal[0].Left() + mm.ImCmd[k.icon].Left() + mm.ImCmd[k.icon].Width());
        EXPECT_FLOAT_EQ(mm.Tiplbl.Top(), mm.PicLocal[0].Top() + 10 * c().win.ScreenScaleY);
        EXPECT_EQ(mm.ImCmd[k.icon].GetPicture().Source(), ResourceLabel("GIF", k.hover));
    }
    mm.PicLocal[0].FireMouseMove(0, 0, 1, 1);
    EXPECT_FALSE(mm.Tiplbl.Visible());
    EXPECT_EQ(mm.ImCmd[0].GetPicture().Source(), ResourceLabel("GIF", 863));
    EXPECT_EQ(mm.ImCmd[3].GetPicture().Source(), ResourceLabel("GIF", 853));
    // The peers' icons have no hint.
    mm.ImCmd[5].FireMouseMove(0, 0, 1, 1);
    EXPECT_FALSE(mm.Tiplbl.Visible());
}

}  // namespace
}  // namespace peer_video
