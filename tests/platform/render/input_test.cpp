// Which control the mouse reaches, in which units, and in which order the events come.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/hit_test.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/mouse_router.h"
#include "platform/render/render_fixture.h"

namespace render_test {
namespace {

using plat::Image;
using plat::Label;
using plat::PictureBox;

// A table window in miniature: the window measures in twips, the table picture box in pixels.
class InputTest : public RenderTest {
  protected:
    InputTest() : router_(app_, text_) {
        form_ = MakeForm(100, 100);
        form_->Add(pic_);
        pic_.Move(10 * 15, 10 * 15, 60 * 15, 60 * 15);
        for (auto* c : std::initializer_list<plat::Control*>{&tile_, &name_, &hidden_, &off_})
            pic_.Add(*c);
        tile_.SetStretch(true);
        tile_.Move(5, 5, 20, 20);    // window pixels 15..35
        name_.Move(15, 15, 20, 20);  // window pixels 25..45, above the tile
        hidden_.Move(0, 0, 60, 60);
        hidden_.SetVisible(false);
        off_.Move(40, 40, 10, 10);  // window pixels 50..60
        off_.SetEnabled(false);
        form_->Add(chat_);
        chat_.Move(75 * 15, 10 * 15, 20 * 15, 10 * 15);
        form_->Add(under_);
        under_.Move(75 * 15, 10 * 15, 20 * 15, 10 * 15);  // light: beneath the text box
        form_->Add(caption_);
        caption_.Move(75 * 15, 50 * 15, 20 * 15, 10 * 15);

        for (plat::Control* c : std::initializer_list<plat::Control*>{
                 &pic_, &tile_, &name_, &hidden_, &off_, &chat_, &under_, &caption_}) {
            Log(*c);
        }
        form_->OnMouseDown = [this](int b, int, float x, float y) { Add("form", "down", b, x, y); };
        form_->OnMouseUp = [this](int b, int, float x, float y) { Add("form", "up", b, x, y); };
        form_->OnClick = [this] { log_.push_back("form click"); };
    }

    void Log(plat::Control& c) {
        std::string n = c.Name();
        auto& ev = c.Events();
        ev.MouseDown = [this, n](int, int b, int, float x, float y) { Add(n, "down", b, x, y); };
        ev.MouseUp = [this, n](int, int b, int, float x, float y) { Add(n, "up", b, x, y); };
        ev.MouseMove = [this, n](int, int b, int, float x, float y) { Add(n, "move", b, x, y); };
        ev.Click = [this, n](int) { log_.push_back(n + " click"); };
        ev.DblClick = [this, n](int) { log_.push_back(n + " dblclick"); };
        ev.GotFocus = [this, n](int) { log_.push_back(n + " focus"); };
    }
    void Add(const std::string& who, const char* what, int button, float x, float y) {
        log_.push_back(who + " " + what + " " + std::to_string(button) + " " +
                       std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    }
    void ClickAt(int x, int y, int64_t t = 0) {
        router_.Press(*form_, x, y, plat::kLeftButton, 0, t);
        router_.Release(*form_, x, y, plat::kLeftButton, 0);
    }
    std::vector<std::string> Take() { return std::exchange(log_, {}); }

    plat::render::MouseRouter router_;
    std::unique_ptr<plat::Form> form_;
    PictureBox pic_{"Pic1"};
    Image tile_{"tile"};
    Label name_{"name"};
    Image hidden_{"hidden"};
    Image off_{"off"};
    plat::TextBox chat_{"Chat"};
    Image under_{"under"};
    Label caption_{"caption"};
    std::vector<std::string> log_;
};

TEST_F(InputTest, TheTopmostVisibleEnabledControlUnderThePointerIsHit) {
    struct Case {
        int x, y;
        const char* expect;  // control name, or "" for the window
    };
    const Case cases[] = {
        {20, 20, "tile"},  // only the tile
        {30, 30, "name"},  // tile and label overlap: the later child
        {55, 55, "Pic1"},  // a disabled image lets the mouse through to its container
        {5, 5, ""},        // the window's own background
        {80, 12, "Chat"},  // the windowed text box above the light image at its place
        {80, 52, "caption"}, {150, 150, ""},  // outside the window's client area
        {-1, 50, ""},
    };
    for (const Case& c : cases) {
        plat::render::MouseTarget t = plat::render::HitTest(*form_, c.x, c.y);
        EXPECT_EQ(t.control ? t.control->Name() : "", c.expect) << c.x << "," << c.y;
    }
    pic_.SetEnabled(false);
    EXPECT_EQ(plat::render::HitTest(*form_, 20, 20).control, nullptr)
        << "a disabled container hides its children";
}

TEST_F(InputTest, PositionsComeInTheUnitsOfTheTarget) {
    // Inside the picture box: its pixels, from the control's corner.
    ClickAt(20, 21);
    // The picture box itself: its own pixels from its client origin.
    ClickAt(65, 66);
    // Controls on the window and the window: twips.
    ClickAt(80, 52);
    ClickAt(5, 6);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "tile down 1 5,6", "tile up 1 5,6", "tile click", "Pic1 focus",
                          "Pic1 down 1 55,56", "Pic1 up 1 55,56", "Pic1 click",
                          "caption down 1 75,30", "caption up 1 75,30", "caption click",
                          "form down 1 75,90", "form up 1 75,90", "form click"}));
}

TEST_F(InputTest, ThePressedControlKeepsTheMouseAndClicksOnlyWhenReleasedOverIt) {
    router_.Press(*form_, 20, 20, plat::kLeftButton, 0, 0);
    router_.Motion(*form_, 5, 5, 0);
    router_.Release(*form_, 5, 5, plat::kLeftButton, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tile down 1 5,5", "tile move 1 -10,-10",
                                                "tile up 1 -10,-10"}));
    // Without a button the mouse goes to what is under it.
    router_.Motion(*form_, 30, 30, 0);
    router_.Motion(*form_, 5, 5, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"name move 0 5,5"}));
    // The right button: no click.
    router_.Press(*form_, 20, 20, plat::kRightButton, 0, 0);
    router_.Release(*form_, 20, 20, plat::kRightButton, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tile down 2 5,5", "tile up 2 5,5"}));
}

TEST_F(InputTest, ASecondQuickPressIsADoubleClick) {
    ClickAt(20, 20, 1000);
    ClickAt(21, 21, 1300);
    ClickAt(21, 21, 1400);  // a third press starts over
    EXPECT_EQ(Take(), (std::vector<std::string>{"tile down 1 5,5", "tile up 1 5,5", "tile click",
                                                "tile dblclick", "tile up 1 6,6", "tile down 1 6,6",
                                                "tile up 1 6,6", "tile click"}));
    struct Case {
        int64_t secondAt;
        int secondX;
        bool dbl;
    };
    const Case cases[] = {
        {10'500, 20, true}, {10'501, 20, false}, {10'100, 23, false}, {10'100, 22, true}};
    for (const Case& c : cases) {
        ClickAt(20, 20, 10'000);
        Take();
        ClickAt(c.secondX, 20, c.secondAt);
        std::vector<std::string> got = Take();
        EXPECT_EQ(std::find(got.begin(), got.end(), "tile dblclick") != got.end(), c.dbl)
            << c.secondAt << " " << c.secondX;
        ClickAt(100, 100, 100'000);  // outside: disarm
        Take();
    }
}

TEST_F(InputTest, PressingATextBoxFocusesItFirst) {
    ClickAt(80, 12);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Chat focus", "Chat down 1 75,30",
                                                "Chat up 1 75,30", "Chat click"}));
    EXPECT_TRUE(chat_.HasFocus());
    ClickAt(20, 20);
    EXPECT_TRUE(chat_.HasFocus()) << "a light control does not take the focus";
}

// A press on something that takes no click leaves the keyboard where it was; the container
// beneath a disabled control still hears the press.
TEST_F(InputTest, APressOnWhatTakesNoClickLeavesTheFocusWhereItWas) {
    struct Case {
        const char* what;
        int x, y;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a disabled image", 55, 55, {"Pic1 down 1 45,45", "Pic1 up 1 45,45", "Pic1 click"}},
        {"a label", 80, 52, {"caption down 1 75,30", "caption up 1 75,30", "caption click"}},
        {"the bare window", 5, 5, {"form down 1 75,75", "form up 1 75,75", "form click"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        chat_.SetFocus();
        Take();
        ClickAt(k.x, k.y, 0);
        EXPECT_EQ(Take(), k.events);
        EXPECT_TRUE(chat_.HasFocus());
    }
    // Inside a disabled picture box the press reaches the window and moves no focus either.
    pic_.SetEnabled(false);
    ClickAt(20, 20, 0);
    EXPECT_TRUE(chat_.HasFocus());
    // The bare table picture itself takes the focus.
    pic_.SetEnabled(true);
    ClickAt(12, 12, 0);
    EXPECT_TRUE(pic_.HasFocus());
}

TEST_F(InputTest, ListBoxesSelectTheRowUnderThePressAndScrollWithTheWheel) {
    plat::ListBox list("list");
    form_->Add(list);
    list.Move(0, 70 * 15, 60 * 15, 30 * 15);
    for (int i = 0; i < 10; ++i)
        list.AddItem("row " + std::to_string(i));
    Log(list);
    int lh = text_.LineHeight(list.GetFont());
    ClickAt(5, 70 + lh + 1, 0);
    EXPECT_EQ(list.ListIndex(), 1);
    ClickAt(5, 70 + lh + 1, 100);
    // The row is selected (Click) before the press reaches the list's MouseDown, which then
    // reads the new selection.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{
                  "list focus", "list click", "list down 1 75," + std::to_string((lh + 1) * 15),
                  "list up 1 75," + std::to_string((lh + 1) * 15), "list dblclick",
                  "list up 1 75," + std::to_string((lh + 1) * 15)}));
    router_.Wheel(*form_, 5, 75, -1);
    EXPECT_EQ(list.TopIndex(), 3);
    router_.Wheel(*form_, 5, 75, -10);
    EXPECT_EQ(list.TopIndex(), 10 - 30 / lh) << "stops with the last row at the bottom";
    router_.Wheel(*form_, 5, 75, 10);
    EXPECT_EQ(list.TopIndex(), 0);
}

// A list's scroll bar: the arrows step, the track pages, the thumb drags, the wheel turns, all
// within the rows there are; the list hears none of it, takes no focus and selects no row.
TEST_F(InputTest, AListsScrollBarMovesTheTopIndexWithinItsRows) {
    auto f = MakeForm(200, 200, 150, 0);
    plat::ListBox list("list");
    f->Add(list);
    const int lh = text_.LineHeight(list.GetFont());
    list.Move(10 * 15, 10 * 15, 100 * 15, static_cast<float>(5 * lh * 15));  // five rows
    for (int i = 0; i < 20; ++i)
        list.AddItem("row " + std::to_string(i));
    Log(list);
    plat::TextBox other("other");
    f->Add(other);
    other.Move(10 * 15, 150 * 15, 50 * 15, 20 * 15);
    other.SetFocus();
    auto bar = [&] {
        return plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds, lh);
    };
    auto press = [&](const plat::render::Rect& r) {
        const int x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        router_.Press(*f, x, y, plat::kLeftButton, 0, 0);
        router_.Release(*f, x, y, plat::kLeftButton, 0);
    };
    // The track from y0 to y1, across the bar.
    auto track = [&](int y0, int y1) {
        return plat::render::Rect{bar().bar.x0, y0, bar().bar.x1, y1};
    };
    ASSERT_TRUE(bar().shown);

    struct Step {
        const char* what;
        std::function<void()> act;
        int top;
    };
    const Step steps[] = {
        {"the up arrow at the top", [&] { press(bar().up); }, 0},
        {"the down arrow", [&] { press(bar().down); }, 1},
        {"the down arrow again", [&] { press(bar().down); }, 2},
        {"the track below the thumb", [&] { press(track(bar().thumb.y1, bar().track.y1)); }, 6},
        {"the track above the thumb", [&] { press(track(bar().track.y0, bar().thumb.y0)); }, 2},
        {"the wheel towards the user", [&] { router_.Wheel(*f, 50, 20, -2); }, 8},
        {"the wheel far towards the user", [&] { router_.Wheel(*f, 50, 20, -40); }, 15},
        {"the down arrow at the bottom", [&] { press(bar().down); }, 15},
        {"the wheel far away from the user", [&] { router_.Wheel(*f, 50, 20, 40); }, 0},
    };
    for (const Step& k : steps) {
        k.act();
        EXPECT_EQ(list.TopIndex(), k.top) << k.what;
    }

    // The thumb follows the pointer along the track, and stops at the ends.
    const plat::render::ListScrollBar taken = bar();
    const int free = taken.track.Height() - taken.thumb.Height();
    const int x = (taken.thumb.x0 + taken.thumb.x1) / 2, y = taken.thumb.y0 + 2;
    router_.Press(*f, x, y, plat::kLeftButton, 0, 0);
    router_.Motion(*f, x + 40, y + free / 2, 0);
    EXPECT_NEAR(list.TopIndex(), 8, 1) << "half way down the track";
    EXPECT_NEAR(bar().thumb.y0, taken.thumb.y0 + free / 2, free / 15 + 1)
        << "the thumb stands where the pointer holds it";
    router_.Motion(*f, x, y + 1000, 0);
    EXPECT_EQ(list.TopIndex(), 15);
    router_.Motion(*f, x, y - 1000, 0);
    EXPECT_EQ(list.TopIndex(), 0);
    router_.Motion(*f, x, y + free * 3 / 4, 0);
    router_.Release(*f, x, y + free * 3 / 4, plat::kLeftButton, 0);
    const int dropped = list.TopIndex();
    EXPECT_NEAR(dropped, 11, 1);
    router_.Motion(*f, x, y + 1000, 0);
    EXPECT_EQ(list.TopIndex(), dropped) << "released, the thumb stays";

    // None of it reached the list: no event, no row, no focus.
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_TRUE(other.HasFocus());
    // A double press on an arrow is two steps, not a double click.
    press(bar().up);
    press(bar().up);
    EXPECT_EQ(list.TopIndex(), dropped - 2);
    EXPECT_EQ(Take(), std::vector<std::string>{});

    // Rows that go while the thumb is held (a history dropping its oldest lines): the drag
    // stays within the rows left.
    const plat::render::Rect thumb = bar().thumb;
    router_.Press(*f, x, (thumb.y0 + thumb.y1) / 2, plat::kLeftButton, 0, 0);
    for (int i = 0; i < 12; ++i)
        list.RemoveItem(0);
    router_.Motion(*f, x, y + 1000, 0);
    EXPECT_EQ(list.TopIndex(), 7);
    list.Clear();
    router_.Motion(*f, x, y - 1000, 0);
    router_.Release(*f, x, y - 1000, plat::kLeftButton, 0);
    EXPECT_EQ(list.TopIndex(), 0);
}

// A list the program scrolled past its last full page (its last row on top, as the chat history
// keeps it): the bar shows that rows lie above, its thumb stands at the bottom, and nothing
// scrolls it further down or back by a step down.
TEST_F(InputTest, AListScrolledPastItsLastPageScrollsOnlyUpwards) {
    auto f = MakeForm(200, 200, 150, 0);
    plat::ListBox list("list");
    f->Add(list);
    const int lh = text_.LineHeight(list.GetFont());
    list.Move(10 * 15, 10 * 15, 100 * 15, static_cast<float>(5 * lh * 15));
    for (int i = 0; i < 3; ++i)
        list.AddItem("line " + std::to_string(i));
    auto bar = [&] {
        return plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds, lh);
    };
    EXPECT_FALSE(bar().shown) << "three rows fit";
    list.SetTopIndex(2);
    ASSERT_TRUE(bar().shown) << "the rows above are out of sight";
    EXPECT_EQ(bar().thumb.y1, bar().track.y1);
    auto pressDown = [&] {
        const plat::render::Rect r = bar().down;
        router_.Press(*f, r.x0 + 2, r.y0 + 2, plat::kLeftButton, 0, 0);
        router_.Release(*f, r.x0 + 2, r.y0 + 2, plat::kLeftButton, 0);
    };
    pressDown();
    router_.Wheel(*f, 50, 20, -3);
    EXPECT_EQ(list.TopIndex(), 2);
    router_.Wheel(*f, 50, 20, 1);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_FALSE(bar().shown) << "every row in sight again";
}

// Lists side by side that follow the rightmost one's top index: whatever moves it (its bar's
// arrows, track and thumb, the wheel over any of them, the program) moves them all, and a press
// on any of them selects the row drawn under the pointer.
TEST_F(InputTest, ListsFollowingAnotherScrollAsOne) {
    auto f = MakeForm(300, 200, 150, 0);
    plat::ListBox num("num"), left("left"), right("right");
    const int lh = text_.LineHeight(right.GetFont());
    int x = 10;
    for (plat::ListBox* list : {&num, &left, &right}) {
        f->Add(*list);
        list->Move(x * 15.0f, 10 * 15, 80 * 15, static_cast<float>(5 * lh * 15));  // five rows
        x += 90;
        for (int i = 0; i < 40; ++i)
            list->AddItem(list->Name() + " " + std::to_string(i));
    }
    num.FollowTopIndexOf(right);
    left.FollowTopIndexOf(num);  // follows the list num follows
    EXPECT_TRUE(&left.ScrollLeader() == &right);
    auto bar = [&](const plat::ListBox& list) {
        return plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds, lh);
    };
    ASSERT_TRUE(bar(right).shown);
    EXPECT_FALSE(bar(num).shown) << "no bar of its own";
    EXPECT_FALSE(bar(left).shown);
    auto press = [&](const plat::render::Rect& r) {
        const int px = (r.x0 + r.x1) / 2, py = (r.y0 + r.y1) / 2;
        router_.Press(*f, px, py, plat::kLeftButton, 0, 0);
        router_.Release(*f, px, py, plat::kLeftButton, 0);
    };
    auto track = [&](int y0, int y1) {
        return plat::render::Rect{bar(right).bar.x0, y0, bar(right).bar.x1, y1};
    };
    // Thumb dragged to the pointer's height, in the track.
    auto drag = [&](int dy) {
        const plat::render::Rect t = bar(right).thumb;
        const int px = (t.x0 + t.x1) / 2, py = t.y0 + 1;
        router_.Press(*f, px, py, plat::kLeftButton, 0, 0);
        router_.Motion(*f, px, py + dy, 0);
        router_.Release(*f, px, py + dy, plat::kLeftButton, 0);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int top;
    };
    const Step steps[] = {
        {"the down arrow", [&] { press(bar(right).down); }, 1},
        {"the track below the thumb",
         [&] { press(track(bar(right).thumb.y1, bar(right).track.y1)); }, 5},
        {"the wheel over the first list", [&] { router_.Wheel(*f, 20, 20, -1); }, 8},
        {"the wheel over the middle list", [&] { router_.Wheel(*f, 110, 20, -2); }, 14},
        {"the wheel over the bar's list", [&] { router_.Wheel(*f, 200, 20, 1); }, 11},
        {"the track above the thumb",
         [&] { press(track(bar(right).track.y0, bar(right).thumb.y0)); }, 7},
        {"the up arrow", [&] { press(bar(right).up); }, 6},
        {"the thumb to the bottom", [&] { drag(1000); }, 35},
        {"the thumb to the top", [&] { drag(-1000); }, 0},
        {"the wheel far down over the first list", [&] { router_.Wheel(*f, 20, 20, -40); }, 35},
        {"the program, through the first list", [&] { num.SetTopIndex(20); }, 20},
    };
    for (const Step& k : steps) {
        k.act();
        EXPECT_EQ((std::vector<int>{num.TopIndex(), left.TopIndex(), right.TopIndex()}),
                  (std::vector<int>{k.top, k.top, k.top}))
            << k.what;
    }

    // A press on the third row shown, in any list: row 22 of that list.
    int64_t t = 0;
    auto click = [&](int px, int py) {
        router_.Press(*f, px, py, plat::kLeftButton, 0, t += 1000);
        router_.Release(*f, px, py, plat::kLeftButton, 0);
    };
    for (plat::ListBox* list : {&num, &left, &right}) {
        const plat::render::Rect r = plat::render::Locate(*list).bounds;
        click(r.x0 + 5, r.y0 + 2 * lh + lh / 2);
        EXPECT_EQ(list->ListIndex(), 22) << list->Name();
    }

    // Lists of different lengths: the bar spans the longest, a shorter one shows white past its
    // end and selects nothing there, and when rows go the top index stays within those left.
    right.Clear();
    for (int i = 0; i < 10; ++i)
        right.AddItem("right " + std::to_string(i));
    EXPECT_EQ(right.TopIndex(), 20) << "the first list still holds 40";
    EXPECT_EQ(bar(right).lastTop, 35);
    click(bar(right).items.x0 + 5, bar(right).items.y0 + lh / 2);
    EXPECT_EQ(right.ListIndex(), -1);
    for (int i = 0; i < 10; ++i)
        left.RemoveItem(0);
    num.Clear();
    EXPECT_EQ(right.TopIndex(), 20) << "30 rows left in the middle list";
    for (int i = 0; i < 25; ++i)
        left.RemoveItem(0);
    EXPECT_EQ(num.TopIndex(), 9) << "the last of the ten rows left";
    plat::ListBox other("other");
    EXPECT_THROW(right.FollowTopIndexOf(other), plat::RuntimeError) << "a list followed";
    EXPECT_THROW(right.FollowTopIndexOf(num), plat::RuntimeError) << "a list it leads";
    {
        plat::ListBox longer("longer");
        for (int i = 0; i < 50; ++i)
            longer.AddItem("x");
        longer.FollowTopIndexOf(right);
        EXPECT_EQ(right.ScrollRows(), 50);
    }
    EXPECT_EQ(right.ScrollRows(), 10) << "a list gone is followed no longer";
}

TEST_F(InputTest, AControlUnloadedByItsOwnHandlerIsNotReachedAgain) {
    plat::ControlArray<Image> tiles("MJ_Image", pic_);
    Image& first = tiles.Define(0);
    first.SetStretch(true);
    first.Move(0, 0, 4, 4);
    Image& loaded = tiles.Load(1);
    loaded.SetVisible(true);
    loaded.Move(0, 50, 10, 10);  // window pixels 10..20, 60..70
    int downs = 0, ups = 0;
    tiles.Events().MouseDown = [&](int index, int, int, float, float) {
        ++downs;
        tiles.Unload(index);
    };
    tiles.Events().MouseUp = [&](int, int, int, float, float) { ++ups; };
    router_.Press(*form_, 12, 62, plat::kLeftButton, 0, 0);
    router_.Motion(*form_, 13, 62, 0);
    router_.Release(*form_, 12, 62, plat::kLeftButton, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Pic1 move 0 3,52"}))
        << "the box is under the pointer now";
}

TEST_F(InputTest, AWindowMoveTakesTheMouseFromThePressedControl) {
    name_.Events().MouseDown = [this](int, int, int, float, float) { router_.Cancel(); };
    router_.Press(*form_, 30, 30, plat::kLeftButton, 0, 0);
    router_.Release(*form_, 30, 30, plat::kLeftButton, 0);
    EXPECT_TRUE(Take().empty()) << "no release, no click after the move";
}

}  // namespace
}  // namespace render_test
