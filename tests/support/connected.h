#pragma once
// A client that has connected to the scripted server and sent its log-in packet.
#include <gtest/gtest.h>

#include "support/world.h"

namespace test {

class ConnectedClient {
  public:
    explicit ConnectedClient(const std::string& account = "player1")
        : server(world.Loop()), lobby(world.Registry(), "Lobby") {
        tc = &world.Start({CommandLine(server.Port(), account)});
        connected = !tc->Ended() && world.RunUntil([&] {
            return server.ConnectionCount() == 1 && server.Last().Received().size() >= 272;
        });
    }
    Client& c() { return **tc; }
    ServerConnection& conn() { return server.Last(); }
    // Sends bytes to the client and lets them arrive (no tick runs).
    void Deliver(const std::vector<uint8_t>& bytes) {
        conn().Send(bytes);
        world.Loop().DoEvents();
    }
    // The lobby posts a message to the client's window, and it is handled.
    void LobbySays(int32_t msg) {
        lobby.PostTo(c().main.Handle(), msg);
        world.Loop().DoEvents();
    }

    World world;
    ScriptedServer server;
    FakeLobby lobby;
    TestClient* tc = nullptr;
    bool connected = false;
};

// A connected client whose log-in the server has welcomed: from here on a lost connection is won
// back.
class WelcomedClient : public ConnectedClient {
  public:
    explicit WelcomedClient(const std::string& account = "player1") : ConnectedClient(account) {
        if (!connected) return;
        Deliver(Bytes(MakePacket(18, 0, {3, 8, 0, 1})));
        connected = world.RunUntil([&] { return c().net.g_bCanRecon == -1; });
    }
};

}  // namespace test
