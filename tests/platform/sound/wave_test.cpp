/*
 * Checks the reading of wave files in three stages: parsing bytes into a clip, converting a clip
 * to 16-bit samples at the device's rate, and reading from disk. The inputs are assembled in
 * memory by the helpers of wave_fixture.h, which can write wrong fields on demand. Refusal is
 * reported as an empty optional at each stage, so the tests look at has_value() before the
 * contents. The table of malformed files starts from a valid file and spoils one thing per entry.
 */
#include "platform/sound/wave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sound/wave_fixture.h"

namespace {

using test::Chunk;
using test::FormatBody;
using test::Riff;
using test::Samples16;
using test::WaveFile;
using test::WaveFormat;

// Eight bytes: four frames in mono or two in stereo. The malformed cases below count on this size.
const std::vector<uint8_t> kFourSamples = Samples16({100, -200, 300, -400});

struct BadWave {
    const char* name;
    std::vector<uint8_t> bytes;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages; otherwise
// it would dump the bytes of the struct.
void PrintTo(const BadWave& w, std::ostream* os) {
    *os << w.name;
}

class MalformedWave : public ::testing::TestWithParam<BadWave> {};

TEST_P(MalformedWave, IsRefused) {
    EXPECT_FALSE(plat::ParseWave(GetParam().bytes).has_value());
}

// Works on its own copy. Keep n below the present size, since resize() would otherwise lengthen
// the data with zeros.
std::vector<uint8_t> Truncated(std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
}

std::vector<uint8_t> WithFormat(WaveFormat f) {
    return WaveFile(f, kFourSamples);
}

// The sizes sit just past a limit: 11 bytes where the RIFF header has 12, 14 of a format's 16, a
// data size of 9 over 8 bytes, and 3 bytes where a stereo frame takes 4. Block align 4 is wrong
// for 16-bit mono, which needs 2. The names become parts of test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Headers, MalformedWave,
    ::testing::Values(
        BadWave{"Empty", {}},
        BadWave{"ShorterThanTheRiffHeader", Truncated(WaveFile({}, kFourSamples), 11)},
        BadWave{"NotRiff",
                [] {
                    auto v = WaveFile({}, kFourSamples);
                    // Changes the last letter of "RIFF" and nothing else, so the rest of the file
                    // stays valid.
                    v[3] = 'X';
                    return v;
                }()},
        BadWave{"NotWave",
                Riff({Chunk("fmt ", FormatBody({})), Chunk("data", kFourSamples)}, "AVI ")},
        BadWave{"NoFormatChunk", Riff({Chunk("data", kFourSamples)})},
        BadWave{"NoDataChunk", Riff({Chunk("fmt ", FormatBody({}))})},
        BadWave{"FormatChunkTooShort",
                Riff({Chunk("fmt ", Truncated(FormatBody({}), 14)), Chunk("data", kFourSamples)})},
        BadWave{"FloatSamples", WithFormat({.tag = 3, .bits = 16})},
        BadWave{"ExtensibleFormat", WithFormat({.tag = 0xFFFE})},
        BadWave{"NoChannels", WithFormat({.channels = 0})},
        BadWave{"ThreeChannels", WithFormat({.channels = 3})},
        BadWave{"TwentyFourBits", WithFormat({.bits = 24})},
        BadWave{"TwelveBits", WithFormat({.bits = 12})},
        BadWave{"RateZero", WithFormat({.rate = 0})},
        BadWave{"RateTooLow", WithFormat({.rate = 3999})},
        BadWave{"RateTooHigh", WithFormat({.rate = 192001})},
        BadWave{"BlockAlignWrong", WithFormat({.blockAlign = 4})},
        BadWave{"FormatChunkPastTheEnd",
                Riff({Chunk("fmt ", FormatBody({}), 0x7FFFFFF0), Chunk("data", kFourSamples)})},
        BadWave{"DataChunkPastTheEnd",
                Riff({Chunk("fmt ", FormatBody({})), Chunk("data", kFourSamples, 9)})},
        BadWave{"DataSizeAllOnes",
                Riff({Chunk("fmt ", FormatBody({})), Chunk("data", kFourSamples, 0xFFFFFFFF)})},
        BadWave{"DataEmpty", Riff({Chunk("fmt ", FormatBody({})), Chunk("data", {})})},
        BadWave{"DataShorterThanOneFrame",
                Riff({Chunk("fmt ", FormatBody({.channels = 2})), Chunk("data", {1, 2, 3})})},
        BadWave{"TwoFormatChunks",
                Riff({Chunk("fmt ", FormatBody({})), Chunk("fmt ", FormatBody({})),
                      Chunk("data", kFourSamples)})},
        BadWave{"TwoDataChunks", Riff({Chunk("fmt ", FormatBody({})), Chunk("data", kFourSamples),
                                       Chunk("data", kFourSamples)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wave, ReadsEightAndSixteenBitsMonoAndStereo) {
    struct Case {
        WaveFormat format;
        std::vector<uint8_t> data;
        size_t frames;
    };
    // Frames are bytes / (channels * bits / 8): 8 / 4 is 2 for 16-bit stereo. The three-byte case
    // also gets a pad byte in the file, which must not count as a frame. 192000 is the highest
    // rate accepted, as 192001 is refused above.
    const Case cases[] = {
        {{.channels = 1, .rate = 8000, .bits = 16}, kFourSamples, 4},
        {{.channels = 2, .rate = 44100, .bits = 16}, kFourSamples, 2},
        {{.channels = 1, .rate = 22050, .bits = 8}, {0, 128, 255}, 3},
        {{.channels = 2, .rate = 192000, .bits = 8}, {0, 128, 255, 1}, 2},
    };
    for (const Case& c : cases) {
        auto clip = plat::ParseWave(WaveFile(c.format, c.data));
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->channels, c.format.channels);
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.format.rate));
        EXPECT_EQ(clip->bitsPerSample, c.format.bits);
        EXPECT_EQ(clip->Frames(), c.frames);
    }
}

TEST(Wave, WalksPastOtherChunksAndTheirPadBytes) {
    // A LIST chunk of odd size (with its pad byte) before the format, a fact chunk between,
    // a format chunk with the two-byte extension of longer headers, and trailing junk too
    // short to be a chunk.
    std::vector<uint8_t> fmt = FormatBody({});
    fmt.push_back(0);
    fmt.push_back(0);
    // The LIST body has 3 bytes and a pad byte. A parser that stepped by the stated size alone
    // would look for "fmt " one byte too early.
    auto bytes = Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("fmt ", fmt),
                       Chunk("fact", {4, 0, 0, 0}), Chunk("data", kFourSamples)});
    // These three bytes lie beyond the size in the RIFF header, and a chunk header alone would
    // take eight.
    bytes.insert(bytes.end(), {1, 2, 3});
    auto clip = plat::ParseWave(bytes);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->data, kFourSamples);
}

TEST(Wave, DropsAPartialFrameAndAMissingLastPadByte) {
    // At two bytes a frame, five bytes hold two frames and one byte over, which is dropped. The
    // odd chunk ends the file without its pad byte, and that must not count as damage.
    std::vector<uint8_t> odd = {1, 0, 2, 0, 3};
    auto clip = plat::ParseWave(
        Riff({Chunk("fmt ", FormatBody({})), Chunk("data", odd, -1, /*pad=*/false)}));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->Frames(), 2u);
}

TEST(Wave, ConvertsSamplesToTheDeviceRate) {
    struct Case {
        const char* name;
        WaveFormat format;
        std::vector<uint8_t> data;
        int deviceRate;
        std::vector<int16_t> expected;
    };
    // Output i is read at i * rate / deviceRate, between neighbours in proportion. Doubled, output
    // 1 falls at 0.5 and gives 500, while output 5 falls at 2.5, past the last sample, and repeats
    // 2000. Halved, positions 0 and 2 give 0 and 200. Eight-bit values become (v - 128) * 256, so
    // 255 gives 32512. In stereo the left channel goes from 1 to 3 through 2, without mixing in
    // the right.
    const Case cases[] = {
        {"same rate", {.rate = 8000}, Samples16({0, 1000, -2000}), 8000, {0, 1000, -2000}},
        {"doubled",
         {.rate = 8000},
         Samples16({0, 1000, 2000}),
         16000,
         {0, 500, 1000, 1500, 2000, 2000}},
        {"halved", {.rate = 16000}, Samples16({0, 100, 200, 300}), 8000, {0, 200}},
        {"eight bits are unsigned",
         {.rate = 8000, .bits = 8},
         {0, 128, 255},
         8000,
         {-32768, 0, 32512}},
        {"stereo keeps its channels",
         {.channels = 2, .rate = 8000},
         Samples16({1, -1, 3, -3}),
         16000,
         {1, -1, 2, -2, 3, -3, 3, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = plat::ParseWave(WaveFile(c.format, c.data));
        ASSERT_TRUE(clip.has_value());
        auto pcm = plat::ToDeviceSamples(*clip, c.deviceRate);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->channels, c.format.channels);
        EXPECT_EQ(pcm->samples, c.expected);
    }
}

TEST(Wave, RefusesSoundsLongerThanTheLimit) {
    plat::WaveClip clip;
    clip.channels = 1;
    clip.sampleRate = plat::kMinWaveRate;
    clip.bitsPerSample = 8;
    // One byte is one frame here, so this is exactly the longest sound allowed at this rate. The
    // single byte added below puts it over the limit.
    clip.data.assign(static_cast<size_t>(plat::kMaxWaveSeconds) * plat::kMinWaveRate, 128);
    EXPECT_TRUE(plat::ToDeviceSamples(clip, plat::kMinWaveRate).has_value());
    clip.data.push_back(128);
    EXPECT_FALSE(plat::ToDeviceSamples(clip, plat::kMinWaveRate).has_value());
}

// Works in a fresh directory for each test, which is removed with its contents afterwards.
class WaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/wavetest-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(WaveFileTest, ReadsAFileAndRefusesWhatIsNoWaveFile) {
    test::WriteBytes(dir_ / "ok.wav", WaveFile({}, kFourSamples));
    test::WriteBytes(dir_ / "text.wav", {'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir_ / "folder.wav");
    // Larger than any sound the program reads: refused without being read.
    std::filesystem::path huge = dir_ / "huge.wav";
    test::WriteBytes(huge, WaveFile({}, kFourSamples));
    // Lengthens the file by one byte more than is allowed. It still begins with a complete valid
    // sound, so its contents give no other ground for refusal.
    std::filesystem::resize_file(huge, plat::kMaxWaveFileBytes + 1);

    EXPECT_TRUE(plat::ReadWaveFile(dir_ / "ok.wav").has_value());
    for (const char* name : {"text.wav", "folder.wav", "huge.wav", "missing.wav", ""}) {
        SCOPED_TRACE(name);
        // A name without characters is passed as an empty path, because joining it to dir_ would
        // name the directory instead.
        EXPECT_FALSE(plat::ReadWaveFile(*name ? dir_ / name : std::filesystem::path()));
    }
}

}  // namespace
