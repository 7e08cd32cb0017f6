#pragma once
// A web page as the browser control shows it: parsed and laid out by litehtml, drawn through the
// canvas with the text painter's typeface. It shows text, colours, borders, backgrounds and
// pictures (GIF, BMP and PNG, handed in once they have been fetched); links are not followed and
// scripts do not run. Pages larger than kMaxPageBytes, or of more than a couple of thousand
// elements or nested more than a few hundred deep, are not laid out. Whatever a page says, its
// lengths, fonts and tables are bounded before litehtml computes with them
// (web_page_bounds.h), and its pictures are bounded in size, one by one and together.
//
// Not implemented: fonts other than the one typeface, rounded corners, line-through and overline,
// stylesheets from other addresses, frames, forms and anything interactive.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/render/canvas.h"
#include "platform/render/geometry.h"
#include "platform/render/text_painter.h"
#include "platform/ui/picture.h"

namespace plat::render {

constexpr size_t kMaxPageBytes = size_t{1} << 20;
// The largest side of a page's picture, and the most pixels a page's pictures hold together.
constexpr int kLargestPictureSide = 4096;
constexpr int64_t kMostPicturePixels = int64_t{1} << 22;

class WebPage {
  public:
    // The page of the bytes that came from `url` (UTF-8, or GBK when they are not UTF-8);
    // nullptr when it is larger than kMaxPageBytes or litehtml makes no document of it. The
    // painter measures and draws the text and must outlive the page.
    static std::unique_ptr<WebPage> Parse(std::span<const uint8_t> bytes, const std::string& url,
                                          TextPainter& text);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // The absolute addresses of the pictures the page shows, each once, in the order asked.
    const std::vector<std::string>& PictureAddresses() const;
    // A picture of the page has arrived as the bytes of a GIF (decoded by `gif`), BMP or PNG. Its
    // size is read from its header first: a picture wider or higher than kLargestPictureSide, or
    // larger than what the page's other pictures leave of kMostPicturePixels, is not decoded
    // and not drawn. The page is laid out anew at its next drawing.
    void SetPicture(const std::string& url, std::span<const uint8_t> bytes, const GifDecoder& gif);
    // The same for a picture already decoded.
    void SetPicture(const std::string& url, Bitmap picture);

    // Draws the page into `area` (laid out at its width when that changed), cut to `clip`.
    void Draw(Canvas& canvas, const Rect& area, const Rect& clip);
    // The height of the page laid out at a width.
    int HeightAt(int width);

  private:
    struct State;
    explicit WebPage(std::unique_ptr<State> state);
    bool Admits(const std::string& url, int64_t width, int64_t height) const;
    std::unique_ptr<State> s_;
};

}  // namespace plat::render
