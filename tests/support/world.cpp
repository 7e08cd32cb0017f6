/*
 * Builds the world that the client tests run in: sockets, windows and clients share one event loop
 * whose clock moves when a test advances it. Server connections and the lobby record what reaches
 * them, and tests inspect those records after running events. World::Start gives a client its own
 * folder and settings, registers it with the world and then loads its main form. RunUntil and
 * RunUntilReal drive the loop until a condition holds, and the helpers at the end link video peers
 * and compose command lines.
 */
#include "support/world.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "platform/core/errors.h"
#include "platform/ui/form.h"
#include "support/scripted_relay.h"
#include "video/controls.h"
#include "window/anigif/first_frame.h"
#include "window/main_form.h"

namespace test {

// ---------------------------------------------------------------- server

ServerConnection::ServerConnection(plat::EventLoop& loop, int fd) : stream_(loop, this) {
    // Bytes are appended as they come, with no regard to packet borders; Packets() does the
    // cutting later.
    stream_.OnData = [this](size_t) {
        auto bytes = stream_.TakeReceived();
        received_.insert(received_.end(), bytes.begin(), bytes.end());
    };
    // When the client hangs up, this end closes too, and the flag makes later sends do nothing.
    // What was received stays readable.
    stream_.OnPeerClosed = [this] {
        closed_ = true;
        stream_.Close();
    };
    stream_.OnError = [this](const std::string&) { closed_ = true; };
    stream_.Adopt(fd);
}

std::vector<Packet> ServerConnection::Packets() const {
    std::vector<Packet> out;
    // The bound admits whole packets alone: with two and a half packets received, the loop copies
    // two and leaves the half for a later call.
    for (size_t at = 0; at + kPacketSize <= received_.size(); at += kPacketSize) {
        Packet p;
        std::copy(received_.begin() + at, received_.begin() + at + kPacketSize, p.begin());
        out.push_back(p);
    }
    return out;
}

void ServerConnection::Send(const std::vector<uint8_t>& bytes) {
    if (!closed_) stream_.Send(bytes);
}

void ServerConnection::Send(const Packet& p) {
    if (!closed_) stream_.Send(p);
}

// The integer division rounds down to whole packets. With two and a half received, two are erased
// and the half moves to the front, where its remaining bytes will join it.
void ServerConnection::Forget() {
    received_.erase(
        received_.begin(),
        received_.begin() + static_cast<long>(received_.size() / kPacketSize * kPacketSize));
}

void ServerConnection::Close() {
    stream_.Close();
    closed_ = true;
}

ScriptedServer::ScriptedServer(plat::EventLoop& loop) : loop_(loop), listener_(loop, this) {
    listener_.OnAccept = [this](int fd) {
        // Each connection has its own heap object, so references from Last() and At() stay valid
        // when the vector grows.
        connections_.push_back(std::make_unique<ServerConnection>(loop_, fd));
    };
    if (!listener_.Listen(0)) throw std::runtime_error("cannot listen");
    // The chosen port is remembered because ListenAgain must reopen the same one, which the
    // clients already have in their command lines.
    port_ = listener_.Port();
}

ServerConnection& ScriptedServer::Last() {
    if (connections_.empty()) throw std::runtime_error("no connection to the scripted server");
    return *connections_.back();
}

// ---------------------------------------------------------------- lobby

FakeLobby::FakeLobby(plat::WindowRegistry& registry, std::string caption) : registry_(registry) {
    handle_ = registry_.Register(
        caption,
        [this](int32_t msg, int32_t w, int32_t l, bool sent) {
            // Posted and sent messages land in one list, in order of arrival; the answer to a sent
            // one is 0.
            messages_.push_back({sent, msg, w, l});
            return 0;
        },
        this);
}

FakeLobby::~FakeLobby() {
    Close();
}

int FakeLobby::CountPosted(int32_t msg) const {
    int n = 0;
    for (const Message& m : messages_)
        n += !m.sent && m.msg == msg ? 1 : 0;
    return n;
}

// Counts both sent and posted messages, unlike CountPosted.
int FakeLobby::Restores() const {
    int n = 0;
    for (const Message& m : messages_) {
        n += m.msg == plat::kWmSysCommand && m.wParam == plat::kScRestore ? 1 : 0;
    }
    return n;
}

int FakeLobby::Minimizes() const {
    int n = 0;
    for (const Message& m : messages_) {
        n += m.msg == plat::kWmSysCommand && m.wParam == plat::kScMinimize ? 1 : 0;
    }
    return n;
}

void FakeLobby::Close() {
    if (handle_ != 0) registry_.Unregister(handle_);
    // Clearing the handle makes a second Close harmless, as when a test closes the lobby and the
    // destructor follows.
    handle_ = 0;
}

// ---------------------------------------------------------------- world

bool TestClient::TraceHas(const std::string& fragment) const {
    for (const std::string& line : app->TraceLines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

long TestClient::TraceCount(const std::string& line) const {
    const auto& lines = app->TraceLines();
    return std::count(lines.begin(), lines.end(), line);
}

World::World() : loop_(plat::EventLoop::ClockKind::Simulated) {
    registry_ = std::make_unique<plat::WindowRegistry>(loop_, runtime_.Path());
    // The callback shares ownership of the generator, which therefore lives as long as the loop
    // holds the callback. Each world starts again from the same seed.
    relay_ = std::make_unique<ScriptedRelay>(loop_);
    // A fixed generator keeps random choices repeatable.
    auto engine = std::make_shared<std::mt19937>(12345);
    loop_.SetRandomSource(
        [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); });
    // An error that escapes a handler is traced by its owner. If that is a client's app, the
    // client ends as the program would, and the ProgramEnded thrown on the way stops here. With
    // any other owner the error is the test's own and fails it.
    loop_.SetFailureHook([this](plat::EventLoop::Owner owner, const char* what) {
        for (auto& tc : clients_) {
            if (tc->app.get() == owner) {
                try {
                    EndAfterUnhandledError(*tc->client, what);
                } catch (const plat::ProgramEnded&) {
                }
                return;
            }
        }
        ADD_FAILURE() << "unhandled error in a test handler: " << what;
    });
}

World::~World() {
    // Clients go before the relay, the registry and the loop they use.
    clients_.clear();
    relay_.reset();
}

std::filesystem::path BuiltChatIni() {
    return std::filesystem::path(TC_BINARY_DIR) / "chat.ini";
}

void GiveChatIni(const std::filesystem::path& home) {
    std::error_code ec;
    // The error code overload keeps a missing source file from throwing, and the result is ignored
    // on purpose.
    std::filesystem::copy_file(BuiltChatIni(), home / "chat.ini",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

TestClient& World::Start(const ClientOptions& options) {
    auto tc = std::make_unique<TestClient>();
    tc->home = std::make_unique<TempDir>();
    GiveChatIni(tc->home->Path());
    plat::AppConfig config;
    config.commandLine = options.commandLine;
    config.programFolder = tc->home->Path();
    config.headless = true;
    config.screenWidthPx = options.screenWidth;
    config.screenHeightPx = options.screenHeight;
    // The counter rises at every start, even with a lock name given, because the argument of
    // value_or is evaluated regardless. The first client's default is "instance-1".
    config.instanceLockName =
        options.instanceLock.value_or("instance-" + std::to_string(++started_));
    config.camera = "none";
    config.videoPort = options.videoPort != 0 ? options.videoPort : relay_->Port();
    tc->app = std::make_unique<plat::App>(loop_, *registry_, config);
    // The program's GIF loader, as the real program installs it.
    tc->app->SetGifDecoder(
        [](std::span<const uint8_t> bytes) { return anigif::DecodeGifFirstFrame(bytes); });
    tc->client = std::make_unique<Client>(*tc->app);
    // The client joins the list before its form loads, so that the failure hook can already find
    // it if loading goes wrong. The reference is taken afterwards, since tc has been moved from,
    // and stays valid as more clients are added.
    clients_.push_back(std::move(tc));
    TestClient& ref = *clients_.back();
    if (options.load) {
        // A program may end during its own start-up. That is a result to test, so the client is
        // returned all the same and Ended() tells.
        try {
            ref.client->main.Load();
        } catch (const plat::ProgramEnded&) {
        }
    }
    return ref;
}

// Works in stages, each waited for: log in, request the peers, see the requests at the relay, have
// it report the states, see them at the client. For users "a", none and "b" with states 15, 0 and
// 5, channels 1 and 3 are requested, two more binds are awaited, and the final check wants 15, 0
// and 5.
bool LinkVideoPeers(World& world, P2PSocketControl& socket, const std::string& account,
                    const std::vector<PeerSetup>& channels) {
    socket.Login(account);
    if (!world.RunUntil([&] { return socket.LoggedIn(); })) return false;
    RelayConnection* relay = world.Relay().Of(account);
    if (!relay) return false;
    // Binds from before this call are counted in, so that they are not mistaken for the new ones.
    size_t binds = relay->Received(vcapshow::MessageType::Bind).size();
    for (size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].user.empty()) continue;
        socket.ConnectPeer(static_cast<int16_t>(i + 1), channels[i].user);
        ++binds;
    }
    if (!world.RunUntil(
            [&] { return relay->Received(vcapshow::MessageType::Bind).size() >= binds; }))
        return false;
    for (const PeerSetup& p : channels) {
        if (!p.user.empty() && p.state != vcapshow::kStateWaiting) relay->Tell(p.user, p.state);
    }
    return world.RunUntil([&] {
        for (size_t i = 0; i < channels.size(); ++i) {
            if (socket.PeerState(static_cast<int16_t>(i + 1)) !=
                (channels[i].user.empty() ? 0 : channels[i].state))
                return false;
        }
        return true;
    });
}

// The condition is tested before the deadline, so one that becomes true on the last step still
// counts. With the defaults, time moves in 5 ms steps for up to 5000 ms.
bool World::RunUntil(const std::function<bool()>& condition, plat::Millis maxMs,
                     plat::Millis step) {
    plat::Millis end = loop_.Now() + maxMs;
    loop_.DoEvents();
    while (!condition()) {
        if (loop_.Now() >= end) return false;
        loop_.Advance(step);
    }
    return true;
}

bool World::RunUntilReal(const std::function<bool()>& condition, int realMs, plat::Millis step) {
    loop_.DoEvents();
    if (condition()) return true;
    // Each step sleeps half a millisecond for the other process and then advances the simulated
    // clock. With the default 5 ms step, simulated time can run up to about ten times as fast as
    // real time.
    return WaitUntil(
        condition, realMs,
        [&] {
            ::usleep(500);
            loop_.Advance(step);
        },
        0);
}

// The values are joined by "$" at fixed positions, empty fields included, so no value may contain
// that sign. Field 6 is 0 for a direct connection, and the proxy's fields 7 to 10 are empty or 0.
std::string CommandLine(int port, const std::string& account, const std::string& ticket,
                        const std::string& lobby, const std::string& windowCaption,
                        int captionMode) {
    return account + "$" + ticket + "$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$" +
           std::to_string(captionMode) + "$" + lobby + "$" + windowCaption + "$0$0$";
}

// Same field order as CommandLine, with mode 5 in field 6 and the proxy's address, port, user and
// password in fields 7 to 10. Fields 3 and 4 still name the game server.
std::string ProxyCommandLine(int proxyPort, const std::string& serverHost, int serverPort,
                             const std::string& user, const std::string& password,
                             const std::string& account, const std::string& ticket) {
    return account + "$" + ticket + "$" + serverHost + "$" + std::to_string(serverPort) +
           "$一号桌$5$127.0.0.1$" + std::to_string(proxyPort) + "$" + user + "$" + password +
           "$1$Lobby$Table$0$0$";
}

}  // namespace test
