// The camera control with the pattern camera on the simulated clock: fifteen 24-bit BMPs of
// 160 x 120 a second, each an event of the loop, a picture that moves, the answers of a start,
// and the control drawing its newest frame.
#include <gtest/gtest.h>

#include "platform/ui/picture.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/pattern.h"
#include "video_host.h"

namespace {

using test::VideoHost;
using test::World;

TEST(Camera, ThePatternGivesFifteenFramesASecondAsEventsOfTheLoop) {
    World w;
    VideoHost h(w);
    int16_t started = -1;
    h.Call([&] { started = h.camera.StartCapture(); });
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(h.cameraFrames.empty());
    w.Advance(1000);
    ASSERT_EQ(h.cameraFrames.size(), 15u);
    w.Advance(2000);
    EXPECT_EQ(h.cameraFrames.size(), 45u);
    // A second start changes nothing: still one capture at fifteen a second.
    h.Call([&] { started = h.camera.StartCapture(); });
    EXPECT_EQ(started, 0);
    w.Advance(1000);
    EXPECT_EQ(h.cameraFrames.size(), 60u);
    h.Call([&] { h.camera.StopCapture(); });
    h.Call([&] { h.camera.StopCapture(); });
    w.Advance(1000);
    EXPECT_EQ(h.cameraFrames.size(), 60u);
    EXPECT_FALSE(h.camera.Capturing());
}

TEST(Camera, AFrameIsA160By120BmpWithTheCaptureHeaderAndThePictureMoves) {
    World w;
    VideoHost h(w);
    EXPECT_EQ(h.camera.StartCapture(), 0);
    w.Advance(200);
    ASSERT_GE(h.cameraFrames.size(), 2u);
    const std::vector<uint8_t>& f = h.cameraFrames[0];
    ASSERT_EQ(f.size(), 57654u);
    std::vector<uint8_t> header = h.camera.CaptureHeader();
    ASSERT_EQ(header.size(), 40u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), f.begin() + 14));
    auto picture = plat::DecodeBmp(f);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 160);
    EXPECT_EQ(picture->height, 120);
    EXPECT_NE(h.cameraFrames[0], h.cameraFrames[1]);
    EXPECT_EQ(h.camera.NewestFrame(), h.cameraFrames.back());
}

TEST(Camera, TheControlDrawsItsNewestFrameScaledAndCloseForgetsIt) {
    World w;
    VideoHost h(w);
    EXPECT_EQ(h.camera.CustomSurface(), nullptr);
    h.camera.StartCapture();
    w.Advance(100);
    const plat::Bitmap* s = h.camera.CustomSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 80);
    EXPECT_EQ(s->height, 60);
    // The left bar of the pattern is white, the top right one blue.
    EXPECT_EQ(s->At(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(s->At(78, 2), 0xFF0000FFu);
    h.camera.CloseCapture();
    EXPECT_EQ(h.camera.CustomSurface(), nullptr);
    EXPECT_TRUE(h.camera.NewestFrame().empty());
}

TEST(Camera, WithoutACameraTheStartSaysWhyAndNothingRuns) {
    struct Case {
        const char* camera;
        int16_t answer;
    };
    const Case cases[] = {
        {"none", vcapshow::vcap::kNoCamera},
        {"/nonexistent/video7", vcapshow::vcap::kNoCamera},
        {"/dev/null", vcapshow::vcap::kNoCamera},
    };
    for (const Case& k : cases) {
        World w;
        VideoHost h(w, k.camera);
        EXPECT_EQ(h.camera.StartCapture(), k.answer) << k.camera;
        w.Advance(500);
        EXPECT_TRUE(h.cameraFrames.empty()) << k.camera;
        EXPECT_FALSE(h.camera.Capturing()) << k.camera;
        // Stopping and closing what never started is fine.
        h.camera.StopCapture();
        h.camera.CloseCapture();
    }
    // A control on no window has no program to capture for.
    vcapshow::vcap loose;
    EXPECT_NE(loose.StartCapture(), 0);
    loose.StopCapture();
    loose.CloseCapture();
}

TEST(Camera, TheControlsOwnCameraSettingComesBeforeTheProgramsAndIsTracedAsBefore) {
    World w;
    VideoHost h(w, "none");
    h.camera.SetCamera("pattern");
    h.camera.PrepareCapture();
    EXPECT_EQ(h.camera.StartCapture(), 0);
    h.camera.StopCapture();
    const auto& lines = h.app.TraceLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"camera prepare", "camera start", "camera stop"}));
}

TEST(Pattern, EachLookHasItsTintAndLabel) {
    std::vector<uint8_t> plain = vcapshow::BlankFrame(), red = vcapshow::BlankFrame();
    vcapshow::DrawPattern(5, {}, plain);
    vcapshow::DrawPattern(5, {0xFF8080, "bot1"}, red);
    auto a = plat::DecodeBmp(plain), b = plat::DecodeBmp(red);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->At(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(b->At(2, 2), 0xFFFF8080u);
    // The label is drawn below the counter: some pixel there differs.
    bool labelled = false;
    for (int x = 4; x < 40; ++x)
        labelled = labelled || a->At(x, 106) != b->At(x, 106);
    EXPECT_TRUE(labelled);
}

}  // namespace
