// The two embedded browsers against a small web server on the loopback, and the seat-change
// caption.
#include <gtest/gtest.h>

#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "support/table_client.h"
#include "window/anigif/test_http_server.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

using anigif::testing::TestHttpServer;

std::string Page(const std::string& html, const std::string& status = "200 OK") {
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(html.size()) +
           "\r\n\r\n" + html;
}

const std::string kAdvert = "<html><head><title>广告</title></head><body>ad</body></html>";

class Browsers : public ::testing::Test {
  protected:
    Browsers() : web(t.world.Loop()) { web.SetResponse(Page(kAdvert)); }
    // Sends a browser somewhere and waits until it has finished.
    void Visit(plat::WebBrowser& b, const std::string& url) {
        size_t before = b.Navigations().size();
        b.Navigate(url);
        ASSERT_EQ(b.Navigations().size(), before + 1);
        ASSERT_TRUE(t.world.RunUntil([&] { return !b.Busy(); }, 5000, 1));
        t.world.Loop().DoEvents();
    }

    TableClient t{{.stage = Stage::Started}};
    TestHttpServer web;
};

TEST_F(Browsers, EveryCompletedDocumentPlacesAndShowsTheSmallBrowser) {
    MainForm& m = t.m();
    ASSERT_FALSE(m.WebBrowser1.Visible());
    Visit(m.WebBrowser1, web.Url("/ad"));
    EXPECT_TRUE(m.WebBrowser1.Visible());
    EXPECT_FLOAT_EQ(m.WebBrowser1.Left(), m.Bird.Left() + 2);
    EXPECT_FLOAT_EQ(m.WebBrowser1.Top(), m.Bird.Top() + 2);
    EXPECT_EQ(m.WebBrowser1.Document()->Title(), "广告");
    // A second document (a frame of the page) places it again.
    m.WebBrowser1.Move(0, 0);
    Visit(m.WebBrowser1, web.Url("/ad/frame"));
    EXPECT_FLOAT_EQ(m.WebBrowser1.Left(), m.Bird.Left() + 2);
    EXPECT_TRUE(m.WebBrowser1.Visible());
    EXPECT_EQ(web.Requests().size(), 2u);
}

TEST_F(Browsers, AFailedPageClosesTheSmallBrowserForGood) {
    MainForm& m = t.m();
    const std::string failures[] = {Page("", "404 Not Found"), ""};
    for (const std::string& response : failures) {
        TableClient fresh({.stage = Stage::Started});
        TestHttpServer server(fresh.world.Loop());
        server.SetResponse(response);
        MainForm& f = fresh.m();
        f.WebBrowser1.SetVisible(true);
        f.WebBrowser1.Navigate(server.Url("/ad"));
        ASSERT_TRUE(fresh.world.RunUntil([&] { return !f.WebBrowser1.Busy(); }, 5000, 1));
        EXPECT_FALSE(f.WebBrowser1.Visible());
        EXPECT_EQ(fresh.c().win.Browser1Closed, -1);
        server.SetResponse(Page(kAdvert));
        f.WebBrowser1.Navigate(server.Url("/ad"));
        ASSERT_TRUE(fresh.world.RunUntil([&] { return !f.WebBrowser1.Busy(); }, 5000, 1));
        EXPECT_FALSE(f.WebBrowser1.Visible());
    }
    // An address that is not plain http fails the same way.
    m.WebBrowser1.Navigate("ftp://127.0.0.1/ad");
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
    c.win.ShuffleStep = 0;
    m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
    web.SetResponse(Page("", "500 Internal Server Error"));
    m.WebBrowser2.SetVisible(true);
    Visit(m.WebBrowser2, web.Url("/ad.gamead"));
    EXPECT_FALSE(m.WebBrowser2.Visible());
    EXPECT_TRUE(m.TimerShuffle.Enabled());
    EXPECT_TRUE(m.LblShuffle.Visible());
    EXPECT_EQ(c.win.Browser1Closed, 0);
}

TEST_F(Browsers, CaptionCyclesEveryThreeHundredMilliseconds) {
    Client& c = t.c();
    MainForm& m = t.m();
    m.TimerShuffle.SetInterval(300);
    m.TimerShuffle.SetEnabled(true);
    c.win.ShuffleStep = 0;
    m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
    std::vector<std::string> seen = {m.LblShuffle.Caption()};
    for (int tick = 0; tick < 6; ++tick) {
        t.AdvanceTicks(6);
        seen.push_back(m.LblShuffle.Caption());
    }
    const auto& k = c.win.ShuffleCaptions;
    EXPECT_EQ(seen, (std::vector<std::string>{k[0], k[0], k[1], k[2], k[3], k[0], k[1]}));
    EXPECT_EQ(k[0], "正在随机换座中..");
    EXPECT_EQ(k[3], "正在随机换座中.....");
}

TEST_F(Browsers, RightClickOnALoadedPageOpensNoMenu) {
    MainForm& m = t.m();
    plat::render::TextPainter text;
    plat::render::MouseRouter mouse(*t.tc->app, text);
    Visit(m.WebBrowser1, web.Url("/ad"));
    ASSERT_TRUE(m.WebBrowser1.Visible());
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
    web.SetResponse("/ad", TestHttpServer::Redirect(secure.Url("/ad")));
    MainForm& m = t.m();
    // Checked against the system's certificates, the test's own server is refused.
    m.WebBrowser2.SetVisible(true);
    Visit(m.WebBrowser2, secure.Url("/ad"));
    EXPECT_FALSE(m.WebBrowser2.Visible());
    EXPECT_EQ(m.WebBrowser2.Document()->Url(), plat::kNavigateErrorPage);
    EXPECT_TRUE(secure.Requests().empty());
    plat::HttpFetchOptions trust;
    trust.trustedCertificates = cert.Cert();
    t.tc->app->SetDownloadOptions(trust);
    Visit(m.WebBrowser1, web.Url("/ad"));
    EXPECT_TRUE(m.WebBrowser1.Visible());
    ASSERT_TRUE(m.WebBrowser1.Document());
    EXPECT_EQ(m.WebBrowser1.Document()->Title(), "广告");
    EXPECT_EQ(secure.Paths(), (std::vector<std::string>{"/ad"}));
}

TEST_F(Browsers, ANavigationStartedWhenAPageCompletesIsNotDropped) {
    plat::WebBrowser& b = t.m().WebBrowser2;
    std::vector<std::string> completed;
    b.OnDocumentComplete = [&](const std::string& url) {
        completed.push_back(url);
        if (completed.size() == 1) b.Navigate(web.Url("/next"));
    };
    b.Navigate(web.Url("/first"));
    ASSERT_TRUE(t.world.RunUntil([&] { return completed.size() == 2; }, 5000, 1));
    EXPECT_EQ(web.Paths(), (std::vector<std::string>{"/first", "/next"}));
    EXPECT_FALSE(b.Busy());
}

TEST_F(Browsers, ADocumentThatIsNotHtmlGivesNoDocumentReference) {
    web.SetResponse(TestHttpServer::Ok({'G', 'I', 'F', '8', '9', 'a'}));
    Visit(t.m().WebBrowser1, web.Url("/picture.gif"));
    EXPECT_FALSE(t.c().win.M_Dom1);
    // Before any document the browser's own menu opens.
    EXPECT_TRUE(t.m().WebBrowser2.ContextMenu());
}

}  // namespace
}  // namespace tablewin
