#pragma once
// The test world: a simulated clock, a window registry and program folders in a temporary
// folder, clients started from a command line, a scripted game server on 127.0.0.1 and a lobby
// window, all on one loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/exit_status.h"
#include "connection/packet_format.h"
#include "platform/core/app.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/net/tcp.h"
#include "support/files.h"
#include "support/packets.h"
#include "support/real_clock.h"
#include "video/controls.h"

// An exit status in a test's message: its number.
inline void PrintTo(ExitStatus status, std::ostream* os) {
    *os << "exit status " << static_cast<int>(status);
}

namespace test {

class ScriptedRelay;

// One side of a scripted conversation: the server's end of a client's connection.
class ServerConnection {
  public:
    ServerConnection(plat::EventLoop& loop, int fd);
    // Every byte received from the client so far.
    const std::vector<uint8_t>& Received() const { return received_; }
    // The whole packets received so far (a partial one at the end is left out).
    std::vector<Packet> Packets() const;
    // Bytes for the client; on a closed connection they reach nobody and are dropped.
    void Send(const std::vector<uint8_t>& bytes);
    void Send(const Packet& p);
    void Close();
    bool Closed() const { return closed_; }
    // Drops the whole packets received so far (a long run that reads none of them); a packet
    // still arriving stays, so that the framing of what follows is kept.
    void Forget();

  private:
    plat::TcpStream stream_;
    std::vector<uint8_t> received_;
    bool closed_ = false;
};

// A game server that accepts connections on a free port of 127.0.0.1.
class ScriptedServer {
  public:
    explicit ScriptedServer(plat::EventLoop& loop);
    int Port() const { return listener_.Port(); }
    size_t ConnectionCount() const { return connections_.size(); }
    // The latest connection; fails the test when there is none.
    ServerConnection& Last();
    ServerConnection& At(size_t i) { return *connections_.at(i); }
    void StopListening() { listener_.Close(); }
    // Listens again on the port it had at the start.
    bool ListenAgain() { return listener_.Listen(port_); }

  private:
    plat::EventLoop& loop_;
    plat::TcpListener listener_;
    int port_ = 0;
    std::vector<std::unique_ptr<ServerConnection>> connections_;
};

// A lobby window registered by caption; it records what it receives.
class FakeLobby {
  public:
    struct Message {
        bool sent;  // sent (and answered) rather than posted
        int32_t msg, wParam, lParam;
    };
    FakeLobby(plat::WindowRegistry& registry, std::string caption);
    ~FakeLobby();
    const std::vector<Message>& Messages() const { return messages_; }
    // Messages posted (not sent) with a given number.
    int CountPosted(int32_t msg) const;
    int Restores() const;
    int Minimizes() const;
    // Posts a message to a window (the client's), as the lobby does.
    void PostTo(int32_t window, int32_t msg) { registry_.Post(window, msg, 0, 0); }
    // The window disappears.
    void Close();
    // Drops the messages recorded so far.
    void Forget() { messages_.clear(); }
    int32_t Handle() const { return handle_; }

  private:
    plat::WindowRegistry& registry_;
    int32_t handle_ = 0;
    std::vector<Message> messages_;
};

// The quick phrases as the build writes them beside the program (chat.ini in GBK); every test
// home gets a copy, as the program folder has one.
std::filesystem::path BuiltChatIni();
// Copies the built chat.ini into a program folder; nothing when the build has none.
void GiveChatIni(const std::filesystem::path& home);

struct ClientOptions {
    std::string commandLine;
    int screenWidth = 1280;
    int screenHeight = 1024;
    bool load = true;  // run Form_Load at once
    // The single-instance lock; by default each client has one of its own, so that several
    // clients can run in one world. Clients given the same name are copies of one program.
    std::optional<std::string> instanceLock{};
    // The video relay's port the client uses whatever port it sets; 0: the world's scripted relay.
    int videoPort = 0;
};

// A client on the world's loop with its own program folder. Its camera is "none" until a test
// sets another on the camera control (vcap1.SetCamera).
struct TestClient {
    std::unique_ptr<TempDir> home;
    std::unique_ptr<plat::App> app;
    std::unique_ptr<Client> client;
    Client& operator*() { return *client; }
    Client* operator->() { return client.get(); }
    bool Ended() const { return app->Ended(); }
    // The status the program ended with.
    ExitStatus Status() const { return static_cast<ExitStatus>(app->ExitCode()); }
    bool TraceHas(const std::string& fragment) const;
    // How many trace lines are exactly the given line.
    long TraceCount(const std::string& line) const;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    plat::EventLoop& Loop() { return loop_; }
    plat::WindowRegistry& Registry() { return *registry_; }
    const std::filesystem::path& RuntimeDir() const { return runtime_.Path(); }
    // The video relay of every client of the world (no client reaches a real one).
    ScriptedRelay& Relay() { return *relay_; }

    // Makes a client (and runs its start-up unless told not to).
    TestClient& Start(const ClientOptions& options);
    // Moves simulated time forward.
    void Advance(plat::Millis ms) { loop_.Advance(ms); }
    // Advances in steps until the condition holds; false when maxMs pass first.
    bool RunUntil(const std::function<bool()>& condition, plat::Millis maxMs = 5000,
                  plat::Millis step = 5);
    // The same for conditions that depend on another process: each step also lets a moment of
    // real time pass; false when realMs of real time pass first.
    bool RunUntilReal(const std::function<bool()>& condition, int realMs = kRealWaitMs,
                      plat::Millis step = 5);

  private:
    TempDir runtime_;
    plat::EventLoop loop_;
    std::unique_ptr<plat::WindowRegistry> registry_;
    std::unique_ptr<ScriptedRelay> relay_;
    std::vector<std::unique_ptr<TestClient>> clients_;
    int started_ = 0;
};

// Logs a client's video transport in at the world's relay under the account and binds its
// channels to the users given, in channel order, each at the state the relay then reports (5,
// 12 or 15; an empty user leaves its channel free). False when the relay did not get that far.
struct PeerSetup {
    std::string user;
    int16_t state = 0;
};
bool LinkVideoPeers(World& world, P2PSocketControl& socket, const std::string& account,
                    const std::vector<PeerSetup>& channels);

// A fifteen-field command line for a direct connection to 127.0.0.1:port.
std::string CommandLine(int port, const std::string& account = "player1",
                        const std::string& ticket = "TICKET", const std::string& lobby = "Lobby",
                        const std::string& windowCaption = "Table", int captionMode = 1);

// A fifteen-field command line for a connection through the SOCKS5 proxy at 127.0.0.1:proxyPort
// (connection mode 5) to the game server at serverHost:serverPort.
std::string ProxyCommandLine(int proxyPort, const std::string& serverHost, int serverPort,
                             const std::string& user = "", const std::string& password = "",
                             const std::string& account = "player1",
                             const std::string& ticket = "TICKET");

}  // namespace test
