// The control's playback: frame timing, loops, the Action states, showing and hiding, and the
// delayed decoding of frames 2..N.
#include <gtest/gtest.h>

#include "ani_gif_host.h"
#include "image_support.h"

namespace anigif {
namespace {

using testing::AniGifHost;

// disposals.gif: four frames with delays 100, 200, 50 and 0 ms; loop count 0.
std::vector<uint8_t> FourFrames() {
    return testing::ReadFixture("disposals.gif");
}

struct Sample {
    plat::Millis at;
    int32_t frame;
};

TEST(Playback, FramesFollowTheirDelaysAndOneLoopEndsBlank) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.gif.SetLoops(1);
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    EXPECT_EQ(h.gif.Action(), 1);  // running while frames 2..N wait for decoding
    // Frames 2..4 are decoded 20 ms after the load; then frame 1 stays 100 ms, frame 2 200 ms,
    // frame 3 50 ms and frame 4 (delay 0) the minimum frame time of 50 ms.
    const Sample samples[] = {{19, 1},  {20, 1},  {119, 1}, {120, 2}, {319, 2},
                              {320, 3}, {369, 3}, {370, 4}, {419, 4}};
    for (const Sample& s : samples) {
        h.AdvanceTo(s.at);
        EXPECT_EQ(h.gif.CurrentFrame(), s.frame) << "at " << s.at;
        EXPECT_EQ(h.gif.Action(), 1) << "at " << s.at;
    }
    EXPECT_EQ(h.loopsEnded, 0);
    EXPECT_EQ(h.gif.LoopsRemaining(), 1);
    h.AdvanceTo(420);
    EXPECT_EQ(h.gif.CurrentFrame(), 0);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.gif.LoopsRemaining(), -1);
    EXPECT_EQ(h.gif.FrameCount(), 0);
    EXPECT_EQ(h.loopsEnded, 1);
    ASSERT_NE(h.gif.CustomSurface(), nullptr);
    for (uint32_t p : h.gif.CustomSurface()->pixels)
        ASSERT_EQ(p >> 24, 0u);  // blank
    h.AdvanceTo(5000);
    EXPECT_EQ(h.loopsEnded, 1);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
    h.gif.SetAction(1);  // ignored until the next load
    EXPECT_EQ(h.gif.Action(), 0);
}

TEST(Playback, EndlessLoopRunsUntilStopped) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    EXPECT_EQ(h.gif.loops(), 0);
    h.AdvanceTo(20 + 400 * 25 + 120);  // 25 passes of 400 ms, then frame 2
    EXPECT_EQ(h.gif.CurrentFrame(), 2);
    EXPECT_EQ(h.gif.Action(), 1);
    EXPECT_EQ(h.gif.LoopsRemaining(), 0);
    EXPECT_EQ(h.loopsEnded, 0);
    h.gif.SetAction(0);
    EXPECT_EQ(h.gif.CurrentFrame(), 0);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
}

TEST(Playback, MinimumFrameTimeCapsTheRate) {
    AniGifHost h;
    h.gif.SetMinFrameDelay(300);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.AdvanceTo(20 + 299);
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    h.AdvanceTo(20 + 300);
    EXPECT_EQ(h.gif.CurrentFrame(), 2);
}

TEST(Playback, SingleFrameIsShownAndNeverAnimated) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("interlaced.gif")));
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
    // Painted at once (and again when the load fits the control to it); it is the last frame.
    ASSERT_FALSE(h.reportOver.empty());
    for (int32_t f : h.reportOver)
        EXPECT_EQ(f, 1);
    h.AdvanceTo(10000);
    EXPECT_EQ(h.loopsEnded, 0);
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
}

TEST(Playback, ActionStates) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.AdvanceTo(150);  // frame 2, running
    ASSERT_EQ(h.gif.CurrentFrame(), 2);

    h.gif.SetAction(3);  // step: pauses on the next frame
    EXPECT_EQ(h.gif.CurrentFrame(), 3);
    EXPECT_EQ(h.gif.Action(), 2);
    h.AdvanceTo(2000);
    EXPECT_EQ(h.gif.CurrentFrame(), 3);

    h.gif.SetAction(1);  // resume: frame 3 for its 50 ms
    EXPECT_EQ(h.gif.Action(), 1);
    h.AdvanceTo(2049);
    EXPECT_EQ(h.gif.CurrentFrame(), 3);
    h.AdvanceTo(2050);
    EXPECT_EQ(h.gif.CurrentFrame(), 4);

    h.gif.SetAction(2);  // pause
    EXPECT_EQ(h.gif.Action(), 2);
    h.gif.SetAction(4);  // restart from frame 1, running
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    EXPECT_EQ(h.gif.Action(), 1);
    h.gif.SetAction(7);  // unknown: nothing
    EXPECT_EQ(h.gif.Action(), 1);

    h.gif.SetAction(0);
    EXPECT_EQ(h.gif.Action(), 0);
    h.gif.SetAction(2);  // stopped: pausing does nothing
    EXPECT_EQ(h.gif.Action(), 0);
    h.gif.SetAction(1);  // frame 0: ignored
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.gif.CurrentFrame(), 0);
}

TEST(Playback, HidingPausesAndShowingResumes) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.AdvanceTo(150);
    h.gif.SetVisible(false);
    EXPECT_EQ(h.gif.Action(), 2);
    h.AdvanceTo(3000);
    EXPECT_EQ(h.gif.CurrentFrame(), 2);
    h.gif.SetVisible(true);
    EXPECT_EQ(h.gif.Action(), 1);
    h.AdvanceTo(3199);
    EXPECT_EQ(h.gif.CurrentFrame(), 2);
    h.AdvanceTo(3200);
    EXPECT_EQ(h.gif.CurrentFrame(), 3);
}

// Pausing before frames 2..N are decoded must not leave them undecoded.
TEST(Playback, PauseBeforeDelayedDecodingStillDecodes) {
    std::vector<uint8_t> bytes = testing::ReadFixture("many_frames.gif");
    GifImage reference;
    ASSERT_TRUE(testing::LoadImage(bytes, reference));
    for (int act : {2, 3, 4}) {
        SCOPED_TRACE(act);
        AniGifHost h;
        ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(bytes));
        h.AdvanceTo(5);
        if (act == 2) {
            h.gif.SetVisible(false);
            h.gif.SetVisible(true);
        } else {
            h.gif.SetAction(act);
        }
        h.AdvanceTo(5000);
        const raster::Surface& strip = *h.gif.Image().strip;
        const raster::Surface& want = *reference.strip;
        ASSERT_EQ(strip.Width(), want.Width());
        for (int y = 0; y < strip.Height(); ++y) {
            ASSERT_TRUE(
                std::equal(strip.IndexRow(y), strip.IndexRow(y) + strip.Width(), want.IndexRow(y)))
                << "strip row " << y;
        }
        EXPECT_EQ(h.gif.Action(), act == 3 ? 2 : 1);  // a step leaves it paused
    }
}

TEST(Playback, DelayAnimationFlags) {
    {
        AniGifHost h;  // 0: every frame decoded at once, the animation starts at once
        h.gif.SetDelayAnimation(0);
        ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
        EXPECT_EQ(h.gif.Action(), 1);
        h.AdvanceTo(100);
        EXPECT_EQ(h.gif.CurrentFrame(), 2);
    }
    {
        AniGifHost h;  // bit 1: decoded, but held until started
        h.gif.SetDelayAnimation(3);
        ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
        h.AdvanceTo(1000);
        EXPECT_EQ(h.gif.CurrentFrame(), 1);
        EXPECT_EQ(h.gif.Action(), 0);
        h.gif.SetAction(1);
        h.AdvanceTo(1100);
        EXPECT_EQ(h.gif.CurrentFrame(), 2);
    }
}

TEST(Playback, ReportOverAtEveryPaintOfTheLastFrame) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.AdvanceTo(380);  // frame 4
    EXPECT_EQ(h.reportOver, std::vector<int32_t>{4});
    h.gif.SetAction(2);
    h.gif.Refresh();
    EXPECT_EQ(h.reportOver, (std::vector<int32_t>{4, 4}));
    h.gif.SetAction(1);
    h.AdvanceTo(20 + 400 + 380);
    EXPECT_EQ(h.reportOver, (std::vector<int32_t>{4, 4, 4}));
}

TEST(Playback, NoFormNoTimer) {
    ucAniGIF loose("loose");
    loose.Move(0, 0, 20, 20);
    ASSERT_TRUE(loose.LoadAnimatedGIF_Array(FourFrames()));
    EXPECT_EQ(loose.CurrentFrame(), 1);
    EXPECT_EQ(loose.Action(), 0);
    loose.SetAction(2);  // decodes the waiting frames; nothing runs
    EXPECT_EQ(loose.Action(), 0);
    loose.SetAction(3);
    EXPECT_EQ(loose.CurrentFrame(), 2);
}

// The win animation as the table uses it: loaded hidden, one run, then shown.
TEST(Playback, WinAnimationRunsOnceAndStops) {
    AniGifHost h;
    h.gif.SetVisible(false);
    h.gif.Move(400, 260, 225, 225);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("many_frames.gif")));
    h.gif.SetLoops(1);
    h.gif.ZOrder(0);
    h.AdvanceTo(100);
    h.gif.SetVisible(true);
    // Fitted proportionally into 225 x 225: scale 1.5, 225 x 214.5 rounded to even.
    EXPECT_FLOAT_EQ(h.gif.ScaleX(), 1.5f);
    EXPECT_EQ(h.gif.Width(), 225);
    EXPECT_EQ(h.gif.Height(), 214);
    EXPECT_EQ(h.gif.Action(), 1);
    h.AdvanceTo(20 + 24 * 80 - 1);
    EXPECT_EQ(h.gif.Action(), 1);
    EXPECT_EQ(h.gif.CurrentFrame(), 24);
    h.AdvanceTo(20 + 24 * 80);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.loopsEnded, 1);
}

}  // namespace
}  // namespace anigif
