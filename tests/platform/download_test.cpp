// Downloads against local web servers, plain and over TLS: https with a certificate the test
// trusts (and refused without it), redirects, chunked replies, the loop's time limit, and a
// download that its own callback destroys.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/net/http_fetch.h"
#include "window/anigif/test_http_server.h"

namespace {

using anigif::testing::TestCertificate;
using anigif::testing::TestHttpServer;

// The tenth byte is a zero, so a body handled as a C string anywhere on its way would come back
// cut short and fail the comparison.
const std::vector<uint8_t> kBody = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 0, 4, 5};

// Built from the whole range, not from a pointer, so zero bytes are kept and the comparison covers
// the full length.
std::string Text(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

struct Downloads : ::testing::Test {
    // A certificate that could not be made is recorded as a failure here, but the test body still
    // runs, since EXPECT does not stop it.
    Downloads() { EXPECT_TRUE(cert.Made()); }

    // Downloads an address and waits for the result on the simulated clock.
    std::optional<plat::HttpResponse> Fetch(const std::string& url,
                                            plat::HttpFetchOptions options = {}) {
        std::optional<plat::HttpResponse> got;
        // Declared after got, so the download is destroyed first and its callback can never write
        // to a result that is gone. An empty optional comes back when the start was refused or
        // nothing arrived.
        auto fetch = plat::HttpFetch::Start(
            loop, this, url, [&](plat::HttpResponse r) { got = std::move(r); }, options);
        EXPECT_TRUE(fetch);
        // One millisecond a step, so a download has at most five simulated seconds; the loop stops
        // as soon as the callback has filled got.
        for (int i = 0; i < 5000 && fetch && !got; ++i)
            loop.Advance(1);
        return got;
    }
    // Without these options the secure server's certificate is unknown to the download, which is
    // what the refusal test relies on.
    plat::HttpFetchOptions Trusting() const {
        plat::HttpFetchOptions o;
        o.trustedCertificates = cert.Cert();
        return o;
    }

    // The order of the members matters: both servers are built on the loop and the secure one is
    // given the certificate's address, so these two must be built before the servers and destroyed
    // after them.
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    TestCertificate cert;
    TestHttpServer plain{loop};
    TestHttpServer secure{loop, &cert};
};

TEST_F(Downloads, HttpsWithATrustedCertificate) {
    secure.SetResponse(TestHttpServer::Ok(kBody));
    auto r = Fetch(secure.Url("/win.gif"), Trusting());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, kBody);
    ASSERT_EQ(secure.Paths(), (std::vector<std::string>{"/win.gif"}));
}

TEST_F(Downloads, HttpsWithACertificateNobodyVouchesForFails) {
    secure.SetResponse(TestHttpServer::Ok(kBody));
    auto r = Fetch(secure.Url("/win.gif"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    // Status 0 means that no HTTP reply was read at all, unlike a refusal by the server, which
    // would bring a status of its own.
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_TRUE(secure.Requests().empty());  // no request reached the server
}

TEST_F(Downloads, RedirectsAreFollowed) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<std::string> plainPaths, securePaths;
    };
    // The first case answers with a bare path, which has to be resolved against the server that
    // sent it; the second gives a full address with another scheme and port.
    const Case cases[] = {
        {"within the server", plain.Url("/old"), {"/old", "/new"}, {}},
        {"from http to https", plain.Url("/to-secure"), {"/to-secure"}, {"/new"}},
    };
    plain.SetResponse("/old", TestHttpServer::Redirect("/new"));
    plain.SetResponse("/to-secure", TestHttpServer::Redirect(secure.Url("/new")));
    plain.SetResponse("/new", TestHttpServer::Ok(kBody));
    secure.SetResponse("/new", TestHttpServer::Ok(kBody));
    // The servers' path lists grow over the cases, so each case compares only what was added.
    // After the first, plain holds /old and /new and plainSeen is 2; the second case then starts
    // at /to-secure.
    size_t plainSeen = 0, secureSeen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Fetch(c.start, Trusting());
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->ok) << r->error;
        EXPECT_EQ(r->body, kBody);
        auto paths = plain.Paths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + plainSeen, paths.end()), c.plainPaths);
        paths = secure.Paths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + secureSeen, paths.end()), c.securePaths);
        plainSeen = plain.Paths().size();
        secureSeen = secure.Paths().size();
    }
}

TEST_F(Downloads, ARedirectLoopFails) {
    plain.SetResponse("/a", TestHttpServer::Redirect("/b"));
    plain.SetResponse("/b", TestHttpServer::Redirect("/a"));
    auto r = Fetch(plain.Url("/a"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    // The result keeps the status of the last redirect, so a caller can tell a loop from a
    // connection that failed with status 0.
    EXPECT_EQ(r->status, 302);
}

TEST_F(Downloads, ChunkedRepliesArriveWhole) {
    std::vector<uint8_t> big(70000);
    // Since 7 is odd, the pattern runs through all 256 byte values. Zeros and the bytes 10 and 13,
    // which end lines in chunked framing, thus occur as data and must not be taken for framing.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t>* bodies[] = {&kBody, &big};
    for (const std::vector<uint8_t>* body : bodies) {
        plain.SetResponse(TestHttpServer::Chunked(*body, 4096));
        secure.SetResponse(TestHttpServer::Chunked(*body, 5));
        for (TestHttpServer* server : {&plain, &secure}) {
            auto r = Fetch(server->Url("/chunks"), Trusting());
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->ok) << r->error;
            EXPECT_EQ(Text(r->body), Text(*body));
        }
    }
}

TEST_F(Downloads, ALargerResponseThanAllowedFails) {
    std::vector<uint8_t> body(5000, 'x');
    plat::HttpFetchOptions small;
    small.maxBytes = 4000;
    // Announced by its length, and found out while the chunks arrive.
    for (const std::string& raw : {TestHttpServer::Ok(body), TestHttpServer::Chunked(body, 1000)}) {
        plain.SetResponse(raw);
        auto r = Fetch(plain.Url("/big"), small);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->error, "response too large");
    }
}

TEST_F(Downloads, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url :
         {"ftp://127.0.0.1/x.gif", "file:///etc/hostname", "", "http://", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        bool called = false;
        // An address that is refused gives a null pointer and nothing else: the callback stays
        // silent, then and later, so a caller must check the pointer.
        EXPECT_FALSE(
            plat::HttpFetch::Start(loop, this, url, [&](plat::HttpResponse) { called = true; }));
        loop.Advance(10);
        EXPECT_FALSE(called);
    }
}

TEST_F(Downloads, AServerThatNeverAnswersTimesOutOnTheLoopsClock) {
    plain.SetHold(true);
    std::optional<plat::HttpResponse> got;
    plat::HttpFetchOptions o;
    o.timeout = 2000;
    auto fetch = plat::HttpFetch::Start(
        loop, this, plain.Url("/slow"), [&](plat::HttpResponse r) { got = std::move(r); }, o);
    loop.Advance(1999);
    EXPECT_FALSE(got);
    // The request has arrived, so the limit is shown to cover the wait for a reply and not just
    // the connecting. It counts from the start: nothing at 1999 ms, the failure at 2000.
    EXPECT_EQ(plain.Requests().size(), 1u);
    loop.Advance(1);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->error, "timed out");
}

TEST_F(Downloads, ADownloadDestroyedByItsOwnCallbackOrBeforeItEnds) {
    plain.SetResponse(TestHttpServer::Ok(kBody));
    // Destroyed from its own callback.
    std::unique_ptr<plat::HttpFetch> fetch;
    int calls = 0;
    // The callback goes on using its captures after the reset, so the callable has to outlive the
    // download that was given it. The response is a parameter by value and does not depend on the
    // download either.
    fetch = plat::HttpFetch::Start(loop, this, plain.Url("/a"), [&](plat::HttpResponse r) {
        fetch.reset();
        ++calls;
        EXPECT_TRUE(r.ok);
    });
    for (int i = 0; i < 1000 && fetch; ++i)
        loop.Advance(1);
    EXPECT_FALSE(fetch);
    EXPECT_EQ(calls, 1);
    // Destroyed while it waits for the server: no callback follows.
    plain.SetHold(true);
    // The three delays drop the download after different amounts of progress. The 100 ms that
    // follow would let a late callback show itself; calls must stay at the 1 of the first part.
    for (plat::Millis after : {0, 1, 3}) {
        fetch = plat::HttpFetch::Start(loop, this, plain.Url("/b"),
                                       [&](plat::HttpResponse) { ++calls; });
        loop.Advance(after);
        fetch.reset();
        loop.Advance(100);
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
