#pragma once
// Text for the compositor: one CJK-capable typeface (Debian's WenQuanYi Micro Hei) stands in for
// every face name the program asks for, its fixed-pitch face (Micro Hei Mono, the file's second)
// for a fixed-pitch font; sizes in points become pixels at 96 dpi. Rendered runs
// and wrapped layouts are cached, so redrawing unchanged text costs a look-up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/ui/controls.h"

struct _TTF_Font;

namespace plat::render {

// The typeface file; the first that exists of a short list of Debian's CJK fonts.
std::string DefaultFontPath();

// Point size to the font's em size in pixels at 96 dpi (at least 1).
int PointsToPixels(float points);

// A text as one line shows it: a line break (CR LF, CR or LF) and a tab read as one blank, and
// the other control characters (C0, DEL, C1), which no typeface has a glyph for, as nothing.
std::string OneLine(std::string_view text);

class TextPainter {
  public:
    explicit TextPainter(std::string fontPath = DefaultFontPath());
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when the typeface could not be opened; text is then not drawn.
    bool Ready(const Font& font);

    // Height of one line of text.
    int LineHeight(const Font& font);
    // Height of a line above its baseline.
    int Ascent(const Font& font);
    // Width of a single line of text, as Run draws it.
    int Width(const Font& font, std::string_view text);
    // The rendered coverage of a single line (cached; valid until the next call of Run). The
    // text is drawn as OneLine reads it, so that no control character shows as a missing glyph.
    const Mask& Run(const Font& font, std::string_view text);
    // Text cut into lines: at line breaks (CR, LF, CR LF) and, when width > 0, wrapped to fit
    // between words or between CJK characters; a word wider than the line is cut by character.
    // The lines hold no control characters (a tab becomes a blank). Valid until the next call
    // of Layout.
    const std::vector<std::string>& Layout(const Font& font, std::string_view text, int width);

    // Cache sizes, for tests of the cache.
    size_t CachedRuns() const { return runs_.size(); }

  private:
    struct FontKey {
        int px;
        int style;
        bool fixedPitch;
        auto operator<=>(const FontKey&) const = default;
    };
    struct FontCloser {
        void operator()(_TTF_Font* f) const;
    };
    _TTF_Font* Open(const Font& font);
    FontKey KeyOf(const Font& font) const;

    std::string path_;
    bool initialised_ = false;
    bool failed_ = false;
    std::map<FontKey, std::unique_ptr<_TTF_Font, FontCloser>> fonts_;
    std::map<std::tuple<FontKey, std::string>, Mask> runs_;
    std::map<std::tuple<FontKey, int, std::string>, std::vector<std::string>> layouts_;
    size_t runBytes_ = 0;
    Mask empty_;
};

}  // namespace plat::render
