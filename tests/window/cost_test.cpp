// What the table window costs: composing a frame of the full table with every tile showing, the
// memory of a client holding every picture, and a real client idling at the table. The figures
// are printed; the limits of time and memory are checked in the optimised build only, where they
// mean something. The idle client's share of a core is bench/startup_bench's figure: here it is
// held to what a busy machine cannot change, how often the client sleeps.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "support/files.h"
#include "support/frame_cost.h"
#include "support/microsocks.h"
#include "support/process.h"
#include "support/real_clock.h"
#include "support/screenshots.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_driver.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

using test::kOptimised;

// Resident memory of a process in MB, from /proc; -1 when it cannot be read.
double ResidentMb(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// How many times the threads of a process have gone to sleep (their voluntary context switches);
// -1 when it cannot be read.
long long Sleeps(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    long long sleeps = 0;
    bool read = false;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::istringstream status(test::ReadAll(tasks + "/" + e->d_name + "/status"));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                sleeps += std::stoll(line.substr(24));
                read = true;
            }
    }
    ::closedir(dir);
    return read ? sleeps : -1;
}

// A table in the middle of a hand, laid by the table procedures: every one of the 144 tile images
// shows a picture of its side's set (the own hand standing large, the other hands' backs, four
// discard pools and what is left of the wall), with the seats filled in and the compass.
void FillTheTable(Client& c) {
    MainForm& m = c.main;
    tabletest::HandDriver hand(c);
    hand.StartHand(0);
    hand.DealAll(0, tabletest::kOwnHand);
    test::SetSpecialTile(c, 0x35);
    hand.PlayRounds(0, 3);
    const char* names[] = {"player1", "东邻", "对家", "西邻"};
    for (int side = 0; side < 4; ++side) {
        LoadGifResource(c, c.win.AvatarPictureIds[side * 3], "GIF", m.Tou[side]);
        m.Nid[side].SetCaption(names[side]);
        m.Cash[side].SetCaption("金币: 12000");
        m.Level[side].SetCaption("等级: 雀士");
    }
    ShowCompass(c);
    for (int i = 0; i < kTileImages; ++i)
        EXPECT_TRUE(m.MJ_Image[i].Visible() && !m.MJ_Image[i].GetPicture().Empty()) << i;
}

TEST(TableCost, AFrameOfTheFullTableComposesInUnderFourMilliseconds) {
    TableClient t({.stage = Stage::Started});
    FillTheTable(t.c());
    plat::render::HeadlessPresenter presenter(*t.tc->app);
    plat::render::Compositor& compositor = presenter.GetCompositor();
    plat::Bitmap frame;
    compositor.ComposeForm(t.m(), frame);  // the text cache fills once
    const std::filesystem::path shot = test::ScreenshotFile("table-full.png");
    EXPECT_TRUE(plat::render::WritePng(frame, shot));

    double ms = test::MsPerFrame(compositor, t.m(), frame, 50);
    std::printf("[ cost     ] full table, 144 tiles showing, 1040x796: %.2f ms a frame (%s)\n", ms,
                kOptimised ? "optimised" : "debug/sanitised");
    if (kOptimised) {
        EXPECT_LT(ms, 4.0);
    }
}

// What holding every picture at once adds to a running client: the 144 tiles showing, every
// numbered picture of the program in an image and a composed frame of the table.
double MbForEveryPicture() {
    TableClient t({.stage = Stage::Started});
    double before = ResidentMb("self");
    FillTheTable(t.c());
    std::vector<std::unique_ptr<plat::Image>> held;
    for (int id = 100; id <= 900; ++id) {
        auto image = std::make_unique<plat::Image>("probe");
        t.m().Pic1.Add(*image);
        if (LoadGifResource(t.c(), id, "GIF", *image) == 1) held.push_back(std::move(image));
    }
    EXPECT_EQ(held.size(), 367u) << "numbered pictures";
    plat::render::HeadlessPresenter presenter(*t.tc->app);
    plat::Bitmap frame = presenter.GetCompositor().ComposeForm(t.m());
    return ResidentMb("self") - before;
}

// The real program, headless (on a display its figures would hang on which one the test has),
// logged in at the practice server and left alone. Its loop sleeps between what its timers ask:
// the scheduler's tick every 50 ms and the keep-alive every 5 s (the screenshot poll, every
// 200 ms, falls within the tick's waits); each is one sleep, and a busy machine only makes them
// later and fewer. A timer firing far too often sleeps more than that; a busy loop hardly sleeps
// and takes the processor. Its resident memory with every picture loaded is what it holds at
// rest plus what holding every picture adds.
TEST(TableCost, AClientIdlingAtTheTableSleepsAndStaysSmall) {
    const double pictures = MbForEveryPicture();
    test::TempDir runtime, home;
    int port = test::FreePort();
    test::ChildProcess server, lobby;
    ASSERT_TRUE(server.Start(
        {test::BuiltProgram("practice-server"), "--login-only", "--port", std::to_string(port)}));
    ASSERT_TRUE(server.WaitFor("listening " + std::to_string(port), 5000));
    std::string line =
        "idler$T1CKET$127.0.0.1$" + std::to_string(port) + "$练习桌$0$$0$$$1$Idle Lobby$Table$0$0$";
    ASSERT_TRUE(
        lobby.Start({test::BuiltProgram("lobby-standin"), "--caption", "Idle Lobby", "--", line},
                    {{"TABLECLIENT_RUNTIME", runtime.Path().string()},
                     {"TABLECLIENT_HOME", home.Path().string()},
                     {"TABLECLIENT_SOUND", "none"},
                     {"TABLECLIENT_SCREEN", "1280x1024"},
                     {"TABLECLIENT_HEADLESS", "1"}}));
    ASSERT_TRUE(server.WaitFor("sent 1 18", 15000)) << "the client logged in";
    pid_t client = test::ChildNamed(lobby.Pid(), "tableclient");
    ASSERT_GT(client, 0);
    // Settled at the table: the lobby hears of the log-in and then of the welcome (a picture
    // asked of the client would load what an idle client never needs).
    ASSERT_TRUE(lobby.WaitFor("message 771 0 0", test::kRealWaitMs)) << "the log-in";
    ASSERT_TRUE(lobby.WaitFor("message 771 0 0", test::kRealWaitMs)) << "the welcome";

    constexpr double kTimersAsk = 1000.0 / 50 + 1000.0 / 5000;  // sleeps a second
    const long long sleeps0 = Sleeps(client);
    const double cpu0 = test::CpuSeconds(client);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long long sleeps1 = Sleeps(client);
    const double cpu1 = test::CpuSeconds(client);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double perSecond = static_cast<double>(sleeps1 - sleeps0) / seconds;
    const double share = (cpu1 - cpu0) / seconds * 100;
    double mb = ResidentMb(std::to_string(client));
    std::printf(
        "[ cost     ] idle client at the table: %.1f sleeps a second (its timers ask %.1f), "
        "%.1f MB resident, %.1f MB with every picture loaded (%s)\n",
        perSecond, kTimersAsk, mb, mb + pictures, kOptimised ? "optimised" : "debug/sanitised");
    ASSERT_GE(sleeps0, 0);
    ASSERT_GE(cpu0, 0);
    ASSERT_GT(mb, 0);
    EXPECT_GE(perSecond, 1.0) << "a busy loop: the loop sleeps at least once a second";
    EXPECT_LT(perSecond, 1.5 * kTimersAsk) << "a timer firing too often";
    EXPECT_LT(share, 10.0) << "a busy loop";
    if (kOptimised) {
        EXPECT_LT(mb + pictures, 40.0);
    }
    lobby.WriteLine("quit");
    lobby.Wait(5000);
}

}  // namespace
}  // namespace tablewin
