#pragma once
// The practice server on a simulated clock, with a peer that talks to it over a real loopback
// socket as the client does: it logs in, carries back the echo token of the last packet it took,
// sends a keep-alive every 5 seconds, and (when asked) answers its turns the way the client's
// countdown does. The peer reads the server's packets by the client's rules and keeps the own
// hand from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/codec.h"
#include "engine/tiles.h"
#include "platform/core/loop.h"
#include "platform/net/tcp.h"
#include "server.h"
#include "support/packets.h"
#include "support/world.h"

namespace practice_test {

using practice::Tile;

// A value of a received packet as the client reads it: the signed word for commands 15 and 17,
// the low byte for every other command.
inline int Value(const Packet& p, int i) {
    return DecodeMessage(p).value[i];
}
inline int Command(const Packet& p) {
    return p[kCommandAt];
}
inline int SeatByte(const Packet& p) {
    return p[kSeatAt];
}
inline uint16_t Echo(const Packet& p) {
    return static_cast<uint16_t>((p[kEchoTokenAt] << 8) | p[kEchoTokenAt + 1]);
}
// A little-endian number of `count` bytes from `at`.
inline uint64_t LittleEndian(const Packet& p, int at, int count) {
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = v * 256 + p[at + i];
    return v;
}

// A packet of the player's.
inline Packet Message(int16_t cmd, std::array<int16_t, 4> values = {}, uint8_t seat = 1) {
    return test::Cmd(cmd).Seat(seat).Values(values);
}

inline Packet LogInPacket(const std::string& account, int16_t cmd = CmdLogin) {
    return test::Cmd(cmd)
        .Byte(kLoginFlagAt, 1)
        .Bytes(kLoginAccountAt, std::vector<uint8_t>(account.begin(), account.end()))
        .Byte(kLoginTicketAt, 'T');
}

// The server in a test world, which can also hold real clients; its log lines are kept.
class ServerWorld {
  public:
    explicit ServerWorld(practice::ServerOptions options) {
        server = std::make_unique<practice::PracticeServer>(loop, options,
                                                            [this](const std::string& line) {
                                                                lines.push_back(line);
                                                                lineTimes.push_back(loop.Now());
                                                            });
        listening = server->Listen();
    }
    ~ServerWorld() { server.reset(); }

    // Advances the clock until the condition holds; false when maxMs pass first.
    bool RunUntil(const std::function<bool()>& condition, plat::Millis maxMs = 600000) {
        return world.RunUntil(condition, maxMs, 10);
    }
    void Run(plat::Millis ms) { world.Advance(ms); }
    int Count(const std::string& fragment) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(),
            [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
    bool Logged(const std::string& fragment) const { return Count(fragment) > 0; }
    // The lines that begin with a word, such as "refused".
    std::vector<std::string> LinesOf(const std::string& word) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(word + " ", 0) == 0) out.push_back(l);
        return out;
    }
    std::function<bool()> LoggedFn(const std::string& fragment) const {
        return [this, fragment] { return Logged(fragment); };
    }

    test::World world;
    plat::EventLoop& loop = world.Loop();
    std::vector<std::string> lines;
    std::vector<plat::Millis> lineTimes;  // when each line was logged
    std::unique_ptr<practice::PracticeServer> server;
    bool listening = false;
};

// The fast settings of most tests: bots at once, short turns.
inline practice::ServerOptions Fast(uint64_t seed = 7) {
    practice::ServerOptions o;
    o.seed = seed;
    o.fast = true;
    o.turnSeconds = 2;
    o.videoPort = 0;  // the video relay on a free port
    return o;
}

class Peer {
  public:
    Peer(ServerWorld& w, std::string account = "alice") : world_(w), account_(std::move(account)) {
        stream_.OnData = [this](size_t) { Arrived(); };
        stream_.Connect("127.0.0.1", w.server->Port());
        Tick();
    }
    ~Peer() { world_.loop.CancelOwner(this); }

    void LogIn(int16_t cmd = CmdLogin) { SendRaw(LogInPacket(account_, cmd)); }
    // A packet with the echo token of the last packet taken.
    void Send(Packet p) {
        StampEchoToken(p, {static_cast<uint8_t>(echo_ >> 8), static_cast<uint8_t>(echo_ & 255)});
        SendRaw(p);
    }
    void SendRaw(const Packet& p) { SendBytes(std::vector<uint8_t>(p.begin(), p.end())); }
    void SendBytes(const std::vector<uint8_t>& bytes) {
        stream_.Send(bytes);
        world_.loop.DoEvents();
    }
    void Close() { stream_.Close(); }

    // Everything received, with the time of arrival.
    std::vector<Packet> packets;
    std::vector<plat::Millis> times;
    // The own concealed tiles, in the order they came in.
    std::vector<Tile> hand;
    // The own seat's reveal at the end of a hand, in the order the client takes the tiles.
    std::vector<Tile> revealed;
    // Answer the own turns as the client's countdown does (pass, then a discard when due).
    bool answers = false;
    // Send a keep-alive every 5 seconds (the peer takes its packets as they come).
    bool keepsAlive = true;
    // Keep the own hand of seat 0 (not for a spectator, who has none).
    bool holdsSeat = true;

    int CountOf(int cmd) const {
        return static_cast<int>(std::count_if(
            packets.begin(), packets.end(), [cmd](const Packet& p) { return Command(p) == cmd; }));
    }
    std::vector<Packet> Of(int cmd) const {
        std::vector<Packet> out;
        for (const Packet& p : packets)
            if (Command(p) == cmd) out.push_back(p);
        return out;
    }

  private:
    void Tick() {
        world_.loop.ScheduleAt(
            world_.loop.Now() + 5000,
            [this] {
                if (keepsAlive && stream_.GetStatus() == plat::TcpStream::Status::Connected)
                    Send(Message(CmdKeepAlive));
                Tick();
            },
            this);
    }

    void Arrived() {
        std::vector<uint8_t> bytes = stream_.TakeReceived();
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        while (buffer_.size() >= kPacketSize) {
            Packet p;
            std::copy(buffer_.begin(), buffer_.begin() + kPacketSize, p.begin());
            buffer_.erase(buffer_.begin(), buffer_.begin() + kPacketSize);
            packets.push_back(p);
            times.push_back(world_.loop.Now());
            if (Command(p) != CmdReconnectResult) echo_ = Echo(p);
            Follow(p);
        }
    }

    void Take(Tile t, int n = 1) {
        for (int i = 0; i < n; ++i) {
            auto it = std::find(hand.begin(), hand.end(), t);
            ASSERT_NE(it, hand.end()) << "the own hand lacks " << practice::TileText(t);
            hand.erase(it);
        }
    }

    // The own hand as the client keeps it.
    void Follow(const Packet& p) {
        if (!holdsSeat) return;
        const bool own = (SeatByte(p) & 15) == 1;
        // Whatever happens at the table before the player has answered makes the answer moot
        // (an offer that another claim took over); the player answers the next turn.
        if (countdown_ != 0) world_.loop.Cancel(countdown_);
        countdown_ = 0;
        switch (Command(p)) {
            case CmdHandStart:
                hand.clear();
                revealed.clear();
                break;
            case CmdDealTiles:
                if (own)
                    for (int i = 0; i < 4; ++i)
                        hand.push_back(static_cast<Tile>(Value(p, i)));
                break;
            case CmdDrawTile:
                if (own) hand.push_back(static_cast<Tile>(Value(p, 3)));
                break;
            case CmdFlowerReplaced:
                if (p[8] == 1) {
                    Take(p[13]);
                    hand.push_back(p[15]);
                }
                break;
            case CmdDiscard:
                if (own) Take(static_cast<Tile>(Value(p, 3)));
                break;
            case CmdClaim:
                if (!own) break;
                switch (Value(p, 0)) {
                    case 8:
                        Take(static_cast<Tile>(Value(p, 1)), 2);
                        break;
                    case 16:
                        Take(static_cast<Tile>(Value(p, 1)), 3);
                        break;
                    case 32:
                        Take(static_cast<Tile>(Value(p, 1)), 4);
                        break;
                    case 64:
                        Take(static_cast<Tile>(Value(p, 1)), 1);
                        break;
                }
                break;
            case CmdTableSnapshot:
                // The own concealed tiles of a restored table.
                if (!own) break;
                hand.clear();
                for (int i = 0; i < 24; ++i)
                    if (p[16 + 2 * i] == 0x10) hand.push_back(p[17 + 2 * i]);
                break;
            case CmdRevealTiles:
                if (own)
                    for (int i = 3; i >= 0; --i)
                        if (Value(p, i) != 0) revealed.push_back(static_cast<Tile>(Value(p, i)));
                break;
            case CmdTurn:
                if (own && answers) {
                    // The countdown runs out a moment later.
                    countdown_ = world_.loop.ScheduleAt(
                        world_.loop.Now() + 300,
                        [this] {
                            countdown_ = 0;
                            CountdownMove();
                        },
                        this);
                }
                break;
        }
    }

    // Both packets are made before either goes (the server may answer the first at once).
    void CountdownMove() {
        const bool discard = hand.size() % 3 == 2;
        const Packet discardPacket = Message(
            CmdDiscard, {0, 0, 0, static_cast<int16_t>(discard ? (hand.back() | 0x4000) : 0)});
        Send(Message(CmdClaim, {1, 0, 0, 0}));
        if (discard) Send(discardPacket);
    }

    ServerWorld& world_;
    std::string account_;
    plat::TcpStream stream_{world_.loop, this};
    std::vector<uint8_t> buffer_;
    uint16_t echo_ = 0;
    plat::EventLoop::TimerId countdown_ = 0;
};

}  // namespace practice_test
