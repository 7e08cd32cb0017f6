// The table window's layout at both screen scales, read from the control model after a normal
// start-up.
#include <gtest/gtest.h>

#include <functional>

#include "support/table_client.h"
#include "video/state.h"
#include "window/layout.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

struct Box {
    float left, top, width, height;
};

// One row of the layout table. The control is kept as a function of the form and not as a pointer,
// because the table is a constant while each test builds a client, and so a form, of its own. The
// name only labels a failure.
struct Placed {
    const char* name;
    std::function<plat::Control&(MainForm&)> control;
    Box normal;
    Box small;
};

// Checks all four figures even if one is off, so a failing run shows whether a control was moved,
// resized or both. The float comparison allows for the last bits of rounding, which figures such
// as 10.0f / 3 * 0.78125f need.
void ExpectBox(const plat::Control& c, const Box& b, const std::string& what) {
    EXPECT_FLOAT_EQ(c.Left(), b.left) << what << " left";
    EXPECT_FLOAT_EQ(c.Top(), b.top) << what << " top";
    EXPECT_FLOAT_EQ(c.Width(), b.width) << what << " width";
    EXPECT_FLOAT_EQ(c.Height(), b.height) << what << " height";
}

// The written return type matters: it hands back a reference to the form's own control, whatever
// its class, as a plat::Control. A deduced type would be a value, so the test would not look at
// the control on the form.
#define AT(expr) [](MainForm& m) -> plat::Control& { return m.expr; }

// Design places and the small layout's figures (before any rounding to whole pixels).
const Placed kPlaces[] = {
    {"Tou(0)", AT(Tou[0]), {10, 668, 85, 90}, {7.8125f, 521.875f, 66.40625f, 70.3125f}},
    {"Tou(1)", AT(Tou[1]), {7, 15, 70, 62}, {5.46875f, 11.71875f, 54.6875f, 48.4375f}},
    {"Tou(2)", AT(Tou[2]), {350, 15, 70, 62}, {273.4375f, 11.71875f, 54.6875f, 48.4375f}},
    {"Tou(3)", AT(Tou[3]), {693, 15, 70, 62}, {541.40625f, 11.71875f, 54.6875f, 48.4375f}},
    {"WoQiu", AT(WoQiu), {932, 92, 74, 130}, {728.125f, 71.875f, 74, 130}},
    {"WQ_Image", AT(WQ_Image), {952, 151, 36, 56}, {748.125f, 130.875f, 36, 56}},
    {"ImgKuang(1)", AT(ImgKuang[1]), {0, 3, 126, 105}, {0, 3, 98.4375f, 82.03125f}},
    {"ImgKuang(2)", AT(ImgKuang[2]), {342, 3, 126, 105}, {267.1875f, 3, 98.4375f, 82.03125f}},
    {"ImgKuang(3)", AT(ImgKuang[3]), {685, 3, 126, 105}, {535.15625f, 3, 98.4375f, 82.03125f}},
    {"PicLocal(0)", AT(PicLocal[0]), {9, 742, 87, 17}, {7.03125f, 579.6875f, 67.96875f, 13.28125f}},
    {"PicLocal(1)", AT(PicLocal[1]), {126, 88, 145, 17}, {98.4375f, 68.75f, 113.28125f, 13.28125f}},
    {"PicLocal(2)", AT(PicLocal[2]), {468, 88, 145, 17}, {365.625f, 68.75f, 113.28125f, 13.28125f}},
    {"vshow1(1)", AT(vshow1[1]), {5, 8, 116, 95}, {3.90625f, 6.90625f, 90.625f, 74.21875f}},
    {"vshow1(3)", AT(vshow1[3]), {690, 8, 116, 95}, {539.0625f, 6.90625f, 90.625f, 74.21875f}},
    {"ImgShow(0)", AT(ImgShow[0]), {104, 688, 16, 14}, {81.25f, 537.5f, 12.5f, 10.9375f}},
    {"ImgShow(3)", AT(ImgShow[3]), {720, 80, 16, 14}, {562.5f, 62.5f, 12.5f, 10.9375f}},
    {"ImCmd(0)", AT(ImCmd[0]), {10.0f / 3, 0, 16, 14}, {10.0f / 3 * 0.78125f, 0, 12.5f, 10.9375f}},
    {"ImCmd(15)", AT(ImCmd[15]), {104, 0, 16, 14}, {81.25f, 0, 12.5f, 10.9375f}},
    {"AnNiu(0)", AT(AnNiu[0]), {573, 730, 48, 30}, {447.65625f, 570.3125f, 48, 30}},
    {"AnNiu(1)", AT(AnNiu[1]), {648, 699, 55, 31}, {506.25f, 546.09375f, 43, 24}},
    {"AnNiu(2)", AT(AnNiu[2]), {718, 699, 55, 31}, {560.9375f, 546.09375f, 43, 24}},
    {"AnNiu(4)", AT(AnNiu[4]), {858, 699, 55, 31}, {670.3125f, 546.09375f, 43, 24}},
    {"AnNiu(5)", AT(AnNiu[5]), {648, 731, 55, 31}, {506.25f, 571.09375f, 43, 24}},
    {"AnNiu(8)", AT(AnNiu[8]), {858, 731, 55, 31}, {670.3125f, 571.09375f, 43, 24}},
    {"Nid(0)", AT(Nid[0]), {181, 700, 161, 25}, {141.40625f, 546.875f, 161, 25}},
    {"Cash(0)", AT(Cash[0]), {181, 724, 161, 17}, {141.40625f, 565.625f, 161, 17}},
    {"Level(0)", AT(Level[0]), {181, 744, 161, 17}, {141.40625f, 581.25f, 161, 17}},
    {"Cash(1)", AT(Cash[1]), {165, 40, 161, 17}, {128.90625f, 31.25f, 161, 17}},
    {"Nid(2)", AT(Nid[2]), {509, 15, 161, 25}, {397.65625f, 11.71875f, 161, 25}},
    {"Level(3)", AT(Level[3]), {852, 64, 161, 17}, {665.625f, 50, 161, 17}},
    {"OK(0)", AT(OK[0]), {460, 610, 45, 61}, {359.375f, 476.5625f, 45, 61}},
    {"OK(1)", AT(OK[1]), {60, 330, 45, 61}, {46.875f, 257.8125f, 45, 61}},
    {"OK(3)", AT(OK[3]), {900, 330, 45, 61}, {703.125f, 257.8125f, 45, 61}},
    {"imgKoupai(0)", AT(imgKoupai[0]), {450, 500, 87, 31}, {351.5625f, 390.625f, 87, 31}},
    {"imgKoupai(1)", AT(imgKoupai[1]), {577, 500, 87, 31}, {469.8125f, 390.625f, 87, 31}},
    {"Bank", AT(Bank), {699, 658, 54, 31}, {546.09375f, 514.0625f, 42.1875f, 24.21875f}},
    {"Location", AT(Location), {760, 668, 161, 25}, {593.75f, 521.875f, 161, 25}},
    {"imgword1", AT(imgword1), {640, 659, 57, 13}, {500, 514.84375f, 44.53125f, 10.15625f}},
    {"imgword2", AT(imgword2), {640, 675, 57, 13}, {500, 527.34375f, 44.53125f, 10.15625f}},
    {"imgLocation",
     AT(imgLocation),
     {632, 654, 394, 39},
     {493.75f, 510.9375f, 307.8125f, 30.46875f}},
    {"Operation(0)", AT(Operation[0]), {358, 461, 50, 71}, {279.6875f, 360.15625f, 50, 71}},
    {"Operation(1)", AT(Operation[1]), {408, 461, 50, 71}, {329.6875f, 360.15625f, 50, 71}},
    {"Operation(4)", AT(Operation[4]), {558, 461, 50, 69}, {479.6875f, 360.15625f, 50, 69}},
    {"Time_Img", AT(Time_Img), {922, 242, 81, 38}, {728.125f, 217.5f, 63.28125f, 29.6875f}},
    {"Number", AT(Number), {970, 247, 24, 24}, {767.625f, 221.40625f, 18.75f, 18.75f}},
    {"Sysmsg(0)", AT(Sysmsg[0]), {312, 696, 281, 13}, {243.75f, 541.75f, 219.53125f, 12.15625f}},
    {"Sysmsg(1)", AT(Sysmsg[1]), {312, 709, 281, 13}, {243.75f, 553.90625f, 219.53125f, 12.15625f}},
    {"Lbchat", AT(Lbchat), {594, 694, 25, 33}, {464.0625f, 542.1875f, 19.53125f, 25.78125f}},
    {"Chat", AT(Chat), {318, 729, 244, 18}, {248.4375f, 569.53125f, 190.625f, 14.0625f}},
    {"Bird", AT(Bird), {936, 680, 82, 80}, {731.25f, 531.25f, 64.0625f, 62.5f}},
    {"WebBrowser1", AT(WebBrowser1), {938, 682, 82, 80}, {733.25f, 533.25f, 64.0625f, 62.5f}},
    {"Proponeself", AT(Proponeself), {6, 662, 88, 100}, {6, 662, 88, 100}},
    {"imgsezi(0)", AT(imgsezi[0]), {18, 230, 24, 24}, {14.0625f, 172.5625f, 24, 24}},
    {"imgsezi(1)", AT(imgsezi[1]), {50, 230, 24, 24}, {42.0625f, 172.5625f, 24, 24}},
    {"lbfont(2)", AT(lbfont[2]), {424, 344, 200, 22}, {321.25f, 268.75f, 200, 22}},
};

// A row without width and height, which the tests therefore do not check. The four figures stand
// in one flat list, the normal place before the small one, so their order counts when a row is
// added.
struct Point {
    const char* name;
    std::function<plat::Control&(MainForm&)> control;
    float normalLeft, normalTop, smallLeft, smallTop;
};

// Controls whose sizes the layout leaves alone.
const Point kPoints[] = {
    {"imgBeishu", AT(imgBeishu), 6, 256, 4.6875f, 196.875f},
    {"lblDifen", AT(lblDifen), 58, 257, 53.3125f, 198.4375f},
    {"Imgwealth", AT(Imgwealth), 6, 288, 4.6875f, 225},
    {"lbwealth", AT(lbwealth), 58, 296, 53.3125f, 231.25f},
    {"lbfont(0)", AT(lbfont[0]), 424, 280, 321.25f, 218.75f},
};

#undef AT

// No screen size is given, so this reads the layout that the test client's default screen gets.
// The second column of kPlaces belongs here and the third to the small layout's test.
TEST(TableLayout, NormalLayoutPlacesEveryControlAtItsDesignPlace) {
    TableClient t({.stage = Stage::Started});
    // A client that ended during start-up would fail row after row below, so the test stops here
    // with the one failure that matters.
    ASSERT_FALSE(t.tc->Ended());
    for (const Placed& p : kPlaces)
        ExpectBox(p.control(t.m()), p.normal, p.name);
    for (const Point& p : kPoints) {
        EXPECT_FLOAT_EQ(p.control(t.m()).Left(), p.normalLeft) << p.name;
        EXPECT_FLOAT_EQ(p.control(t.m()).Top(), p.normalTop) << p.name;
    }
}

// Most figures are the design value times 0.78125, for example 10 becomes 7.8125 for Tou(0).
// Others keep a design size or gap: WoQiu stays 74 by 130, ImgKuang keeps its top of 3, and
// Operation(1) stands 50 to the right of Operation(0), at 279.6875 + 50 = 329.6875.
TEST(TableLayout, SmallLayoutScalesDesignValuesExceptTheFixedOnes) {
    TableClient t({.stage = Stage::Started, .screenWidth = 800, .screenHeight = 600});
    ASSERT_FALSE(t.tc->Ended());
    // The scale is checked before the places because the small figures are built on it; with
    // another scale nearly every row would fail and hide the cause. 0.78125 is 800 / 1024 and also
    // 600 / 768, and a float holds it exactly.
    ASSERT_FLOAT_EQ(t.c().win.ScreenScaleX, 0.78125f);
    for (const Placed& p : kPlaces)
        ExpectBox(p.control(t.m()), p.small, p.name);
    // These places are not all plain products either: lblDifen's left would be 58 * 0.78125 =
    // 45.3125, but the layout puts it at 53.3125.
    for (const Point& p : kPoints) {
        EXPECT_FLOAT_EQ(p.control(t.m()).Left(), p.smallLeft) << p.name;
        EXPECT_FLOAT_EQ(p.control(t.m()).Top(), p.smallTop) << p.name;
    }
}

// The second client's screen is wide enough but only 720 high, so the test also shows that the
// height alone can bring on the small layout, not just a screen that is small both ways.
TEST(TableLayout, VideoIconsStretchOnlyInTheSmallLayout) {
    TableClient normal({.stage = Stage::Started});
    // Too low for the normal layout.
    TableClient small({.stage = Stage::Started, .screenWidth = 1280, .screenHeight = 720});
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(normal.m().ImCmd[i].Stretch()) << i;
        EXPECT_TRUE(small.m().ImCmd[i].Stretch()) << i;
        EXPECT_EQ(normal.m().ImCmd[i].MousePointer(), kPointerCustom) << i;
    }
}

// Runs on a large and a small screen because the picture numbers in ButtonPictureIds depend on the
// layout, while the flags and the way a button finds its entry must be the same in both.
TEST(TableLayout, ButtonsStartEnabledExceptStartWithTheirPlainPictures) {
    for (auto [w, h] : {std::pair(1280, 1024), std::pair(800, 600)}) {
        TableClient t({.stage = Stage::Started, .screenWidth = w, .screenHeight = h});
        const WindowState& win = t.c().win;
        for (int i = 0; i <= 8; ++i) {
            // The flags are numbers, not bools: -1 stands for disabled and 0 for enabled. Button 2
            // is the start button, the one that begins disabled.
            EXPECT_EQ(win.ButtonDisabled[i], i == 2 ? -1 : 0) << i;
            EXPECT_EQ(win.ButtonHover[i], 0) << i;
            // Buttons 0 and 1 take two table entries each, and button 2 has four before button 3
            // begins, so later buttons are shifted by two. Button 2 starts at entry 4, button 3 at
            // 2 * 3 + 2 = 8 and button 8 at 18, which keeps within the 20 entries.
            int entry = i < 3 ? 2 * i : 2 * i + 2;
            // The expected number is read from the client's own table, so one check serves both
            // screens: for button 3, entry 8 is 109 in the normal layout and 387 in the small one.
            EXPECT_EQ(t.m().AnNiu[i].GetPicture().Source(),
                      ResourceLabel("GIF", win.ButtonPictureIds[entry]))
                << "button " << i;
            EXPECT_TRUE(t.m().AnNiu[i].Visible()) << i;
        }
    }
}

// The small fonts are sizes of their own, not scaled ones: 10.5 * 0.78125 would be about 8.2 and 9
// * 0.78125 about 7, yet both end at 8.
TEST(TableLayout, SmallLayoutShrinksOnlyTheOtherSeatsCashAndAllLevels) {
    TableClient normal({.stage = Stage::Started});
    TableClient small({.stage = Stage::Started, .screenWidth = 800, .screenHeight = 600});
    for (int side = 0; side <= 3; ++side) {
        EXPECT_FLOAT_EQ(normal.m().Level[side].GetFont().size, 10.5f) << side;
        EXPECT_FLOAT_EQ(normal.m().Cash[side].GetFont().size, 9) << side;
        EXPECT_FLOAT_EQ(small.m().Level[side].GetFont().size, 8) << side;
        // Side 0 keeps its normal size for the cash, while its level shrinks with the others.
        EXPECT_FLOAT_EQ(small.m().Cash[side].GetFont().size, side == 0 ? 9 : 8) << side;
        EXPECT_FLOAT_EQ(small.m().Nid[side].GetFont().size, 9) << side;
    }
    // The drop from 18 to 12 is also steeper than the scale, which would give about 14.
    EXPECT_FLOAT_EQ(small.m().Number.GetFont().size, 12);
    EXPECT_FLOAT_EQ(normal.m().Number.GetFont().size, 18);
}

// Collects the controls into two lists and checks each list in one loop. The lists hold pointers
// into the client's form, so they must not outlive the client.
TEST(TableLayout, WhatIsShownAndHiddenAfterStartUp) {
    TableClient t({.stage = Stage::Started});
    MainForm& m = t.m();
    std::vector<std::pair<std::string, const plat::Control*>> hidden = {
        {"Img_bg", &m.Img_bg},           {"WoQiu", &m.WoQiu},
        {"WQ_Image", &m.WQ_Image},       {"ZhiNan", &m.ZhiNan},
        {"WebBrowser1", &m.WebBrowser1}, {"vcap1", &m.vcap1},
        {"imgBeishu", &m.imgBeishu},     {"Imgwealth", &m.Imgwealth},
        {"lblDifen", &m.lblDifen},       {"lbwealth", &m.lbwealth}};
    for (int k = 0; k < 4; ++k) {
        hidden.emplace_back("PicLocal", &m.PicLocal[k]);
        hidden.emplace_back("ImgShow", &m.ImgShow[k]);
        hidden.emplace_back("OK", &m.OK[k]);
    }
    // These two arrays are checked from member 1 on; member 0 is left out on purpose of the loop,
    // so nothing here says whether it is shown.
    for (int k = 1; k <= 3; ++k) {
        hidden.emplace_back("ImgKuang", &m.ImgKuang[k]);
        hidden.emplace_back("vshow1", &m.vshow1[k]);
    }
    for (int k = 0; k < 5; ++k)
        hidden.emplace_back("Operation", &m.Operation[k]);
    for (int k = 0; k < 2; ++k) {
        hidden.emplace_back("imgKoupai", &m.imgKoupai[k]);
        hidden.emplace_back("imgsezi", &m.imgsezi[k]);
    }
    for (int k = 0; k < 3; ++k)
        hidden.emplace_back("lbfont", &m.lbfont[k]);
    for (int k = 0; k < 144; ++k)
        hidden.emplace_back("MJ_Image", &m.MJ_Image[k]);
    // Members of one array go into the list under the same name, so the index in the message is
    // what tells a failing member from its neighbours.
    for (auto& [name, c] : hidden)
        EXPECT_FALSE(c->Visible()) << name << "(" << c->Index() << ")";

    std::vector<std::pair<std::string, const plat::Control*>> shown = {
        {"Bank", &m.Bank},
        {"Bird", &m.Bird},
        {"Chat", &m.Chat},
        {"Location", &m.Location},
        {"imgLocation", &m.imgLocation}};
    for (int k = 0; k < 4; ++k) {
        shown.emplace_back("Tou", &m.Tou[k]);
        shown.emplace_back("Nid", &m.Nid[k]);
        shown.emplace_back("Cash", &m.Cash[k]);
        shown.emplace_back("Level", &m.Level[k]);
    }
    for (int k = 0; k < 2; ++k)
        shown.emplace_back("Sysmsg", &m.Sysmsg[k]);
    for (auto& [name, c] : shown)
        EXPECT_TRUE(c->Visible()) << name << "(" << c->Index() << ")";
    // Being hidden and being disabled are separate states. The loop above only proved these
    // buttons invisible, so a button that was later shown without being enabled would still not
    // react.
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(m.Operation[k].Enabled()) << k;
}

// UBound gives the highest index, not the count: 143 means 144 members. Loops over these arrays,
// such as the one over MJ_Image in the test before, depend on these bounds.
TEST(TableLayout, ArraysHaveTheirMembersAndDiceTheirPictures) {
    TableClient t({.stage = Stage::Started});
    MainForm& m = t.m();
    EXPECT_EQ(m.MJ_Image.UBound(), 143);
    EXPECT_EQ(m.SZ_Image.UBound(), 15);
    EXPECT_EQ(m.Operation.UBound(), 4);
    EXPECT_EQ(m.Tou.UBound(), 3);
    EXPECT_EQ(m.OK.UBound(), 3);
    EXPECT_EQ(m.AnNiu.UBound(), 8);
    for (int k = 0; k <= 15; ++k)
        EXPECT_EQ(m.SZ_Image[k].GetPicture().Source(), ResourceLabel("GIF", 161 + k)) << k;
    // Each button has three entries in a row in the claim table and starts with the first of them,
    // so the five buttons use entries 0, 3, 6, 9 and 12.
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(m.Operation[k].GetPicture().Source(),
                  ResourceLabel("GIF", t.c().win.ClaimButtonPictureIds[3 * k]))
            << k;
    // The imgKoupai pictures do not exist: both images stay without one.
    EXPECT_TRUE(m.imgKoupai[0].GetPicture().Empty());
    EXPECT_TRUE(m.imgKoupai[1].GetPicture().Empty());
    EXPECT_TRUE(m.vshow1[2].DisplayOptionB);
}

// Starts from a client that is only created and calls the two steps itself, so the order of the
// children is read straight after LayoutTable, before any later start-up step could change it.
TEST(TableLayout, BankEndsInFrontOfTheTablesLightControls) {
    TableClient t({.stage = Stage::Created});
    Client& c = t.c();
    BuildPictureTables(c);
    LayoutTable(c);
    const auto& children = t.m().Pic1.Children();
    // The children are listed from back to front, so the loop runs to the end without a break and
    // the last light control found is the frontmost. Windowed children are passed over, since they
    // are not part of the order among light controls.
    const plat::Control* frontmost = nullptr;
    for (const plat::Control* ch : children)
        if (!ch->Windowed()) frontmost = ch;
    EXPECT_EQ(frontmost, &t.m().Bank);
    EXPECT_TRUE(t.m().Bank.Visible());
}

// LayoutPanels has to find a place for its message in two one-line lists that may already be in
// use. The test fills the lists beforehand and compares both afterwards.
TEST(PanelLayout, NoCameraMessageTakesTheNextFreeMessageLine) {
    const std::string message = "您没有视频设备或您的视频源正在使用。";
    struct Case {
        std::vector<std::string> first, second;
        std::vector<std::string> wantFirst, wantSecond;
    };
    // With both lists empty the message goes into the first. With the first taken it goes into the
    // second. With both taken the first line's text is dropped, the second's moves up, and the
    // message takes the second.
    const Case cases[] = {
        {{}, {}, {message}, {}},
        {{"一"}, {}, {"一"}, {message}},
        {{"一"}, {"二"}, {"二"}, {message}},
    };
    // Each case needs a new client, because lines left over from the case before would change
    // which list counts as free.
    for (const Case& k : cases) {
        TableClient t({.stage = Stage::Created});
        Client& c = t.c();
        BuildPictureTables(c);
        LayoutTable(c);
        // The texts go in after LayoutTable and before LayoutPanels, so they are what LayoutPanels
        // finds when it looks for a free line.
        for (const std::string& s : k.first)
            t.m().Sysmsg[0].AddItem(s);
        for (const std::string& s : k.second)
            t.m().Sysmsg[1].AddItem(s);
        LayoutPanels(c);
        EXPECT_EQ(t.m().Sysmsg[0].Items(), k.wantFirst);
        EXPECT_EQ(t.m().Sysmsg[1].Items(), k.wantSecond);
        // Makes sure the message came up for its proper reason: the client really found no camera,
        // and the capture control stays hidden.
        EXPECT_EQ(VideoOf(c).CameraPresent, 0);
        EXPECT_FALSE(t.m().vcap1.Visible());
    }
}

// The same rule in a real start-up: the connecting text already holds the first line, so the
// camera message lands in the second, as in the middle case of the test above.
TEST(PanelLayout, StartUpShowsConnectingThenTheCameraMessage) {
    TableClient t({.stage = Stage::Started});
    EXPECT_EQ(t.m().Sysmsg[0].Items(), std::vector<std::string>{"正在连接服务器..."});
    EXPECT_EQ(t.m().Sysmsg[1].Items(),
              std::vector<std::string>{"您没有视频设备或您的视频源正在使用。"});
}

}  // namespace
}  // namespace tablewin
