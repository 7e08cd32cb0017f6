// A page's sizes and positions, whatever the page says, are drawn inside the page's area without
// an overflow on the way (the dev build checks the arithmetic); lengths, fonts, tables and
// pictures that would overflow or hold the program up are bounded, quickly.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/text_painter.h"
#include "platform/render/web_page.h"
#include "support/frame_cost.h"

namespace {

using plat::render::Rect;
using plat::render::WebPage;

constexpr uint32_t kOutside = 0xFF000000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
const Rect kArea{10, 10, 92, 90};
const std::string kPageUrl = "http://127.0.0.1/page/index.html";

struct Drawn {
    plat::Bitmap frame{100, 100, kOutside};
    int insideRed = 0;
    int insideBlue = 0;
    int outsideChanged = 0;
    int height = 0;         // the page's height at the area's width
    double ms = 0;          // CPU time of parsing, the pictures, drawing and two more layouts
    long peakGrowthKb = 0;  // how far the process's peak memory rose meanwhile
};

// What a test hands the page for its pictures once it is parsed.
using Pictures = std::function<void(WebPage&)>;

// Every picture of the page 7 x 5 blue.
void SmallBluePictures(WebPage& page) {
    for (const std::string& url : page.PictureAddresses())
        page.SetPicture(url, plat::Bitmap(7, 5, kBlue));
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The page drawn into kArea of a black frame, with its pictures, counted.
Drawn DrawPage(const std::string& html, const Pictures& pictures = SmallBluePictures) {
    static plat::render::TextPainter text;
    Drawn d;
    const long peak = PeakKb();
    const double start = CpuMs();
    auto page = WebPage::Parse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size()),
        kPageUrl, text);
    EXPECT_TRUE(page);
    if (!page) return d;
    pictures(*page);
    plat::render::Canvas canvas(d.frame);
    page->Draw(canvas, kArea, canvas.Bounds());
    d.height = page->HeightAt(kArea.Width());
    page->HeightAt(1);
    page->HeightAt(4000);
    d.ms = CpuMs() - start;
    d.peakGrowthKb = PeakKb() - peak;
    for (int y = 0; y < d.frame.height; ++y) {
        for (int x = 0; x < d.frame.width; ++x) {
            const uint32_t p = d.frame.At(x, y);
            if (!kArea.Contains(x, y)) {
                d.outsideChanged += p != kOutside;
            } else {
                d.insideRed += p == 0xFFFF0000u;
                d.insideBlue += p == kBlue;
            }
        }
    }
    return d;
}

// A hostile page costs little: in the optimised build it lays out in well under 100 ms of CPU
// (the best of three tries, the machine being shared) and takes no memory to speak of.
void ExpectCheap(const Drawn& first, const std::function<Drawn()>& again, const std::string& what) {
    double ms = first.ms;
    if (test::kOptimised) {
        for (int i = 0; i < 2 && ms >= 50.0; ++i)
            ms = std::min(ms, again().ms);
    }
    std::printf("[ cost     ] %s: %.1f ms, peak +%ld KB\n", what.c_str(), ms, first.peakGrowthKb);
    if (test::kOptimised) {
        EXPECT_LT(ms, 50.0);
        EXPECT_LT(first.peakGrowthKb, 64 * 1024);
    }
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string OnBlack(const std::string& body) {
    return "<html><body style=\"margin:0;background:black\">" + body + "</body></html>";
}

// The page with every N in it replaced by the number.
std::string WithNumber(std::string body, const std::string& number) {
    for (size_t at = body.find('N'); at != std::string::npos; at = body.find('N', at))
        body.replace(at, 1, number);
    return body;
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
            const Drawn d = DrawPage(OnBlack(WithNumber(k.body, n)));
            EXPECT_EQ(d.outsideChanged, 0);
            if (k.red && n == "99999999") {
                EXPECT_GT(d.insideRed, 0);
            }
        }
    }
}

// Lengths in every unit beyond what an int holds once converted, fonts of any size, and sizes
// that grow with nesting (fonts, widths and heights taken as a multiple of their parent's): the
// page lays out at a height of bounded size, its red box shows, and nothing overflows on the way.
TEST(WebPage, LengthsInAnyUnitAreBoundedBeforeTheyAreConverted) {
    struct Case {
        std::string what;
        std::string body;
        bool red;  // the red box shows in the area
    };
    std::vector<Case> cases = {
        {"a width in points", "<p style=\"width:22369622pt;height:9px;background:red\">x</p>",
         true},
        {"a font size in points", "<div style=\"font-size:30000000pt;background:red\">x</div>",
         true},
        {"a table's width and border",
         "<table width=\"22369622pt\" border=\"99999999999\" cellspacing=\"99999999999\">"
         "<tr><td style=\"background:red\">x</td></tr></table>",
         false},
        {"a picture's size in its attributes",
         "<img src=\"a.gif\" width=\"99999999999\" height=\"22369622pt\">", false},
        {"a stylesheet",
         "<style>p{width:22369622pt;font-size:1e99pt;line-height:99999999999;"
         "background:red;height:9px}</style><p>x</p>",
         true},
        {"character references in a style",
         "<p style=\"width:&#50;2369622pt;height:9px;background:red\">x</p>", true},
        {"nested big text", Repeat("<big>", 200) + "<p style=\"width:1000em\">x</p>", false},
        {"nested growing fonts",
         Repeat("<span style=\"font-size:10000%\">", 150) + "<p style=\"height:9em\">x</p>", false},
        {"nested headings", Repeat("<h1><span>", 40) + "x", false},
        {"nested widths", Repeat("<div style=\"width:10000%\">", 150) + "x", false},
        {"nested heights",
         "<div style=\"height:99999px\">" + Repeat("<div style=\"height:10000%\">", 150) + "x" +
             Repeat("</div>", 151),
         false},
    };
    for (const std::string unit :
         {"pt", "pc", "in", "cm", "mm", "em", "ex", "rem", "%", "vw", "vh", "px", ""}) {
        for (const std::string n : {"22369622", "2147483647", "99999999999999999999"}) {
            cases.push_back({"every length in " + n + unit,
                             "<div style=\"width:N;height:N;margin-left:-N;padding:N;"
                             "line-height:N;font-size:N;text-indent:N;border:N solid red\">x"
                             "<div style=\"margin:N;width:N\">y</div></div>",
                             false});
            cases.back().body = WithNumber(cases.back().body, n + unit);
        }
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Drawn d = DrawPage(OnBlack(k.body));
        ExpectCheap(
            d, [&] { return DrawPage(OnBlack(k.body)); }, k.what);
        EXPECT_EQ(d.outsideChanged, 0);
        // The sum of a few dozen bounded lengths at most, far within an int.
        EXPECT_GE(d.height, 0);
        EXPECT_LE(d.height, 1 << 26);
        if (k.red) {
            EXPECT_GT(d.insideRed, 0);
        }
    }
}

// Table spans of any size are taken as at most 1,000 columns and 65,534 rows, and the cells of a
// page's table grids are bounded: the rows and cells beyond are left out, so the page is shorter
// than its rows would make it.
TEST(WebPage, TableSpansAndGridsAreBounded) {
    struct Case {
        std::string what;
        std::string body;
        int mostHeight;  // the page is at most this high
    };
    auto spanning = [](const std::string& span) {
        return "<table style=\"border-spacing:0\"><tr><td " + span +
               " style=\"background:red;height:30px\">x</td></tr><tr><td>y</td></tr></table>";
    };
    const Case cases[] = {
        {"the largest colspan", spanning("colspan=2147483647"), 200},
        {"a million columns", spanning("colspan=1000000"), 200},
        {"a colspan beyond any int", spanning("colspan=99999999999"), 200},
        {"a colspan in character references", spanning("colspan=\"&#50;147483647\""), 200},
        {"a colspan of nothing", spanning("colspan=\"-3\""), 200},
        {"the largest rowspan", spanning("rowspan=2147483647"), 200},
        {"a rowspan beyond any int", spanning("rowspan=99999999999"), 200},
        {"every cell spanning",
         "<table>" +
             Repeat("<tr>" + Repeat("<td colspan=1000 rowspan=65534>x</td>", 20) + "</tr>", 20) +
             "</table>",
         1000},
        {"a wide row over many rows",
         "<table><tr><td colspan=1000>y</td></tr>" + Repeat("<tr></tr>", 400) + "</table>", 1000},
        {"a wide row over many rows, in styles",
         "<div style=\"display:table\"><div style=\"display:table-row\">"
         "<div style=\"display:table-cell\" colspan=1000>y</div></div>" +
             Repeat("<div style=\"display:table-row\"></div>", 400) + "</div>",
         1000},
        {"tables in cells", Repeat("<table><tr><td>x", 20), 1000},
        {"cells in styles in cells", Repeat("<div style=\"display:table-cell\">x", 20), 1000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Drawn d = DrawPage(OnBlack(k.body));
        ExpectCheap(
            d, [&] { return DrawPage(OnBlack(k.body)); }, k.what);
        EXPECT_EQ(d.outsideChanged, 0);
        EXPECT_GT(d.height, 0);
        EXPECT_LE(d.height, k.mostHeight);
        if (k.body.find("red") != std::string::npos) {
            EXPECT_GT(d.insideRed, 0) << "the spanning cell shows";
        }
    }
}

// Bytes of pictures made to measure.
std::vector<uint8_t> Le16(int v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

// A GIF's header: its logical screen, a graphic control extension and its first frame's
// descriptor, with a little data after it.
std::vector<uint8_t> GifHeader(int screenW, int screenH, int frameW, int frameH) {
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    for (int v : {screenW, screenH})
        for (uint8_t byte : Le16(v))
            b.push_back(byte);
    b.insert(b.end(), {0, 0, 0, 0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0});
    for (int v : {frameW, frameH})
        for (uint8_t byte : Le16(v))
            b.push_back(byte);
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
    return b;
}

// libpng writes into a vector; errors end the write by longjmp.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void PngFail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngFlush(png_structp) {}
bool WriteRows(png_structp png, png_infop info, int w, int h, bool blue, const uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), blue ? 8 : 1,
                 blue ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, nullptr);
    return true;
}

// A PNG of one colour: blue, or black at one bit a pixel (16384 x 16384 of that is some 33 KB).
std::vector<uint8_t> PngOf(int w, int h, bool blue) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> row(blue ? static_cast<size_t>(w) * 3 : (static_cast<size_t>(w) + 7) / 8);
    for (size_t i = 2; blue && i < row.size(); i += 3)
        row[i] = 0xFF;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, PngFlush);
    const bool ok = WriteRows(png, info, w, h, blue, row.data());
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(ok);
    return out;
}

// A picture's size is read from its header, and a picture over the page's limit is neither
// decoded nor drawn: a PNG of 16384 x 16384 that is 33 KB, GIFs whose screen or first frame is
// too large (the GIF decoder is never asked), a BMP header. Pictures within the limit are drawn.
TEST(WebPage, PicturesOverTheLimitAreRefusedBeforeTheyAreDecoded) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        bool drawn;
    };
    const std::vector<uint8_t> hugePng = PngOf(16384, 16384, false);
    EXPECT_LT(hugePng.size(), 40u * 1024);
    std::vector<uint8_t> bmpHeader = plat::EncodeBmp(plat::Bitmap(8, 8, kBlue));
    bmpHeader[18] = bmpHeader[22] = 0x00;
    bmpHeader[19] = bmpHeader[23] = 0x40;  // 16384 x 16384
    const Case cases[] = {
        {"a 33 KB PNG of 16384 x 16384", hugePng, false},
        {"a PNG one pixel wider than the limit",
         PngOf(plat::render::kLargestPictureSide + 1, 1, false), false},
        {"a small PNG", PngOf(8, 8, true), true},
        {"a GIF of a large screen", GifHeader(16384, 16384, 8, 8), false},
        {"a GIF of a large first frame", GifHeader(8, 8, 60000, 60000), false},
        {"a small GIF", GifHeader(8, 8, 8, 8), true},
        {"a small BMP", plat::EncodeBmp(plat::Bitmap(8, 8, kBlue)), true},
        {"a BMP header of 16384 x 16384", bmpHeader, false},
        {"bytes of no picture", {'<', 'h', 't', 'm', 'l', '>'}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int gifsDecoded = 0;
        const plat::GifDecoder gif = [&](std::span<const uint8_t>) {
            ++gifsDecoded;
            return std::optional<plat::Bitmap>(plat::Bitmap(8, 8, kBlue));
        };
        auto draw = [&] {
            return DrawPage(OnBlack("<img src=\"a\">"), [&](WebPage& page) {
                ASSERT_EQ(page.PictureAddresses().size(), 1u);
                page.SetPicture(page.PictureAddresses()[0], k.bytes, gif);
            });
        };
        const Drawn d = draw();
        EXPECT_EQ(d.insideBlue > 0, k.drawn);
        EXPECT_EQ(d.insideBlue > 0 ? 64 : 0, d.insideBlue);
        if (k.bytes[0] == 'G') {
            EXPECT_EQ(gifsDecoded, k.drawn ? 1 : 0);
        }
        ExpectCheap(d, draw, k.what);
    }
}

// The pictures of one page hold at most kMostPicturePixels together: of sixteen pictures of a
// million pixels each, the first four take their place on the page and the others are not
// drawn; a picture that arrives again takes no more room than once.
TEST(WebPage, PicturesBeyondThePagesBudgetAreNotDrawn) {
    const std::vector<uint8_t> megapixel = PngOf(1024, 1024, true);
    ASSERT_EQ(int64_t{1024} * 1024 * 4, plat::render::kMostPicturePixels);
    std::string body;
    for (int i = 0; i < 16; ++i)
        body += "<img src=\"p" + std::to_string(i) + ".png\"><br>";
    const Drawn d = DrawPage(OnBlack(body), [&](WebPage& page) {
        ASSERT_EQ(page.PictureAddresses().size(), 16u);
        page.SetPicture(page.PictureAddresses()[0], megapixel, nullptr);
        for (const std::string& url : page.PictureAddresses())
            page.SetPicture(url, megapixel, nullptr);
    });
    EXPECT_GE(d.height, 4 * 1024);
    EXPECT_LT(d.height, 5 * 1024);
    EXPECT_GT(d.insideBlue, 0);
}

}  // namespace
