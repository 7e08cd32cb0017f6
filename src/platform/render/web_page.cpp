/*
 * Lays out HTML pages with litehtml and draws them on a canvas. Parse turns the bytes into UTF-8,
 * refuses pages that are too large or too complex, and builds the document, with Container
 * answering litehtml's calls. Container notes the addresses of the pictures the page asks for;
 * PictureAddresses hands them out, and SetPicture takes the pictures back under the same addresses
 * and marks the layout stale. HeightAt lays the page out again only when the width has changed or
 * the layout is stale. Draw lends its canvas to Container for one call, and without a canvas the
 * drawing callbacks do nothing.
 */
#include "platform/render/web_page.h"

#include <litehtml.h>
#include <url.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string_view>

#include "platform/core/text.h"
#include "platform/render/web_page_bounds.h"
#include "platform/render/web_page_pictures.h"

namespace plat::render {
namespace {

// The stylesheet every page starts from: how the usual elements lay out and look.
constexpr const char* kMasterCss = R"css(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, h1, h2, h3, h4, h5, h6,
hr, ol, p, pre, ul, li, menu, dir, noframes { display: block; }
head, script, style, title, meta, link, base, noscript, iframe, frame, frameset, object, embed,
applet, param { display: none; }
body { margin: 8px; color: black; }
p, blockquote, ul, ol, dl { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4 { margin: 1.12em 0; font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins, a { text-decoration: underline; }
a { color: #0000EE; cursor: pointer; }
small { font-size: .83em; }
big { font-size: 1.17em; }
center { text-align: center; }
pre { white-space: pre; }
br { display: block; }
hr { border: 1px inset #808080; margin: .5em auto; height: 0; }
img { display: inline-block; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
)css";

// litehtml's work grows with a page's elements, and with the square of their nesting: a page
// beyond these is not laid out rather than holding the program up (ten thousand nested elements
// take a minute and most of a gigabyte).
constexpr int kMostElements = 2000;
constexpr int kDeepestNesting = 256;

// Whether the page's tags stay within the limits above: the opening tags are counted, and the
// nesting followed from the opening and closing tags (elements that take no end are left out;
// ends the page leaves out count as nesting, which only errs towards refusing).
bool WithinLimits(std::string_view html) {
    static constexpr std::string_view kEmpty[] = {"area",  "base",   "br",    "col",  "embed",
                                                  "hr",    "img",    "input", "link", "meta",
                                                  "param", "source", "track", "wbr",  "!"};
    int elements = 0, depth = 0;
    // For "<div><p>a</p><br></div>" this counts three elements and a nesting that peaks at 2: br
    // is counted as an element but opens no level.
    for (size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (at + 1 >= html.size()) break;
        const char next = html[at + 1];
        if (next == '/') {
            // A stray closing tag must not take the depth below zero, where it would hide nesting
            // that comes later.
            depth = std::max(0, depth - 1);
            continue;
        }
        // Only a letter after the bracket starts a tag, so "a < b", comments and declarations are
        // passed over.
        if (!std::isalpha(static_cast<unsigned char>(next))) continue;
        if (++elements > kMostElements) return false;
        size_t end = at + 1;
        while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end])))
            ++end;
        std::string name(html.substr(at + 1, end - at - 1));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        const size_t close = html.find('>', end);
        const bool selfClosing =
            close != std::string_view::npos && close > 0 && html[close - 1] == '/';
        if (selfClosing ||
            std::find(std::begin(kEmpty), std::end(kEmpty), name) != std::end(kEmpty))
            continue;
        if (++depth > kDeepestNesting) return false;
    }
    return true;
}

// The most pictures one page fetches.
constexpr size_t kMostPictures = 16;
constexpr int kDefaultFontPx = 16;

// Packs a colour as 0xAARRGGBB. The drawing methods OR the result with 0xFF000000, so a partly
// transparent colour is painted opaque.
uint32_t Argb(const litehtml::web_color& c) {
    return (static_cast<uint32_t>(c.alpha) << 24) | (static_cast<uint32_t>(c.red) << 16) |
           (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

// Sizes and positions come from the page, which may say anything: each is taken within this
// distance of the origin before any arithmetic, so that sums of a few of them cannot overflow.
// It lies far beyond any area a page is drawn in.
constexpr int kFarthest = 1 << 24;

int Bounded(int v) {
    return std::clamp(v, -kFarthest, kFarthest);
}

// A negative size becomes 0, so that a rectangle built from it is never turned inside out.
int BoundedSize(int v) {
    return std::clamp(v, 0, kFarthest);
}

// The far edges are at most 2^24 + 2^24 = 2^25, well within an int.
Rect ToRect(const litehtml::position& p) {
    const int x = Bounded(p.x), y = Bounded(p.y);
    return Rect{x, y, x + BoundedSize(p.width), y + BoundedSize(p.height)};
}

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are none.
size_t Utf8Length(std::span<const uint8_t> b, size_t at) {
    const uint8_t lead = b[at];
    // The leading bits give the length: 110 starts two bytes, 1110 three, 11110 four. For E4 B8
    // AD, E4 >> 4 is 14, so two continuation bytes starting with the bits 10 must follow. `at`
    // must lie inside the bytes.
    size_t n = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
    if (n == 0 || at + n > b.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b[at + i] >> 6) != 2) return 0;
    return n;
}

// A single byte out of place makes the answer false, and Parse then reads the whole page as GBK.
// Plain ASCII passes as UTF-8.
bool IsUtf8(std::span<const uint8_t> b) {
    for (size_t at = 0; at < b.size();) {
        const size_t n = Utf8Length(b, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

// The code point of one UTF-8 character.
uint32_t CodePoint(std::string_view ch) {
    // Expects one whole character of one to four bytes and does not check it. E4 B8 AD gives
    // 0x4000 + 0xE00 + 0x2D = 0x4E2D.
    const auto* b = reinterpret_cast<const uint8_t*>(ch.data());
    switch (ch.size()) {
        case 1:
            return b[0];
        case 2:
            return ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        case 3:
            return ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        default:
            return ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) |
                   (b[3] & 0x3Fu);
    }
}

// litehtml's calls on the page's behalf: fonts and text through the painter, pictures from what
// has arrived, drawing into the canvas of the current Draw.
class Container final : public litehtml::document_container {
  public:
    Container(TextPainter& text, std::string url) : text_(&text), baseUrl_(std::move(url)) {}

    // Resolved addresses in the order the page first asked for them, without duplicates and at
    // most kMostPictures of them.
    std::vector<std::string> wanted;
    // Keyed by resolved address, in the same spelling as in `wanted`; a picture stored under
    // another spelling would not be found.
    std::map<std::string, Bitmap> pictures;
    // Belongs to the caller of Draw and is null outside that call, so callbacks during parsing and
    // layout draw nothing.
    Canvas* canvas = nullptr;
    // The clip in force: Draw sets it, set_clip narrows it and del_clip restores it.
    Rect clip;
    // The area litehtml is told the page has. Only its size is used; the origin stays at 0.
    Rect client;
    int64_t picturePixels = 0;  // what `pictures` hold together

    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        Font f;
        // litehtml gives pixels while Font takes points: 16 pixels become 12 points, which
        // PointsToPixels turns back into 16.
        f.size = static_cast<float>(std::clamp(size, 1, kLargestFontPx)) * 72.0f / 96.0f;
        // The painter knows only bold or not, so numeric weights are split at 600.
        f.bold = weight >= 600;
        f.italic = italic == litehtml::fontStyleItalic;
        f.underline = (decoration & litehtml::font_decoration_underline) != 0;
        if (fm) {
            fm->height = text_->LineHeight(f);
            fm->ascent = text_->Ascent(f);
            fm->descent = std::max(0, fm->height - fm->ascent);
            fm->x_height = fm->ascent / 2;
            // An underline has to run on through the blanks between words, so for such fonts the
            // blanks are drawn as well.
            fm->draw_spaces = f.italic || f.underline;
        }
        fonts_.push_back(f);
        // The handle is the font's position plus one, which leaves 0 free to mean no font; FontOf
        // takes the one off again.
        return fonts_.size();
    }
    // Handles are positions in fonts_, so removing a font would shift the ones after it. Fonts are
    // kept as long as the page.
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
        return text_->Width(FontOf(font), text);
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override {
        if (!canvas || color.alpha == 0) return;
        canvas->Paint(text_->Run(FontOf(font), text), Bounded(pos.x), Bounded(pos.y),
                      Argb(color) | 0xFF000000u, clip);
    }
    int pt_to_px(int pt) const override {
        // The product is taken in 64 bits, so a huge size from the page is clamped rather than
        // overflowing; 12 points give 16 pixels.
        return static_cast<int>(
            std::clamp<int64_t>(int64_t{pt} * 96 / 72, -kLongestPx, kLongestPx));
    }
    int get_default_font_size() const override { return kDefaultFontPx; }
    const litehtml::tchar_t* get_default_font_name() const override { return "宋体"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        if (!canvas || marker.marker_type == litehtml::list_style_type_none) return;
        const Rect p = ToRect(marker.pos);
        // Every kind of marker is drawn as a filled square, half as wide as the shorter side of
        // its box and centred. A 10 by 10 box gets a 5-pixel square, 2 pixels in from the left and
        // top.
        const int side = std::max(2, std::min(p.Width(), p.Height()) / 2);
        const int x = p.x0 + (p.Width() - side) / 2, y = p.y0 + (p.Height() - side) / 2;
        canvas->Fill(Rect{x, y, x + side, y + side}, clip, Argb(marker.color) | 0xFF000000u);
    }
    // Fetches nothing: it only notes the address for PictureAddresses. An address seen before is
    // not noted twice, and those past the limit are dropped.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
        const std::string url = Resolve(src, baseurl);
        if (url.empty() || wanted.size() >= kMostPictures) return;
        if (std::find(wanted.begin(), wanted.end(), url) == wanted.end()) wanted.push_back(url);
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override {
        const Bitmap* b = Picture(src, baseurl);
        // A picture that has not arrived takes no room, which is why SetPicture has to force a new
        // layout.
        sz.width = b ? b->width : 0;
        sz.height = b ? b->height : 0;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (!canvas) return;
        // Colour and picture are both confined to this box, which already takes in the current
        // clip.
        const Rect box = ToRect(bg.clip_box).Intersect(clip);
        if (bg.color.alpha != 0) canvas->Fill(box, box, Argb(bg.color) | 0xFF000000u);
        const Bitmap* b =
            bg.image.empty() ? nullptr : Picture(bg.image.c_str(), bg.baseurl.c_str());
        // Beyond a missing picture this turns away sizes of zero or less: they are the step of the
        // loops below and the divisor in firstCopy, so a zero would divide by zero or never
        // advance.
        if (!b || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        // Sizes beyond any screen are cut, so that no edge overflows.
        const int w = std::min(bg.image_size.width, 1 << 16);
        const int h = std::min(bg.image_size.height, 1 << 16);
        const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                             bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                             bg.repeat == litehtml::background_repeat_repeat_y;
        // A repeated picture starts at the last copy at or before the box's edge.
        auto firstCopy = [](int64_t at, int64_t edge, int64_t step) {
            // With a copy at 5, an edge at 103 and a step of 20, -98 % 20 is -18 and `back`
            // becomes 2. The result is 103 - 18 = 85, which is 5 plus four steps, and the next
            // copy at 105 lies past the edge. The second remainder is needed because % keeps the
            // sign of a negative difference.
            const int64_t back = ((at - edge) % step + step) % step;
            return static_cast<int>(edge - (back == 0 ? 0 : step - back));
        };
        const int px = Bounded(bg.position_x), py = Bounded(bg.position_y);
        const int x0 = repeatX ? firstCopy(px, box.x0, w) : px;
        const int y0 = repeatY ? firstCopy(py, box.y0, h) : py;
        // On an axis that does not repeat, the condition lets only the first copy through.
        for (int y = y0; y < box.y1 && (repeatY || y == y0); y += h)
            for (int x = x0; x < box.x1 && (repeatX || x == x0); x += w)
                canvas->Stretch(*b, Rect{x, y, x + w, y + h}, box);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool) override {
        if (!canvas) return;
        const Rect r = ToRect(draw_pos);
        // Each side's strip lies inside the box, however wide the page makes it.
        auto side = [&](const litehtml::border& b, const Rect& strip) {
            if (b.width <= 0 || b.style == litehtml::border_style_none ||
                b.style == litehtml::border_style_hidden || b.color.alpha == 0) {
                return;
            }
            // A border of 50 on a box 20 high therefore fills the 20 rows and nothing outside
            // them.
            canvas->Fill(strip.Intersect(r), clip, Argb(b.color) | 0xFF000000u);
        };
        const int top = BoundedSize(borders.top.width);
        const int bottom = BoundedSize(borders.bottom.width);
        const int left = BoundedSize(borders.left.width);
        const int right = BoundedSize(borders.right.width);
        // The left and right strips come last and run the full height, so they cover the corners
        // where the sides differ in colour.
        side(borders.top, Rect{r.x0, r.y0, r.x1, r.y0 + top});
        side(borders.bottom, Rect{r.x0, r.y1 - bottom, r.x1, r.y1});
        side(borders.left, Rect{r.x0, r.y0, r.x0 + left, r.y1});
        side(borders.right, Rect{r.x1 - right, r.y0, r.x1, r.y1});
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override {
        // A relative base is itself resolved, against the base held so far; the result then serves
        // the addresses that bring no base of their own.
        if (base_url && *base_url) baseUrl_ = Resolve(base_url, nullptr);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Links are not followed.
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase || tt == litehtml::text_transform_lowercase) {
            for (char& ch : text)
                ch = static_cast<char>(tt == litehtml::text_transform_uppercase
                                           ? std::toupper(static_cast<unsigned char>(ch))
                                           : std::tolower(static_cast<unsigned char>(ch)));
        }
    }
    // Stylesheets of other addresses are not fetched.
    void import_css(litehtml::tstring& text, const litehtml::tstring&,
                    litehtml::tstring&) override {
        text.clear();
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                  bool valid_y) override {
        // The clip is saved before it is narrowed, so that each del_clip undoes exactly one
        // set_clip and clips can nest.
        clips_.push_back(clip);
        Rect r = ToRect(pos);
        // An axis that is not valid is not clipped by this call and keeps the bounds already in
        // force.
        if (!valid_x) r.x0 = clip.x0, r.x1 = clip.x1;
        if (!valid_y) r.y0 = clip.y0, r.y1 = clip.y1;
        clip = clip.Intersect(r);
    }
    void del_clip() override {
        // A call without a matching set_clip leaves the clip as it is.
        if (clips_.empty()) return;
        clip = clips_.back();
        clips_.pop_back();
    }
    void get_client_rect(litehtml::position& c) const override {
        c = litehtml::position(0, 0, client.Width(), client.Height());
    }
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>& doc) override {
        return MakeElement(tag, doc);
    }
    void get_media_features(litehtml::media_features& media) const override {
        // These answers decide which of the page's media rules apply; the page's area stands for
        // the device's size too.
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = client.Width();
        media.height = media.device_height = client.Height();
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "zh-CN";
    }
    // Words end at blanks, and every Chinese character is a word of its own, so that a line
    // breaks between them as it does in Chinese text.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) on_word(word.c_str());
            word.clear();
        };
        // "Hi 中文" is reported as the word "Hi", a space, the word "中" and the word "文".
        for (const std::string& ch : SplitChars(text)) {
            const uint32_t cp = CodePoint(ch);
            if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r') {
                flush();
                on_space(ch.c_str());
            } else if (cp >= 0x2E80) {
                flush();
                on_word(ch.c_str());
            } else {
                word += ch;
            }
        }
        // The last word has no blank after it to send it off.
        flush();
    }

    // A base that comes with the call goes before the page's own. Both load_image and Picture
    // resolve through here, so an address noted in `wanted` is the key under which its picture is
    // looked up. An empty source gives an empty address, which load_image ignores.
    std::string Resolve(const char* src, const char* baseurl) const {
        if (!src || !*src) return {};
        const std::string base = baseurl && *baseurl ? std::string(baseurl) : baseUrl_;
        return litehtml::resolve(litehtml::url(base), litehtml::url(std::string(src))).string();
    }

  private:
    // A handle that create_font never gave out, 0 included, gets a default font instead of reading
    // outside the list.
    const Font& FontOf(litehtml::uint_ptr handle) const {
        static const Font kPlain;
        return handle >= 1 && handle <= fonts_.size() ? fonts_[handle - 1] : kPlain;
    }
    // Null until SetPicture has stored a picture under the resolved address.
    const Bitmap* Picture(const char* src, const char* baseurl) const {
        auto it = pictures.find(Resolve(src, baseurl));
        return it == pictures.end() ? nullptr : &it->second;
    }

    TextPainter* text_;
    std::string baseUrl_;
    std::vector<Font> fonts_;
    std::vector<Rect> clips_;
};

}  // namespace

// The order of the members matters: they are destroyed from the last to the first, so the document
// goes while the container and the context it was built with still exist. The state lives on the
// heap, so their addresses stay the same when the page takes it over.
struct WebPage::State {
    State(TextPainter& text, std::string url) : container(text, std::move(url)) {}
    Container container;
    litehtml::context context;
    litehtml::document::ptr document;
    // -1 means there is no valid layout; HeightAt never asks for a width below 1, so it cannot
    // match.
    int laidOutWidth = -1;
};

WebPage::WebPage(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here because destroying the unique_ptr needs the complete State, which only this file
// knows.
WebPage::~WebPage() = default;

std::unique_ptr<WebPage> WebPage::Parse(std::span<const uint8_t> bytes, const std::string& url,
                                        TextPainter& text) {
    // The size is checked before the conversion, and the limits below before litehtml builds
    // anything, so a refused page costs little.
    if (bytes.size() > kMaxPageBytes) return nullptr;
    std::string html = IsUtf8(bytes) ? std::string(bytes.begin(), bytes.end()) : GbkToUtf8(bytes);
    // A zero byte would end the text early for litehtml.
    std::replace(html.begin(), html.end(), '\0', ' ');
    if (!WithinLimits(html)) return nullptr;
    auto state = std::make_unique<State>(text, url);
    state->context.load_master_stylesheet(kMasterCss);
    // litehtml keeps the two pointers and calls the container while it parses, so both must be in
    // place beforehand and outlive the document.
    state->document =
        litehtml::document::createFromUTF8(html.c_str(), &state->container, &state->context);
    if (!state->document || !state->document->root()) return nullptr;
    return std::unique_ptr<WebPage>(new WebPage(std::move(state)));
}

// The reference points into the page and is good only as long as the page exists.
const std::vector<std::string>& WebPage::PictureAddresses() const {
    return s_->container.wanted;
}

// Whether a picture of this extent may take the place of the page's picture of `url`, if any.
bool WebPage::Admits(const std::string& url, int64_t width, int64_t height) const {
    // Limiting each side first also keeps the product below small enough for 64 bits.
    if (width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide)
        return false;
    const Container& c = s_->container;
    auto it = c.pictures.find(url);
    // The picture about to be replaced is left out of the sum, so a page near the limit can still
    // exchange one picture for another of the same size.
    const int64_t others =
        c.picturePixels -
        (it == c.pictures.end() ? 0 : int64_t{it->second.width} * it->second.height);
    return others + width * height <= kMostPicturePixels;
}

void WebPage::SetPicture(const std::string& url, std::span<const uint8_t> bytes,
                         const GifDecoder& gif) {
    // The extent is taken from the bytes before they are decoded, so a short file announcing an
    // enormous picture is turned away without allocating its pixels. The overload called below
    // checks again, this time the decoded bitmap itself.
    const std::optional<PictureExtent> extent = PictureExtentOf(bytes);
    if (!extent || !Admits(url, extent->width, extent->height)) return;
    if (std::optional<Bitmap> picture = DecodePicture(bytes, gif))
        SetPicture(url, std::move(*picture));
}

void WebPage::SetPicture(const std::string& url, Bitmap picture) {
    if (!WellFormed(picture) || !Admits(url, picture.width, picture.height)) return;
    // Pictures draw opaque or not at all: a pixel more than half transparent is left out.
    for (uint32_t& p : picture.pixels)
        p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0;
    Container& c = s_->container;
    Bitmap& held = c.pictures[url];
    // The total is corrected while both sizes are still at hand, before the assignment replaces
    // the old one: a picture of 100 by 100 giving way to one of 200 by 100 adds 10000.
    c.picturePixels += int64_t{picture.width} * picture.height - int64_t{held.width} * held.height;
    held = std::move(picture);
    // The layout was made with the old size, or with none, so the next HeightAt or Draw must lay
    // the page out anew even at the same width.
    s_->laidOutWidth = -1;
}

int WebPage::HeightAt(int width) {
    // Clamped before the comparison, so that widths out of range match the layout already made for
    // the limit.
    width = std::clamp(width, 1, kLongestPx);
    if (s_->laidOutWidth != width) {
        // Set before rendering, because litehtml asks for the client area while it lays out. The
        // height is kept from the last Draw.
        s_->container.client = Rect{0, 0, width, s_->container.client.Height()};
        s_->document->render(width);
        s_->laidOutWidth = width;
    }
    return s_->document->height();
}

void WebPage::Draw(Canvas& canvas, const Rect& area, const Rect& clip) {
    if (area.Empty()) return;
    // Gives the container the real height as well, which HeightAt alone does not know, before a
    // layout may ask for it.
    s_->container.client = Rect{0, 0, area.Width(), area.Height()};
    // Called for its layout, not its result: it renders only if this width is not laid out yet.
    HeightAt(area.Width());
    Container& c = s_->container;
    c.canvas = &canvas;
    // The callbacks paint in canvas coordinates, so the starting clip is the part of the page's
    // area that the caller lets show.
    c.clip = area.Intersect(clip);
    const litehtml::position visible(area.x0, area.y0, area.Width(), area.Height());
    s_->document->draw(0, area.x0, area.y0, &visible);
    // The canvas is only borrowed. Left in place, the pointer could outlive it, and a later layout
    // would no longer be barred from drawing.
    c.canvas = nullptr;
}

}  // namespace plat::render
