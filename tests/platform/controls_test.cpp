// Control arrays and z-order: a loaded member is a hidden copy of member 0 in member 0's
// container, members share their events, and every index is range-checked.
#include <gtest/gtest.h>

#include "platform/core/checked_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "support/world.h"

namespace {

using plat::ControlArray;
using plat::Image;
using plat::PictureBox;
using plat::RuntimeError;

int ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.Code();
    }
    return 0;
}

TEST(ControlArrays, LoadMakesAHiddenCopyOfMemberZeroInItsContainer) {
    PictureBox form("frm"), table("Pic1");
    form.Add(table);
    ControlArray<Image> tiles("MJ_Image", form);
    Image& first = tiles.Define(0, table);
    first.Move(10, 20, 30, 40);
    first.SetForeColor(plat::Rgb(1, 2, 3));
    first.SetFontSize(14);
    first.SetTag("t");
    first.SetVisible(true);

    Image& loaded = tiles.Load(5);
    EXPECT_FALSE(loaded.Visible());
    EXPECT_EQ(loaded.Index(), 5);
    EXPECT_EQ(loaded.Parent(), &table);
    EXPECT_FLOAT_EQ(loaded.Left(), 10);
    EXPECT_FLOAT_EQ(loaded.Top(), 20);
    EXPECT_FLOAT_EQ(loaded.Width(), 30);
    EXPECT_FLOAT_EQ(loaded.Height(), 40);
    EXPECT_EQ(loaded.ForeColor(), plat::Rgb(1, 2, 3));
    EXPECT_FLOAT_EQ(loaded.GetFont().size, 14);
    EXPECT_EQ(loaded.Tag(), "t");
    EXPECT_EQ(tiles.UBound(), 5);
    EXPECT_FALSE(tiles.Exists(3));

    // One handler for every member, told which member it is.
    std::vector<int> clicked;
    tiles.Events().Click = [&](int index) { clicked.push_back(index); };
    loaded.Events().Click(loaded.Index());
    first.Events().Click(first.Index());
    EXPECT_EQ(clicked, (std::vector<int>{5, 0}));

    tiles.Unload(5);
    EXPECT_FALSE(tiles.Exists(5));
    EXPECT_EQ(table.Children().size(), 1u);  // the unloaded member has left its container
    EXPECT_EQ(tiles.UBound(), 0);
}

TEST(ControlArrays, IndexesOutsideTheLoadedMembersAreRunTimeErrors) {
    PictureBox form("frm");
    ControlArray<Image> tiles("MJ_Image", form);
    tiles.Define(0);
    tiles.Load(1);
    EXPECT_EQ(ErrorCode([&] { tiles[2]; }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorCode([&] { tiles[-1]; }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorCode([&] { tiles.Load(-1); }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorCode([&] { tiles.Load(1); }), 360);  // already loaded
    EXPECT_EQ(ErrorCode([&] { tiles.Unload(0); }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorCode([&] { tiles.Unload(7); }), RuntimeError::kSubscriptOutOfRange);
}

// An index is a 16-bit number: a member beyond 32767 is never made, however far a packet or a
// file asks for it.
TEST(ControlArrays, LoadRefusesIndexesBeyond32767) {
    PictureBox form("frm");
    ControlArray<Image> tiles("MJ_Image", form);
    tiles.Define(0);
    EXPECT_EQ(ErrorCode([&] { tiles.Load(40000); }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorCode([&] { tiles.Load(32768); }), RuntimeError::kSubscriptOutOfRange);
    EXPECT_FALSE(tiles.Exists(40000));
    EXPECT_EQ(tiles.UBound(), 0);
    EXPECT_EQ(form.Children().size(), 1u);
    tiles.Load(32767);
    EXPECT_TRUE(tiles.Exists(32767));
}

TEST(CheckedArrays, AnIndexOutsideTheArrayIsASubscriptError) {
    plat::CheckedArray<int16_t, 4> seats{1, 2, 3, 4};
    for (long long index : {-1LL, 4LL, 255LL, -32768LL, 1LL << 40}) {
        EXPECT_EQ(ErrorCode([&] { seats[index] = 9; }), RuntimeError::kSubscriptOutOfRange)
            << index;
    }
    EXPECT_EQ(seats, (plat::CheckedArray<int16_t, 4>{1, 2, 3, 4}));
    const auto& view = seats;
    EXPECT_EQ(ErrorCode([&] { (void)view.at(4); }), RuntimeError::kSubscriptOutOfRange);
    seats[uint8_t{3}] = 7;
    EXPECT_EQ(view[3], 7);
}

TEST(ZOrder, ZeroBringsToTheFrontOneSendsToTheBack) {
    PictureBox table("Pic1");
    Image a("a"), b("b"), c("c");
    table.Add(a);
    table.Add(b);
    table.Add(c);
    using V = std::vector<plat::Control*>;
    ASSERT_EQ(table.Children(), (V{&a, &b, &c}));  // back to front
    a.ZOrder(0);
    EXPECT_EQ(table.Children(), (V{&b, &c, &a}));
    c.ZOrder(1);
    EXPECT_EQ(table.Children(), (V{&c, &b, &a}));
    b.ZOrder();
    EXPECT_EQ(table.Children(), (V{&c, &a, &b}));
}

// A control put over a sibling goes just in front of it and stays behind what was in front of
// it, from either side; a control of another parent, or the control itself, changes nothing.
TEST(ZOrder, OverASiblingIsJustInFrontOfIt) {
    PictureBox table("Pic1"), other("Pic2");
    Image a("a"), b("b"), c("c"), d("d"), elsewhere("e");
    for (Image* i : {&a, &b, &c, &d})
        table.Add(*i);
    other.Add(elsewhere);
    using V = std::vector<plat::Control*>;
    d.ZOrderOver(a);
    EXPECT_EQ(table.Children(), (V{&a, &d, &b, &c}));
    a.ZOrderOver(c);
    EXPECT_EQ(table.Children(), (V{&d, &b, &c, &a}));
    c.ZOrderOver(a);
    EXPECT_EQ(table.Children(), (V{&d, &b, &a, &c}));
    c.ZOrderOver(c);
    b.ZOrderOver(elsewhere);
    EXPECT_EQ(table.Children(), (V{&d, &b, &a, &c}));
}

// A text box edits at its caret: typing inserts there, Backspace deletes the character before
// it, Left, Right, Home and End move it; the Change event sees the caret already moved.
TEST(TextBoxes, TypingAndBackspaceWorkAtTheCaret) {
    test::World world;
    plat::App app(world.Loop(), world.Registry(), plat::AppConfig{});
    plat::Form form(app, "f");
    plat::TextBox box("Chat");
    form.Add(box);
    form.Show();
    box.SetFocus();
    std::vector<int> caretAtChange;
    box.Events().Change = [&](int) { caretAtChange.push_back(box.SelStart()); };
    auto key = [&](int code) { form.DispatchKeyDown(code, 0); };
    constexpr int kEnd = 35, kHome = 36, kLeft = 37, kRight = 39;

    box.TypeText("你好吗");
    EXPECT_EQ(box.SelStart(), 3);
    key(kLeft);
    box.TypeText("b");
    EXPECT_EQ(box.Text(), "你好b吗");
    EXPECT_EQ(box.SelStart(), 3);
    key(kHome);
    box.TypeText("\b");
    EXPECT_EQ(box.Text(), "你好b吗") << "nothing before the caret";
    key(kRight);
    key(kRight);
    box.TypeText("\b");
    EXPECT_EQ(box.Text(), "你b吗") << "the character before the caret, not the last";
    EXPECT_EQ(box.SelStart(), 1);
    key(kEnd);
    EXPECT_EQ(box.SelStart(), 3);
    key(kRight);
    EXPECT_EQ(box.SelStart(), 3) << "not past the end";
    key(kHome);
    key(kLeft);
    EXPECT_EQ(box.SelStart(), 0) << "not before the start";
    EXPECT_EQ(caretAtChange, (std::vector<int>{1, 2, 3, 3, 1}));

    // A key the handlers take away does not move the caret; setting the text puts it at the end.
    box.Events().KeyDown = [](int, int& code, int) { code = 0; };
    key(kEnd);
    EXPECT_EQ(box.SelStart(), 0);
    box.SetText("abc");
    EXPECT_EQ(box.SelStart(), 3);
    box.SetSelStart(99);
    EXPECT_EQ(box.SelStart(), 3);
}

// The colour of a window's pixel: its picture where that is opaque, its back colour elsewhere,
// a system colour as the desktop scheme gives it.
TEST(Forms, APixelOfTheWindowIsItsPictureOrItsBackColour) {
    test::World world;
    plat::App app(world.Loop(), world.Registry(), plat::AppConfig{});
    plat::Form form(app, "f");
    auto bitmap = std::make_shared<plat::Bitmap>(2, 1, 0u);
    bitmap->At(1, 0) = 0xFF112233u;
    form.SetPicture(plat::Picture(bitmap));
    EXPECT_EQ(form.Point(1, 0), plat::Rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(form.Point(0, 0), plat::Rgb(240, 240, 240)) << "the face colour";
    EXPECT_EQ(form.Point(5, 5), plat::Rgb(240, 240, 240)) << "beyond the picture";
    form.SetBackColor(plat::Rgb(1, 2, 3));
    EXPECT_EQ(form.Point(0, 0), plat::Rgb(1, 2, 3));
}

}  // namespace
