/*
 * Checks the software mixer without a sound device, by loading short sample lists into numbered
 * tracks and comparing the mixed output number for number. A track is loaded, then played once or
 * looped, and successive Mix() calls carry on from where the last one stopped. Sample values are
 * small and distinct, so a wrong position, gain or channel shows in the output. Output is
 * interleaved stereo, two values to a frame, whatever the tracks hold.
 */
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plat::Mixer;

Mixer::Samples Mono(std::vector<int16_t> samples) {
    return std::make_shared<const plat::PcmSamples>(plat::PcmSamples{1, std::move(samples)});
}

// The samples are interleaved left and right, so four values make two frames.
Mixer::Samples Stereo(std::vector<int16_t> samples) {
    return std::make_shared<const plat::PcmSamples>(plat::PcmSamples{2, std::move(samples)});
}

// Mixes `frames` frames and returns the left channel (the right one is checked to match when
// every track is mono).
std::vector<int16_t> MixLeft(Mixer& m, size_t frames, bool monoOnly = true) {
    // Filled with 7 rather than 0, so that frames the mixer fails to overwrite do not pass for
    // silence.
    std::vector<int16_t> out(frames * 2, 7);
    m.Mix(out);
    std::vector<int16_t> left;
    for (size_t i = 0; i < frames; ++i) {
        left.push_back(out[2 * i]);
        if (monoOnly) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        }
    }
    return left;
}

TEST(Mixer, GainFollowsHundredthsOfADecibel) {
    // The gain is 10^(value / 2000): -600 gives 10^-0.3, about 0.5012. From -10000 down silence is
    // expected, and values above 0 are held at full volume.
    const std::pair<int32_t, float> cases[] = {
        {0, 1.0f},         {-600, 0.5012f}, {-800, 0.3981f}, {-2000, 0.1f},
        {-3000, 0.03162f}, {-10000, 0.0f},  {-20000, 0.0f},  {500, 1.0f},
    };
    for (auto [db, gain] : cases) {
        EXPECT_NEAR(plat::GainFromHundredthsOfDb(db), gain, 1e-4) << db;
    }
}

TEST(Mixer, PlaysOnceThenStopsAndRewinds) {
    Mixer m(16);
    m.Load(0, Mono({1000, 2000, 3000}));
    EXPECT_EQ(MixLeft(m, 2), (std::vector<int16_t>{0, 0})) << "loaded, not playing";
    m.Play(0, false);
    EXPECT_EQ(MixLeft(m, 5), (std::vector<int16_t>{1000, 2000, 3000, 0, 0}));
    EXPECT_FALSE(m.Playing(0));
    EXPECT_EQ(m.Position(0), 0u);
    m.Play(0, false);
    EXPECT_EQ(MixLeft(m, 3), (std::vector<int16_t>{1000, 2000, 3000}));
    // The three frames asked for use up the sound exactly. The track must stop in that same call,
    // not at the next one.
    EXPECT_FALSE(m.Playing(0)) << "ends exactly at the end of the output";
}

TEST(Mixer, LoopsAcrossMixCallsLongerThanItsChunk) {
    Mixer m(2);  // mixes in pieces of two frames
    m.Load(3, Mono({1, 2, 3}));
    m.Play(3, true);
    // Seven frames are mixed as 2, 2, 2 and 1, so the sound wraps in the middle of a piece. The
    // call ends after the first sample, and the next one therefore starts at 2.
    EXPECT_EQ(MixLeft(m, 7), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(MixLeft(m, 3), (std::vector<int16_t>{2, 3, 1}));
    EXPECT_TRUE(m.Playing(3));
}

TEST(Mixer, StopRewindsAndReleaseEmpties) {
    Mixer m(8);
    m.Load(1, Mono({10, 20, 30, 40}));
    m.Play(1, true);
    // Moves the position to the third sample, so that a Stop() that failed to rewind would show
    // below.
    MixLeft(m, 2);
    m.Stop(1);
    EXPECT_FALSE(m.Playing(1));
    EXPECT_EQ(MixLeft(m, 2), (std::vector<int16_t>{0, 0}));
    m.Play(1, false);
    EXPECT_EQ(MixLeft(m, 2), (std::vector<int16_t>{10, 20})) << "starts again from the top";

    m.Release(1);
    m.Play(1, true);
    EXPECT_FALSE(m.Playing(1));
    EXPECT_EQ(MixLeft(m, 2), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, AppliesGainSumsTracksAndClips) {
    Mixer m(8);
    m.Load(0, Mono({1000, -1000, 30000, -30000}));
    m.Load(1, Mono({1000, -1000, 30000, -30000}));
    m.SetGain(0, 0.5f);
    m.Play(0, false);
    m.Play(1, false);
    // 1000 * 0.5 + 1000 is 1500. 30000 * 0.5 + 30000 is 45000, which is held at 32767, and its
    // negative at -32768.
    EXPECT_EQ(MixLeft(m, 4), (std::vector<int16_t>{1500, -1500, 32767, -32768}));

    // Tracks 0 and 1 ended with the four frames above, so track 2 is alone here.
    m.Load(2, Mono({5000}));
    m.SetGain(2, plat::GainFromHundredthsOfDb(-10000));
    m.Play(2, false);
    EXPECT_EQ(MixLeft(m, 1), (std::vector<int16_t>{0})) << "silent at -100 dB";
}

TEST(Mixer, LoadingReplacesTheSoundAndResetsTheTrack) {
    Mixer m(8);
    auto first = Mono({1, 2});
    m.Load(4, first);
    // Muted on purpose: were the gain to survive the next Load(), the 9 would come out as 0.
    m.SetGain(4, 0.0f);
    m.Play(4, true);
    Mixer::Samples old = m.Load(4, Mono({9}));
    EXPECT_EQ(old, first) << "handed back so that it is freed outside the device lock";
    EXPECT_FALSE(m.Playing(4));
    m.Play(4, false);
    EXPECT_EQ(MixLeft(m, 1), (std::vector<int16_t>{9})) << "full volume again";
}

TEST(Mixer, StereoTracksKeepTheirChannels) {
    Mixer m(8);
    m.Load(0, Stereo({100, -100, 200, -200}));
    m.Play(0, false);
    // Mixed directly because MixLeft() drops the right channel, which is half of what is checked
    // here.
    std::vector<int16_t> out(4);
    m.Mix(out);
    EXPECT_EQ(out, (std::vector<int16_t>{100, -100, 200, -200}));
}

TEST(Mixer, IgnoresTracksOutsideItsRange) {
    Mixer m(8);
    // Tracks run from 0 to kTracks - 1, so these are the nearest numbers outside on either side.
    for (int track : {-1, Mixer::kTracks}) {
        m.Load(track, Mono({1}));
        m.Play(track, true);
        m.SetGain(track, 1.0f);
        m.Stop(track);
        EXPECT_FALSE(m.Playing(track));
    }
    EXPECT_EQ(MixLeft(m, 1), (std::vector<int16_t>{0}));
}

}  // namespace
