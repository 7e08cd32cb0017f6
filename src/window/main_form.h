#pragma once
// The table window and every control on it, by its own name.
#include "platform/browser.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "platform/winsock.h"
#include "video/controls.h"
#include "window/win_animation.h"

class MainForm : public plat::Form {
  public:
    explicit MainForm(plat::App& app);

    // The table surface (pixels) and the 800 x 600 background kept for the small layout.
    plat::PictureBox Pic1{"Pic1"};
    plat::PictureBox Pic2{"Pic2"};

    // Two one-line system-message lists, the chat box and the location banner.
    plat::ControlArray<plat::ListBox> Sysmsg{"Sysmsg", Pic1};
    plat::TextBox Chat{"Chat"};
    plat::Label Location{"Location"};

    // Dealer marker and dealer-wind label.
    plat::Image Host{"Host"};
    plat::Label Zhuang{"Zhuang"};

    // Seats.
    plat::ControlArray<plat::Image> Tou{"Tou", Pic1};
    plat::ControlArray<plat::Label> Nid{"Nid", Pic1};
    plat::ControlArray<plat::Label> Cash{"Cash", Pic1};
    plat::ControlArray<plat::Label> Level{"Level", Pic1};
    plat::ControlArray<plat::Image> OK{"OK", Pic1};

    // Command buttons and tiles.
    plat::ControlArray<plat::Image> AnNiu{"AnNiu", Pic1};
    plat::ControlArray<plat::Image> MJ_Image{"MJ_Image", Pic1};

    // Countdown clock.
    plat::Image Time_Img{"Time_Img"};
    plat::Label Number{"Number"};

    // Claim word, bubbles and the win animation.
    plat::Image Words{"Words"};
    plat::ControlArray<plat::Image> Speak{"Speak", Pic1};
    plat::ControlArray<plat::Image> tsSpeak{"tsSpeak", Pic1};
    plat::Image Img_bg{"Img_bg"};
    WinAnimation bombPlayer{"bombPlayer"};
    plat::ControlArray<plat::Image> imgKoupai{"imgKoupai", Pic1};

    // Wealth display, hanging sign, bank and props text.
    plat::Image WQ_Image{"WQ_Image"};
    plat::Label lbwealth{"lbwealth"};
    plat::Image Imgwealth{"Imgwealth"};
    plat::Image Bank{"Bank"};
    plat::Label LbProp{"LbProp"};

    // Seat-change show and the two browsers.
    plat::Label LblShuffle{"LblShuffle"};
    plat::Image ImgShuffle{"ImgShuffle"};
    plat::WebBrowser WebBrowser1{"WebBrowser1"};
    plat::WebBrowser WebBrowser2{"WebBrowser2"};

    // Video.
    VCapControl vcap1{"vcap1"};
    P2PSocketControl P2PSocket1{"P2PSocket1"};

    // Connection and timers.
    plat::Winsock Winsock1;
    plat::Timer TimerBong;
    plat::Timer TimerKeepAlive;
    plat::Timer TimerShuffle;
};
