#include "connection/socks5.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "client/client.h"
#include "connection/app_title.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/packet.h"
#include "connection/state.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/net/winsock.h"
#include "window/main_form.h"

namespace {

constexpr const char* kProxyRefused = "请求代理失败！";
constexpr const char* kCredentialsRefused = "代理服务器用户验证失败！";
constexpr const char* kConnectRefused = "通过代理连接主站失败！";

// Steps of the wait for the proxy's TCP connection.
constexpr plat::Millis kConnectPollMs = 20;

int32_t ProxyWaiting(const NetState& n) {
    return (n.ProxyWriteIndex + ProxyRingSize - n.ProxyReadIndex) % ProxyRingSize;
}

uint8_t ProxyByte(const NetState& n, int32_t k) {
    return n.ProxyRing[(n.ProxyReadIndex + k) % ProxyRingSize];
}

// A character as one byte: its one-byte code, 0 when it needs two.
void AppendOneBytePerChar(std::vector<uint8_t>& out, const std::string& text) {
    for (const std::string& ch : plat::SplitChars(text)) {
        int code = plat::SingleByteCode(ch);
        out.push_back(code < 0 ? 0 : static_cast<uint8_t>(code));
    }
}

// Four decimal numbers 0-255 separated by dots, nothing else.
std::optional<std::array<uint8_t, 4>> DottedIPv4(const std::string& host) {
    std::vector<std::string> parts(1);
    for (char ch : host) {
        if (ch == '.') {
            parts.emplace_back();
        } else {
            parts.back() += ch;
        }
    }
    if (parts.size() != 4) return std::nullopt;
    std::array<uint8_t, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        const std::string& d = parts[i];
        bool digits = !d.empty() && d.size() <= 3 && std::all_of(d.begin(), d.end(), [](char ch) {
            return ch >= '0' && ch <= '9';
        });
        if (!digits || std::stoi(d) > 255) return std::nullopt;
        out[i] = static_cast<uint8_t>(std::stoi(d));
    }
    return out;
}

// The CONNECT request for the game server: an IPv4 address when ServerHost is one, else the
// name (address type 3); nullopt when the name is longer than a request can carry.
std::optional<std::vector<uint8_t>> ConnectRequest(const NetState& n) {
    std::vector<uint8_t> r = {0x05, 0x01, 0x00};
    if (auto ip = DottedIPv4(n.ServerHost)) {
        r.push_back(0x01);
        r.insert(r.end(), ip->begin(), ip->end());
    } else {
        std::vector<uint8_t> name;
        AppendOneBytePerChar(name, n.ServerHost);
        if (name.empty() || name.size() > 255) return std::nullopt;
        r.push_back(0x03);
        r.push_back(static_cast<uint8_t>(name.size()));
        r.insert(r.end(), name.begin(), name.end());
    }
    r.push_back(static_cast<uint8_t>((n.ServerPort >> 8) & 255));
    r.push_back(static_cast<uint8_t>(n.ServerPort & 255));
    return r;
}

void StopReplyWait(Client& c) {
    NetState& n = c.net;
    if (n.proxyReplyWait == 0) return;
    c.app.Loop().Cancel(n.proxyReplyWait);
    n.proxyReplyWait = 0;
}

// The proxy failed: tell the player, then close the socket. Nothing is retried.
void ProxyFailure(Client& c, const char* text) {
    StopReplyWait(c);
    c.app.MessageBox(text, kAppTitle);
    c.main.Winsock1.Close();
}

// The message of a reply that fails to come (or refuses): that of the request it answers.
const char* RequestFailure(uint8_t state) {
    switch (state) {
        case ProxyCredentialsSent:
            return kCredentialsRefused;
        case ProxyConnectSent:
            return kConnectRefused;
        default:
            return kProxyRefused;
    }
}

// The proxy has let the wait for its reply run out: it refused the request. A connection this
// side closed meanwhile (the table was left) has been given up and is not reported.
void ReplyOverdue(Client& c) {
    c.net.proxyReplyWait = 0;
    if (c.main.Winsock1.State() == plat::Winsock::kClosed) return;
    ProxyFailure(c, RequestFailure(c.net.ProxyState));
}

// Each request gets ProxyWaitLimitMs for its whole reply, however the bytes come.
void StartReplyWait(Client& c) {
    StopReplyWait(c);
    plat::EventLoop& loop = c.app.Loop();
    c.net.proxyReplyWait = loop.ScheduleAt(
        loop.Now() + ProxyWaitLimitMs, [&c] { ReplyOverdue(c); }, &c.app);
}

// Length of the CONNECT reply: 0 while too little of it has arrived to tell, -1 for an address
// type that has no known length.
int32_t ConnectReplyLength(const NetState& n, int32_t waiting) {
    if (waiting < 4) return 0;
    switch (ProxyByte(n, 3)) {
        case 0x01:
            return 4 + 4 + 2;
        case 0x04:
            return 4 + 16 + 2;
        case 0x03:
            return waiting < 5 ? 0 : 4 + 1 + ProxyByte(n, 4) + 2;
        default:
            return -1;
    }
}

// The CONNECT succeeded: from here on the connection is the game stream. Bytes that came with
// the reply beyond its end are the first bytes of that stream.
void HandOver(Client& c, int32_t replyLength, int32_t waiting) {
    NetState& n = c.net;
    StopReplyWait(c);
    std::vector<uint8_t> early;
    for (int32_t k = replyLength; k < waiting; ++k)
        early.push_back(ProxyByte(n, k));
    ResetProxyRing(c);
    n.StreamMode = On;
    if (!early.empty()) AppendToReceiveRing(c, early);
    NotifyLobby(c, LobbyMsgEntered);
    c.main.Sysmsg[0].Clear();
    c.main.Sysmsg[0].AddItem("连接代理服务器成功！");
    c.main.Winsock1.SendData(n.LoginPacket);
    LoginPacketSent(c);
    c.main.TimerBong.SetEnabled(true);
}

}  // namespace

void AppendToProxyRing(Client& c, std::span<const uint8_t> data) {
    NetState& n = c.net;
    AppendToRing(c, data, n.ProxyRing, n.ProxyWriteIndex, n.ProxyReadIndex, Ring::Proxy);
}

void ResetProxyRing(Client& c) {
    c.net.ProxyWriteIndex = 0;
    c.net.ProxyReadIndex = 0;
}

void ProxyConnect(Client& c) {
    NetState& n = c.net;
    plat::Winsock& sock = c.main.Winsock1;
    plat::EventLoop& loop = c.app.Loop();
    StopReplyWait(c);
    ResetRings(c);
    n.StreamMode = 0;
    // A connection still open is closed first, so that the proxy sees the handshake from its
    // start.
    if (sock.State() != plat::Winsock::kClosed) sock.Close();
    sock.SetRemoteHost(n.ProxyHost);
    sock.SetRemotePort(n.ProxyPort);
    // A connect that fails leaves the socket in its error state, reported below.
    plat::SkipIfFails([&] { sock.Connect(); });

    // Wait for the connection, letting other events run, but not for ever.
    uint32_t serial = ++n.proxyConnectSerial;
    plat::Millis deadline = loop.Now() + ProxyWaitLimitMs;
    while (sock.State() == plat::Winsock::kConnecting && loop.Now() < deadline) {
        loop.WaitYielding(std::min(kConnectPollMs, deadline - loop.Now()));
        if (c.app.Ended()) throw plat::ProgramEnded{c.app.ExitCode()};
        if (serial != n.proxyConnectSerial) return;  // a newer connection took over
    }
    if (sock.State() != plat::Winsock::kConnected) {
        // Closed meanwhile by a leave: nothing more to do here. Refused, failed or still not
        // made: the proxy has failed.
        if (sock.State() != plat::Winsock::kClosed) ProxyFailure(c, kProxyRefused);
        return;
    }
    n.LoginPending = On;
    ResetProxyRing(c);
    n.ProxyState = ProxyGreetingDue;
    ProxySend(c, n.ProxyState);
    n.TickFlag[SlotConnectionWatch] = On;
    n.TickCount[SlotConnectionWatch] = 0;
}

void ProxySend(Client& c, uint8_t& state) {
    NetState& n = c.net;
    std::vector<uint8_t> request;
    switch (state) {
        case ProxyGreetingDue:
            // Two methods: none, and user/password.
            request = {0x05, 0x02, 0x00, 0x02};
            break;
        case ProxyCredentialsDue:
            request = {0x01, n.ProxyUserLength};
            AppendOneBytePerChar(request, n.ProxyUser);
            request.push_back(n.ProxyPasswordLength);
            AppendOneBytePerChar(request, n.ProxyPassword);
            break;
        case ProxyConnectDue: {
            auto connect = ConnectRequest(n);
            if (!connect) {
                ProxyFailure(c, kConnectRefused);
                return;
            }
            request = std::move(*connect);
            break;
        }
        default:
            return;
    }
    ++state;
    ResetProxyRing(c);
    // A socket that is no longer connected takes nothing; the wait for the reply runs out.
    plat::SkipIfFails([&] { c.main.Winsock1.SendData(request); });
    StartReplyWait(c);
}

void ProxyReceive(Client& c) {
    NetState& n = c.net;
    int32_t waiting = ProxyWaiting(n);
    // Every reply is judged on its first two bytes, once both are there.
    if (waiting < 2) return;
    uint8_t b0 = ProxyByte(n, 0);
    uint8_t b1 = ProxyByte(n, 1);
    switch (n.ProxyState) {
        case ProxyGreetingSent:
            if (b0 == 5 && (b1 == 0 || b1 == 2)) {
                n.ProxyState = b1 == 2 ? ProxyCredentialsDue : ProxyConnectDue;
                ProxySend(c, n.ProxyState);
            } else {
                ProxyFailure(c, kProxyRefused);
            }
            break;
        case ProxyCredentialsSent:
            if (b0 == 1 && b1 == 0) {
                n.ProxyState = ProxyConnectDue;
                ProxySend(c, n.ProxyState);
            } else {
                ProxyFailure(c, kCredentialsRefused);
            }
            break;
        case ProxyConnectSent: {
            if (b0 != 5 || b1 != 0) {
                ProxyFailure(c, kConnectRefused);
                break;
            }
            // The whole reply, bound address included, is taken before the hand-over.
            int32_t length = ConnectReplyLength(n, waiting);
            if (length < 0) {
                ProxyFailure(c, kConnectRefused);
            } else if (length > 0 && waiting >= length) {
                HandOver(c, length, waiting);
            }
            break;
        }
        default:
            break;
    }
}

void ProxyClosed(Client& c) {
    if (c.net.proxyReplyWait != 0) ProxyFailure(c, RequestFailure(c.net.ProxyState));
}
