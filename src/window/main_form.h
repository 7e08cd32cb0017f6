#pragma once
// The table window and every control on it, by its own name, with the design properties of its
// window definition.
#include "platform/net/winsock.h"
#include "platform/render/browser.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "video/controls.h"
#include "window/anigif/uc_ani_gif.h"

// Mouse pointers a control can show.
constexpr int kPointerDefault = 0;
constexpr int kPointerArrow = 1;
constexpr int kPointerSizeAll = 15;  // the four-way move cursor
constexpr int kPointerCustom = 99;   // the picture pointer stored with the window

// The countdown clock's digits (Number): green, red in its last five seconds.
inline constexpr plat::OleColor kCountdownGreen = plat::Rgb(0, 255, 0);
inline constexpr plat::OleColor kCountdownRed = plat::Rgb(255, 0, 0);

class MainForm : public plat::Form {
  public:
    explicit MainForm(plat::App& app);

    // The window's icon and default font.
    plat::Picture Icon;
    plat::Font DefaultFont;

    // The table surface (pixels) and the 800 x 600 background kept for the small layout.
    plat::PictureBox Pic1{"Pic1"};
    plat::PictureBox Pic2{"Pic2"};

    // Title bar and frame, placed on the window itself (twips).
    plat::Image Skin{"Skin"};
    plat::Image ImgIcon{"ImgIcon"};
    plat::Label lcaption{"lcaption"};
    plat::Label LbMove{"LbMove"};
    plat::ControlArray<plat::Image> ImgMin{"ImgMin", *this};
    plat::ControlArray<plat::Image> ImgClose{"ImgClose", *this};
    // Dice pictures held on the window, under the table.
    plat::ControlArray<plat::Image> SZ_Image{"SZ_Image", *this};

    // Two one-line system-message lists, the chat box, the chat-history label and the location
    // banner with its two phrase zones.
    plat::ControlArray<plat::ListBox> Sysmsg{"Sysmsg", Pic1};
    plat::TextBox Chat{"Chat"};
    plat::Label Lbchat{"Lbchat"};
    plat::Image imgLocation{"imgLocation"};
    plat::Label Location{"Location"};
    plat::Image imgword1{"imgword1"};
    plat::Image imgword2{"imgword2"};

    // Dealer marker and dealer-wind label.
    plat::Image Host{"Host"};
    plat::Label Zhuang{"Zhuang"};

    // Seats: video frames, heads, labels, ready marks.
    plat::ControlArray<plat::Image> ImgKuang{"ImgKuang", Pic1};
    plat::ControlArray<plat::Image> Tou{"Tou", Pic1};
    plat::ControlArray<plat::Label> Nid{"Nid", Pic1};
    plat::ControlArray<plat::Label> Cash{"Cash", Pic1};
    plat::ControlArray<plat::Label> Level{"Level", Pic1};
    plat::ControlArray<plat::Image> OK{"OK", Pic1};

    // Command buttons, claim buttons and tiles.
    plat::ControlArray<plat::Image> AnNiu{"AnNiu", Pic1};
    plat::ControlArray<plat::Image> Operation{"Operation", Pic1};
    plat::ControlArray<plat::Image> MJ_Image{"MJ_Image", Pic1};
    // Gang choices, the two dice of a hand start and the ready-hand marks by view side.
    plat::ControlArray<plat::Image> Gang{"Gang", Pic1};
    plat::ControlArray<plat::Image> Sai_Image{"Sai_Image", Pic1};
    plat::ControlArray<plat::Image> imgTing{"imgTing", Pic1};

    // Compass and countdown clock.
    plat::Image ZhiNan{"ZhiNan"};
    plat::Image Time_Img{"Time_Img"};
    plat::Label Number{"Number"};

    // Claim word, bubbles and the win animation.
    plat::Image Words{"Words"};
    plat::ControlArray<plat::Image> Speak{"Speak", Pic1};
    plat::ControlArray<plat::Image> tsSpeak{"tsSpeak", Pic1};
    plat::Image Img_bg{"Img_bg"};
    anigif::ucAniGIF bombPlayer{"bombPlayer"};
    plat::ControlArray<plat::Image> imgKoupai{"imgKoupai", Pic1};

    // Hanging sign, table-information panel, bank and props text.
    plat::Image WoQiu{"WoQiu"};
    plat::Image WQ_Image{"WQ_Image"};
    plat::Image imgBeishu{"imgBeishu"};
    plat::Label lblDifen{"lblDifen"};
    plat::Image Imgwealth{"Imgwealth"};
    plat::Label lbwealth{"lbwealth"};
    plat::ControlArray<plat::Image> imgsezi{"imgsezi", Pic1};
    plat::ControlArray<plat::Label> lbfont{"lbfont", Pic1};
    plat::Image Bank{"Bank"};
    plat::Label LbProp{"LbProp"};
    // The treasure chests of the props plug-in: element 0 here, the others loaded at its start.
    plat::ControlArray<plat::Image> ImgProp{"ImgProp", Pic1};

    // Seat-change show, the bird and the two browsers.
    plat::Image ImgShuffle{"ImgShuffle"};
    plat::Label LblShuffle{"LblShuffle"};
    plat::Image Bird{"Bird"};
    plat::WebBrowser WebBrowser1{"WebBrowser1"};
    plat::WebBrowser WebBrowser2{"WebBrowser2"};

    // Video: frames of the other seats, strips with their command icons, open-video icons,
    // frame displays, the own camera and the tip beside a command icon.
    plat::ControlArray<plat::PictureBox> PicLocal{"PicLocal", Pic1};
    plat::ControlArray<plat::Image> ImCmd{"ImCmd", Pic1};
    plat::ControlArray<plat::Image> ImgShow{"ImgShow", Pic1};
    plat::ControlArray<VShowControl> vshow1{"vshow1", Pic1};
    VCapControl vcap1{"vcap1"};
    plat::Label Proponeself{"Proponeself"};
    plat::Label Tiplbl{"Tiplbl"};
    P2PSocketControl P2PSocket1{"P2PSocket1"};

    // Connection and timers.
    plat::Winsock Winsock1;
    plat::Timer TimerBong;
    plat::Timer TimerKeepAlive;
    plat::Timer TimerShuffle;
    // The chat's flood guard: one tick 800 ms after an accepted Enter.
    plat::Timer TimerChat;
    // The props plug-in's timed texts and the chests' result.
    plat::Timer TimerProp;
};
