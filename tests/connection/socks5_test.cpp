// Connecting through a SOCKS5 proxy: the bytes of each request, the replies the client accepts
// and refuses, replies split across arrivals, the hand-over to the game stream, the waits for the
// proxy's TCP connection and for each reply, a proxy that closes mid-handshake, and the whole
// path through a real SOCKS5 server (microsocks).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "platform/net/winsock.h"
#include "session/frm_reconnect.h"
#include "support/microsocks.h"
#include "support/raw_listener.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/main_form.h"

namespace {

using test::Bytes;
using test::Cmd;
using Raw = std::vector<uint8_t>;

Raw Concat(std::initializer_list<Raw> parts) {
    Raw out;
    for (const Raw& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Raw Text(const std::string& s) {
    return Raw(s.begin(), s.end());
}

Packet LoginPacket(const std::string& account, const std::string& ticket) {
    return Cmd(CmdLogin).Byte(14, 1).Bytes(16, Text(account)).Bytes(32, Text(ticket));
}

const Raw kGreeting = {0x05, 0x02, 0x00, 0x02};
const Raw kIpv4Reply = {0x05, 0x00, 0x00, 0x01, 127, 0, 0, 1, 0x1F, 0x90};
const Raw kWelcome = Cmd(18).Values({3, 8, 0, 1}).Echo(0x11, 0x22).Raw();

// A client started in connection mode 5 against a proxy scripted by the test: the table's
// scripted server plays the proxy.
struct ScriptedProxy {
    explicit ScriptedProxy(const std::string& serverHost = "10.0.0.5", int serverPort = 7000,
                           const std::string& user = "usr", const std::string& password = "pw")
        : table({.stage = test::Stage::Started,
                 .commandLine =
                     [&](int port) {
                         return test::ProxyCommandLine(port, serverHost, serverPort, user,
                                                       password);
                     }}),
          world(table.world),
          proxy(table.server),
          lobby(table.lobby),
          tc(table.tc) {}
    Client& c() { return **tc; }
    test::ServerConnection& conn() { return proxy.Last(); }
    size_t Sent() { return proxy.ConnectionCount() == 0 ? 0 : conn().Received().size(); }
    // Waits until the client has sent n bytes to the proxy on the latest connection.
    bool WaitSent(size_t n) {
        return world.RunUntil([&] { return Sent() >= n; }, 2000);
    }
    Raw SentFrom(size_t at) {
        const Raw& r = conn().Received();
        return at >= r.size() ? Raw{} : Raw(r.begin() + static_cast<long>(at), r.end());
    }
    void Answer(const Raw& bytes) {
        conn().Send(bytes);
        world.Loop().DoEvents();
    }
    // The greeting answered with "no authentication" and the CONNECT with an IPv4 reply.
    bool HandOver() {
        if (!WaitSent(4)) return false;
        Answer({0x05, 0x00});
        if (!WaitSent(14)) return false;
        Answer(kIpv4Reply);
        return WaitSent(14 + 272);
    }
    // A good session: handed over and welcomed, so that a lost connection is won back.
    bool Welcomed() {
        if (!HandOver()) return false;
        Answer(kWelcome);
        return world.RunUntil([&] { return c().net.g_bCanRecon == -1; });
    }
    bool BoxShown(const std::string& text) const {
        return tc->TraceHas("msgbox 岱澜麻将: " + text);
    }

    test::TableClient table;
    test::World& world;
    test::ScriptedServer& proxy;
    test::FakeLobby& lobby;
    test::TestClient* tc;
};

TEST(Socks5, HandshakeWithCredentialsThenTheLogInOnTheGameStream) {
    ScriptedProxy sp;
    ASSERT_FALSE(sp.tc->Ended());
    Client& c = sp.c();
    EXPECT_FALSE(c.main.TimerBong.Enabled());  // the scheduler waits for the hand-over

    ASSERT_TRUE(sp.WaitSent(4));
    EXPECT_EQ(sp.SentFrom(0), kGreeting);
    EXPECT_EQ(c.net.LoginPending, -1);
    sp.Answer({0x05, 0x02});
    ASSERT_TRUE(sp.WaitSent(12));
    EXPECT_EQ(sp.SentFrom(4), Concat({{0x01, 0x03}, Text("usr"), {0x02}, Text("pw")}));
    sp.Answer({0x01, 0x00});
    ASSERT_TRUE(sp.WaitSent(22));
    EXPECT_EQ(sp.SentFrom(12), Raw({0x05, 0x01, 0x00, 0x01, 0x0A, 0x00, 0x00, 0x05, 0x1B, 0x58}));
    EXPECT_EQ(sp.lobby.CountPosted(LobbyMsgEntered), 0);

    sp.Answer(kIpv4Reply);
    ASSERT_TRUE(sp.WaitSent(22 + 272));
    EXPECT_EQ(sp.SentFrom(22), Bytes(LoginPacket("player1", "TICKET")));
    EXPECT_EQ(c.net.StreamMode, -1);
    EXPECT_EQ(c.main.Sysmsg[0].List(0), "连接代理服务器成功！");
    EXPECT_TRUE(c.main.TimerBong.Enabled());
    EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], -1);
    sp.world.Loop().DoEvents();
    EXPECT_EQ(sp.lobby.CountPosted(LobbyMsgEntered), 1);

    // The server's first bytes land in the receive ring and are dispatched.
    sp.Answer(kWelcome);
    EXPECT_EQ(WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex), 272);
    sp.table.AdvanceSeconds(2);
    EXPECT_EQ(c.net.LoggedIn, -1);
    EXPECT_EQ(c.net.EchoToken[0], 0x11);
    EXPECT_EQ(test::Decoded(sp.conn().Packets(), CmdLogin).size(), 0u);  // shifted by 22 bytes
    EXPECT_EQ(sp.Sent(), 22u + 272u);                                    // the log-in went out once
}

TEST(Socks5, MethodNoneGoesStraightToTheConnect) {
    ScriptedProxy sp;
    ASSERT_TRUE(sp.WaitSent(4));
    sp.Answer({0x05, 0x00});
    ASSERT_TRUE(sp.WaitSent(14));
    EXPECT_EQ(sp.SentFrom(4)[0], 0x05);  // a CONNECT, no user/password request
    EXPECT_EQ(sp.Sent(), 14u);
}

TEST(Socks5, RequestBytes) {
    struct Case {
        std::string host;
        int port;
        std::string user, password;
        Raw credentials, connect;
    };
    const Case cases[] = {
        {"10.0.0.5",
         7000,
         "usr",
         "pw",
         Concat({{1, 3}, Text("usr"), {2}, Text("pw")}),
         {5, 1, 0, 1, 10, 0, 0, 5, 0x1B, 0x58}},
        // Empty credentials, and a port above 32767.
        {"192.168.1.200", 40000, "", "", {1, 0, 0}, {5, 1, 0, 1, 192, 168, 1, 200, 0x9C, 0x40}},
        // A character that needs two bytes goes out as 0.
        {"127.0.0.1", 80, "用a", "b", {1, 2, 0, 'a', 1, 'b'}, {5, 1, 0, 1, 127, 0, 0, 1, 0, 80}},
        // A name, or anything that is not four numbers 0-255, is sent as a name.
        {"game.example",
         7000,
         "u",
         "p",
         {1, 1, 'u', 1, 'p'},
         Concat({{5, 1, 0, 3, 12}, Text("game.example"), {0x1B, 0x58}})},
        {"10.0.0.300",
         80,
         "u",
         "p",
         {1, 1, 'u', 1, 'p'},
         Concat({{5, 1, 0, 3, 10}, Text("10.0.0.300"), {0, 80}})},
        {"1.2.3",
         80,
         "u",
         "p",
         {1, 1, 'u', 1, 'p'},
         Concat({{5, 1, 0, 3, 5}, Text("1.2.3"), {0, 80}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host);
        ScriptedProxy sp(k.host, k.port, k.user, k.password);
        ASSERT_TRUE(sp.WaitSent(4));
        sp.Answer({0x05, 0x02});
        ASSERT_TRUE(sp.WaitSent(4 + k.credentials.size()));
        EXPECT_EQ(sp.SentFrom(4), k.credentials);
        sp.Answer({0x01, 0x00});
        ASSERT_TRUE(sp.WaitSent(4 + k.credentials.size() + k.connect.size()));
        EXPECT_EQ(sp.SentFrom(4 + k.credentials.size()), k.connect);
    }
}

// A server name longer than a request's 255 bytes (an empty one ends the start-up).
TEST(Socks5, AServerNameNoRequestCanCarryFailsTheConnect) {
    ScriptedProxy sp(std::string(256, 'a'), 7000);
    ASSERT_TRUE(sp.WaitSent(4));
    sp.Answer({0x05, 0x00});
    EXPECT_TRUE(sp.BoxShown("通过代理连接主站失败！"));
    EXPECT_EQ(sp.c().main.Winsock1.State(), plat::Winsock::kClosed);
    sp.table.AdvanceTicks(2);
    EXPECT_EQ(sp.Sent(), 4u);
}

// After a refusal the socket is closed, nothing more goes to the proxy, the scheduler stays off
// and the client waits for the lobby, whose reconnect request starts over on a new connection.
void ExpectLeftToTheLobby(ScriptedProxy& sp, size_t sent) {
    EXPECT_EQ(sp.c().main.Winsock1.State(), plat::Winsock::kClosed);
    sp.table.AdvanceSeconds(5);
    EXPECT_TRUE(sp.conn().Closed());
    EXPECT_EQ(sp.Sent(), sent);  // no log-in
    EXPECT_FALSE(sp.c().main.TimerBong.Enabled());
    EXPECT_FALSE(sp.tc->Ended());
    const size_t connections = sp.proxy.ConnectionCount();
    sp.c().main.Deliver(LobbyMsgReconnect, 0, 0);
    ASSERT_TRUE(sp.world.RunUntil(
        [&] { return sp.proxy.ConnectionCount() == connections + 1 && sp.Sent() == 4; }));
    EXPECT_EQ(sp.SentFrom(0), kGreeting);
}

TEST(Socks5, RefusalsShowTheirMessageCloseTheSocketAndWaitForTheLobby) {
    struct Case {
        std::vector<Raw> replies;  // one per request, the last one refused
        const char* box;
    };
    const Case cases[] = {
        {{{0x05, 0xFF}}, "请求代理失败！"},
        {{{0x04, 0x00}}, "请求代理失败！"},
        {{{0x05, 0x02}, {0x01, 0x01}}, "代理服务器用户验证失败！"},
        {{{0x05, 0x02}, {0x02, 0x00}}, "代理服务器用户验证失败！"},
        {{{0x05, 0x00}, {0x05, 0x05, 0x00, 0x01, 0, 0, 0, 0, 0, 0}}, "通过代理连接主站失败！"},
        {{{0x05, 0x00}, {0x04, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0}}, "通过代理连接主站失败！"},
        // A reply with an address type of unknown length cannot be taken.
        {{{0x05, 0x00}, {0x05, 0x00, 0x00, 0x09, 0, 0, 0, 0, 0, 0}}, "通过代理连接主站失败！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        ScriptedProxy sp;
        size_t sent = 0;
        for (const Raw& reply : k.replies) {
            ASSERT_TRUE(sp.WaitSent(sent + 1));
            sent = sp.Sent();
            sp.Answer(reply);
        }
        EXPECT_TRUE(sp.BoxShown(k.box));
        ExpectLeftToTheLobby(sp, sent);
    }
}

// A proxy that stops answering, or closes the connection, while a reply is due has refused the
// request: its message comes ten seconds after the request at the latest, or at the close.
TEST(Socks5, AProxyThatStallsOrClosesMidHandshakeRefusesTheRequest) {
    struct Case {
        const char* what;
        std::vector<Raw> replies;  // whole replies, each followed by the next request
        Raw partial;               // then the first bytes of the awaited reply, and no more
        const char* box;
    };
    const Case cases[] = {
        {"nothing after the greeting", {}, {}, "请求代理失败！"},
        {"one byte of the method choice", {}, {0x05}, "请求代理失败！"},
        {"nothing after the user/password request", {{0x05, 0x02}}, {}, "代理服务器用户验证失败！"},
        {"one byte of the status", {{0x05, 0x02}}, {0x01}, "代理服务器用户验证失败！"},
        {"nothing after the CONNECT", {{0x05, 0x00}}, {}, "通过代理连接主站失败！"},
        {"one byte of the CONNECT reply", {{0x05, 0x00}}, {0x05}, "通过代理连接主站失败！"},
        {"part of the bound address",
         {{0x05, 0x00}},
         {0x05, 0x00, 0x00, 0x01, 127, 0},
         "通过代理连接主站失败！"},
    };
    for (bool closes : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (closes ? ", then a close" : ", then silence"));
            ScriptedProxy sp;
            ASSERT_TRUE(sp.WaitSent(4));
            for (const Raw& reply : k.replies) {
                const size_t before = sp.Sent();
                sp.Answer(reply);
                ASSERT_TRUE(sp.WaitSent(before + 1));
            }
            const plat::Millis requested = sp.world.Loop().Now();
            const size_t sent = sp.Sent();
            if (!k.partial.empty()) sp.Answer(k.partial);
            if (closes) {
                sp.conn().Close();
                ASSERT_TRUE(sp.world.RunUntil([&] { return sp.BoxShown(k.box); }, 100, 1));
            } else {
                sp.world.Advance(requested + 9900 - sp.world.Loop().Now());
                EXPECT_FALSE(sp.BoxShown(k.box)) << "too soon";
                sp.world.Advance(200);
                EXPECT_TRUE(sp.BoxShown(k.box));
            }
            EXPECT_EQ(sp.tc->TraceCount("msgbox 岱澜麻将: " + std::string(k.box)), 1);
            ExpectLeftToTheLobby(sp, sent);
        }
    }
}

// The wait belongs to one connection: the lobby's reconnect request during a wait starts a new
// one with a wait of its own.
TEST(Socks5, ANewConnectionWaitsAfresh) {
    ScriptedProxy sp;
    ASSERT_TRUE(sp.WaitSent(4));
    sp.table.AdvanceSeconds(8);
    sp.c().main.Deliver(LobbyMsgReconnect, 0, 0);
    ASSERT_TRUE(
        sp.world.RunUntil([&] { return sp.proxy.ConnectionCount() == 2 && sp.Sent() == 4; }));
    sp.table.AdvanceSeconds(9);
    EXPECT_FALSE(sp.BoxShown("请求代理失败！"));
    sp.table.AdvanceSeconds(1.1);
    EXPECT_TRUE(sp.BoxShown("请求代理失败！"));
}

TEST(Socks5, AReplyTheProxyRingCannotHoldEndsTheClient) {
    for (size_t length : {1023u, 1024u}) {
        SCOPED_TRACE(length);
        ScriptedProxy sp;
        ASSERT_TRUE(sp.WaitSent(4));
        int restores = sp.lobby.Restores();
        Raw flood(length, 0);
        flood[0] = 0x05;  // "no authentication", followed by far too much
        try {
            sp.Answer(flood);
        } catch (const plat::ProgramEnded&) {
        }
        bool overflows = length > 1023;
        EXPECT_EQ(sp.tc->Ended(), overflows);
        if (overflows) {
            EXPECT_EQ(sp.tc->Status(), ExitStatus::ProxyRingOverflow);
        }
        EXPECT_EQ(sp.lobby.Restores(), restores + (overflows ? 1 : 0));
    }
}

TEST(Socks5, ConnectReplyIsTakenWholeHoweverItArrives) {
    const Raw domainReply = Concat({{5, 0, 0, 3, 13}, Text("relay.example"), {0x1F, 0x90}});
    const Raw ipv6Reply = Concat({{5, 0, 0, 4}, Raw(16, 0xAB), {0x1F, 0x90}});
    const Raw game = Cmd(40).Echo(0x33, 0x44).Raw();
    struct Case {
        const char* what;
        Raw reply;
        std::vector<size_t> cuts;  // arrival boundaries within reply + game bytes
        bool withGame;
    };
    const Case cases[] = {
        {"one byte, then the rest", kIpv4Reply, {1}, false},
        {"the first two bytes, then the rest", kIpv4Reply, {2}, false},
        {"up to the address type", kIpv4Reply, {4}, false},
        {"all but the last byte", kIpv4Reply, {9}, false},
        {"a named bound address", domainReply, {4, 5, 12}, false},
        {"an IPv6 bound address", ipv6Reply, {21}, false},
        {"the reply and a whole game packet at once", kIpv4Reply, {}, true},
        {"the reply with part of a game packet", kIpv4Reply, {1, 110}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedProxy sp;
        Client& c = sp.c();
        ASSERT_TRUE(sp.WaitSent(4));
        sp.Answer({0x05, 0x00});
        ASSERT_TRUE(sp.WaitSent(14));
        Raw all = k.withGame ? Concat({k.reply, game}) : k.reply;
        size_t at = 0;
        for (size_t cut : k.cuts) {
            sp.Answer(
                Raw(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(cut)));
            at = cut;
            if (cut < k.reply.size()) {
                EXPECT_EQ(c.net.StreamMode, 0) << "handed over after " << cut << " bytes";
                EXPECT_EQ(sp.Sent(), 14u);
            }
        }
        sp.Answer(Raw(all.begin() + static_cast<long>(at), all.end()));
        ASSERT_TRUE(sp.WaitSent(14 + 272));
        EXPECT_EQ(sp.SentFrom(14), Bytes(LoginPacket("player1", "TICKET")));
        EXPECT_EQ(c.net.StreamMode, -1);
        int32_t waiting = WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex);
        EXPECT_EQ(waiting, k.withGame ? 272 : 0);
        if (k.withGame) {
            sp.table.AdvanceTicks(4);
            EXPECT_EQ(c.net.EchoToken[0], 0x33);  // framed from the packet's first byte
            EXPECT_EQ(c.net.EchoToken[1], 0x44);
        }
    }
}

TEST(Socks5, AProxyThatRefusesTheConnectionFailsAtOnce) {
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    int port = test::FreePort();
    plat::Millis start = w.Loop().Now();
    auto& tc = w.Start({test::ProxyCommandLine(port, "10.0.0.5", 7000)});
    EXPECT_LT(w.Loop().Now() - start, 1000);
    EXPECT_TRUE(tc.TraceHas("msgbox 岱澜麻将: 请求代理失败！"));
    EXPECT_EQ(tc->main.Winsock1.State(), plat::Winsock::kClosed);
    EXPECT_FALSE(tc.Ended());
    EXPECT_TRUE(tc->main.Visible());  // start-up went on and the window waits for the lobby
}

// A listener whose one-place backlog is already taken: a further connection is never accepted.
class FullListener {
  public:
    FullListener() {
        fd_ = test::ListenOnLoopback(0, port_);
        filler_ = test::ConnectToLoopback(port_);
    }
    ~FullListener() {
        ::close(filler_);
        ::close(fd_);
    }
    int Port() const { return port_; }

  private:
    int fd_ = -1, filler_ = -1, port_ = 0;
};

TEST(Socks5, AProxyThatNeverAcceptsIsGivenTenSeconds) {
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    FullListener proxy;
    plat::Millis start = w.Loop().Now();
    auto& tc = w.Start({test::ProxyCommandLine(proxy.Port(), "10.0.0.5", 7000)});
    plat::Millis waited = w.Loop().Now() - start;
    EXPECT_GE(waited, 10000);
    EXPECT_LT(waited, 10100);
    EXPECT_TRUE(tc.TraceHas("msgbox 岱澜麻将: 请求代理失败！"));
    EXPECT_EQ(tc->main.Winsock1.State(), plat::Winsock::kClosed);
    EXPECT_FALSE(tc.Ended());
}

TEST(Socks5, AfterAProxyThatNeverAnswersTheClientAnswersTheLobby) {
    ScriptedProxy sp;
    ASSERT_TRUE(sp.WaitSent(4));
    sp.table.AdvanceSeconds(60);
    EXPECT_EQ(sp.Sent(), 4u);
    EXPECT_TRUE(sp.BoxShown("请求代理失败！"));
    EXPECT_FALSE(sp.tc->Ended());
    // A status query is still answered.
    sp.c().main.Deliver(LobbyMsgInGame, 0, 0);
    sp.world.Loop().DoEvents();
    EXPECT_EQ(sp.lobby.CountPosted(LobbyMsgIdle), 1);
}

TEST(Socks5, NoGamePacketEntersTheHandshakeOfAReconnect) {
    ScriptedProxy sp;
    Client& c = sp.c();
    ASSERT_TRUE(sp.HandOver());
    sp.Answer(kWelcome);
    ASSERT_TRUE(sp.world.RunUntil([&] { return c.net.g_bCanRecon == -1; }));
    test::SetReconnectId(c, 384);

    sp.conn().Close();  // the proxy drops the connection
    ASSERT_TRUE(sp.world.RunUntil([&] { return c.frmReconnect.Loaded(); }));
    MessageRecord chat;
    chat.cmd = 40;
    SendCommand(c, chat);  // queued while the connection is down
    ASSERT_TRUE(sp.world.RunUntil([&] { return sp.proxy.ConnectionCount() == 2; }, 5000));
    ASSERT_TRUE(sp.WaitSent(4));
    sp.table.AdvanceTicks(10);
    SendCommand(c, chat);  // and during the handshake, with the scheduler running
    sp.table.AdvanceTicks(10);
    EXPECT_EQ(sp.SentFrom(0), kGreeting);

    sp.Answer({0x05, 0x00});
    ASSERT_TRUE(sp.WaitSent(14));
    sp.table.AdvanceTicks(10);
    EXPECT_EQ(sp.Sent(), 14u);
    sp.Answer(kIpv4Reply);
    ASSERT_TRUE(sp.WaitSent(14 + 272));
    Raw request = sp.SentFrom(14);
    EXPECT_EQ(request[3], 28);  // the reconnect request comes first
    EXPECT_EQ(request[268], 0x80);
    EXPECT_EQ(request[269], 0x01);
    EXPECT_EQ(request[260], 0x11);
    ASSERT_TRUE(sp.world.RunUntil([&] { return sp.Sent() >= 14 + 3 * 272; }));
    EXPECT_EQ(sp.SentFrom(14 + 272)[3], 40);
}

TEST(Socks5, ALeaveDuringTheHandshakeSendsTheProxyNoGamePacket) {
    ScriptedProxy sp;
    Client& c = sp.c();
    ASSERT_TRUE(sp.WaitSent(4));
    test::SetOwnSeat(c, 4);
    c.main.Deliver(LobbyMsgIdle, 0, 0);  // the lobby's forced close
    sp.table.AdvanceSeconds(1);
    EXPECT_EQ(sp.Sent(), 4u);  // the greeting only
    EXPECT_TRUE(sp.conn().Closed());
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
    EXPECT_FALSE(sp.tc->Ended());
    // The greeting's reply is no longer awaited: no message when its time has run out.
    sp.table.AdvanceSeconds(15);
    EXPECT_FALSE(sp.BoxShown("请求代理失败！"));
}

TEST(Socks5, TheLobbysRequestAfterAnAttemptLogsInAgain) {
    ScriptedProxy sp;
    Client& c = sp.c();
    ASSERT_TRUE(sp.HandOver());
    sp.Answer(kWelcome);
    ASSERT_TRUE(sp.world.RunUntil([&] { return c.net.g_bCanRecon == -1; }));
    sp.conn().Close();
    // The first attempt reaches the proxy, which does not answer it.
    ASSERT_TRUE(sp.world.RunUntil([&] { return sp.proxy.ConnectionCount() == 2; }, 6000));
    ASSERT_EQ(c.net.LoginPacket[3], 28);

    c.main.Deliver(LobbyMsgReconnect, 0, 0);
    ASSERT_EQ(sp.proxy.ConnectionCount(), 3u);
    ASSERT_TRUE(sp.HandOver());
    EXPECT_EQ(sp.SentFrom(14)[3], 18);
}

// After a good session the proxy is reached again but never hands the game connection over:
// it accepts every attempt's connection and stays silent, or it refuses them. An attempt counts
// only once the game connection is handed over, so the sixteen attempts run out either way and
// the client ends as the reconnect window gives up, about 52 seconds after the loss.
TEST(Socks5, ReconnectingThroughAProxyThatNeverHandsOverEndsAfterSixteenAttempts) {
    for (bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "the proxy accepts and stays silent" : "the proxy refuses");
        ScriptedProxy sp;
        Client& c = sp.c();
        ASSERT_TRUE(sp.Welcomed());
        if (!accepts) sp.proxy.StopListening();
        sp.conn().Close();
        ASSERT_TRUE(sp.world.RunUntil([&] { return c.frmReconnect.Loaded(); }));
        const plat::Millis lost = sp.world.Loop().Now();
        ASSERT_TRUE(sp.world.RunUntil([&] { return sp.tc->Ended(); }, 70000, 50));
        const plat::Millis took = sp.world.Loop().Now() - lost;
        EXPECT_EQ(sp.tc->Status(), ExitStatus::ReconnectFailed);
        EXPECT_TRUE(sp.BoxShown("重连失败，请检查您的网络！"));
        EXPECT_EQ(c.frmReconnect.ReconnectAttempts, 16);
        EXPECT_GE(took, 52000 - 100);
        EXPECT_LE(took, 52000 + 200);
        if (accepts) {
            // The session's connection, then one per attempt, each holding the greeting alone.
            ASSERT_EQ(sp.proxy.ConnectionCount(), 17u);
            for (size_t i = 1; i < 17; ++i)
                EXPECT_EQ(sp.proxy.At(i).Received(), kGreeting) << "attempt " << i;
        }
    }
}

// After a good session the proxy hands every attempt's connection over, but the game server
// behind it never answers the reconnect request: each attempt is given 15 s for the answer, and
// the client ends as the reconnect window gives up after the sixteenth.
TEST(Socks5, ReconnectingThroughAProxyToAServerThatNeverAnswersEndsAfterSixteenAttempts) {
    ScriptedProxy sp;
    Client& c = sp.c();
    ASSERT_TRUE(sp.Welcomed());
    sp.conn().Close();
    ASSERT_TRUE(sp.world.RunUntil([&] { return c.frmReconnect.Loaded(); }));
    const plat::Millis lost = sp.world.Loop().Now();
    plat::Millis handedOver = 0;
    for (size_t attempt = 1; attempt <= 16; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(sp.world.RunUntil([&] { return sp.proxy.ConnectionCount() == attempt + 1; },
                                      20000, 50));
        if (attempt > 1) {
            EXPECT_GE(sp.world.Loop().Now() - handedOver, 15000);
            EXPECT_LE(sp.world.Loop().Now() - handedOver, 18000);
        }
        ASSERT_TRUE(sp.HandOver());
        handedOver = sp.world.Loop().Now();
        EXPECT_EQ(sp.SentFrom(14)[3], 28);  // the reconnect request
    }
    ASSERT_TRUE(sp.world.RunUntil([&] { return sp.tc->Ended(); }, 20000, 50));
    EXPECT_GE(sp.world.Loop().Now() - handedOver, 15000);
    EXPECT_EQ(sp.tc->Status(), ExitStatus::ReconnectFailed);
    EXPECT_TRUE(sp.BoxShown("重连失败，请检查您的网络！"));
    EXPECT_EQ(c.frmReconnect.ReconnectAttempts, 16);
    EXPECT_EQ(sp.proxy.ConnectionCount(), 17u);
    EXPECT_LE(sp.world.Loop().Now() - lost, 4000 + 16 * 18000 + 200);
}

// The whole path through a real SOCKS5 server to a game server in the test.
struct ThroughMicrosocks : ::testing::TestWithParam<bool> {};

TEST_P(ThroughMicrosocks, TheGameServerReceivesTheExactLogIn) {
    ASSERT_TRUE(test::Microsocks::Available())
        << "microsocks is missing: tools/install-deps.sh installs it";
    bool credentials = GetParam();
    test::Microsocks socks;
    ASSERT_TRUE(credentials ? socks.Start("alice", "s3cret") : socks.Start());
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    test::ScriptedServer server(w.Loop());
    auto& tc = w.Start({test::ProxyCommandLine(socks.Port(), "127.0.0.1", server.Port(),
                                               credentials ? "alice" : "",
                                               credentials ? "s3cret" : "", "bob", "T1")});
    ASSERT_FALSE(tc.Ended());
    ASSERT_TRUE(w.RunUntilReal(
        [&] { return server.ConnectionCount() == 1 && server.Last().Received().size() >= 272; }));
    EXPECT_EQ(server.Last().Received(), Bytes(LoginPacket("bob", "T1")));
    EXPECT_EQ(tc->main.Sysmsg[0].List(0), "连接代理服务器成功！");
    server.Last().Send(Cmd(18).Values({3, 8, 0, 1}));
    EXPECT_TRUE(w.RunUntilReal([&] { return tc->net.LoggedIn == -1; }));
}

INSTANTIATE_TEST_SUITE_P(Socks5, ThroughMicrosocks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithCredentials" : "Open"; });

TEST(Socks5, MicrosocksRefusalsReachThePlayer) {
    ASSERT_TRUE(test::Microsocks::Available())
        << "microsocks is missing: tools/install-deps.sh installs it";
    test::Microsocks socks;
    ASSERT_TRUE(socks.Start("alice", "s3cret"));
    struct Case {
        std::string password;
        int serverPort;
        const char* box;
    };
    const Case cases[] = {
        {"wrong", 0, "代理服务器用户验证失败！"},
        {"s3cret", test::FreePort(), "通过代理连接主站失败！"},  // nobody listens there
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        test::World w;
        test::FakeLobby lobby(w.Registry(), "Lobby");
        test::ScriptedServer server(w.Loop());
        int port = k.serverPort != 0 ? k.serverPort : server.Port();
        auto& tc =
            w.Start({test::ProxyCommandLine(socks.Port(), "127.0.0.1", port, "alice", k.password)});
        EXPECT_TRUE(w.RunUntilReal([&] { return tc.TraceHas(k.box); }));
        EXPECT_EQ(server.ConnectionCount(), 0u);
        EXPECT_FALSE(tc.Ended());
    }
}

}  // namespace
