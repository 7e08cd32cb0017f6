/*
 * Builds the table window in its constructor: it puts the controls on their parents and gives them
 * stored pictures, fonts, colours, places and starting visibility. Positions on the window itself
 * are in twips, while those on the table surface Pic1 are in pixels, so a number means something
 * different depending on the parent. Control arrays are filled by index, and several picture names
 * are built from that index. A late pass hides a group of controls, and timer intervals come last;
 * no handler is bound here.
 */
#include "window/main_form.h"

#include <string>

#include "window/resources.h"

namespace {

// Serves both as the form's name and as the key under which its pictures are looked up, so
// changing it affects each Art call.
constexpr const char* kWindow = "frmMain";
// The title the window's own title bar shows; the window is titled so too, until the command
// line gives it a caption of its own.
constexpr const char* kTitle = "岱澜麻将青砾";
constexpr plat::OleColor kSeatText = plat::Rgb(128, 255, 255);
// An OLE colour with 0x80 in its top byte names a system colour by index, here 5, instead of
// holding red, green and blue.
constexpr plat::OleColor kWindowColour = 0x80000005;  // the system's window colour

plat::Picture Art(const std::string& control) {
    return StoredPicture(kWindow, control);
}

// An image holding a picture stored with the window, stretched or at the picture's size.
void WithArt(plat::Image& image, const std::string& art, bool stretch) {
    image.SetStretch(stretch);
    image.SetPicture(Art(art));
}

// Sets look and size but no position; callers pass pixels, as the seat labels belong to the table
// surface.
void SeatLabel(plat::Label& l, float width, float height) {
    l.SetForeColor(kSeatText);
    l.SetBackStyle(0);
    l.SetWidth(width);
    l.SetHeight(height);
}

// Leaves the font name alone, so the typeface is whatever a default plat::Font carries.
plat::Font Face(float size, bool bold = false) {
    plat::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

}  // namespace

// The Form base is constructed before the members, which is why the timers can already take *this
// as their owner.
MainForm::MainForm(plat::App& app)
    : Form(app, kWindow),
      Winsock1(app, "Winsock1"),
      TimerBong(*this, "TimerBong"),
      TimerKeepAlive(*this, "TimerKeepAlive"),
      TimerShuffle(*this, "TimerShuffle"),
      TimerChat(*this, "TimerChat"),
      TimerProp(*this, "TimerProp") {
    SetCaption(kTitle);
    // With no system frame, the icon, caption, strip and buttons added below make up the title
    // bar.
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Twips);
    // At 15 twips to the pixel this leaves a margin round the 1024 x 768 table: 8 pixels on either
    // side (1024 + 16 = 1040), 20 above and 8 below (768 + 28 = 796). Changing the table's size or
    // place means changing this too.
    Move(0, 0, 1040 * 15, 796 * 15);
    SetBackColor(plat::Rgb(0, 0, 0));
    Icon = Art("Icon");

    // ---- On the window itself (twips): the frame's skin and the title bar, the dice holders,
    // the table surface and the small background.
    Add(Skin);
    Skin.SetVisible(false);
    WithArt(Skin, "Skin", false);
    Add(ImgIcon);
    ImgIcon.Move(50, 50, 240, 240);
    Add(lcaption);
    lcaption.SetCaption(kTitle);
    lcaption.SetFont(Face(10.5f, true));
    lcaption.SetBackStyle(0);
    lcaption.Move(300, 25, 3600, 240);
    Add(LbMove);
    LbMove.SetBackStyle(0);
    // The transparent strip starts at the icon's right edge (50 + 240 = 290) and ends where the
    // minimise button begins (290 + 14730 = 15020), so it covers neither.
    LbMove.Move(290, 0, 14730, 290);
    // The four members of each button lie on the same spot. Member 0 stays visible and carries the
    // pointer and tooltip; 1 to 3 start hidden, each with its own stored picture.
    for (int i = 0; i < 4; ++i) {
        plat::Image& mn = ImgMin.Define(i);
        plat::Image& cl = ImgClose.Define(i);
        mn.Move(15020, 25, 240, 240);
        cl.Move(15290, 25, 240, 240);
        if (i == 0) {
            for (plat::Image* b : {&mn, &cl})
                b->SetMousePointer(kPointerCustom);
            mn.SetToolTipText("最小化");
            cl.SetToolTipText("关闭");
        } else {
            mn.SetVisible(false);
            cl.SetVisible(false);
            mn.SetPicture(Art("ImgMin" + std::to_string(i)));
            cl.SetPicture(Art("ImgClose" + std::to_string(i)));
        }
    }
    SZ_Image.Define(0).SetVisible(false);

    Add(Pic1);
    // Applies to what is placed on Pic1; its own Move below is still in the window's twips, where
    // 120 and 300 are 8 and 20 pixels.
    Pic1.SetScaleMode(plat::ScaleMode::Pixels);
    Pic1.Move(120, 300, 1024 * 15, 768 * 15);
    Pic1.SetBackColor(plat::Rgb(0, 128, 0));
    Pic1.SetPicture(Art("Pic1"));
    Add(Pic2);
    Pic2.SetVisible(false);
    Pic2.Move(0, 0, 800 * 15, 600 * 15);
    Pic2.SetPicture(Art("Pic2"));

    // ---- The location banner, with the label and the two phrase zones over it.
    Pic1.Add(imgLocation);
    imgLocation.SetPicture(Art("imgLocation"));
    imgLocation.Move(632, 654);
    Pic1.Add(Location);
    plat::Font location = Face(12);
    Location.SetFont(location);
    Location.SetForeColor(plat::Rgb(0, 255, 0));
    Location.SetBackStyle(0);
    Location.Move(760, 668, 161, 25);
    // These two get a size and a pointer but no picture and no position here.
    for (plat::Image* w : {&imgword1, &imgword2}) {
        Pic1.Add(*w);
        w->SetMousePointer(kPointerCustom);
        w->SetWidth(57);
        w->SetHeight(13);
    }

    // ---- Seats.
    for (int k = 1; k <= 3; ++k) {
        // Frames exist for seats 1 to 3 only, at x = 0, 342 and 685; index 0, the own seat, has
        // none, so loops over ImgKuang must start at 1.
        plat::Image& frame = ImgKuang.Define(k);
        WithArt(frame, "ImgKuang", true);
        frame.Move(k == 1 ? 0.0f : (k == 2 ? 342.0f : 685.0f), 3, 126, 105);
    }
    plat::Image& head = Tou.Define(0);
    head.SetStretch(true);
    head.Move(10, 668, 85, 90);
    SeatLabel(Nid.Define(0), 161, 25);
    SeatLabel(Cash.Define(0), 161, 17);
    plat::Label& level = Level.Define(0);
    SeatLabel(level, 161, 17);
    level.SetFont(Face(10.5f));
    plat::Image& ready = OK.Define(0);
    WithArt(ready, "OK", true);
    ready.Move(460, 610, 45, 61);
    ready.SetVisible(false);

    // ---- Command buttons, claim buttons, tiles: members 0; the layout loads the rest.
    plat::Image& button = AnNiu.Define(0);
    button.SetStretch(false);
    button.SetMousePointer(kPointerCustom);
    plat::Image& claim = Operation.Define(0);
    claim.SetStretch(false);
    claim.SetMousePointer(kPointerCustom);
    claim.Move(358, 461, 50, 71);
    claim.SetVisible(false);
    plat::Image& tile = MJ_Image.Define(0);
    tile.SetStretch(true);
    tile.SetVisible(false);
    for (int i = 0; i < 5; ++i) {
        plat::Image& choice = Gang.Define(i);
        choice.SetStretch(true);
        choice.SetVisible(false);
    }

    // ---- Compass and countdown clock.
    for (plat::Control* c : std::initializer_list<plat::Control*>{&ZhiNan, &Time_Img, &Number})
        Pic1.Add(*c);
    WithArt(ZhiNan, "ZhiNan", true);
    ZhiNan.Move(9, 112, 79, 81);
    WithArt(Time_Img, "Time_Img", true);
    Time_Img.SetWidth(81);
    Time_Img.SetHeight(38);
    // The seconds in SimSun's half-width digits, so that two of them fit the label.
    plat::Font seconds = Face(18);
    seconds.fixedPitch = true;
    Number.SetFont(seconds);
    Number.SetForeColor(kCountdownGreen);
    Number.SetBackStyle(0);
    // 18 points are 24 pixels at 96 dpi, so a half-width digit takes 12 and two digits fill the 24
    // exactly.
    Number.SetWidth(24);
    Number.SetHeight(24);

    // ---- Dice and ready-hand marks.
    for (int i = 0; i < 2; ++i) {
        plat::Image& die = Sai_Image.Define(i);
        WithArt(die, "Sai_Image", false);
        die.SetVisible(false);
    }
    for (int side = 0; side < 4; ++side) {
        plat::Image& mark = imgTing.Define(side);
        WithArt(mark, "imgTing", false);
        mark.SetVisible(false);
    }

    // ---- Claim word, bubbles, the win animation and its disc.
    Pic1.Add(Words);
    for (int i = 0; i < 4; ++i) {
        plat::Image& bubble = Speak.Define(i);
        // The claim bubbles of view sides 1-3; the claim word is shown over them.
        if (i < 3) WithArt(bubble, "Speak" + std::to_string(i), false);
        // Member 3 is defined and hidden like the others but has no picture.
        bubble.SetVisible(false);
        tsSpeak.Define(i).SetVisible(false);
    }
    Pic1.Add(Img_bg);
    WithArt(Img_bg, "Img_bg", true);
    Img_bg.SetWidth(150);
    Img_bg.SetHeight(143);
    Pic1.Add(bombPlayer);
    for (int i = 0; i < 2; ++i) {
        plat::Image& k = imgKoupai.Define(i);
        k.SetVisible(false);
        k.SetMousePointer(kPointerCustom);
        k.SetWidth(87);
        k.SetHeight(31);
    }

    // ---- Hanging sign and the table-information panel.
    Pic1.Add(WoQiu);
    WithArt(WoQiu, "WoQiu", true);
    WoQiu.Move(932, 92, 74, 130);
    Pic1.Add(WQ_Image);
    WithArt(WQ_Image, "WQ_Image", true);
    Pic1.Add(imgBeishu);
    imgBeishu.SetPicture(Art("imgBeishu"));
    Pic1.Add(lblDifen);
    Pic1.Add(Imgwealth);
    Imgwealth.SetPicture(Art("Imgwealth"));
    Pic1.Add(lbwealth);
    for (plat::Label* l : {&lblDifen, &lbwealth}) {
        l->SetFont(Face(18));
        l->SetForeColor(plat::Rgb(0, 255, 0));
        l->SetBackStyle(0);
        l->SetWidth(48);
        l->SetHeight(25);
    }
    // Starting texts; both labels are hidden by the pass near the end.
    lblDifen.SetCaption("1");
    lbwealth.SetCaption("10");
    for (int i = 0; i < 2; ++i) {
        plat::Image& die = imgsezi.Define(i);
        die.SetWidth(24);
        die.SetHeight(24);
    }
    const char* rules[] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
    // The count is written out, so a change to the list of rules needs a change here.
    for (int i = 0; i < 3; ++i) {
        plat::Label& l = lbfont.Define(i);
        l.SetCaption(rules[i]);
        l.SetFont(Face(14.25f, true));
        l.SetForeColor(plat::Rgb(255, 255, 0));
        l.SetBackStyle(0);
        l.SetWidth(200);
        l.SetHeight(22);
    }

    // ---- Bank and props text.
    Pic1.Add(Bank);
    WithArt(Bank, "Bank", true);
    Bank.SetWidth(54);
    Bank.SetHeight(31);
    Bank.SetMousePointer(kPointerCustom);
    Bank.SetToolTipText("单击打开您的道具仓库");
    Pic1.Add(LbProp);
    LbProp.SetBackStyle(0);
    LbProp.SetVisible(false);
    plat::Image& chest = ImgProp.Define(0);
    chest.SetStretch(true);
    chest.SetVisible(false);
    // Disabled as well as hidden, so showing it alone does not make it respond to clicks.
    chest.SetEnabled(false);

    // ---- Seat-change show, bird and browsers.
    Pic1.Add(ImgShuffle);
    ImgShuffle.SetPicture(Art("ImgShuffle"));
    ImgShuffle.Move(420, 366);
    Pic1.Add(LblShuffle);
    LblShuffle.SetCaption("正在进入游戏.......");
    LblShuffle.SetBackStyle(0);
    LblShuffle.SetForeColor(plat::Rgb(255, 255, 255));
    LblShuffle.SetFont(Face(10.5f, true));
    // Offset 16 right and 8 down from ImgShuffle's corner, so the text lies over that picture; the
    // two must move together.
    LblShuffle.Move(436, 374, 160, 20);
    Pic1.Add(Bird);
    WithArt(Bird, "Bird", true);
    Bird.Move(936, 680, 82, 80);
    Pic1.Add(WebBrowser1);
    // Takes almost the same place as Bird, 2 pixels further right and down. The browser is hidden
    // below while Bird is not, so Bird is what shows at first.
    WebBrowser1.Move(938, 682, 82, 80);
    Pic1.Add(WebBrowser2);
    // Centred across the table: 362 + 300 / 2 = 512, half of 1024.
    WebBrowser2.Move(362, 200, 300, 160);

    // ---- Message lines, chat box and the chat-history label.
    for (int i = 0; i < 2; ++i) {
        plat::ListBox& line = Sysmsg.Define(i);
        line.SetBackColor(plat::Rgb(16, 48, 24));
        line.SetForeColor(plat::Rgb(255, 255, 255));
        // The step equals the height, so the two lines touch: one at 696, the next at 709. They
        // end at x = 593, just before the Lbchat label at 594.
        line.Move(312, 696.0f + 13 * i, 281, 13);
    }
    Pic1.Add(Chat);
    Chat.Move(318, 729, 244, 18);
    Pic1.Add(Lbchat);
    Lbchat.SetBackStyle(0);
    Lbchat.SetMousePointer(kPointerCustom);
    Lbchat.Move(594, 694, 25, 33);

    // ---- Video.
    for (int k = 0; k < 4; ++k) {
        plat::PictureBox& strip = PicLocal.Define(k);
        strip.SetScaleMode(plat::ScaleMode::Pixels);
        strip.SetBackColor(kWindowColour);
        strip.SetPicture(Art(k == 0 ? "PicLocal0" : "PicLocal"));
        if (k == 0) {
            strip.Move(9, 742, 85, 16);
        } else {
            strip.Move(126 + 342.0f * (k - 1), 88, 145, 17);
        }
        const float ownX[] = {10.0f / 3, 24, 136.0f / 3, 64};
        const float peerX[] = {8, 40, 72, 104};
        const char* tips[] = {"屏蔽", "放大", "照相", "加为好友"};
        for (int j = 0; j < 4; ++j) {
            // Four icons to a strip, numbered through: strip 2, icon 1 is member 9. Strip and icon
            // come back as m / 4 and m % 4, and the stored picture names follow the same
            // numbering.
            int m = 4 * k + j;
            plat::Image& icon = ImCmd.Define(m, strip);
            icon.SetPicture(Art("ImCmd" + std::to_string(m)));
            // Measured from the strip's own left edge, since the strip is the icon's parent. The
            // last peer icon ends at 104 + 16 = 120, within the strip's 145.
            icon.Move(k == 0 ? ownX[j] : peerX[j], 0, 16, 14);
            // The own strip's icons get no tooltip here.
            if (k > 0) icon.SetToolTipText(tips[j]);
            if (m == 0) icon.SetMousePointer(kPointerCustom);
        }
    }
    const float showAt[4][2] = {{104, 688}, {32, 80}, {390, 80}, {720, 80}};
    for (int k = 0; k < 4; ++k) {
        plat::Image& show = ImgShow.Define(k);
        WithArt(show, "ImgShow", true);
        show.Move(showAt[k][0], showAt[k][1], 16, 14);
        show.SetToolTipText("打开视频");
        // The own seat's button starts hidden; those of the other three seats are not hidden here.
        if (k == 0) {
            show.SetVisible(false);
            show.SetMousePointer(kPointerCustom);
        }
    }
    // Starts at 1 because the own picture has a control of its own, vcap1.
    for (int k = 1; k <= 3; ++k)
        vshow1.Define(k);
    Pic1.Add(vcap1);
    // Lies within the own head's area (10, 668, 85 x 90) and ends at y = 737, above the own strip
    // at 742.
    vcap1.Move(16, 672, 73, 65);
    vcap1.SetVisible(false);
    Pic1.Add(Proponeself);
    Proponeself.SetBackStyle(0);
    Pic1.Add(Tiplbl);
    Tiplbl.SetVisible(false);
    Tiplbl.SetBackColor(plat::Rgb(255, 255, 225));
    Tiplbl.SetHeight(14);
    Add(P2PSocket1);

    // ---- Dealer plaque and wind, at the left edge below the compass.
    Pic1.Add(Host);
    WithArt(Host, "Host", false);
    // The compass ends at 112 + 81 = 193, so the plaque and the wind start right under it; moving
    // the compass means moving both.
    Host.Move(6, 193);
    Pic1.Add(Zhuang);
    Zhuang.SetFont(Face(18, true));
    Zhuang.SetForeColor(plat::Rgb(255, 230, 120));
    Zhuang.SetBackStyle(0);
    Zhuang.Move(45, 193, 32, 32);

    // These start hidden, whatever was set above. A new control that should not show at start-up
    // must join this list or be hidden where it is built.
    for (plat::Control* c : std::initializer_list<plat::Control*>{
             &Words, &Img_bg, &bombPlayer, &WoQiu, &WQ_Image, &lbwealth, &Imgwealth, &imgBeishu,
             &lblDifen, &Bank, &LblShuffle, &ImgShuffle, &WebBrowser1, &WebBrowser2, &ZhiNan,
             &Time_Img, &Number}) {
        c->SetVisible(false);
    }

    // TimerProp is the one timer given no interval here, and none of them is switched on or off.
    TimerBong.SetInterval(50);
    TimerKeepAlive.SetInterval(5000);
    TimerShuffle.SetInterval(1000);
    TimerChat.SetInterval(800);
}
