#pragma once
// A table client started the way the lobby starts it, on a screen of a chosen size, with a
// scripted game server and a lobby window in the test world.
#include <gtest/gtest.h>

#include <string>

#include "support/world.h"

namespace tablewin {

class TableClient {
  public:
    explicit TableClient(int screenWidth = 1280, int screenHeight = 1024, bool load = true)
        : server(world.Loop()), lobby(world.Registry(), "Lobby") {
        tc = &world.Start({test::CommandLine(server.Port()), screenWidth, screenHeight, load});
    }
    Client& c() { return **tc; }
    MainForm& m() { return tc->client->main; }
    const std::filesystem::path& Home() const { return tc->home->Path(); }

    test::World world;
    test::ScriptedServer server;
    test::FakeLobby lobby;
    test::TestClient* tc = nullptr;
};

// Names of the files in a folder.
inline std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    return out;
}

}  // namespace tablewin
