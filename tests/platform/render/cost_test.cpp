// What drawing and waiting cost: a full table frame, and a loop that has nothing to do.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/render/headless_presenter.h"
#include "platform/render/render_fixture.h"
#include "support/frame_cost.h"

namespace render_test {
namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

using test::kOptimised;

TEST_F(RenderTest, AFullTableFrameComposesInUnderFourMilliseconds) {
    // The table window: skin background, a 1024 x 768 table picture, 150 tiles of 40 x 60 with
    // transparent corners, the seat labels and the two message lines.
    auto main = MakeForm(1040, 796);
    plat::PictureBox pic("Pic1");
    main->Add(pic);
    pic.Move(120, 300, 1024 * 15, 768 * 15);
    pic.SetPicture(Solid(1024, 768, 0xFF006000u));
    plat::Picture tile = WithHole(40, 60, 0xFFF0F0E0u, 0, 0, 2, 2);
    std::vector<std::unique_ptr<plat::Image>> tiles;
    for (int i = 0; i < 150; ++i) {
        auto img = std::make_unique<plat::Image>("MJ_Image");
        pic.Add(*img);
        img->SetPicture(tile);
        img->Move(static_cast<float>((i % 24) * 41 + 10), static_cast<float>((i / 24) * 62 + 100));
        tiles.push_back(std::move(img));
    }
    std::vector<std::unique_ptr<plat::Label>> labels;
    for (int i = 0; i < 12; ++i) {
        auto l = std::make_unique<plat::Label>("Nid");
        pic.Add(*l);
        l->Move(static_cast<float>(165 + (i % 4) * 300), static_cast<float>(15 + (i / 4) * 25), 161,
                25);
        l->SetBackStyle(0);
        l->SetCaption("玩家" + std::to_string(i) + " 12345");
        labels.push_back(std::move(l));
    }

    plat::Bitmap frame;
    double ms = test::MsPerFrame(compositor_, *main, frame, 40);
    std::printf("[ cost     ] full table frame 1040x796 with 150 tiles: %.2f ms (%s build)\n", ms,
                kOptimised ? "optimised" : "debug/sanitised");
    if (kOptimised) {
        EXPECT_LT(ms, 4.0);
    }
}

TEST_F(RenderTest, AnIdleLoopSleepsBetweenTurns) {
    // A real clock, the headless presenter and nothing else to do for one second.
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, dir_.Path() / "idle-runtime");
    plat::App app(loop, registry, Config());
    plat::render::HeadlessPresenter presenter(app);
    presenter.Install();
    int turns = 0;
    loop.SetPump(
        [&] {
            ++turns;
            presenter.Pump();
        },
        plat::render::kScreenshotPollMs);
    loop.ScheduleAt(
        loop.Now() + 1000, [&] { loop.Quit(0); }, &app);
    double cpu0 = CpuSeconds();
    loop.Run();
    double cpuMs = (CpuSeconds() - cpu0) * 1000;
    std::printf("[ cost     ] idle second: %d loop turns, %.1f ms of CPU\n", turns, cpuMs);
    EXPECT_LE(turns, 1000 / plat::render::kScreenshotPollMs + 3);
    if (kOptimised) {
        EXPECT_LT(cpuMs, 10.0) << "under 1% of a core";
    }
}

}  // namespace
}  // namespace render_test
