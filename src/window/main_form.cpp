#include "window/main_form.h"

MainForm::MainForm(plat::App& app)
    : Form(app, "frmMain"),
      Winsock1(app, "Winsock1"),
      TimerBong(app, "TimerBong"),
      TimerKeepAlive(app, "TimerKeepAlive"),
      TimerShuffle(app, "TimerShuffle") {
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Twips);
    Move(0, 0, 1040 * 15, 796 * 15);
    SetBackColor(plat::Rgb(0, 0, 0));

    // The table surface measures its children in pixels.
    Add(Pic1);
    Pic1.SetScaleMode(plat::ScaleMode::Pixels);
    Pic1.Move(120, 300, 1024 * 15, 768 * 15);
    Pic1.SetBackColor(plat::Rgb(0, 128, 0));
    Add(Pic2);
    Pic2.SetVisible(false);
    Pic2.Move(0, 0, 800 * 15, 600 * 15);

    for (int i = 0; i < 2; ++i)
        Sysmsg.Define(i);
    for (plat::Control* c : std::initializer_list<plat::Control*>{
             &Chat, &Location, &Host, &Zhuang, &Time_Img, &Number, &Words, &Img_bg, &bombPlayer,
             &WQ_Image, &lbwealth, &Imgwealth, &Bank, &LbProp, &LblShuffle, &ImgShuffle,
             &WebBrowser1, &WebBrowser2, &vcap1}) {
        Pic1.Add(*c);
    }
    Add(P2PSocket1);

    // Design properties of the window definition that start-up relies on.
    plat::Font location;
    location.size = 12;
    Location.SetFont(location);
    Location.SetForeColor(plat::Rgb(0, 255, 0));
    Location.SetBackStyle(0);

    Tou.Define(0);
    Nid.Define(0);
    Cash.Define(0);
    Level.Define(0);
    OK.Define(0);
    AnNiu.Define(0);
    MJ_Image.Define(0);
    for (int i = 0; i < 4; ++i) {
        Speak.Define(i).SetVisible(false);
        tsSpeak.Define(i).SetVisible(false);
    }
    for (int i = 0; i < 2; ++i)
        imgKoupai.Define(i).SetVisible(false);
    for (plat::Control* c : std::initializer_list<plat::Control*>{
             &Words, &Img_bg, &bombPlayer, &WQ_Image, &lbwealth, &Imgwealth, &Bank, &LblShuffle,
             &ImgShuffle, &WebBrowser1, &WebBrowser2, &Time_Img, &Number}) {
        c->SetVisible(false);
    }

    TimerBong.SetInterval(50);
    TimerKeepAlive.SetInterval(5000);
    TimerShuffle.SetInterval(300);
}
