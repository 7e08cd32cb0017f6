// A page's sizes and positions, whatever the page says, are drawn inside the page's area without
// an overflow on the way (the dev build checks the arithmetic).
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/text_painter.h"
#include "platform/render/web_page.h"

namespace {

using plat::render::Rect;

constexpr uint32_t kOutside = 0xFF000000u;
const Rect kArea{10, 10, 92, 90};

struct Drawn {
    plat::Bitmap frame{100, 100, kOutside};
    int insideRed = 0;
    int outsideChanged = 0;
};

// The page drawn into kArea of a black frame, with its pictures 7 x 5 blue, counted.
Drawn DrawPage(const std::string& html) {
    static plat::render::TextPainter text;
    Drawn d;
    auto page = plat::render::WebPage::Parse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size()),
        "http://127.0.0.1/page/index.html", text);
    EXPECT_TRUE(page);
    if (!page) return d;
    for (const std::string& url : page->PictureAddresses())
        page->SetPicture(url, plat::Bitmap(7, 5, 0xFF0000FFu));
    plat::render::Canvas canvas(d.frame);
    page->Draw(canvas, kArea, canvas.Bounds());
    page->HeightAt(1);
    page->HeightAt(4000);
    for (int y = 0; y < d.frame.height; ++y) {
        for (int x = 0; x < d.frame.width; ++x) {
            const uint32_t p = d.frame.At(x, y);
            if (!kArea.Contains(x, y)) {
                d.outsideChanged += p != kOutside;
            } else {
                d.insideRed += p == 0xFFFF0000u;
            }
        }
    }
    return d;
}

// Each page says N for a size or a position, N being a width far beyond the screen, the
// largest 32-bit number, or one beyond any (taken as the smallest by the layout). Nothing is drawn
// outside the area; a border or a box that is merely far too wide shows in its colour.
TEST(WebPage, SizesAndPositionsBeyondAnyScreenStayInsideTheArea) {
    struct Case {
        const char* what;
        std::string body;  // with N for the number
        bool red;          // some of the area shows red when N is merely far too wide
    };
    const Case cases[] = {
        {"a table's border attribute",
         "<table border=\"N\" style=\"border-color:red\"><tr><td>x</td></tr></table>", false},
        {"every side's border", "<div style=\"border:Npx solid red\">x</div>", true},
        {"the top border", "<div style=\"border-top:Npx solid red\">x</div>", true},
        {"the bottom border", "<div style=\"border-bottom:Npx solid red\">x</div>", true},
        {"the left border", "<div style=\"border-left:Npx solid red\">x</div>", true},
        {"the right border", "<div style=\"border-right:Npx solid red\">x</div>", true},
        {"a negative border", "<div style=\"border:-Npx solid red\">x</div>", false},
        {"a box far away",
         "<div style=\"position:absolute;left:Npx;top:-Npx;border:9px solid red\">x</div>", false},
        {"a box of any size", "<div style=\"width:Npx;height:Npx;background:red\">x</div>", true},
        {"margins and padding", "<div style=\"margin:-Npx;padding:Npx;background:red\">x</div>",
         false},
        {"a background picture's place",
         "<div style=\"height:50px;background:url(a.gif) repeat-x Npx -Npx\">x</div>", false},
        {"a list marker", "<ul style=\"font-size:Npx;color:red\"><li>x</li></ul>", false},
        {"a picture's size", "<img src=\"a.gif\" width=\"N\" height=\"N\">", false},
        {"a text's indent and spacing",
         "<p style=\"text-indent:-Npx;letter-spacing:Npx;line-height:Npx;color:red\">练习 text</p>",
         false},
    };
    for (const std::string n : {"99999999", "2147483647", "99999999999999999999"}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + " of " + n);
            std::string body = k.body;
            for (size_t at = body.find('N'); at != std::string::npos; at = body.find('N', at))
                body.replace(at, 1, n);
            const Drawn d = DrawPage("<html><body style=\"margin:0;background:black\">" + body +
                                     "</body></html>");
            EXPECT_EQ(d.outsideChanged, 0);
            if (k.red && n == "99999999") {
                EXPECT_GT(d.insideRed, 0);
            }
        }
    }
}

}  // namespace
