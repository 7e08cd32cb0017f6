// The windows' titles under twm, which reads only the legacy title properties (WM_NAME and
// WM_ICON_NAME): the table titled from the command line, a dialog and an enlarged video window
// each read as their captions, Chinese as compound text. Skipped without an X display or twm;
// run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "session/frm_exit.h"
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

class TitlesOnX : public test::TableOnXTest {
  protected:
    void SetUp() override {
        if (std::string why = Start(test::Stage::Created, true,
                                    [](int port) {
                                        return test::CommandLine(port, "player1", "TICKET", "Lobby",
                                                                 "岱澜麻将");
                                    });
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

TEST_F(TitlesOnX, EveryWindowReadsAsItsCaptionInTheLegacyTitles) {
    Client& c = *tc_->client;
    plat::Form& dialog = c.frmExit;
    plat::Form& video = VideoWindowsOf(c).frm_Local;
    dialog.Show();
    video.Show();
    ASSERT_TRUE(Shows(dialog));
    ASSERT_TRUE(Shows(video));

    struct Case {
        const plat::Form& window;
        const char* caption;
        const char* encoding;
    };
    const Case cases[] = {
        {Main(), "岱澜麻将", "COMPOUND_TEXT"},
        {dialog, "退出", "COMPOUND_TEXT"},
        // Given no caption of its own, a window is titled with its name, as a new form is.
        {video, "frm_Local", "STRING"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        EXPECT_EQ(k.window.Caption(), k.caption);
        for (Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
            const Title t = ReadTitle(presenter_->WindowOf(k.window), property);
            EXPECT_EQ(t.encoding, k.encoding) << property;
            EXPECT_EQ(t.text, k.caption) << property;
        }
    }

    // A new caption is titled again.
    Main().SetCaption("岱澜麻将 · 一号桌");
    EXPECT_TRUE(
        TurnUntil([&] { return ReadTitle(Window(), XA_WM_NAME).text == "岱澜麻将 · 一号桌"; }));
}

}  // namespace
