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

    World world;
    ScriptedServer server;
    FakeLobby lobby;
    TestClient* tc = nullptr;
    bool connected = false;
};

}  // namespace test
