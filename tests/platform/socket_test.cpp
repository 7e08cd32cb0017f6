// The socket control against a scripted server on 127.0.0.1: states, data both ways, the peer
// closing, refused connections, names looked up without blocking, and controls that go while
// their events are under way.
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/winsock.h"
#include "platform/ui/timer.h"
#include "support/files.h"
#include "support/world.h"

namespace {

// Members are built in the order written and destroyed in reverse: the server and the client need
// the world's loop, and the control needs the client's program, so the world must come first and
// the control last.
struct SocketFixture : ::testing::Test {
    test::World world;
    test::ScriptedServer server{world.Loop()};
    test::TestClient& tc = world.Start({"", 1280, 1024, false});
    plat::Winsock sock{*tc.app, "Winsock1"};
};

TEST_F(SocketFixture, ConnectsSendsReceivesAndSeesThePeerClose) {
    int closes = 0;
    std::vector<uint8_t> got;
    // Bytes are appended rather than assigned, because a stream may deliver one send over several
    // events.
    sock.OnDataArrival = [&](int32_t) {
        auto d = sock.GetData();
        got.insert(got.end(), d.begin(), d.end());
    };
    sock.OnClose = [&] { ++closes; };
    sock.SetRemoteHost("127.0.0.1");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    // Connect() returns before the connection is made, so at this point the state need only have
    // left kClosed.
    EXPECT_NE(sock.State(), plat::Winsock::kClosed);
    ASSERT_TRUE(world.RunUntil([&] { return sock.State() == plat::Winsock::kConnected; }));
    std::vector<uint8_t> hello = {1, 2, 3};
    sock.SendData(hello);
    ASSERT_TRUE(world.RunUntil([&] { return server.Last().Received().size() == 3; }));
    server.Last().Send(std::vector<uint8_t>{9, 8});
    ASSERT_TRUE(world.RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<uint8_t>{9, 8}));
    server.Last().Close();
    ASSERT_TRUE(world.RunUntil([&] { return closes == 1; }));
    // The peer's close leaves the control in kClosing; it takes the program's own Close() to bring
    // it back to kClosed.
    EXPECT_EQ(sock.State(), plat::Winsock::kClosing);
    sock.Close();
    EXPECT_EQ(sock.State(), plat::Winsock::kClosed);
}

TEST_F(SocketFixture, RefusedConnectionIsAnErrorNeverConnected) {
    // A port that was just listened on and then given up is one that will refuse, which a fixed
    // number could not promise.
    int port = server.Port();
    server.StopListening();
    int errors = 0;
    sock.OnError = [&](int32_t, const std::string&) { ++errors; };
    sock.SetRemoteHost("127.0.0.1");
    sock.SetRemotePort(port);
    sock.Connect();
    ASSERT_TRUE(world.RunUntil([&] { return errors == 1; }));
    EXPECT_EQ(sock.State(), plat::Winsock::kError);
}

TEST_F(SocketFixture, HostNamesResolve) {
    sock.SetRemoteHost("localhost");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    ASSERT_TRUE(world.RunUntil([&] { return sock.State() == plat::Winsock::kConnected; }));
}

TEST_F(SocketFixture, UnknownHostIsAnError) {
    int errors = 0;
    sock.OnError = [&](int32_t, const std::string&) { ++errors; };
    // The top-level domain .invalid is reserved and never resolves, so the look-up fails and the
    // port is not reached.
    sock.SetRemoteHost("no-such-host.invalid");
    sock.SetRemotePort(1);
    sock.Connect();
    ASSERT_TRUE(world.RunUntil([&] { return errors == 1; }));
    EXPECT_EQ(sock.State(), plat::Winsock::kError);
}

TEST_F(SocketFixture, SendingOrConnectingInTheWrongStateIsARunTimeError) {
    std::vector<uint8_t> b = {1};
    // Nothing has been connected yet, so there is no one to send to.
    EXPECT_THROW(sock.SendData(b), plat::RuntimeError);
    sock.SetRemoteHost("127.0.0.1");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    // The loop has not run since the first Connect(), so that attempt is still under way and a
    // second one is refused.
    EXPECT_THROW(sock.Connect(), plat::RuntimeError);
}

// A resolver of the test's own, installed in the fixture's program.
plat::TableResolver& UseTable(test::TestClient& tc) {
    auto table = std::make_unique<plat::TableResolver>(tc.app->Loop(), tc.app.get());
    // The reference is taken before the move. Moving the pointer leaves the resolver where it is,
    // so the reference stays good for as long as the program keeps that resolver.
    plat::TableResolver& ref = *table;
    tc.app->SetResolver(std::move(table));
    return ref;
}

TEST_F(SocketFixture, ANameThatIsSlowToResolveLeavesTheLoopTicking) {
    plat::TableResolver& names = UseTable(tc);
    // A silenced name gets no answer until Answer() is called, which lets the test hold the
    // look-up open for as long as it likes.
    names.Silence("game.example");
    plat::Timer clock(*tc.app, "clock");
    int ticks = 0;
    clock.OnTimer = [&] { ++ticks; };
    clock.SetInterval(50);
    clock.SetEnabled(true);
    int connects = 0;
    sock.OnConnect = [&] { ++connects; };
    sock.SetRemoteHost("game.example");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    // 10000 ms at an interval of 50 ms make 200 ticks. A look-up that blocked the loop would lose
    // some of them.
    world.Advance(10000);
    EXPECT_EQ(ticks, 200);
    EXPECT_EQ(sock.State(), plat::Winsock::kConnecting);
    EXPECT_THROW(sock.Connect(), plat::RuntimeError);  // still under way
    names.Answer("game.example", "127.0.0.1");
    ASSERT_TRUE(world.RunUntil([&] { return connects == 1; }));
    EXPECT_EQ(sock.State(), plat::Winsock::kConnected);
    EXPECT_EQ(server.ConnectionCount(), 1u);
    // The Connect() that threw must not have started a look-up of its own, so the count stays at
    // one.
    EXPECT_EQ(names.LookupsOf("game.example"), 1);
}

TEST_F(SocketFixture, ANameThatDoesNotResolveIsHostNotFound) {
    plat::TableResolver& names = UseTable(tc);
    names.Silence("gone.example");
    std::vector<int32_t> errors;
    sock.OnError = [&](int32_t number, const std::string&) { errors.push_back(number); };
    sock.SetRemoteHost("gone.example");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    world.Advance(1000);
    EXPECT_TRUE(errors.empty());
    // An empty optional answers that the name does not exist. The error is expected once the loop
    // has run on by a millisecond.
    names.Answer("gone.example", std::nullopt);
    world.Advance(1);
    EXPECT_EQ(errors, (std::vector<int32_t>{plat::Winsock::kErrorHostNotFound}));
    EXPECT_EQ(sock.State(), plat::Winsock::kError);
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST_F(SocketFixture, ClosingDuringTheLookUpDropsIt) {
    plat::TableResolver& names = UseTable(tc);
    names.Silence("late.example");
    int events = 0;
    sock.OnConnect = [&] { ++events; };
    sock.OnError = [&](int32_t, const std::string&) { ++events; };
    sock.SetRemoteHost("late.example");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    sock.Close();
    EXPECT_EQ(sock.State(), plat::Winsock::kClosed);
    // The answer comes after Close(). It must neither raise an event nor open a connection to the
    // server, which is listening and would accept one.
    names.Answer("late.example", "127.0.0.1");
    world.Advance(100);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

// A control made for one case, and destroyed by it.
struct Doomed {
    std::unique_ptr<plat::Winsock> sock;
    int events = 0;
    // Runs inside the control's own handler, so the Winsock is deleted while its call is still on
    // the stack. The counter lives in Doomed, outside the control, and can still be read
    // afterwards.
    void Destroy() {
        ++events;
        sock.reset();
    }
};

TEST_F(SocketFixture, AControlMayBeDestroyedByItsOwnEvent) {
    plat::TableResolver& names = UseTable(tc);
    // This name is answered at once. "nowhere.example" is left out of the table on purpose, so its
    // look-up fails and gives the second Error case.
    names.Add("here.example", "127.0.0.1");
    test::ScriptedServer other(world.Loop());
    other.StopListening();
    struct Case {
        const char* event;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"Connect", "127.0.0.1", server.Port()},     {"Connect", "here.example", server.Port()},
        {"DataArrival", "127.0.0.1", server.Port()}, {"Close", "127.0.0.1", server.Port()},
        {"Error", "127.0.0.1", other.Port()},        {"Error", "nowhere.example", server.Port()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.host);
        // The server is shared by the cases and its count keeps growing, so a new connection is
        // recognised by the count rising above this value.
        size_t before = server.ConnectionCount();
        Doomed d;
        d.sock = std::make_unique<plat::Winsock>(*tc.app, "Winsock1");
        // Use this reference only while setting up: once the loop runs, the control may have
        // destroyed itself, and d.sock is the thing to ask.
        plat::Winsock& s = *d.sock;
        std::string event = c.event;
        if (event == "Connect") s.OnConnect = [&] { d.Destroy(); };
        if (event == "DataArrival") s.OnDataArrival = [&](int32_t) { d.Destroy(); };
        if (event == "Close") s.OnClose = [&] { d.Destroy(); };
        if (event == "Error") s.OnError = [&](int32_t, const std::string&) { d.Destroy(); };
        s.SetRemoteHost(c.host);
        s.SetRemotePort(c.port);
        s.Connect();
        if (event == "DataArrival" || event == "Close") {
            // Until the server has taken this case's connection, Last() would not be the one to
            // send on or close.
            ASSERT_TRUE(world.RunUntil([&] { return server.ConnectionCount() > before; }));
            // Bytes and the end of the connection in one arrival.
            if (event == "DataArrival") server.Last().Send(std::vector<uint8_t>{1, 2, 3});
            server.Last().Close();
        }
        ASSERT_TRUE(world.RunUntil([&] { return d.events > 0; }));
        // Running on gives anything still queued for the dead control a chance to fire. A second
        // call of the handler would make the count 2.
        world.Advance(100);
        EXPECT_EQ(d.events, 1);
        EXPECT_FALSE(d.sock);
    }
}

TEST_F(SocketFixture, NoEventReachesAControlThatHasGone) {
    plat::TableResolver& names = UseTable(tc);
    names.Silence("slow.example");
    test::ScriptedServer closed(world.Loop());
    closed.StopListening();
    struct Case {
        const char* name;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"connecting", "127.0.0.1", server.Port()},
        {"refused", "127.0.0.1", closed.Port()},
        {"not found", "nowhere.example", server.Port()},
        {"looking up", "slow.example", server.Port()},
    };
    // One counter serves the four cases, so a late event from an earlier control is still caught
    // at the end.
    int events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<plat::Winsock>(*tc.app, "Winsock1");
        s->OnConnect = [&] { ++events; };
        s->OnError = [&](int32_t, const std::string&) { ++events; };
        s->SetRemoteHost(c.host);
        s->SetRemotePort(c.port);
        s->Connect();
        // The control goes before the loop has run, with its connection or look-up still
        // outstanding.
        s.reset();
        world.Advance(100);
    }
    // The last case left its look-up open. Answering now, with the asker gone, must reach no
    // handler.
    names.Answer("slow.example", "127.0.0.1");
    world.Advance(100);
    EXPECT_EQ(events, 0);
}

}  // namespace

namespace {

// A stream that reads at most a set number of bytes per event of the loop takes a large arrival
// over several events; one that had to wait with its sending says when all has gone out.
TEST_F(SocketFixture, AStreamReadsInBoundedStepsAndSaysWhenItsBacklogHasGone) {
    plat::TcpStream stream(world.Loop(), this);
    std::vector<size_t> arrivals;
    stream.SetReadLimit(1000);
    stream.OnData = [&](size_t n) {
        // The sizes must add up to 10000, so n has to count new bytes and not those already
        // reported and taken.
        arrivals.push_back(n);
        stream.TakeReceived();
    };
    int drained = 0;
    stream.OnDrained = [&] { ++drained; };
    ASSERT_TRUE(stream.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(world.RunUntil([&] { return server.ConnectionCount() == 1; }));
    server.Last().Send(std::vector<uint8_t>(10000, 7));
    ASSERT_TRUE(world.RunUntil([&] {
        size_t total = 0;
        for (size_t n : arrivals)
            total += n;
        return total == 10000;
    }));
    // 10000 bytes at no more than 1000 an event need at least 10 events; short reads may make it
    // more.
    EXPECT_GE(arrivals.size(), 10u);
    for (size_t n : arrivals)
        EXPECT_LE(n, 1000u);
    // Many megabytes cannot all go out at once: the backlog waits and its end is an event.
    stream.Send(std::vector<uint8_t>(16 << 20, 1));
    // 16 << 20 is 16777216 bytes, more than the socket takes at once. The remainder is held in the
    // stream, and OnDrained must not have been called from within Send().
    EXPECT_GT(stream.Pending(), 0u);
    EXPECT_EQ(drained, 0);
    ASSERT_TRUE(world.RunUntil([&] { return drained == 1; }, 60000));
    EXPECT_EQ(stream.Pending(), 0u);
}

// A connection to a listening socket that finds no descriptor free stays queued, and the socket
// rests a moment rather than wake the loop at every pass (before, a whole core for as long as no
// descriptor came free); once one is free and the rest is over, the connection is taken.
TEST_F(SocketFixture, AConnectionThatFindsNoDescriptorWaitsForOne) {
    // The client's socket needs a descriptor too, so it is made before the limit is set. The
    // system completes the connection and queues it without the server accepting it.
    plat::TcpStream stream(world.Loop(), this);
    ASSERT_TRUE(stream.Connect("127.0.0.1", server.Port()));
    {
        // The limit holds to the end of this block; the checks after it run with descriptors
        // available again.
        test::NoMoreOpenFiles limit;
        ASSERT_TRUE(limit.Ok());
        world.Loop().DoEvents();
        EXPECT_EQ(server.ConnectionCount(), 0u);
    }
    // A descriptor is free now, but the rest is not over, so this pass must still leave the
    // connection in the queue.
    world.Loop().DoEvents();
    EXPECT_EQ(server.ConnectionCount(), 0u) << "the listening socket rests";
    world.Advance(100);
    EXPECT_EQ(server.ConnectionCount(), 1u) << "taken once the rest is over";
}

}  // namespace
