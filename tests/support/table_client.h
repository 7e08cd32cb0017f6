#pragma once
// The one fixture of the client's tests: a client started the way the lobby starts it, in a test
// world with a scripted game server and the lobby window. The test sends server packets, reads
// what the client sent, decoded, and moves the simulated clock by ticks and seconds. Further
// clients can join the same table: the same world, server and lobby.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/packets.h"
#include "support/world.h"

namespace test {

// Named amounts of simulated time: the scheduler's tick and whole seconds.
constexpr plat::Millis kTickMs = 50;
constexpr plat::Millis Ticks(int n) {
    return n * kTickMs;
}
constexpr plat::Millis Seconds(double s) {
    return static_cast<plat::Millis>(s * 1000);
}

// How far the fixture takes the client before the test begins.
enum class Stage {
    Created,   // made, its window not yet loaded
    Started,   // start-up has run; nothing waited for
    LoggedIn,  // connected, and the server has its log-in packet
    Welcomed,  // the server's welcome dispatched: a lost connection is now won back
};

struct TableOptions {
    Stage stage = Stage::LoggedIn;
    std::string account = "player1";
    int screenWidth = 1280;
    int screenHeight = 1024;
    // The command line for the table's server port; by default a direct connection to it.
    std::function<std::string(int port)> commandLine{};
};

class TableClient {
  public:
    explicit TableClient(TableOptions options = {});
    // Another player at the same table: joins the other client's world, server and lobby. The
    // accounts must differ, since the server tells the connections apart by them.
    TableClient(TableClient& table, TableOptions options);
    TableClient(const TableClient&) = delete;
    TableClient& operator=(const TableClient&) = delete;

    Client& c() { return **tc; }
    MainForm& m() { return tc->client->main; }
    const std::filesystem::path& Home() const { return tc->home->Path(); }
    bool Ended() const { return tc->Ended(); }
    ExitStatus Status() const { return tc->Status(); }

    // This client's latest connection to the server.
    ServerConnection& conn();
    // A server packet arrives at the client (no tick runs).
    void Send(const Packet& packet);
    // A server packet arrives and the scheduler has the ticks to dispatch it.
    void Dispatch(const Packet& packet);
    // Bytes of the game stream arrive at the client, cut anywhere (no tick runs).
    void SendBytes(const std::vector<uint8_t>& bytes);
    // What the server has received from this client on its latest connection, decoded: every
    // packet, or those of one command.
    std::vector<SentPacket> Sent();
    std::vector<SentPacket> Sent(int16_t command);
    // Moves the simulated clock.
    void AdvanceTicks(int n) { world.Advance(Ticks(n)); }
    void AdvanceSeconds(double s) { world.Advance(Seconds(s)); }
    // The lobby posts a message to the client's window, and it is handled.
    void LobbySays(int32_t msg);
    // Drops what the world has recorded so far: the packets the server received, the lobby's
    // messages and the client's trace lines (a long run that reads none of them).
    void Forget();

  private:
    struct Table {
        World world;
        ScriptedServer server{world.Loop()};
        FakeLobby lobby{world.Registry(), "Lobby"};
        int players = 0;
    };
    std::unique_ptr<Table> own_;
    Table& table_;

  public:
    World& world;
    ScriptedServer& server;
    FakeLobby& lobby;
    TestClient* tc = nullptr;
    // The client reached the stage asked for.
    bool connected = false;

  private:
    void Start(const TableOptions& options);
    // The latest connection that carries this client's log-in or reconnect request; nullptr
    // before one has arrived.
    ServerConnection* OwnConnection();

    std::string account_;
};

// The fixture for TEST_F: the client has reached its stage.
class TableTest : public ::testing::Test, public TableClient {
  protected:
    void SetUp() override { ASSERT_TRUE(connected); }
};

}  // namespace test
