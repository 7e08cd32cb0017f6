#pragma once
// A web page as the browser control shows it: parsed and laid out by litehtml, drawn through the
// canvas with the text painter's typeface. It shows text, colours, borders, backgrounds and
// pictures (GIF, BMP and PNG, handed in once they have been fetched); links are not followed and
// scripts do not run. Pages larger than kMaxPageBytes, or of more than a couple of thousand
// elements or nested more than a few hundred deep, are not laid out.
//
// Not implemented: fonts other than the one typeface, rounded corners, line-through and overline,
// stylesheets from other addresses, frames, forms and anything interactive.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/picture.h"
#include "platform/render/canvas.h"
#include "platform/render/geometry.h"
#include "platform/render/text_painter.h"

namespace plat::render {

constexpr size_t kMaxPageBytes = size_t{1} << 20;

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
    // A picture of the page has arrived; the page is laid out anew at its next drawing.
    void SetPicture(const std::string& url, Bitmap picture);

    // Draws the page into `area` (laid out at its width when that changed), cut to `clip`.
    void Draw(Canvas& canvas, const Rect& area, const Rect& clip);
    // The height of the page laid out at a width.
    int HeightAt(int width);

  private:
    struct State;
    explicit WebPage(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace plat::render
