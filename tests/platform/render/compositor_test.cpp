// The compositor on small hand-made windows: layers, pictures, text, lists, windows on screen.
#include <cmath>
#include <limits>

#include "platform/render/browser.h"
#include "platform/render/geometry.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/render_fixture.h"

namespace render_test {
namespace {

using plat::Image;
using plat::Label;
using plat::ListBox;
using plat::PictureBox;
using plat::Rgb;

constexpr plat::OleColor kRed = Rgb(255, 0, 0);
constexpr plat::OleColor kGreen = Rgb(0, 255, 0);
constexpr plat::OleColor kBlue = Rgb(0, 0, 255);
constexpr plat::OleColor kWhite = Rgb(255, 255, 255);
constexpr plat::OleColor kBlack = Rgb(0, 0, 0);
// Anti-aliased glyphs: a pixel counts as text when it is this close to the text colour.
constexpr int kTextTolerance = 60;

// Places a control in pixels of its container, whatever the container's units.
void Place(plat::Control& c, float x, float y, float w, float h) {
    float u = c.Parent() ? c.Parent()->UnitsPerPixel() : 1.0f;
    c.Move(x * u, y * u, w * u, h * u);
}

// Whether two pixels' colours differ by at most tolerance in each channel.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// The bounding box of every pixel of a colour (anti-aliased text: near it); empty when none.
plat::render::Rect Ink(const plat::Bitmap& b, uint32_t argb, int tolerance = 0) {
    plat::render::Rect r{b.width, b.height, 0, 0};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (Near(b.At(x, y), argb, tolerance)) {
                r.x0 = std::min(r.x0, x);
                r.y0 = std::min(r.y0, y);
                r.x1 = std::max(r.x1, x + 1);
                r.y1 = std::max(r.y1, y + 1);
            }
    return r.Empty() ? plat::render::Rect{} : r;
}

TEST_F(RenderTest, WindowedControlsLieAboveLightOnesWhateverTheChildOrder) {
    auto f = MakeForm(40, 20);
    PictureBox box("box");
    f->Add(box);
    Place(box, 0, 0, 20, 20);
    box.SetBackColor(kBlue);
    Image img("img");
    f->Add(img);  // added after the box, still beneath it
    img.SetStretch(true);
    Place(img, 10, 0, 20, 20);
    img.SetPicture(Solid(1, 1, Px(kRed)));

    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(15, 10), Px(kBlue)) << "the picture box covers the image";
    EXPECT_EQ(frame.At(25, 10), Px(kRed)) << "the image shows where the box is not";
}

TEST_F(RenderTest, LightControlsStackInChildOrderAndZOrderMovesThem) {
    auto f = MakeForm(30, 10);
    Image a("a"), b("b");
    Label l("l");
    for (plat::Control* c : {static_cast<plat::Control*>(&a), static_cast<plat::Control*>(&b),
                             static_cast<plat::Control*>(&l)}) {
        f->Add(*c);
    }
    a.SetStretch(true);
    b.SetStretch(true);
    Place(a, 0, 0, 20, 10);
    Place(b, 10, 0, 20, 10);
    Place(l, 25, 0, 5, 10);
    a.SetPicture(Solid(1, 1, Px(kRed)));
    b.SetPicture(Solid(1, 1, Px(kGreen)));
    l.SetBackColor(kWhite);  // opaque label, no caption

    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(15, 5), Px(kGreen));
    EXPECT_EQ(frame.At(27, 5), Px(kWhite)) << "the label is the last child";

    a.ZOrder(0);
    frame = Compose(*f);
    EXPECT_EQ(frame.At(15, 5), Px(kRed)) << "brought to the front";
    b.ZOrder(0);
    a.ZOrder(1);
    frame = Compose(*f);
    EXPECT_EQ(frame.At(15, 5), Px(kGreen)) << "sent to the back";
}

TEST_F(RenderTest, StretchedPicturesFillTheControlAndOthersKeepTheirSize) {
    auto f = MakeForm(60, 20);
    Image stretched("s"), own("o");
    f->Add(stretched);
    f->Add(own);
    // Two columns, red and blue.
    auto two = std::make_shared<plat::Bitmap>(2, 1, Px(kRed));
    two->At(1, 0) = Px(kBlue);
    stretched.SetStretch(true);
    Place(stretched, 0, 0, 20, 10);
    stretched.SetPicture(plat::Picture(two));
    own.SetPicture(plat::Picture(two));
    Place(own, 30, 0, own.Width() / 15, own.Height() / 15);

    EXPECT_FLOAT_EQ(own.Width(), 2 * 15) << "a picture that does not stretch sizes the image";
    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(0, 0), Px(kRed));
    EXPECT_EQ(frame.At(9, 9), Px(kRed));
    EXPECT_EQ(frame.At(10, 0), Px(kBlue));
    EXPECT_EQ(frame.At(19, 9), Px(kBlue));
    EXPECT_EQ(frame.At(30, 0), Px(kRed));
    EXPECT_EQ(frame.At(31, 0), Px(kBlue));
    EXPECT_EQ(frame.At(32, 0), Px(kBlack)) << "own size: nothing right of the picture";
    EXPECT_EQ(frame.At(30, 1), Px(kBlack)) << "own size: nothing below the picture";

    // Made narrower than its picture afterwards, an image shows only its own rectangle.
    own.SetWidth(15);
    frame = Compose(*f);
    EXPECT_EQ(frame.At(30, 0), Px(kRed));
    EXPECT_EQ(frame.At(31, 0), Px(kBlack));
}

TEST_F(RenderTest, TransparentPixelsShowWhatLiesBeneath) {
    auto f = MakeForm(20, 20, 0, 0, kGreen);
    Image img("img");
    f->Add(img);
    img.SetPicture(WithHole(10, 10, Px(kRed), 3, 3, 4, 4));
    Image stretched("s");
    f->Add(stretched);
    stretched.SetStretch(true);
    Place(stretched, 10, 10, 10, 10);
    stretched.SetPicture(WithHole(2, 2, Px(kBlue), 0, 0, 1, 1));

    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(1, 1), Px(kRed));
    EXPECT_EQ(frame.At(4, 4), Px(kGreen)) << "hole in a picture at its own size";
    EXPECT_EQ(frame.At(12, 12), Px(kGreen)) << "hole in a stretched picture";
    EXPECT_EQ(frame.At(17, 17), Px(kBlue));
    EXPECT_EQ(frame.At(4, 4) >> 24, 0xFFu) << "the window itself stays opaque";
}

TEST_F(RenderTest, NothingDrawsOutsideItsControlOrItsContainers) {
    auto f = MakeForm(60, 40);
    PictureBox box("box");
    f->Add(box);
    Place(box, 10, 10, 20, 20);
    box.SetBackColor(kBlue);
    Image big("big");
    box.Add(big);  // a picture box measures its children in pixels
    big.SetStretch(true);
    big.Move(-5, -5, 100, 100);
    big.SetPicture(Solid(1, 1, Px(kRed)));
    Label text("text");
    f->Add(text);
    Place(text, 40, 10, 12, 12);
    text.SetBackStyle(0);
    text.SetForeColor(kWhite);
    text.SetCaption("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");

    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(Ink(frame, Px(kRed)), (plat::render::Rect{10, 10, 30, 30}));
    plat::render::Rect textInk = Ink(frame, Px(kWhite), kTextTolerance);
    ASSERT_FALSE(textInk.Empty());
    EXPECT_GE(textInk.x0, 40);
    EXPECT_LE(textInk.x1, 52);
    EXPECT_GE(textInk.y0, 10);
    EXPECT_LE(textInk.y1, 22);
    // Beyond the window's edge: cut, and no crash.
    Place(box, 50, 30, 40, 40);
    frame = Compose(*f);
    EXPECT_EQ(Ink(frame, Px(kRed)), (plat::render::Rect{50, 30, 60, 40}));
}

TEST_F(RenderTest, UnitsFollowTheContainerAndFractionsRoundHalfUp) {
    auto f = MakeForm(40, 40);
    PictureBox pic("Pic1");
    f->Add(pic);
    pic.Move(120, 300, 30 * 15, 30 * 15);  // twips on the window: (8, 20)
    pic.SetBackColor(kBlue);
    struct Case {
        float left;
        int expectX;
    };
    // Pixels in the picture box; each case one image one pixel wide.
    const Case cases[] = {{0.0f, 8}, {7.4f, 15}, {7.5f, 16}, {3.0f + 1.0f / 3, 11}, {-0.4f, 8}};
    std::vector<std::unique_ptr<Image>> images;
    for (const Case& c : cases) {
        auto img = std::make_unique<Image>("i");
        pic.Add(*img);
        img->SetStretch(true);
        img->Move(c.left, 5, 1, 1);
        img->SetPicture(Solid(1, 1, Px(kRed)));
        plat::Bitmap frame = Compose(*f);
        EXPECT_EQ(Ink(frame, Px(kRed)), (plat::render::Rect{c.expectX, 25, c.expectX + 1, 26}))
            << "left " << c.left;
        img->SetVisible(false);
        images.push_back(std::move(img));
    }
    // A picture-sized image keeps its width at a fractional place.
    Image sized("sized");
    pic.Add(sized);
    sized.SetPicture(Solid(3, 1, Px(kGreen)));
    sized.Move(2.5f, 0);
    EXPECT_EQ(Ink(Compose(*f), Px(kGreen)), (plat::render::Rect{11, 20, 14, 21}));
}

TEST_F(RenderTest, WildSizesAndBrokenPicturesAreCutNotFollowed) {
    auto f = MakeForm(20, 20);
    Image img("img");
    f->Add(img);
    img.SetStretch(true);
    img.Move(std::numeric_limits<float>::quiet_NaN(), -1e30f, 3e38f, 1e30f);
    img.SetPicture(Solid(2, 2, Px(kRed)));
    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.width, 20);

    auto broken = std::make_shared<plat::Bitmap>(4, 4, Px(kBlue));
    broken->pixels.resize(3);  // a decoder that lied about its size
    Image bad("bad");
    f->Add(bad);
    bad.SetPicture(plat::Picture(broken));
    EXPECT_EQ(CountPixels(Compose(*f), Px(kBlue)), 0);

    f->SetWidth(0);
    EXPECT_TRUE(Compose(*f).Empty());
    f->SetWidth(1e9f);
    EXPECT_EQ(Compose(*f).width, plat::render::kMaxFrameSide);
}

TEST_F(RenderTest, LabelsAlignTheirTextAndChooseTheirBackground) {
    auto f = MakeForm(200, 60, 0, 0, kBlue);
    Label label("l");
    f->Add(label);
    Place(label, 20, 10, 160, 20);
    label.SetForeColor(kWhite);
    label.SetBackColor(kRed);
    label.SetCaption("Table");

    struct Case {
        int alignment;
        const char* name;
    };
    for (Case c : {Case{Label::LeftJustify, "left"}, Case{Label::RightJustify, "right"},
                   Case{Label::Center, "centre"}}) {
        label.SetAlignment(c.alignment);
        plat::Bitmap frame = Compose(*f);
        plat::render::Rect ink = Ink(frame, Px(kWhite), kTextTolerance);
        ASSERT_FALSE(ink.Empty()) << c.name;
        int middle = (ink.x0 + ink.x1) / 2;
        switch (c.alignment) {
            case Label::LeftJustify:
                EXPECT_LE(ink.x0, 22) << c.name;
                break;
            case Label::RightJustify:
                EXPECT_GE(ink.x1, 178) << c.name;
                break;
            default:
                EXPECT_NEAR(middle, 100, 2) << c.name;
                break;
        }
        EXPECT_EQ(frame.At(21, 28), Px(kRed)) << "opaque back style fills the label";
    }
    label.SetBackStyle(0);
    EXPECT_EQ(Compose(*f).At(21, 28), Px(kBlue)) << "transparent back style";
}

TEST_F(RenderTest, LabelCaptionsWrapToTheirWidthAndKeepTheirLineBreaks) {
    auto f = MakeForm(200, 120, 0, 0, kBlack);
    Label label("l");
    f->Add(label);
    label.SetBackStyle(0);
    label.SetForeColor(kWhite);
    label.SetFont(plat::Font{"宋体", 9.0f});
    int lh = text_.LineHeight(label.GetFont());

    struct Case {
        const char* caption;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"one line", 150, 1},
        {"first\r\nsecond", 150, 2},
        {"word word word word word word", 60, 3},
        {"正在随机换座中正在随机换座中", 60, 3},
    };
    for (const Case& c : cases) {
        Place(label, 0, 0, static_cast<float>(c.width), 110);
        label.SetCaption(c.caption);
        plat::render::Rect ink = Ink(Compose(*f), Px(kWhite), kTextTolerance);
        ASSERT_FALSE(ink.Empty()) << c.caption;
        int lines = (ink.y1 - 1) / lh + 1;
        EXPECT_GE(lines, c.lines) << c.caption;
        EXPECT_LE(ink.x1, c.width) << c.caption;
    }
    // Disabled labels draw grey text.
    label.SetEnabled(false);
    EXPECT_TRUE(Ink(Compose(*f), Px(kWhite), kTextTolerance).Empty());
    EXPECT_FALSE(Ink(Compose(*f), plat::render::TextColor(label), kTextTolerance).Empty());
}

// A line break, a tab or another control character in a list item, a label or a text box is
// drawn as what it reads as, never as a missing glyph's box: each text draws exactly the pixels
// of its plain counterpart.
TEST_F(RenderTest, ControlCharactersDrawAsWhatTheyReadAs) {
    auto f = MakeForm(240, 60, 0, 0, kBlack);
    ListBox list("list");
    Label label("label");
    plat::TextBox box("box");
    plat::TextBox lines("lines");
    lines.SetMultiLine(true);
    for (plat::Control* c : std::initializer_list<plat::Control*>{&list, &label, &box, &lines}) {
        f->Add(*c);
        Place(*c, 0, 0, 240, 60);
        c->SetVisible(false);
        c->SetBackColor(kWhite);
        c->SetForeColor(kBlack);
    }
    enum class Shown { ListItem, Label, TextBox, MultiLineTextBox };
    auto show = [&](Shown where, const std::string& text) {
        plat::Control* c = nullptr;
        switch (where) {
            case Shown::ListItem:
                list.Clear();
                list.AddItem(text);
                c = &list;
                break;
            case Shown::Label:
                label.SetCaption(text);
                c = &label;
                break;
            case Shown::TextBox:
                box.SetText(text);
                c = &box;
                break;
            case Shown::MultiLineTextBox:
                lines.SetText(text);
                c = &lines;
                break;
        }
        c->SetVisible(true);
        plat::Bitmap frame = Compose(*f);
        c->SetVisible(false);
        return frame;
    };
    struct Case {
        Shown where;
        std::string text;
        std::string readsAs;
    };
    const Case cases[] = {
        // One line: a line break reads as a blank, a tab too, other controls as nothing.
        {Shown::ListItem, "小林：500金币\r\n获得鲜花×1", "小林：500金币 获得鲜花×1"},
        {Shown::ListItem, "a\rb\nc\td", "a b c d"},
        {Shown::ListItem, std::string("x\x01\x1b\x7fy\0z", 7) + "\u0085", "xyz"},
        {Shown::ListItem, "\r\n", " "},
        {Shown::TextBox, "你好\r\n再见\t!", "你好 再见 !"},
        // Several lines: a line break still breaks the line; the rest as on one line.
        {Shown::Label, "first\r\nsecond\tthird\x02", "first\nsecond third"},
        {Shown::Label, "\x07甲乙", "甲乙"},
        {Shown::MultiLineTextBox, "一\r\n二\t三\x03", "一\n二 三"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readsAs);
        plat::Bitmap plain = show(c.where, c.readsAs);
        EXPECT_TRUE(show(c.where, c.text).pixels == plain.pixels);
    }
    EXPECT_EQ(plat::render::OneLine("甲\r\n\r\n乙"), "甲  乙") << "each break is one blank";
}

TEST_F(RenderTest, TextLayoutBreaksBetweenWordsAndWideCharacters) {
    plat::Font font{"SimSun", 9.0f};
    int w = text_.Width(font, "abcd");
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 100, {""}},
        {"abcd abcd", w + 2, {"abcd", "abcd"}},
        {"abcd   abcd", w + 2, {"abcd", "abcd"}},
        {"abcdabcd", w + 2, {"abcd", "abcd"}},  // a word wider than the line is cut
        {"a\nb\r\nc\rd", 0, {"a", "b", "c", "d"}},
        {"麻将麻将", text_.Width(font, "麻将") + 1, {"麻将", "麻将"}},
        {"麻将，好", text_.Width(font, "麻将") + 1, {"麻", "将，好"}},  // no line starts with ，
        // A line narrower than one character holds one character.
        {"麻", 1, {"麻"}},
        {"麻将", 1, {"麻", "将"}},
        {"ab", 1, {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = text_.Layout(font, c.text, c.width);
        if (c.text == "麻将，好") {
            // The comma stays with the character before it, however the line fits.
            for (const std::string& line : got)
                EXPECT_NE(line.rfind("，", 0), 0u) << line;
            continue;
        }
        EXPECT_EQ(got, c.lines) << '"' << c.text << "\" in " << c.width;
    }
}

TEST_F(RenderTest, ListBoxesShowRowsFromTheTopIndexAndHighlightTheSelection) {
    auto f = MakeForm(100, 100);
    ListBox list("list");
    f->Add(list);
    Place(list, 0, 0, 100, 100);
    list.SetBackColor(kWhite);
    list.SetForeColor(kRed);
    for (const char* item : {"zero", "one", "two", "three"})
        list.AddItem(item);
    int lh = text_.LineHeight(list.GetFont());
    const uint32_t highlight = 0xFF3399FFu;

    list.SetListIndex(1);
    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(Ink(frame, highlight), (plat::render::Rect{0, lh, 100, 2 * lh}));
    EXPECT_FALSE(Ink(frame, Px(kRed), kTextTolerance).Empty()) << "item text";

    // The first row scrolled away: the scroll bar shows and the rows are narrower by it.
    list.SetTopIndex(1);
    frame = Compose(*f);
    EXPECT_EQ(Ink(frame, highlight),
              (plat::render::Rect{0, 0, 100 - plat::render::kScrollBarWidth, lh}));
    plat::render::Rect text = Ink(frame, Px(kRed), kTextTolerance);
    EXPECT_LT(text.y1, 4 * lh) << "three rows from the top index";
}

TEST_F(RenderTest, ListBoxesShowWholeRowsOnly) {
    auto f = MakeForm(100, 100, 0, 0, kBlue);
    ListBox list("list");
    f->Add(list);
    list.SetBackColor(kWhite);
    list.SetForeColor(kBlack);
    for (const char* item : {"zero", "one", "two", "three"})
        list.AddItem(item);
    int lh = text_.LineHeight(list.GetFont());
    Place(list, 0, 0, 100, 2 * lh + lh / 2);
    plat::render::Rect text = Ink(Compose(*f), Px(kBlack), kTextTolerance);
    EXPECT_LE(text.y1, 2 * lh) << "the third row would not fit";
    EXPECT_GT(text.y1, lh) << "the second row fits";
    // A box lower than a row still shows its first.
    Place(list, 0, 0, 100, lh / 2 + 2);
    EXPECT_FALSE(Ink(Compose(*f), Px(kBlack), kTextTolerance).Empty());
}

// A list shows a scroll bar only while some of its rows are out of sight, in the system's
// colours, with the rows narrower by it; its thumb is as long as the share of the rows in sight
// and stands where the top index is.
TEST_F(RenderTest, ListsShowAScrollBarWhileRowsAreOutOfSight) {
    auto f = MakeForm(120, 200, 0, 0, kBlue);
    ListBox list("list");
    f->Add(list);
    list.SetBackColor(kWhite);
    const int lh = text_.LineHeight(list.GetFont());
    Place(list, 0, 0, 120, static_cast<float>(6 * lh));  // six rows
    const uint32_t track = Px(0x80000000), face = Px(0x8000000F), highlight = 0xFF3399FFu;
    struct Case {
        int count;
        int top;
        bool shown;
        int total;  // rows the bar spans
    };
    const Case cases[] = {
        {0, 0, false, 0},   {6, 0, false, 6},   {7, 0, true, 7}, {7, 1, true, 7},
        {60, 27, true, 60}, {60, 54, true, 60}, {3, 2, true, 8},  // the last row on top
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " rows from " + std::to_string(k.top));
        list.Clear();
        for (int i = 0; i < k.count; ++i)
            list.AddItem("row " + std::to_string(i));
        if (k.count > 0) list.SetTopIndex(k.top);
        if (k.count > 0) list.SetListIndex(k.top);
        const plat::Bitmap frame = Compose(*f);
        const plat::render::Rect selected = Ink(frame, highlight);
        const plat::render::ListScrollBar bar =
            plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds, lh);
        ASSERT_EQ(bar.shown, k.shown);
        if (!k.shown) {
            // Where a bar would stand, only the rows and the list's white.
            for (int y = 0; y < 6 * lh; ++y) {
                if (k.count == 0 || y >= lh) {
                    ASSERT_EQ(frame.At(111, y), Px(kWhite)) << y;
                }
            }
            if (k.count > 0) {
                EXPECT_EQ(selected.x1, 120) << "rows as wide as the list";
            }
            continue;
        }
        EXPECT_EQ(bar.bar,
                  (plat::render::Rect{120 - plat::render::kScrollBarWidth, 0, 120, 6 * lh}));
        EXPECT_EQ(selected.x1, bar.bar.x0) << "rows narrower by the bar";
        // The thumb: the share of the rows in sight, placed by the top index.
        const int length = bar.track.Height() * 6 / k.total;
        const int free = bar.track.Height() - bar.thumb.Height();
        EXPECT_NEAR(bar.thumb.Height(), std::max(length, 8), 1);
        EXPECT_NEAR(bar.thumb.y0 - bar.track.y0, free * k.top / (k.total - 6), 1);
        // Drawn where it was measured: the thumb's face on the track's colour.
        const int mid = (bar.bar.x0 + bar.bar.x1) / 2;
        EXPECT_EQ(frame.At(mid, (bar.thumb.y0 + bar.thumb.y1) / 2), face);
        const int off = bar.thumb.y0 > bar.track.y0 ? bar.track.y0 : bar.track.y1 - 1;
        EXPECT_EQ(frame.At(mid, off), track);
    }
}

// Lists that follow another's top index show their rows from it, as wide as they are: the one
// bar of them all stands on the list they follow.
TEST_F(RenderTest, ListsFollowingAnotherShowItsRowsUnderItsOneBar) {
    const int lh = text_.LineHeight(plat::Font{});
    auto f = MakeForm(240, 6 * lh, 0, 0, kBlue);
    ListBox left("left"), right("right");
    for (ListBox* list : {&left, &right}) {
        f->Add(*list);
        list->SetBackColor(kWhite);
        for (int i = 0; i < 20; ++i)
            list->AddItem("row " + std::to_string(i));
    }
    Place(left, 0, 0, 120, static_cast<float>(6 * lh));
    Place(right, 120, 0, 120, static_cast<float>(6 * lh));
    left.FollowTopIndexOf(right);
    right.SetTopIndex(10);
    left.SetListIndex(11);
    const plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(Ink(frame, 0xFF3399FFu), (plat::render::Rect{0, lh, 120, 2 * lh}))
        << "row 11 second from the top, across the whole list";
    // Where a bar of its own would stand, the left list shows its rows; the right one's bar
    // stands at its right edge.
    const int mid = plat::render::kScrollBarWidth / 2;
    for (int y = 0; y < 6 * lh; ++y) {
        ASSERT_EQ(frame.At(120 - mid, y), y < lh || y >= 2 * lh ? Px(kWhite) : 0xFF3399FFu) << y;
    }
    const plat::render::ListScrollBar bar =
        plat::render::MeasureScrollBar(right, plat::render::Locate(right).bounds, lh);
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(bar.bar.x1, 240);
    EXPECT_EQ(frame.At(240 - mid, (bar.thumb.y0 + bar.thumb.y1) / 2), Px(0x8000000F));
}

TEST_F(RenderTest, TextBoxesShowTheirTextAndACaretWhileFocused) {
    auto f = MakeForm(100, 30, 0, 0, kBlue);
    plat::TextBox box("Chat");
    f->Add(box);
    Place(box, 0, 0, 100, 20);
    box.SetBackColor(kWhite);
    box.SetForeColor(kBlack);
    plat::Bitmap empty = Compose(*f);
    EXPECT_EQ(CountPixels(empty, Px(kBlack)), 0) << "an empty box without the focus";

    box.SetFocus();
    plat::render::Rect caret = Ink(Compose(*f), Px(kBlack));
    EXPECT_EQ(caret.Width(), 1) << "an empty focused box shows its caret";

    box.SetText("hello 你好");
    plat::render::Rect text = Ink(Compose(*f), Px(kBlack), kTextTolerance);
    EXPECT_GT(text.Width(), 20);
    // Text too long for the box scrolls so the caret at its end stays inside.
    box.SetText(std::string(60, 'W'));
    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(97, 10) | 0xFF000000u, Px(kBlack)) << "caret at the right edge";
}

TEST_F(RenderTest, BrowsersCustomControlsAndTheWindowPicture) {
    struct Surface : plat::Control {
        Surface() : Control(plat::ControlKind::Custom, "anim") {}
        std::unique_ptr<plat::Control> CloneHidden() const override { return nullptr; }
        const plat::Bitmap* CustomSurface() const override { return &bitmap; }
        plat::Bitmap bitmap{4, 4, 0xFF00FF00u};
    };
    auto f = MakeForm(80, 40, 0, 0, kBlue);
    f->SetPicture(Solid(10, 10, Px(kRed)));
    plat::WebBrowser web("WebBrowser1");
    f->Add(web);
    Place(web, 20, 0, 40, 30);
    web.Navigate("http://127.0.0.1/ad");
    Surface anim;
    f->Add(anim);
    Place(anim, 70, 0, 8, 8);

    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(0, 0), Px(kRed)) << "window picture at its own size";
    EXPECT_EQ(frame.At(10, 10), Px(kBlue));
    // A browser whose page has not arrived is blank (its pages are drawn by the page's tests).
    EXPECT_EQ(frame.At(20, 0), 0xFFFFFFFFu) << "blank browser";
    EXPECT_EQ(frame.At(50, 25), 0xFFFFFFFFu) << "blank browser";
    EXPECT_EQ(Ink(frame, 0xFFFFFFFFu), (plat::render::Rect{20, 0, 60, 30}));
    EXPECT_EQ(Ink(frame, 0xFF00FF00u), (plat::render::Rect{70, 0, 74, 4}));
}

TEST_F(RenderTest, ColoursAndSystemColours) {
    struct Case {
        plat::OleColor color;
        uint32_t argb;
    };
    const Case cases[] = {
        {Rgb(0, 128, 0), 0xFF008000u}, {Rgb(128, 255, 255), 0xFF80FFFFu},
        {0x8000000Fu, 0xFFF0F0F0u},    {0x80000005u, 0xFFFFFFFFu},
        {0x80000012u, 0xFF000000u},    {0x800000FFu, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::render::ToArgb(c.color), c.argb) << std::hex << c.color;
}

TEST_F(RenderTest, LayeredWindowsCarryTheirOpacityAndShapedOnesTheirRegion) {
    auto f = MakeForm(10, 10, 0, 0, kWhite);
    f->SetOpacity(200);
    plat::Bitmap frame = Compose(*f);
    EXPECT_EQ(frame.At(5, 5) >> 24, 200u);
    f->SetOpacity(std::nullopt);
    f->SetRegion({plat::PixelRect{0, 0, 5, 10}, plat::PixelRect{5, 5, 20, 20}});
    frame = Compose(*f);
    EXPECT_EQ(frame.At(2, 2) >> 24, 255u);
    EXPECT_EQ(frame.At(7, 2) >> 24, 0u) << "outside the region";
    EXPECT_EQ(frame.At(7, 7) >> 24, 255u);
}

TEST_F(RenderTest, TheScreenStacksWindowsBlendsLayeredOnesAndCutsShapedOnes) {
    auto back = MakeForm(40, 40, 0, 0, kBlue);
    auto top = MakeForm(20, 20, 10, 10, kRed);
    auto pinned = MakeForm(10, 10, 0, 0, kGreen);
    pinned->SetTopmost(true);
    back->ZOrder(0);  // in front of the red one, still behind the topmost green one

    plat::Bitmap screen = compositor_.ComposeScreen(app_, 320, 240);
    EXPECT_EQ(screen.At(5, 5), Px(kGreen)) << "topmost above a window brought to the front";
    EXPECT_EQ(screen.At(15, 15), Px(kBlue));
    EXPECT_EQ(screen.At(35, 35), Px(kBlue));
    EXPECT_EQ(screen.At(45, 45), 0xFF000000u) << "the desktop";

    top->ZOrder(0);
    top->SetOpacity(128);
    screen = compositor_.ComposeScreen(app_, 320, 240);
    uint32_t mixed = screen.At(15, 15);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 255), 128, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 255), 127, 1);

    top->SetOpacity(std::nullopt);
    top->SetRegion({plat::PixelRect{0, 0, 10, 10}});
    screen = compositor_.ComposeScreen(app_, 320, 240);
    EXPECT_EQ(screen.At(15, 15), Px(kRed));
    EXPECT_EQ(screen.At(25, 25), Px(kBlue)) << "outside the region the window below shows";

    top->SetWindowState(plat::WindowState::Minimized);
    pinned->Hide();
    screen = compositor_.ComposeScreen(app_, 320, 240);
    EXPECT_EQ(screen.At(15, 15), Px(kBlue)) << "a minimised window is not on screen";
    EXPECT_EQ(screen.At(5, 5), Px(kBlue)) << "nor a hidden one";
}

TEST_F(RenderTest, BorderedPictureBoxesInsetTheirChildren) {
    auto f = MakeForm(30, 30);
    PictureBox box("box");
    f->Add(box);
    Place(box, 0, 0, 20, 20);
    box.SetBorderStyle(1);
    box.SetBackColor(kBlue);
    Image img("img");
    box.Add(img);
    img.SetPicture(Solid(30, 30, Px(kRed)));
    EXPECT_EQ(Ink(Compose(*f), Px(kRed)), (plat::render::Rect{2, 2, 18, 18}));
    EXPECT_EQ(plat::render::Locate(img).bounds.x0, 2);
}

TEST_F(RenderTest, RedrawingUnchangedTextRendersNothingNew) {
    auto f = MakeForm(200, 50);
    Label l("l");
    f->Add(l);
    Place(l, 0, 0, 200, 50);
    l.SetCaption("岱澜 table 1 2 3");
    Compose(*f);
    size_t runs = text_.CachedRuns();
    EXPECT_GT(runs, 0u);
    Compose(*f);
    Compose(*f);
    EXPECT_EQ(text_.CachedRuns(), runs);
}

}  // namespace
}  // namespace render_test
