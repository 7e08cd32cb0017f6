// The two embedded browsers against a small web server on the loopback, and the seat-change
// caption.
#include <gtest/gtest.h>

#include "platform/render/headless_presenter.h"
#include "platform/render/mouse_router.h"
#include "platform/render/png.h"
#include "platform/render/text_painter.h"
#include "platform/render/web_page.h"
#include "support/screenshots.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/anigif/gif_encoder.h"
#include "window/anigif/test_http_server.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

using anigif::testing::TestHttpServer;

// The length is counted in bytes, so UTF-8 text in the page is measured correctly. Another status
// makes a failing page: Page("", "404 Not Found") has a length of 0.
std::string Page(const std::string& html, const std::string& status = "200 OK") {
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(html.size()) +
           "\r\n\r\n" + html;
}

const std::string kAdvert = "<html><head><title>广告</title></head><body>ad</body></html>";

// A started table client and a web server on the same event loop. Nothing is served by itself: a
// request is answered only while the test turns the client's world, as Visit does.
class Browsers : public ::testing::Test {
  protected:
    Browsers() : web(t.world.Loop()) { web.SetResponse(Page(kAdvert)); }
    // Sends a browser somewhere and waits until it has finished.
    void Visit(plat::WebBrowser& b, const std::string& url) {
        // The count shows that the browser took the navigation at all, before the wait for its
        // end. A failed ASSERT here leaves only this helper; the calling test goes on.
        size_t before = b.Navigations().size();
        b.Navigate(url);
        ASSERT_EQ(b.Navigations().size(), before + 1);
        ASSERT_TRUE(t.world.RunUntil([&] { return !b.Busy(); }, 5000, 1));
        // Lets whatever the completed page left queued on the loop run before the test looks at
        // the window.
        t.world.Loop().DoEvents();
    }

    // Declared ahead of `web`, which needs its loop when constructed and must be destroyed while
    // that loop still exists.
    TableClient t{{.stage = Stage::Started}};
    TestHttpServer web;
};

TEST_F(Browsers, EveryCompletedDocumentPlacesAndShowsTheSmallBrowser) {
    MainForm& m = t.m();
    // Hidden at the start, so being visible below is the work of the completed document.
    ASSERT_FALSE(m.WebBrowser1.Visible());
    Visit(m.WebBrowser1, web.Url("/ad"));
    EXPECT_TRUE(m.WebBrowser1.Visible());
    EXPECT_FLOAT_EQ(m.WebBrowser1.Left(), m.Bird.Left() + 2);
    EXPECT_FLOAT_EQ(m.WebBrowser1.Top(), m.Bird.Top() + 2);
    EXPECT_EQ(m.WebBrowser1.Document()->Title(), "广告");
    // A second document (a frame of the page) places it again.
    m.WebBrowser1.Move(0, 0);
    // The browser was just moved to the corner, so the position checked next can only come from
    // this second document.
    Visit(m.WebBrowser1, web.Url("/ad/frame"));
    EXPECT_FLOAT_EQ(m.WebBrowser1.Left(), m.Bird.Left() + 2);
    EXPECT_TRUE(m.WebBrowser1.Visible());
    EXPECT_EQ(web.Requests().size(), 2u);
}

TEST_F(Browsers, AFailedPageClosesTheSmallBrowserForGood) {
    MainForm& m = t.m();
    // Two ways to fail: an error status with an empty body, and a connection closed without any
    // response.
    const std::string failures[] = {Page("", "404 Not Found"), ""};
    for (const std::string& response : failures) {
        // A new client for each failure, because the mark left by the first would hide the effect
        // of the second.
        TableClient fresh({.stage = Stage::Started});
        TestHttpServer server(fresh.world.Loop());
        server.SetResponse(response);
        MainForm& f = fresh.m();
        // Shown by hand first, since a browser that was hidden all along would pass the check
        // below without the failure doing anything.
        f.WebBrowser1.SetVisible(true);
        f.WebBrowser1.Navigate(server.Url("/ad"));
        ASSERT_TRUE(fresh.world.RunUntil([&] { return !f.WebBrowser1.Busy(); }, 5000, 1));
        EXPECT_FALSE(f.WebBrowser1.Visible());
        EXPECT_EQ(fresh.c().win.Browser1Closed, -1);
        // The same address now gives a good page. The browser has to stay hidden all the same,
        // which shows that the failure is remembered.
        server.SetResponse(Page(kAdvert));
        f.WebBrowser1.Navigate(server.Url("/ad"));
        ASSERT_TRUE(fresh.world.RunUntil([&] { return !f.WebBrowser1.Busy(); }, 5000, 1));
        EXPECT_FALSE(f.WebBrowser1.Visible());
    }
    // An address that is not plain http fails the same way.
    m.WebBrowser1.Navigate("ftp://127.0.0.1/ad");
    // Waits for the mark itself, as no server takes part in this failure.
    ASSERT_TRUE(t.world.RunUntil([&] { return t.c().win.Browser1Closed == -1; }, 1000, 1));
    EXPECT_FALSE(m.WebBrowser1.Visible());
}

TEST_F(Browsers, SeatChangePageFailureHidesItButTheCaptionRuns) {
    Client& c = t.c();
    MainForm& m = t.m();
    // The seat-change show as its starters start it.
    m.ImgShuffle.SetVisible(true);
    m.LblShuffle.SetVisible(true);
    m.TimerShuffle.SetInterval(300);
    m.TimerShuffle.SetEnabled(true);
    test::SetSeatChangeStep(c, 0);
    m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
    web.SetResponse(Page("", "500 Internal Server Error"));
    // Shown before the failing visit, so that its disappearance can be seen.
    m.WebBrowser2.SetVisible(true);
    Visit(m.WebBrowser2, web.Url("/ad.gamead"));
    EXPECT_FALSE(m.WebBrowser2.Visible());
    EXPECT_TRUE(m.TimerShuffle.Enabled());
    EXPECT_TRUE(m.LblShuffle.Visible());
    // The mark belongs to the other browser: a failure here must not close the advertisement as
    // well.
    EXPECT_EQ(c.win.Browser1Closed, 0);
}

TEST_F(Browsers, CaptionCyclesEveryThreeHundredMilliseconds) {
    Client& c = t.c();
    MainForm& m = t.m();
    m.TimerShuffle.SetInterval(300);
    m.TimerShuffle.SetEnabled(true);
    test::SetSeatChangeStep(c, 0);
    m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
    std::vector<std::string> seen = {m.LblShuffle.Caption()};
    for (int tick = 0; tick < 6; ++tick) {
        // Six ticks of 50 ms make one interval of 300 ms, so each reading follows one firing of
        // the timer.
        t.AdvanceTicks(6);
        seen.push_back(m.LblShuffle.Caption());
    }
    const auto& k = c.win.ShuffleCaptions;
    // Seven entries: the caption set by hand and six readings. The step starts at 0, so the first
    // firing shows k[0] again; the following ones go through k[3] and wrap round to k[0].
    EXPECT_EQ(seen, (std::vector<std::string>{k[0], k[0], k[1], k[2], k[3], k[0], k[1]}));
    // The first caption ends in two dots and the last in five.
    EXPECT_EQ(k[0], "正在随机换座中..");
    EXPECT_EQ(k[3], "正在随机换座中.....");
}

TEST_F(Browsers, RightClickOnALoadedPageOpensNoMenu) {
    MainForm& m = t.m();
    plat::render::TextPainter text;
    plat::render::MouseRouter mouse(*t.tc->app, text);
    Visit(m.WebBrowser1, web.Url("/ad"));
    ASSERT_TRUE(m.WebBrowser1.Visible());
    // The reference to the loaded document is set, which is the state this right click is about.
    ASSERT_TRUE(t.c().win.M_Dom1);
    // The browser lies at (938, 682) on the table, which starts 8 and 20 pixels into the window.
    const int x = 8 + 950, y = 20 + 700;
    mouse.Press(m, x, y, plat::kRightButton, 0, 0);
    mouse.Release(m, x, y, plat::kRightButton, 0);
    EXPECT_EQ(m.WebBrowser1.ContextMenusOpened(), 0);
    // The seat-change page behaves the same once its first download completed.
    m.WebBrowser2.SetVisible(true);
    Visit(m.WebBrowser2, web.Url("/ad.gamead"));
    EXPECT_FALSE(m.WebBrowser2.ContextMenu());
    EXPECT_EQ(m.WebBrowser2.ContextMenusOpened(), 0);
}

TEST_F(Browsers, TheAdvertisementPageMayBeServedOverHttpsBehindARedirect) {
    anigif::testing::TestCertificate cert;
    ASSERT_TRUE(cert.Made());
    TestHttpServer secure(t.world.Loop(), &cert);
    secure.SetResponse(Page(kAdvert));
    // The first hop is plain http; only the address it sends the client on to speaks TLS.
    web.SetResponse("/ad", TestHttpServer::Redirect(secure.Url("/ad")));
    MainForm& m = t.m();
    // Checked against the system's certificates, the test's own server is refused.
    m.WebBrowser2.SetVisible(true);
    // The refused visit goes to the second browser, because a failure in the first would close it
    // for good and spoil the visit below.
    Visit(m.WebBrowser2, secure.Url("/ad"));
    EXPECT_FALSE(m.WebBrowser2.Visible());
    EXPECT_EQ(m.WebBrowser2.Document()->Url(), plat::kNavigateErrorPage);
    // The server records a request only after a finished handshake, so an empty list shows that
    // the refusal came before anything was asked.
    EXPECT_TRUE(secure.Requests().empty());
    plat::HttpFetchOptions trust;
    trust.trustedCertificates = cert.Cert();
    // Set on the application while the client is running; the next navigation already goes by it.
    t.tc->app->SetDownloadOptions(trust);
    Visit(m.WebBrowser1, web.Url("/ad"));
    EXPECT_TRUE(m.WebBrowser1.Visible());
    ASSERT_TRUE(m.WebBrowser1.Document());
    EXPECT_EQ(m.WebBrowser1.Document()->Title(), "广告");
    // One entry: the refused attempt left none, and the redirect was followed once.
    EXPECT_EQ(secure.Paths(), (std::vector<std::string>{"/ad"}));
}

TEST_F(Browsers, ANavigationStartedWhenAPageCompletesIsNotDropped) {
    plat::WebBrowser& b = t.m().WebBrowser2;
    std::vector<std::string> completed;
    b.OnDocumentComplete = [&](const std::string& url) {
        completed.push_back(url);
        // Only the first completion navigates, from inside the handler itself; doing it each time
        // would go on without end.
        if (completed.size() == 1) b.Navigate(web.Url("/next"));
    };
    b.Navigate(web.Url("/first"));
    // Waits for two completions instead of for an idle browser, which could also be seen if the
    // second navigation had been lost.
    ASSERT_TRUE(t.world.RunUntil([&] { return completed.size() == 2; }, 5000, 1));
    EXPECT_EQ(web.Paths(), (std::vector<std::string>{"/first", "/next"}));
    EXPECT_FALSE(b.Busy());
}

TEST_F(Browsers, ADocumentThatIsNotHtmlGivesNoDocumentReference) {
    // Only the six bytes of a GIF signature, sent as image/gif: the download succeeds, but it is
    // no HTML.
    web.SetResponse(TestHttpServer::Ok({'G', 'I', 'F', '8', '9', 'a'}));
    Visit(t.m().WebBrowser1, web.Url("/picture.gif"));
    EXPECT_FALSE(t.c().win.M_Dom1);
    // Before any document the browser's own menu opens.
    EXPECT_TRUE(t.m().WebBrowser2.ContextMenu());
}

// A picture of one colour, as a GIF and as a PNG.
std::vector<uint8_t> GifOf(int w, int h, anigif::Rgb colour) {
    anigif::GifEncodeImage image;
    // The indices below are all 0, so every pixel takes the first entry; the second is there but
    // not used.
    image.globalPalette = {colour, 0x000000};
    anigif::GifEncodeFrame frame;
    frame.width = w;
    frame.height = h;
    // Widened before multiplying, so the product is not formed in int.
    frame.indices.assign(static_cast<size_t>(w) * h, 0);
    image.frames.push_back(frame);
    return anigif::EncodeGif(image);
}

// Goes through a file because WritePng writes to one. The colour carries its alpha on top, so
// opaque blue is 0xFF0000FF, whereas GifOf takes a colour without alpha. A file that cannot be
// read back gives an empty vector.
std::vector<uint8_t> PngOf(int w, int h, uint32_t argb) {
    const std::filesystem::path file = test::ScreenshotFile("browser-fixture-picture.png");
    EXPECT_TRUE(plat::render::WritePng(plat::Bitmap(w, h, argb), file));
    return plat::ReadFileBytes(file).value_or(std::vector<uint8_t>{});
}

// A small page drawn into the bird's browser: its background, its line of text in its colour,
// and its two pictures, a GIF and a PNG fetched from the page's server. The page's link is not
// followed by a click.
TEST_F(Browsers, ASmallPageIsDrawnWithItsTextAndPictures) {
    // One picture address is relative and one starts at the root; from "/page" they lead to
    // "/red.gif" and "/blue.png".
    const std::string page =
        "<html><body style=\"margin:0;background:#ffffc0\">"
        "<a href=\"/elsewhere\"><img src=\"red.gif\"></a><img src=\"/blue.png\">"
        "<div style=\"color:#008000;font-size:16px;font-weight:bold\">练习桌</div>"
        "<script>document.write('x')</script></body></html>";
    web.SetResponse("/page", Page(page));
    web.SetResponse("/red.gif", TestHttpServer::Ok(GifOf(20, 16, 0xFF0000)));
    web.SetResponse("/blue.png", TestHttpServer::Ok(PngOf(12, 16, 0xFF0000FFu)));
    MainForm& m = t.m();
    plat::render::HeadlessPresenter presenter(*t.tc->app);
    Visit(m.WebBrowser1, web.Url("/page"));
    ASSERT_TRUE(m.WebBrowser1.Page());
    // Pictures are waited for separately: the browser can have finished with the document while
    // they are still loading.
    ASSERT_TRUE(t.world.RunUntil([&] { return m.WebBrowser1.PicturesLoading() == 0; }, 5000, 1));
    EXPECT_EQ(web.Paths(), (std::vector<std::string>{"/page", "/red.gif", "/blue.png"}));

    const std::filesystem::path shot = test::ScreenshotFile("browser-small-page.png");
    ASSERT_TRUE(presenter.Screenshot(shot));
    const auto frame = plat::render::ReadPng(shot);
    ASSERT_TRUE(frame);
    const plat::render::Rect area = plat::render::Locate(m.WebBrowser1).bounds;
    int red = 0, blue = 0, green = 0, back = 0, outsideRed = 0;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            // The alpha byte is cut off, so the comparisons below look at the colour alone.
            const uint32_t p = frame->At(x, y) & 0xFFFFFF;
            const bool inside = area.Contains(x, y);
            // Red is counted outside the browser too, to catch a picture drawn past its edge. The
            // other colours are counted inside only.
            if (p == 0xFF0000) (inside ? red : outsideRed)++;
            if (!inside) continue;
            if (p == 0x0000FF) ++blue;
            if (p == 0xFFFFC0) ++back;
            const int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
            // Edges of letters are blended with the background, so clearly green pixels are
            // counted, not one exact value. The full colour (0, 128, 0) passes, as 0 is below 64;
            // the background (255, 255, 192) does not, as 255 is not below 127.
            if (g > 60 && r < g / 2 && b < g / 2) ++green;
        }
    }
    // An exact count, 320 pixels, holds only if the picture is drawn unscaled and uncovered.
    EXPECT_EQ(red, 20 * 16) << "the GIF";
    EXPECT_EQ(blue, 12 * 16) << "the PNG";
    EXPECT_GT(green, 30) << "the text";
    EXPECT_GT(back, area.Width() * area.Height() / 3) << "the background";
    EXPECT_EQ(outsideRed, 0);

    // A click on the linked picture goes nowhere.
    plat::render::TextPainter text;
    plat::render::MouseRouter mouse(*t.tc->app, text);
    const int x = 8 + area.x0 + 5, y = area.y0 + 5;
    mouse.Press(m, x, y, plat::kLeftButton, 0, 0);
    mouse.Release(m, x, y, plat::kLeftButton, 0);
    t.world.Loop().DoEvents();
    // The one navigation is the visit to the page itself.
    EXPECT_EQ(m.WebBrowser1.Navigations().size(), 1u);
}

// Pages that would hold the program up are not laid out: too many elements, or nested too deep.
TEST_F(Browsers, APageOfTooManyOrTooDeeplyNestedElementsIsNotLaidOut) {
    struct Case {
        const char* what;
        std::string body;
        bool laidOut;
    };
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // Cases on both sides of each limit: many elements next to far too many, and deep nesting next
    // to far too deep. Refused pages come before the last accepted one, so the same browser must
    // lay out a page again after refusing others.
    const Case cases[] = {
        {"a few hundred paragraphs", repeat("<p>练习</p>", 300), true},
        {"many line breaks and pictures", repeat("<br><img src=\"a.gif\"/>", 400), true},
        {"fifty thousand paragraphs", repeat("<p>x</p>", 50000), false},
        {"ten thousand nested blocks", repeat("<div>", 10000), false},
        {"a hundred nested blocks", repeat("<div>", 100) + "x" + repeat("</div>", 100), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        web.SetResponse("/page", Page("<html><body>" + k.body + "</body></html>"));
        Visit(t.m().WebBrowser1, web.Url("/page"));
        // A refused page still has a document; only Page() tells whether it was laid out.
        ASSERT_TRUE(t.m().WebBrowser1.Document());
        EXPECT_EQ(t.m().WebBrowser1.Page() != nullptr, k.laidOut);
    }
}

// A page that cannot be laid out, too large or not HTML, shows blank.
TEST_F(Browsers, APageLargerThanAMegabyteIsNotLaidOut) {
    // The filler alone is as long as the limit, and the tags around it add 26 bytes, which puts
    // the page just over.
    std::string large =
        "<html><body>" + std::string(plat::render::kMaxPageBytes, 'x') + "</body></html>";
    web.SetResponse("/large", Page(large));
    Visit(t.m().WebBrowser1, web.Url("/large"));
    EXPECT_TRUE(t.m().WebBrowser1.Document());
    EXPECT_FALSE(t.m().WebBrowser1.Page());
    // Not being laid out does not count as a failed page, so the browser is shown as after any
    // other completed document.
    EXPECT_TRUE(t.m().WebBrowser1.Visible());
}

}  // namespace
}  // namespace tablewin
