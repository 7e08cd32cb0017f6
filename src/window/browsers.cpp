/*
 * Runs the table's two embedded browsers and the show that accompanies a random seat change.
 * BindBrowserEvents connects the browsers and the caption timer to the handlers here, and what
 * they share lives in c.win. A failed navigation hides the first browser and sets Browser1Closed,
 * which keeps it hidden until ClearBrowser1Error. The show needs InitSeatChangeShow for its
 * captions and SetSeatChangePage for its address before ShowSeatChange uses them. AwaitSeatChange
 * only marks a show as due, and StartSeatChangeShow runs it and clears that mark.
 */
#include "window/browsers.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet_format.h"
#include "platform/render/browser.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// How long each caption of the seat-change show stays.
constexpr int32_t kShuffleCaptionMs = 300;

// Keeps a reference to the browser's current HTML document and answers its context-menu event;
// the document held before is let go.
void Attach(std::shared_ptr<plat::WebDocument>& dom, plat::WebBrowser& browser,
            std::function<bool()> handler) {
    std::shared_ptr<plat::WebDocument> now = browser.Document();
    // The handler is taken off only when the document has really changed. The same document just
    // gets its handler replaced below.
    if (dom && dom != now) dom->oncontextmenu = nullptr;
    dom = now;
    if (dom) dom->oncontextmenu = std::move(handler);
}

}  // namespace

void WebBrowser1_DownloadComplete(Client& c) {
    Attach(c.win.M_Dom1, c.main.WebBrowser1, [&c] { return M_Dom1_oncontextmenu(c); });
}

void WebBrowser2_DownloadComplete(Client& c) {
    Attach(c.win.M_Dom2, c.main.WebBrowser2, [&c] { return M_Dom2_oncontextmenu(c); });
}

void WebBrowser1_DocumentComplete(Client& c, const std::string&) {
    // A document may still complete after a failed navigation, and without this check it would
    // bring the hidden browser back.
    if (c.win.Browser1Closed != 0) return;
    MainForm& m = c.main;
    // Placed anew at each completed document, so the browser follows Bird wherever that stands by
    // then.
    m.WebBrowser1.SetTop(m.Bird.Top() + 2);
    m.WebBrowser1.SetLeft(m.Bird.Left() + 2);
    m.WebBrowser1.ZOrder(0);
    m.WebBrowser1.SetVisible(true);
}

void WebBrowser1_NavigateError(Client& c) {
    c.main.WebBrowser1.SetVisible(false);
    c.win.Browser1Closed = -1;
}

void WebBrowser2_NavigateError(Client& c) {
    c.main.WebBrowser2.SetVisible(false);
}

bool M_Dom1_oncontextmenu(Client&) {
    return false;
}

bool M_Dom2_oncontextmenu(Client&) {
    return false;
}

void ClearBrowser1Error(Client& c) {
    c.win.Browser1Closed = 0;
}

void SetSeatChangePage(Client& c, const std::string& url) {
    c.win.GameAdUrl = url;
}

void InitSeatChangeShow(Client& c) {
    WindowState& w = c.win;
    w.ShuffleStep = 0;
    c.main.TimerShuffle.SetEnabled(false);
    c.main.LblShuffle.SetVisible(false);
    c.main.ImgShuffle.SetVisible(false);
    w.ShufflePending = 0;
    w.ShuffleShown = 0;
    w.ShuffleCaptions = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                         "正在随机换座中....."};
}

void ShowSeatChange(Client& c) {
    MainForm& m = c.main;
    m.ImgShuffle.SetVisible(true);
    m.ImgShuffle.ZOrder(0);
    m.LblShuffle.SetVisible(true);
    m.LblShuffle.ZOrder(0);
    m.TimerShuffle.SetInterval(kShuffleCaptionMs);
    m.TimerShuffle.SetEnabled(true);
    m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
    m.WebBrowser2.Navigate(c.win.GameAdUrl);
    m.WebBrowser2.ZOrder(0);
    m.WebBrowser2.SetVisible(true);
    // The caption was set to entry 0 above, and the first tick shows entry 0 again before the
    // cycle moves on to 1, 2, 3 and back to 0.
    c.win.ShuffleStep = 0;
    c.win.ShuffleShown = On;
}

void AwaitSeatChange(Client& c) {
    c.win.ShufflePending = On;
}

void StartSeatChangeShow(Client& c) {
    ShowSeatChange(c);
    c.win.ShufflePending = 0;
}

void HideSeatChangeShow(Client& c) {
    MainForm& m = c.main;
    m.LblShuffle.SetVisible(false);
    m.ImgShuffle.SetVisible(false);
    c.win.ShufflePending = 0;
    c.win.ShuffleShown = 0;
    m.WebBrowser2.SetVisible(false);
}

void EndSeatChangeShow(Client& c) {
    MainForm& m = c.main;
    // Any one sign of a show is enough: a running timer, a visible caption or a pending mark.
    // WebBrowser2 is not touched here, whereas HideSeatChangeShow hides it but leaves the timer
    // alone.
    if (m.TimerShuffle.Enabled() || m.LblShuffle.Visible() || IsOn(c.win.ShufflePending)) {
        m.TimerShuffle.SetEnabled(false);
        m.LblShuffle.SetVisible(false);
        m.ImgShuffle.SetVisible(false);
        c.win.ShufflePending = 0;
        c.win.ShuffleShown = 0;
    }
}

void TimerShuffle_Timer(Client& c) {
    // A reference, so the steps below are written straight back to the window state.
    int16_t& step = c.win.ShuffleStep;
    // Checked before the array is read, since there are only the four captions 0 to 3.
    if (step < 0 || step > 3) step = 0;
    c.main.LblShuffle.SetCaption(c.win.ShuffleCaptions[step]);
    ++step;
    if (step > 3) step = 0;
}

// The handlers hold the client by reference, so it must outlive every event these controls can
// raise.
void BindBrowserEvents(Client& c) {
    MainForm& m = c.main;
    m.WebBrowser1.OnDownloadComplete = [&c] { WebBrowser1_DownloadComplete(c); };
    m.WebBrowser2.OnDownloadComplete = [&c] { WebBrowser2_DownloadComplete(c); };
    m.WebBrowser1.OnDocumentComplete = [&c](const std::string& url) {
        WebBrowser1_DocumentComplete(c, url);
    };
    m.WebBrowser1.OnNavigateError = [&c](const std::string&, int, bool&) {
        WebBrowser1_NavigateError(c);
    };
    m.WebBrowser2.OnNavigateError = [&c](const std::string&, int, bool&) {
        WebBrowser2_NavigateError(c);
    };
    m.TimerShuffle.OnTimer = [&c] { TimerShuffle_Timer(c); };
}
