// The display control: ShowFrame keeps the bytes and the picture is read and scaled only when it
// is painted; a frame it cannot read, or one larger than 1024 pixels a side, leaves the picture
// as it was.
#include <gtest/gtest.h>

#include "platform/ui/picture.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/pattern.h"
#include "video/vcapshow/vshow.h"
#include "video_host.h"

namespace {

using test::VideoHost;
using test::World;

std::vector<uint8_t> Pattern(uint32_t tint) {
    std::vector<uint8_t> f = vcapshow::BlankFrame();
    vcapshow::DrawPattern(0, {tint, ""}, f);
    return f;
}

TEST(Display, AFrameIsDrawnScaledToTheControlWhenPainted) {
    World w;
    VideoHost h(w);
    vcapshow::vshow& d = h.display;
    EXPECT_EQ(d.CustomSurface(), nullptr);
    std::vector<uint8_t> red = Pattern(0xFF0000);
    d.ShowFrame(red);
    EXPECT_EQ(d.Frame(), red);
    const plat::Bitmap* s = d.CustomSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 80);
    EXPECT_EQ(s->height, 60);
    EXPECT_EQ(s->At(1, 1), 0xFFFF0000u);
    d.SetWidth(40);
    s = d.CustomSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 40);
    // A loaded copy keeps the options, not the frame.
    d.DisplayOptionA = d.DisplayOptionB = true;
    auto copy = d.CloneHidden();
    auto* shown = dynamic_cast<vcapshow::vshow*>(copy.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->DisplayOptionA && shown->DisplayOptionB);
    EXPECT_TRUE(shown->Frame().empty());
}

TEST(Display, AFrameThatCannotBeShownLeavesThePictureAsItWas) {
    World w;
    VideoHost h(w);
    vcapshow::vshow& d = h.display;
    d.ShowFrame(Pattern(0x00FF00));
    ASSERT_NE(d.CustomSurface(), nullptr);
    const uint32_t green = d.CustomSurface()->At(1, 1);
    std::vector<uint8_t> truncated = Pattern(0xFF0000);
    truncated.resize(1000);
    plat::Bitmap wide(2000, 8, 0xFFFF0000u);
    const std::vector<std::vector<uint8_t>> bad = {
        {1, 2, 3},
        truncated,
        plat::EncodeBmp(wide),
        plat::EncodeBmp(plat::Bitmap(8, 1025, 0xFFFF0000u)),
    };
    for (const auto& b : bad) {
        d.ShowFrame(b);
        ASSERT_NE(d.CustomSurface(), nullptr);
        EXPECT_EQ(d.CustomSurface()->At(1, 1), green);
    }
    // An empty frame is not even kept.
    std::vector<uint8_t> kept = d.Frame();
    d.ShowFrame({});
    EXPECT_EQ(d.Frame(), kept);
    // The largest picture a display draws: 1024 a side.
    d.ShowFrame(plat::EncodeBmp(plat::Bitmap(1024, 4, 0xFF0000FFu)));
    EXPECT_EQ(d.CustomSurface()->At(1, 1), 0xFF0000FFu);
}

}  // namespace
