// PNG files of windows: written and read back, asked for by the program or through the request
// file from outside.
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "platform/render/render_fixture.h"
#include "support/files.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

using test::WriteAll;

// The two pictures cover different losses. The opaque one differs only in its last pixel, (2, 1)
// of 3 x 2, so swapped rows or columns would show. The layered one has full red under alpha 0xC8,
// which would come back smaller if the colour were multiplied by its alpha.
TEST_F(RenderTest, PngRoundTripKeepsPixelsAndTransparency) {
    plat::Bitmap opaque(3, 2, 0xFF102030u);
    opaque.At(2, 1) = 0xFFFFFFFFu;
    plat::Bitmap layered(2, 2, 0xC8FF0000u);
    layered.At(1, 1) = 0x00000000u;
    // Both go to the same path, so the second write also has to replace a file that exists.
    for (const plat::Bitmap* b : {&opaque, &layered}) {
        fs::path p = dir_.Path() / "shot.png";
        ASSERT_TRUE(plat::render::WritePng(*b, p));
        EXPECT_FALSE(fs::exists(dir_.Path() / "shot.png.part"));
        auto back = plat::render::ReadPng(p);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, b->width);
        EXPECT_EQ(back->pixels, b->pixels);
    }
    // Failure comes back as a result, for a folder that does not exist as for a bitmap with no
    // pixels.
    EXPECT_FALSE(plat::render::WritePng(opaque, dir_.Path() / "missing" / "x.png"));
    EXPECT_FALSE(plat::render::WritePng(plat::Bitmap{}, dir_.Path() / "empty.png"));
    WriteAll(dir_.Path() / "not.png", "GIF89a not a png at all");
    EXPECT_FALSE(plat::render::ReadPng(dir_.Path() / "not.png"));
    EXPECT_FALSE(plat::render::ReadPng(dir_.Path() / "absent.png"));
}

TEST_F(RenderTest, TheHeadlessPresenterWritesTheMainWindow) {
    plat::render::HeadlessPresenter presenter(app_);
    presenter.Install();
    EXPECT_FALSE(presenter.Screenshot(dir_.Path() / "none.png")) << "no window shown yet";

    // The two windows differ in size, 104 x 80 against 30 x 30, so the picture's dimensions alone
    // tell which one was taken, though the popup was shown last.
    auto main = MakeForm(104, 80, 0, 0, plat::Rgb(0, 128, 0));
    plat::Label title("lcaption");
    main->Add(title);
    title.Move(300, 25, 100 * 15, 20 * 15);
    title.SetBackStyle(0);
    title.SetForeColor(plat::Rgb(255, 255, 255));
    title.SetFont(plat::Font{"宋体", 10.5f, true});
    title.SetCaption("麻将 Table");
    auto popup = MakeForm(30, 30, 200, 100, plat::Rgb(255, 0, 0));

    fs::path p = dir_.Path() / "main.png";
    ASSERT_TRUE(presenter.Screenshot(p));
    auto png = plat::render::ReadPng(p);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 104);
    EXPECT_EQ(png->height, 80);
    // At 15 units to a pixel the label starts 20 pixels from the left and ends about 22 from the
    // top, so (2, 60) shows bare background: green 128 is 0x80.
    EXPECT_EQ(png->At(2, 60), 0xFF008000u);
    main->SetWindowState(plat::WindowState::Minimized);
    EXPECT_TRUE(presenter.Screenshot(p)) << "a minimised window still has its picture";
}

// On the real clock the presenter keeps presenting while a handler sleeps, but a request waits
// for the end of the sleep: the picture shows what the handlers have done.
TEST(RealClockScreenshots, ARequestWaitsForTheEndOfABlockingSleep) {
    TempDir dir;
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, dir.Path() / "runtime");
    plat::AppConfig config;
    config.programFolder = dir.Path();
    plat::App app(loop, registry, config);
    plat::render::HeadlessPresenter presenter(app);
    presenter.Install();
    plat::Form main(app, "frmMain");
    main.Move(0, 0, 40 * 15, 30 * 15);
    main.Show();
    const fs::path request = dir.Path() / plat::render::kScreenshotRequestFile;
    WriteAll(request, "slept.png\n");
    // The sleep outlasts a poll period by 100 ms, so a poll falls due while it lasts; the request
    // must still be there afterwards, until DoEvents runs.
    loop.SleepBlocking(plat::render::kScreenshotPollMs + 100);
    EXPECT_TRUE(fs::exists(request));
    EXPECT_FALSE(fs::exists(dir.Path() / "slept.png"));
    loop.DoEvents();
    EXPECT_FALSE(fs::exists(request));
    EXPECT_TRUE(fs::exists(dir.Path() / "slept.png"));
}

TEST_F(RenderTest, RequestFileLinesAreCarriedOutAndTheFileTakenAway) {
    plat::render::HeadlessPresenter presenter(app_);
    presenter.Install();
    auto main = MakeForm(40, 30, 0, 0, plat::Rgb(0, 0, 255));
    auto score = MakeForm(20, 10, 100, 100, plat::Rgb(255, 0, 0));
    fs::path request = dir_.Path() / plat::render::kScreenshotRequestFile;
    // Relative names start from the program's folder. The window line adds a path with a space in
    // it and a carriage return before the line feed; after it come an unknown window and a blank
    // line.
    WriteAll(request,
             "a.png\n"
             "window " +
                 score->Name() + " " + (dir_.Path() / "b c.png").string() +
                 "\r\n"
                 "screen shots/../screen.png\n"
                 "window nosuchform x.png\n"
                 "\n");
    // A path through "shots/.." opens only if that folder exists, so it is made before the events
    // run.
    fs::create_directories(dir_.Path() / "shots");
    loop_.DoEvents();

    EXPECT_FALSE(fs::exists(request));
    EXPECT_FALSE(fs::exists(dir_.Path() / "screenshot.request.taken"));
    auto a = plat::render::ReadPng(dir_.Path() / "a.png");
    auto b = plat::render::ReadPng(dir_.Path() / "b c.png");
    auto screen = plat::render::ReadPng(dir_.Path() / "screen.png");
    ASSERT_TRUE(a && b && screen);
    EXPECT_EQ(a->width, 40);
    EXPECT_EQ(b->width, 20);
    EXPECT_EQ(screen->width, 320);
    EXPECT_EQ(screen->height, 240);
    // The second window covers x 100 to 119 and y 100 to 109 of the screen, so (105, 105) is its
    // red; (5, 5) lies in the blue main window.
    EXPECT_EQ(screen->At(105, 105), 0xFFFF0000u);
    EXPECT_EQ(screen->At(5, 5), 0xFF0000FFu);
    const auto& trace = app_.TraceLines();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "screenshot failed x.png"), trace.end());

    // The next request waits for the poll period of the loop's clock.
    WriteAll(request, "again.png\n");
    // The simulated clock has not moved since the last request was served, so this call must leave
    // the new one waiting.
    loop_.DoEvents();
    EXPECT_TRUE(fs::exists(request));
    loop_.Advance(plat::render::kScreenshotPollMs);
    loop_.DoEvents();
    EXPECT_TRUE(fs::exists(dir_.Path() / "again.png"));
}

// Only a regular file asks for pictures: anything else at the request's name is left alone and
// holds nothing up. A picture takes the place of what stands at its own name without opening it.
TEST_F(RenderTest, ARequestThatIsNoRegularFileAsksForNothing) {
    plat::render::HeadlessPresenter presenter(app_);
    presenter.Install();
    auto main = MakeForm(40, 30, 0, 0, plat::Rgb(0, 0, 255));
    const fs::path request = dir_.Path() / plat::render::kScreenshotRequestFile;
    const fs::path taken = request.string() + ".taken";
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::PutInPlaceOfAFile(request, kind, "linked.png\n");
        // Opening a named pipe blocks until its other end is opened, so a presenter that opened
        // one would hang the test without this helper.
        test::PipeUnblocker unblocker(taken);
        // A whole period passes in each round; otherwise no poll would be due and the checks would
        // hold for nothing.
        loop_.Advance(plat::render::kScreenshotPollMs);
        loop_.DoEvents();
        EXPECT_FALSE(unblocker.HeldUp());
        // symlink_status looks at the entry itself, so a link counts as present whatever it points
        // to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(request)));
        EXPECT_FALSE(fs::exists(dir_.Path() / "linked.png"));
        fs::remove_all(request);
        fs::remove(request.string() + ".target");
    }
    const fs::path picture = dir_.Path() / "pipe.png";
    // Now the request is a regular file and the pipe stands where the picture goes; writing into
    // it would block for want of a reader.
    test::PutInPlaceOfAFile(picture, test::NotAFile::NamedPipe);
    test::PipeUnblocker unblocker(picture);
    WriteAll(request, "pipe.png\n");
    loop_.Advance(plat::render::kScreenshotPollMs);
    loop_.DoEvents();
    EXPECT_FALSE(unblocker.HeldUp());
    // A regular file here shows that the pipe was replaced, not written through.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
    EXPECT_TRUE(plat::render::ReadPng(picture));
}

}  // namespace
}  // namespace render_test
