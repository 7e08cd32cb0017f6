/*
 * Measures, renders and wraps text with SDL_ttf. Measuring, rendering and wrapping all take their
 * font from Open, which starts the library at the first text and keeps one opened font for each
 * pixel size, style and pitch. Run turns a line into a coverage mask without colour, and Width
 * asks Run, so measuring a text already fills the cache that drawing it reads. Layout splits a
 * text at its line breaks, cleans each piece with OneLine and wraps it, in a cache of its own.
 * Once opening a font has failed, failed_ stays set and the painter yields empty masks and
 * unwrapped lines.
 */
#include "platform/render/text_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/text.h"
#include "platform/sdllib/sdl_library.h"

namespace plat::render {
namespace {

// Both budgets are tested before an insertion, so a cache may exceed its budget by its last entry
// before it is emptied.
constexpr size_t kRunBudgetBytes = 8u << 20;
constexpr size_t kLayoutBudget = 4096;

// 0x3000 is the full-width blank of CJK text.
bool IsSpace(int cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// CJK radicals, kana and ideographs lie from U+2E80 on; Latin letters lie below.
bool IsWide(int cp) {
    return cp >= 0x2E80;
}

// Punctuation that does not start a line.
bool ClosesLine(int cp) {
    switch (cp) {
        case 0xFF0C:  // ，
        case 0x3002:  // 。
        case 0x3001:  // 、
        case 0xFF1B:  // ；
        case 0xFF1A:  // ：
        case 0xFF1F:  // ？
        case 0xFF01:  // ！
        case 0xFF09:  // ）
        case 0x300B:  // 》
        case 0x300D:  // 」
        case 0x300F:  // 』
        case 0x3011:  // 】
        case ',':
        case '.':
        case ';':
        case ':':
        case '?':
        case '!':
        case ')':
            return true;
        default:
            return false;
    }
}

// The order of the tests matters: a blank permits a break even before closing punctuation, and
// closing punctuation forbids one even after a wide character. So 中|a may be parted, while 中|， and
// a|b may not.
bool BreakBetween(int before, int after) {
    if (IsSpace(before) || IsSpace(after)) return true;
    if (ClosesLine(after)) return false;
    return IsWide(before) || IsWide(after);
}

std::string Join(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i)
        s += chars[i];
    return s;
}

// There is always at least one line: an empty text gives one empty line, and "a\r\nb\n" gives "a",
// "b" and an empty third.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

// Lets OneLine copy the usual clean text without going through it byte by byte. In UTF-8 the
// controls U+0080 to U+009F are 0xC2 followed by a byte below 0xA0.
bool HasControls(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// The coverage of a line of text as the typeface draws it.
Mask Render(TTF_Font* f, const std::string& text) {
    Mask mask;
    // White text leaves the coverage in the alpha byte alone; the colour is applied when the mask
    // is painted.
    SDL_Surface* surface =
        sdl::Ttf().RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return mask;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = sdl::Sdl().ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (argb) {
        mask.width = argb->w;
        mask.height = argb->h;
        mask.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
        // Rows are stepped by pitch, not by width, since a surface may pad its rows.
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                mask.alpha[static_cast<size_t>(y) * argb->w + x] =
                    static_cast<uint8_t>(row[x] >> 24);
        }
        // Only a converted copy is freed here. Without a conversion argb is surface itself, which
        // the call below frees.
        if (argb != surface) sdl::Sdl().FreeSurface(argb);
    }
    sdl::Sdl().FreeSurface(surface);
    return mask;
}

// The coverage of a line of a fixed-pitch font: each character in a cell of its own, a
// one-byte character half as wide as a two-byte one (one pixel wider each in bold, as the
// system's bold type is), the baseline a sixth of the size above the bottom of a row as high as
// the size.
Mask RenderCells(TTF_Font* f, const Font& font, const std::string& text) {
    int px = PointsToPixels(font.size);
    int extra = font.bold ? 1 : 0;
    // The number of glyph rows to skip so that the baseline falls in place. At 16 pixels the
    // baseline belongs at 16 - 2 = 14, so a face with an ascent of 15 loses its top row, and one
    // with 14 or less loses none.
    int top = std::max(0, sdl::Ttf().FontAscent(f) - (px - px / 6));
    std::vector<std::string> chars = SplitChars(text);
    std::vector<int> at;
    int width = 0;
    for (const std::string& ch : chars) {
        at.push_back(width);
        // At 16 pixels "a中" puts its cells at 0 and 8 and is 24 wide; in bold they stand at 0 and
        // 9 and the width is 26. Layout repeats this sum to wrap fixed-pitch text, so the two must
        // change together.
        width += (DisplayColumns(ch) > 1 ? px : px / 2) + extra;
    }
    Mask mask;
    mask.width = width;
    mask.height = px;
    mask.alpha.assign(static_cast<size_t>(width) * px, 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        Mask glyph = Render(f, chars[i]);
        for (int y = top; y < glyph.height && y - top < px; ++y) {
            for (int x = 0; x < glyph.width && at[i] + x < width; ++x) {
                uint8_t& a = mask.alpha[static_cast<size_t>(y - top) * width + at[i] + x];
                // A glyph may reach beyond its cell into the next. Keeping the larger coverage
                // stops the empty pixels of one glyph from erasing its neighbour.
                a = std::max(a, glyph.alpha[static_cast<size_t>(y) * glyph.width + x]);
            }
        }
    }
    return mask;
}

}  // namespace

// "a\tb\r\nc" becomes "a b c": a CR LF pair counts as one break and gives one blank, not two.
std::string OneLine(std::string_view text) {
    if (!HasControls(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else if (b == '\t') {
            out += ' ';
        } else if (b < 0x20 || b == 0x7F) {
            // no glyph: nothing
        } else if (b == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            ++i;  // a C1 control (U+0080 to U+009F)
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string DefaultFontPath() {
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                          "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    // With none of the files present a path is returned all the same; Open then fails on it and
    // Ready answers false.
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

int PointsToPixels(float points) {
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(points > 0)) return 1;
    // Rounds to the nearest pixel: 9 points give 12 and 10.5 give 14. The cap at 500 points keeps
    // the conversion to int in range.
    double px = std::floor(std::min(points, 500.0f) * 96.0 / 72.0 + 0.5);
    return std::max(1, static_cast<int>(px));
}

void TextPainter::FontCloser::operator()(_TTF_Font* f) const {
    if (f) sdl::Ttf().CloseFont(f);
}

TextPainter::TextPainter(std::string fontPath) : path_(std::move(fontPath)) {}

// The fonts must be closed while the library is still up. Left to the map's own destructor, they
// would be closed after Quit.
TextPainter::~TextPainter() {
    fonts_.clear();
    if (initialised_) sdl::Ttf().Quit();
}

// Sizes are compared in pixels, so point sizes that round alike share one font and its cached
// runs.
TextPainter::FontKey TextPainter::KeyOf(const Font& font) const {
    int style = TTF_STYLE_NORMAL;
    if (font.bold) style |= TTF_STYLE_BOLD;
    if (font.italic) style |= TTF_STYLE_ITALIC;
    if (font.underline) style |= TTF_STYLE_UNDERLINE;
    return FontKey{PointsToPixels(font.size), style, font.fixedPitch};
}

// The font returned belongs to fonts_ and stays open until the painter is destroyed; callers must
// not close it.
_TTF_Font* TextPainter::Open(const Font& font) {
    if (failed_) return nullptr;
    // The font library is set up for the first text.
    if (!initialised_) {
        initialised_ = sdl::TtfAvailable() && sdl::Ttf().Init() == 0;
        failed_ = !initialised_;
        if (failed_) return nullptr;
    }
    FontKey key = KeyOf(font);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    TTF_Font* f = nullptr;
    // A file without a fixed-pitch face draws such fonts with its first.
    if (key.fixedPitch) f = sdl::Ttf().OpenFontIndex(path_.c_str(), key.px, 1);
    if (!f) f = sdl::Ttf().OpenFontIndex(path_.c_str(), key.px, 0);
    if (!f) {
        failed_ = true;  // the typeface is missing; every size would fail alike
        return nullptr;
    }
    // The style is set once, because each style has a font object of its own under its key.
    sdl::Ttf().SetFontStyle(f, key.style);
    sdl::Ttf().SetFontHinting(f, TTF_HINTING_NORMAL);
    return fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f)).first->second.get();
}

bool TextPainter::Ready(const Font& font) {
    return Open(font) != nullptr;
}

// Without a font the pixel size serves as the height, so callers still get a usable positive
// number.
int TextPainter::LineHeight(const Font& font) {
    TTF_Font* f = Open(font);
    if (!f) return PointsToPixels(font.size);
    // Rows as close as SimSun's.
    if (font.fixedPitch) return PointsToPixels(font.size);
    return std::max(1, sdl::Ttf().FontHeight(f));
}

int TextPainter::Ascent(const Font& font) {
    TTF_Font* f = Open(font);
    if (!f) return PointsToPixels(font.size) * 4 / 5;
    // A fixed-pitch row is only as high as the font size, which the face's own ascent may exceed;
    // the clamp keeps the baseline inside the row.
    return std::clamp(sdl::Ttf().FontAscent(f), 0, LineHeight(font));
}

// Since this goes through Run, it may empty the cache and so invalidate a mask reference obtained
// earlier.
int TextPainter::Width(const Font& font, std::string_view text) {
    return Run(font, text).width;
}

const Mask& TextPainter::Run(const Font& font, std::string_view text) {
    if (text.empty()) return empty_;
    TTF_Font* f = Open(font);
    if (!f) return empty_;
    // The key holds the cleaned text, so "a\tb" and "a b" share one entry.
    auto key = std::make_tuple(KeyOf(font), OneLine(text));
    if (std::get<1>(key).empty()) return empty_;
    auto it = runs_.find(key);
    if (it != runs_.end()) return it->second;
    if (runBytes_ > kRunBudgetBytes) {
        // Dropping every run at once keeps the bookkeeping trivial; the working set of a table
        // (names, coins, a few message lines) refills in one frame.
        runs_.clear();
        runBytes_ = 0;
    }

    const std::string& s = std::get<1>(key);
    Mask mask = font.fixedPitch ? RenderCells(f, font, s) : Render(f, s);
    // The flat 64 makes even a run with an empty mask count towards the budget.
    runBytes_ += mask.alpha.size() + s.size() + 64;
    // `s` refers into the key, so it must not be used once the key has been moved.
    return runs_.emplace(std::move(key), std::move(mask)).first->second;
}

const std::vector<std::string>& TextPainter::Layout(const Font& font, std::string_view text,
                                                    int width) {
    // Widths of zero and below all mean no wrapping and share one key. The text is kept raw here,
    // because its line breaks shape the result.
    auto key = std::make_tuple(KeyOf(font), std::max(width, 0), std::string(text));
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    if (layouts_.size() > kLayoutBudget) layouts_.clear();

    std::vector<std::string> out;
    TTF_Font* f = Open(font);
    for (std::string& line : SplitLines(text)) {
        std::string paragraph = OneLine(line);
        if (width <= 0 || !f) {
            out.push_back(std::move(paragraph));
            continue;
        }
        std::string rest = std::move(paragraph);
        // The loop below adds nothing for an empty paragraph, so its blank line is added here.
        if (rest.empty()) out.emplace_back();
        while (!rest.empty()) {
            int extent = 0, count = 0;
            std::vector<std::string> chars = SplitChars(rest);
            if (font.fixedPitch) {
                // The cells of a fixed-pitch line, as RenderCells lays them.
                const int px = PointsToPixels(font.size), extra = font.bold ? 1 : 0;
                for (const std::string& ch : chars) {
                    extent += (DisplayColumns(ch) > 1 ? px : px / 2) + extra;
                    if (extent > width) break;
                    ++count;
                }
            } else if (sdl::Ttf().MeasureUTF8(f, rest.c_str(), width, &extent, &count) != 0) {
                // A failed measurement counts as nothing fitting, which the minimum below turns
                // into one character per line.
                count = 0;
            }
            // At least one character per line, even one wider than the line.
            size_t fit = std::min(static_cast<size_t>(std::max(count, 1)), chars.size());
            if (fit >= chars.size()) {
                out.push_back(std::move(rest));
                break;
            }
            // Steps back from the last fitting character to a permitted break. In "hello world"
            // with 8 characters fitting, the cut moves from 8 to 6, just after the blank.
            size_t cut = fit;
            while (cut > 0 && !BreakBetween(CharCode(chars[cut - 1]), CharCode(chars[cut])))
                --cut;
            // No break was found, so the word is cut where the line is full. The cut is thus at
            // least 1, which makes the rest shrink each time round and the loop end.
            if (cut == 0) cut = fit;
            // Blanks on both sides of the cut belong to neither line: the example gives "hello"
            // and "world".
            size_t end = cut;
            while (end > 0 && IsSpace(CharCode(chars[end - 1])))
                --end;
            size_t next = cut;
            while (next < chars.size() && IsSpace(CharCode(chars[next])))
                ++next;
            out.push_back(Join(chars, 0, end));
            rest = Join(chars, next, chars.size());
        }
    }
    return layouts_.emplace(std::move(key), std::move(out)).first->second;
}

}  // namespace plat::render
