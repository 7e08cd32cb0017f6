/*
 * Drives one simulated client against a scripted table. Start launches the client with a command
 * line for the server's port, then carries it to the requested stage by running the world until
 * the awaited state appears. From then on the test's packets go out through conn(), which picks
 * this client's own server connection, and replies are read back from that connection's recorded
 * bytes. A table shared by several clients depends on their accounts to tell the connections
 * apart.
 */
#include "support/table_client.h"

#include <stdexcept>

#include "connection/codec.h"
#include "connection/state.h"
#include "window/main_form.h"

namespace test {

TableClient::TableClient(TableOptions options)
    : own_(std::make_unique<Table>()),
      table_(*own_),
      world(table_.world),
      server(table_.server),
      lobby(table_.lobby) {
    Start(options);
}

// own_ stays empty here: the table belongs to the client that made it, which must outlive those
// that join.
TableClient::TableClient(TableClient& other, TableOptions options)
    : table_(other.table_), world(table_.world), server(table_.server), lobby(table_.lobby) {
    Start(options);
}

void TableClient::Start(const TableOptions& options) {
    account_ = options.account;
    ++table_.players;
    std::string line = options.commandLine ? options.commandLine(server.Port())
                                           : CommandLine(server.Port(), options.account);
    tc = &world.Start(
        {line, options.screenWidth, options.screenHeight, options.stage != Stage::Created});
    switch (options.stage) {
        case Stage::Created:
        case Stage::Started:
            connected = !tc->Ended();
            return;
        case Stage::LoggedIn:
        case Stage::Welcomed:
            break;
    }
    // An ended program can never log in, so the wait of up to five simulated seconds is skipped
    // for it.
    connected = !tc->Ended() && world.RunUntil([&] { return OwnConnection() != nullptr; });
    if (!connected || options.stage != Stage::Welcomed) return;
    Send(Cmd(CmdLogin).Values({3, 8, 0, 1}));
    connected = world.RunUntil([&] { return c().net.g_bCanRecon == -1; });
}

ServerConnection* TableClient::OwnConnection() {
    // The account is cut to the width of its packet field, since a longer one would never equal
    // the text read back.
    std::string name = account_.substr(0, kLoginTicketAt - kLoginAccountAt);
    // Searching from the newest connection back finds the reconnected one before the connection it
    // replaced.
    for (size_t i = server.ConnectionCount(); i-- > 0;) {
        std::vector<Packet> packets = server.At(i).Packets();
        if (!packets.empty() && ReadByteText(packets[0], kLoginAccountAt, kLoginTicketAt) == name) {
            return &server.At(i);
        }
    }
    return nullptr;
}

ServerConnection& TableClient::conn() {
    // Alone at the table, the client's connection is the latest one, even before anything has
    // arrived on it.
    if (table_.players == 1) return server.Last();
    if (ServerConnection* own = OwnConnection()) return *own;
    throw std::runtime_error("no connection of " + account_ + " at the scripted server");
}

void TableClient::Send(const Packet& packet) {
    SendBytes(Bytes(packet));
}

// Three ticks are 150 ms of simulated time, enough to include a receiving tick whichever of the
// two comes first.
void TableClient::Dispatch(const Packet& packet) {
    Send(packet);
    // The receive slot takes a packet every second tick.
    AdvanceTicks(3);
}

void TableClient::SendBytes(const std::vector<uint8_t>& bytes) {
    conn().Send(bytes);
    world.Loop().DoEvents();
}

std::vector<SentPacket> TableClient::Sent() {
    // Pending events run first, so that bytes already on their way are counted; the simulated
    // clock is not advanced.
    world.Loop().DoEvents();
    return Decoded(conn().Packets());
}

std::vector<SentPacket> TableClient::Sent(int16_t command) {
    world.Loop().DoEvents();
    return Decoded(conn().Packets(), command);
}

void TableClient::LobbySays(int32_t msg) {
    lobby.PostTo(c().main.Handle(), msg);
    world.Loop().DoEvents();
}

void TableClient::Forget() {
    for (size_t i = 0; i < server.ConnectionCount(); ++i)
        server.At(i).Forget();
    lobby.Forget();
    tc->app->ForgetTraceLines();
}

}  // namespace test
