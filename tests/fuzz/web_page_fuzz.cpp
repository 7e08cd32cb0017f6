// The browsers' pages: any bytes a server sends either make no page or a page that lays out and
// draws inside its area, with its pictures, whatever their size; lengths, fonts and tables that
// would overflow or hold the program up are bounded on the way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/render/canvas.h"
#include "platform/render/text_painter.h"
#include "platform/render/web_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::render::TextPainter text;
    auto page = plat::render::WebPage::Parse(std::span<const uint8_t>(data, size),
                                             "http://127.0.0.1/page/index.html", text);
    if (!page) return 0;
    // Every other picture arrives as the bytes of a PNG whose header says 16384 x 16384: refused
    // before it is decoded.
    static constexpr uint8_t kHugePng[] = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1A, '\n', 0,    0,
                                           0,    13,  'I',  'H', 'D',  'R',  0,    0,    0x40, 0,
                                           0,    0,   0x40, 0,   1,    0,    0,    0,    0};
    bool huge = false;
    for (const std::string& url : page->PictureAddresses()) {
        if (huge) {
            page->SetPicture(url, kHugePng, nullptr);
        } else {
            page->SetPicture(url, plat::Bitmap(7, 5, 0xFF336699u));
        }
        huge = !huge;
    }
    plat::Bitmap frame(100, 100, 0xFF000000u);
    plat::render::Canvas canvas(frame);
    page->Draw(canvas, plat::render::Rect{10, 10, 92, 90}, canvas.Bounds());
    // Nothing is drawn outside the page's area.
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = x >= 10 && x < 92 && y >= 10 && y < 90;
            if (!inside && frame.At(x, y) != 0xFF000000u) {
                std::fprintf(stderr, "web page: drawn outside its area at %d,%d\n", x, y);
                std::abort();
            }
        }
    }
    page->HeightAt(1);
    page->HeightAt(4000);
    return 0;
}
