// The windows' titles under twm, which reads only the legacy title properties (WM_NAME and
// WM_ICON_NAME): for a player and for a spectator, every window that a window manager shows
// reads as the caption the player sees, never as a form's name: the table titled from the
// command line, or as its own title bar reads without one, the pop-ups as their faces read;
// Latin-1 as a STRING, Chinese as compound text. Skipped without an X display or twm; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "commands/settings_form.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/world.h"
#include "table_on_x.h"
#include "video/video_windows.h"
#include "window/main_form.h"

// Xlib last: its macros (None, Status, Bool) would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// A legacy title property of a window as its encoding and its text in UTF-8.
struct Title {
    std::string encoding;
    std::string text;
};

Title ReadTitle(SDL_Window* window, Atom property) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    Display* display = info.info.x11.display;
    XTextProperty value{};
    if (!XGetTextProperty(display, info.info.x11.window, &value, property)) return {};
    Title t;
    if (value.encoding != 0) {
        char* name = XGetAtomName(display, value.encoding);
        t.encoding = name ? name : "";
        if (name) XFree(name);
    }
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &value, &list, &count) == Success && count > 0) {
        t.text = list[0];
    }
    if (list) XFreeStringList(list);
    if (value.value) XFree(value.value);
    return t;
}

// A player's client, titled by the lobby, or a spectator's, whose command line gives no title.
struct Mode {
    const char* name;
    std::function<std::string(int port)> commandLine;
    const char* tableTitle;
};

void PrintTo(const Mode& mode, std::ostream* os) {
    *os << mode.name;
}

const Mode kModes[] = {
    {"Player",
     [](int port) { return test::CommandLine(port, "player1", "TICKET", "Lobby", "Table One"); },
     "Table One"},
    {"Spectator",
     [](int port) { return "watcher$TICKET$127.0.0.1$" + std::to_string(port) + "$练习桌$2"; },
     "岱澜麻将青砾"},
};

class TitlesOnX : public test::TableOnXTest, public ::testing::WithParamInterface<Mode> {
  protected:
    void SetUp() override {
        if (std::string why = Start(test::Stage::Created, true, GetParam().commandLine);
            !why.empty()) {
            GTEST_SKIP() << why;
        }
        if (std::string why = Present(); !why.empty()) GTEST_SKIP() << why;
        Main().Load();
        ASSERT_FALSE(tc_->Ended());
        ASSERT_TRUE(TableShown());
    }

    bool Shows(const plat::Form& f) {
        return TurnUntil([&] {
            SDL_Window* w = presenter_->WindowOf(f);
            return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
        });
    }
};

TEST_P(TitlesOnX, EveryWindowAManagerShowsReadsAsTheCaptionThePlayerSees) {
    Client& c = *tc_->client;
    VideoWindows& video = VideoWindowsOf(c);
    // Every window of the program that a window manager shows, by its title. The reconnect
    // window is loaded hidden and never shown; the card and the bubbles never take the keyboard
    // and no window manager shows them.
    const std::map<plat::Form*, std::string> titles = {
        {&Main(), GetParam().tableTitle},
        {&c.Talk, "聊天"},
        {&c.huifu, "快捷短语"},
        {&c.Score, "战绩板"},
        {&c.Hero, "英雄榜"},
        {&c.VosSet, "音效设置"},
        {&c.frmExit, "退出"},
        {&c.frmOtherExit, "退出"},
        {&video.frm_Local, "视频"},
        {&video.frm_Remote1, "视频"},
        {&video.frm_Remote2, "视频"},
        {&video.frm_Remote3, "视频"},
    };
    for (plat::Form* f : tc_->app->Forms()) {
        if (f->NoActivate() || f->Name() == "frmReconnect") continue;
        EXPECT_TRUE(titles.count(f)) << f->Name() << " is shown by a window manager, untitled here";
    }
    for (const auto& [window, title] : titles) {
        SCOPED_TRACE(window->Name());
        window->Show();
        ASSERT_TRUE(Shows(*window));
        EXPECT_EQ(window->Caption(), title);
        const bool ascii = std::all_of(title.begin(), title.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        });
        const std::string encoding = ascii ? "STRING" : "COMPOUND_TEXT";
        for (Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
            const Title t = ReadTitle(presenter_->WindowOf(*window), property);
            EXPECT_EQ(t.encoding, encoding) << property;
            EXPECT_EQ(t.text, title) << property;
        }
    }

    // A new caption is titled again.
    Main().SetCaption("岱澜麻将 · 一号桌");
    EXPECT_TRUE(
        TurnUntil([&] { return ReadTitle(Window(), XA_WM_NAME).text == "岱澜麻将 · 一号桌"; }));
}

INSTANTIATE_TEST_SUITE_P(Mode, TitlesOnX, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
