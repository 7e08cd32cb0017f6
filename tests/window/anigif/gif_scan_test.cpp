// The block walk: which frames a file yields, with their timing, disposal, transparency,
// palettes, canvas size and loop count.
#include <gtest/gtest.h>

#include <functional>

#include "gif_builder.h"
#include "window/anigif/gif_scan.h"

namespace anigif {
namespace {

using testing::GifBuilder;

// One input with the number of frames it must yield, where 0 also covers refused files; check
// looks at the details and may be empty.
struct ScanCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int frames;
    std::function<void(const GifScan&)> check;
};

// Takes a copy, so the source can be cut again elsewhere; n must not exceed its size, or zeros
// would be added.
std::vector<uint8_t> Prefix(std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
}

std::vector<ScanCase> Cases() {
    std::vector<ScanCase> cases;
    // Letter case in the signature doesn't matter, but the version must be 87a or 89a, as the next
    // case shows.
    cases.push_back({"signature in capitals and lower case",
                     GifBuilder().Header(4, 4, 2, "gif87A").Image(0, 0, 4, 4).Trailer().Build(), 1,
                     nullptr});
    cases.push_back({"other version refused",
                     GifBuilder().Header(4, 4, 2, "GIF88a").Image(0, 0, 4, 4).Trailer().Build(), 0,
                     nullptr});
    cases.push_back(
        {"only local tables",
         GifBuilder().Header(4, 4, 0).Image(0, 0, 4, 4, 2).Image(0, 0, 2, 2, 3).Trailer().Build(),
         2, [](const GifScan& s) {
             // Local tables are numbered from 1 in file order, as slot 0 belongs to the global
             // table even when there is none.
             EXPECT_EQ(s.frames[0].palette, 1);
             EXPECT_EQ(s.frames[1].palette, 2);
             EXPECT_EQ(s.palettes[1].count, 4);
             EXPECT_EQ(s.palettes[2].count, 8);
             // The builder seeds local tables with 100, so entry 1 is red 101, green 1, blue 254.
             EXPECT_EQ(s.palettes[2].colours[1], 0x6501FEu);
         }});
    // The first image is sound, yet it is lost too: the result is 0 frames, not 1.
    cases.push_back(
        {"an image with no table fails the whole file",
         GifBuilder().Header(4, 4, 0).Image(0, 0, 4, 4, 2).Image(0, 0, 4, 4).Trailer().Build(), 0,
         nullptr});
    cases.push_back(
        {"second graphic control extension wins",
         GifBuilder().Header(4, 4, 2).Gce(1, 5, 2).Gce(2, 7).Image(0, 0, 4, 4).Trailer().Build(), 1,
         [](const GifScan& s) {
             // All values come from the second extension, 7 hundredths giving 70 ms; the first
             // one's transparent index 2 must not survive.
             EXPECT_EQ(s.frames[0].disposal, 2);
             EXPECT_EQ(s.frames[0].delay, 70);
             EXPECT_EQ(s.frames[0].transparent, 0);
         }});
    cases.push_back({"extension applies to one image only",
                     GifBuilder()
                         .Header(4, 4, 2)
                         .Gce(1, 9, 3)
                         .Image(0, 0, 4, 4)
                         .Image(0, 0, 4, 4)
                         .Trailer()
                         .Build(),
                     2, [](const GifScan& s) {
                         EXPECT_EQ(s.frames[0].delay, 90);
                         EXPECT_EQ(s.frames[0].transparent, 1);
                         EXPECT_EQ(s.frames[0].transparentIndex, 3);
                         // The second image has no extension before it, so it gets the defaults
                         // and nothing left over from the first.
                         EXPECT_EQ(s.frames[1].delay, 0);
                         EXPECT_EQ(s.frames[1].transparent, 0);
                         EXPECT_EQ(s.frames[1].disposal, 0);
                     }});
    cases.push_back({"disposal 3 first becomes 0, later stays; 4-7 become 0",
                     GifBuilder()
                         .Header(4, 4, 2)
                         .Gce(3, 1)
                         .Image(0, 0, 4, 4)
                         .Gce(3, 1)
                         .Image(0, 0, 4, 4)
                         .Gce(7, 1)
                         .Image(0, 0, 4, 4)
                         .Gce(4, 1)
                         .Image(0, 0, 4, 4)
                         .Trailer()
                         .Build(),
                     4, [](const GifScan& s) {
                         // The first frame has no earlier picture to go back to, so its 3 counts
                         // as 0; the second frame keeps the same value.
                         EXPECT_EQ(s.frames[0].disposal, 0);
                         EXPECT_EQ(s.frames[1].disposal, 3);
                         EXPECT_EQ(s.frames[2].disposal, 0);
                         EXPECT_EQ(s.frames[3].disposal, 0);
                     }});
    cases.push_back(
        {"canvas is the frames' extent, not the logical screen",
         GifBuilder().Header(100, 100, 2).Image(3, 4, 5, 6).Image(10, 1, 2, 2).Trailer().Build(), 2,
         [](const GifScan& s) {
             // The furthest right edge is max(3 + 5, 10 + 2) = 12 and the lowest bottom edge max(4
             // + 6, 1 + 2) = 10; the two come from different frames.
             EXPECT_EQ(s.canvasWidth, 12);
             EXPECT_EQ(s.canvasHeight, 10);
         }});
    cases.push_back({"frames outside the logical screen widen the canvas",
                     GifBuilder().Header(4, 4, 2).Image(3, 2, 5, 5).Trailer().Build(), 1,
                     [](const GifScan& s) {
                         EXPECT_EQ(s.canvasWidth, 8);
                         EXPECT_EQ(s.canvasHeight, 7);
                     }});
    // 0 must be told apart from no loop count at all, and 65535 fills both bytes. The lambda
    // captures count by value, because it runs long after this loop has ended.
    for (int count : {0, 3, 65535}) {
        cases.push_back({"loop count",
                         GifBuilder().Header(4, 4, 2).Loop(count).Image(0, 0, 4, 4).Build(), 1,
                         [count](const GifScan& s) {
                             ASSERT_TRUE(s.loopCount.has_value());
                             EXPECT_EQ(*s.loopCount, count);
                         }});
    }
    cases.push_back({"loop extension named in lower case",
                     GifBuilder().Header(4, 4, 2).Loop(5, "netscape2.0").Image(0, 0, 4, 4).Build(),
                     1, [](const GifScan& s) { EXPECT_EQ(s.loopCount, 5); }});
    // This id is 11 characters long like NETSCAPE2.0, so the name itself decides, not its length.
    cases.push_back({"other application extension is skipped",
                     GifBuilder().Header(4, 4, 2).Loop(5, "ANIMEXTS1.0").Image(0, 0, 4, 4).Build(),
                     1, [](const GifScan& s) { EXPECT_FALSE(s.loopCount.has_value()); }});
    // The sub-block is 2 bytes long instead of 3, leaving no room for a 16-bit count; the image
    // after it must still be found.
    cases.push_back({"loop sub-block of another size is skipped",
                     GifBuilder()
                         .Header(4, 4, 2)
                         .Bytes({0x21, 0xFF, 11})
                         .Put("NETSCAPE2.0")
                         .Bytes({2, 1, 7, 0})
                         .Image(0, 0, 4, 4)
                         .Build(),
                     1, [](const GifScan& s) { EXPECT_FALSE(s.loopCount.has_value()); }});
    // The two zero bytes stand between blocks. The plain text extension has a 12-byte header, then
    // a 2-byte sub-block and its terminator.
    cases.push_back(
        {"comments, plain text and padding bytes are skipped",
         GifBuilder()
             .Header(4, 4, 2)
             .Comment("made by hand")
             .Bytes({0, 0})
             .Bytes({0x21, 0x01, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'h', 'i', 0})
             .Image(0, 0, 4, 4)
             .Trailer()
             .Build(),
         1, nullptr});
    // 0x99 opens no known block, so the image after it is never reached, while the one before it
    // still counts.
    cases.push_back(
        {"an unknown block ends the walk",
         GifBuilder().Header(4, 4, 2).Image(0, 0, 4, 4).Bytes({0x99}).Image(0, 0, 4, 4).Build(), 1,
         nullptr});
    cases.push_back({"no trailer after the last block terminator",
                     GifBuilder().Header(4, 4, 2).Image(0, 0, 4, 4).Image(1, 1, 2, 2).Build(), 2,
                     nullptr});
    std::vector<uint8_t> one = GifBuilder().Header(8, 8, 2).Image(0, 0, 8, 8).Build();
    // Drops the terminator and the last three bytes of pixel data.
    cases.push_back({"cut inside the last image's data still counts it",
                     Prefix(one, one.size() - 4), 1, nullptr});
    // Header, screen descriptor and table take 6 + 7 + 12 = 25 bytes, so only 6 of the image
    // descriptor's 10 remain.
    cases.push_back({"cut inside the image descriptor drops it", Prefix(one, 25 + 6), 0, nullptr});
    // The extension claims 200 bytes but the file ends after one; the image already read must be
    // kept.
    cases.push_back(
        {"short application extension is skipped",
         GifBuilder().Header(4, 4, 2).Image(0, 0, 4, 4).Bytes({0x21, 0xFF, 200, 'N'}).Build(), 1,
         nullptr});
    cases.push_back({"a global table must be followed by one more byte",
                     GifBuilder().Header(4, 4, 2).Build(), 0, nullptr});
    cases.push_back({"empty and tiny inputs", {}, 0, nullptr});
    cases.push_back({"header only", GifBuilder().Put("GIF89a").Build(), 0, nullptr});
    return cases;
}

TEST(GifScan, BlockRules) {
    for (const ScanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GifScan scan;
        int n = ScanGifBlocks(c.bytes, scan);
        // Has to be fatal and come before check, which indexes frames without testing how many
        // there are.
        ASSERT_EQ(n, c.frames);
        // Also holds for failed files: where the result is 0, frames found before the failure must
        // be gone from the list.
        EXPECT_EQ(scan.frames.size(), static_cast<size_t>(n));
        for (const GifFrameSpan& span : scan.spans) {
            // Matters most for the cut files, where a span must end with the bytes that are there.
            EXPECT_LE(span.start + span.length, c.bytes.size());
        }
        if (c.check) c.check(scan);
    }
}

TEST(GifScan, FrameLimitStopsReading) {
    GifBuilder b;
    b.Header(2, 2, 1);
    for (int i = 0; i < 12; ++i)
        b.Image(0, 0, 2, 2);
    std::vector<uint8_t> bytes = b.Trailer().Build();
    GifScan scan;
    EXPECT_EQ(ScanGifBlocks(bytes, scan, 5), 5);
    // The same scan object is used again and gives 12, not 17: each call starts afresh. The
    // default limit must be at least 12 for this to hold.
    EXPECT_EQ(ScanGifBlocks(bytes, scan), 12);
}

}  // namespace
}  // namespace anigif
