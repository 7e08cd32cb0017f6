#pragma once
// State of the connection and main loop: rings, the current message, the scheduler slots, the
// command line, the log-in packet, the proxy handshake and the lobby link.
#include <cstdint>
#include <deque>
#include <string>

#include "connection/packet_format.h"
#include "platform/core/checked_array.h"
#include "platform/core/loop.h"

constexpr int32_t RingSize = 34816;  // 128 packets
constexpr int32_t ProxyRingSize = 1024;

// The scheduler's slots (the index of TickFlag and TickCount), by their work.
enum TickSlot : int {
    SlotSend = 0,             // send one queued packet
    SlotReceive = 1,          // the silence watchdog, then receive and dispatch one packet
    SlotConnect = 2,          // connect and log in
    SlotBlink = 3,            // blink the latest discard and the chat button
    SlotCountOnly = 4,        // no work: its counter only counts
    SlotConnectionWatch = 5,  // notice a lost connection
    SlotActionCountdown = 6,  // the action countdown, once a second
    SlotReadyCountdown = 7,   // the ready countdown, once a second
    SlotNeverOn = 8,          // no work: nothing switches it on
    SlotClaimWord = 9,        // hide the claim word and the bubbles
};
constexpr int kTickSlots = 10;

struct Client;
struct ReceivedPacket;
namespace test {
// The tests' way to the private flags, defined by the tests' support alone
// (tests/support/staging_access.h); the layout check refuses a definition of it in src/.
class StagingAccess;
}  // namespace test

// The current received message: the packet the receive slot read last, decoded (info) and raw
// (Msg). Only the wire reaches it: ReadPacket fills it and hands on a read-only view of both, and
// every other procedure gets the record and the bytes it handles as arguments, so that it can be
// called as well with bytes that are not the packet of the moment (a table snapshot, a kept
// message).
class CurrentMessage {
    MessageRecord info;
    Packet Msg{};
    friend ReceivedPacket ReadPacket(Client& c);
};

// Spectator mode, as the command line chose it (-1 on). The wire's reader of the command line
// writes it and Spectating reads it: the rest of the client asks Spectating(c), and code that
// reads the flag does not compile.
class SpectatorFlag {
    int16_t SpectatorMode = 0;
    friend bool Spectating(const Client& c);
    friend void KeepSpectatorSwitch(Client& c, const std::string& line);
    // The tests stage a watched table without a command line.
    friend class test::StagingAccess;
};

// Where the reconnect request of the latest attempt to win back the connection stands.
enum class ReconnectRequestState : uint8_t {
    None,      // none on this connection: no attempt made it, or a log-in went out instead
    Due,       // the attempt's connection is being made; the request goes out once it stands
    Awaited,   // sent, and no packet from the server since
    Answered,  // a packet from the server has come since it went out
};

// Connection modes of the command line.
constexpr int16_t ConnectDirect = 0;
constexpr int16_t ConnectThroughProxy = 5;

struct NetState {
    CurrentMessage Current;
    EchoBytes EchoToken{};

    // Rings between the socket and the scheduler.
    plat::CheckedArray<uint8_t, RingSize> ReceiveRing{};
    int32_t ReceiveReadIndex = 0;
    int32_t ReceiveWriteIndex = 0;
    plat::CheckedArray<uint8_t, RingSize> SendRing{};
    int32_t SendReadIndex = 0;
    int32_t SendWriteIndex = 0;
    // Packets queued while SendRing already holds all it can; they move into the ring, in
    // order, as the send slot drains it.
    std::deque<Packet> SendOverflow;

    // Where arriving bytes go: -1 the game stream, 0 the proxy handshake.
    int16_t StreamMode = 0;
    uint8_t ProxyState = 0;
    plat::CheckedArray<uint8_t, ProxyRingSize> ProxyRing{};
    int32_t ProxyWriteIndex = 0;
    int32_t ProxyReadIndex = 0;

    // Scheduler slots: enable flags (-1 on) and tick counters.
    plat::CheckedArray<int16_t, kTickSlots> TickFlag{};
    plat::CheckedArray<int32_t, kTickSlots> TickCount{};

    // The command line.
    std::string AccountName;
    std::string ServerHost;
    int32_t ServerPort = 0;
    int16_t ConnectMode = 0;
    std::string ProxyHost;
    int32_t ProxyPort = 0;
    std::string ProxyUser;
    uint8_t ProxyUserLength = 0;
    std::string ProxyPassword;
    uint8_t ProxyPasswordLength = 0;
    int16_t CaptionMode = 0;
    std::string LobbyCaption;
    std::string WindowCaption;
    SpectatorFlag Spectator;

    Packet LoginPacket{};
    int16_t LoginPending = 0;
    // The server has welcomed the log-in (or accepted the reconnect) on the current connection,
    // and the table was joined again by a reconnect.
    int16_t LoggedIn = 0;
    int16_t Reconnecting = 0;

    // Counts the proxy connections started, so that a wait for the proxy's TCP connection
    // notices when a newer connection (a reconnect request arriving during the wait) took over.
    uint32_t proxyConnectSerial = 0;
    // The bounded wait for the proxy's reply to the request last sent; 0 while no reply is
    // awaited.
    plat::EventLoop::TimerId proxyReplyWait = 0;

    // The lobby window as last looked up.
    int32_t LobbyWindow = 0;
    // The window registry could not be read at the last look-up of the lobby window: the trace
    // has said so, and says it again only after a look-up has read it.
    bool lobbyLookupUnread = false;

    // Reconnecting.
    int16_t g_bCanRecon = 0;
    int32_t ReconnectId = 0;
    // The latest attempt's reconnect request, and when it went out: an attempt has won the
    // connection back once the server answers it.
    ReconnectRequestState reconnectRequest = ReconnectRequestState::None;
    plat::Millis reconnectRequestSentAt = 0;
};
