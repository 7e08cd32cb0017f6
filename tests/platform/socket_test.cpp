// The socket control against a scripted server on 127.0.0.1: states, data both ways, the peer
// closing, refused connections and names.
#include <gtest/gtest.h>

#include "platform/winsock.h"
#include "support/world.h"

namespace {

struct SocketFixture : ::testing::Test {
    test::World world;
    test::ScriptedServer server{world.Loop()};
    test::TestClient& tc = world.Start({"", 1280, 1024, false});
    plat::Winsock sock{*tc.app, "Winsock1"};
};

TEST_F(SocketFixture, ConnectsSendsReceivesAndSeesThePeerClose) {
    int closes = 0;
    std::vector<uint8_t> got;
    sock.OnDataArrival = [&](int32_t) {
        auto d = sock.GetData();
        got.insert(got.end(), d.begin(), d.end());
    };
    sock.OnClose = [&] { ++closes; };
    sock.SetRemoteHost("127.0.0.1");
    sock.SetRemotePort(server.Port());
    sock.Connect();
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
    EXPECT_EQ(sock.State(), plat::Winsock::kClosing);
    sock.Close();
    EXPECT_EQ(sock.State(), plat::Winsock::kClosed);
}

TEST_F(SocketFixture, RefusedConnectionIsAnErrorNeverConnected) {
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
    sock.SetRemoteHost("no-such-host.invalid");
    sock.SetRemotePort(1);
    sock.Connect();
    ASSERT_TRUE(world.RunUntil([&] { return errors == 1; }));
    EXPECT_EQ(sock.State(), plat::Winsock::kError);
}

TEST_F(SocketFixture, SendingOrConnectingInTheWrongStateIsARunTimeError) {
    std::vector<uint8_t> b = {1};
    EXPECT_THROW(sock.SendData(b), plat::RuntimeError);
    sock.SetRemoteHost("127.0.0.1");
    sock.SetRemotePort(server.Port());
    sock.Connect();
    EXPECT_THROW(sock.Connect(), plat::RuntimeError);
}

}  // namespace
