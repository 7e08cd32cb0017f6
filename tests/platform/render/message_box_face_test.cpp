// The face of a message box in the program's font: the text wrapped where it is long, every line
// inside the box above its button's strip, the OK button in the middle of the box's foot, and the
// box wide enough for its title.
#include <algorithm>
#include <string>

#include "platform/render/message_box_face.h"
#include "platform/render/render_fixture.h"

namespace render_test {
namespace {

using plat::render::kMessageBoxButtonBottom;
using plat::render::kMessageBoxButtonHeight;
using plat::render::kMessageBoxButtonWidth;
using plat::render::kMessageBoxTextWidth;

struct FaceCase {
    const char* what;
    std::string text;
    std::string title;
    int lines;  // how many lines the text takes; 0: more than one
};

// Whether a pixel is dark enough to be ink of the text.
bool Ink(uint32_t p) {
    return (p & 0xFFu) < 0x80u && ((p >> 8) & 0xFFu) < 0x80u && ((p >> 16) & 0xFFu) < 0x80u;
}

TEST(MessageBoxFace, TheTextIsWrappedAndDrawnAboveTheButtonInABoxWideEnoughForItAndItsTitle) {
    plat::render::TextPainter text;
    if (!text.Ready(plat::Font{})) GTEST_SKIP() << "no CJK typeface";
    std::string long_;
    for (int i = 0; i < 6; ++i)
        long_ += "本游戏需从游戏大厅中启动，";
    const FaceCase cases[] = {
        {"one short line", "本游戏需从游戏大厅中启动！", "警告", 1},
        {"a line break", "重连失败，\n请检查您的网络！", "岱澜麻将", 2},
        {"a long line", long_, "岱澜麻将", 0},
        {"a long title", "OK", "一个很长很长很长很长很长很长很长很长的标题", 1},
    };
    for (const FaceCase& k : cases) {
        SCOPED_TRACE(k.what);
        const plat::render::MessageBoxFace face =
            plat::render::LayOutMessageBox(text, k.text, k.title);
        if (k.lines > 0) {
            EXPECT_EQ(static_cast<int>(face.lines.size()), k.lines);
        } else {
            EXPECT_GT(face.lines.size(), 1u);
        }
        for (const std::string& line : face.lines)
            EXPECT_LE(text.Width(plat::Font{}, line), kMessageBoxTextWidth) << line;
        EXPECT_GE(face.width, text.Width(plat::Font{}, k.title)) << "the title fits";
        // The text above the button, both inside the box; the button in the middle of its foot.
        EXPECT_GE(face.text.x0, 0);
        EXPECT_LE(face.text.x1, face.width);
        EXPECT_LT(face.text.y1, face.button.y0);
        EXPECT_EQ(face.button.Width(), kMessageBoxButtonWidth);
        EXPECT_EQ(face.button.Height(), kMessageBoxButtonHeight);
        EXPECT_EQ(face.height - face.button.y1, kMessageBoxButtonBottom);
        EXPECT_NEAR(face.button.x0 + face.button.Width() / 2, face.width / 2, 1);

        // Ink where the text stands and in the button (its label), nowhere else.
        plat::Bitmap frame;
        plat::render::DrawMessageBox(text, face, false, frame);
        ASSERT_EQ(frame.width, face.width);
        ASSERT_EQ(frame.height, face.height);
        int inText = 0, inButton = 0, elsewhere = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (!Ink(frame.At(x, y))) continue;
                if (face.text.Contains(x, y)) {
                    ++inText;
                } else if (face.button.Contains(x, y)) {
                    ++inButton;
                } else {
                    ++elsewhere;
                }
            }
        }
        EXPECT_GT(inText, 10);
        EXPECT_GT(inButton, 10) << "确定";
        EXPECT_EQ(elsewhere, 0);

        // Pushed in, the button alone looks otherwise.
        plat::Bitmap pushed;
        plat::render::DrawMessageBox(text, face, true, pushed);
        bool buttonChanged = false, restSame = true;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const bool differs = frame.At(x, y) != pushed.At(x, y);
                if (face.button.Contains(x, y)) {
                    buttonChanged = buttonChanged || differs;
                } else {
                    restSame = restSame && !differs;
                }
            }
        }
        EXPECT_TRUE(buttonChanged);
        EXPECT_TRUE(restSame);
    }
}

}  // namespace
}  // namespace render_test
