/*
 * Fills the log-in packet, sends it on a connected socket and keeps the server's answers in the
 * network state. One buffer serves both log-in and reconnect: its command byte decides whether an
 * answer is awaited, which LatestAttemptOutcome later judges. The packet has to be built before
 * the first connection sends it.
 */
#include "connection/login.h"

#include <vector>

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "window/main_form.h"

void BuildLoginPacket(Client& c, const std::string& ticket) {
    MessageRecord login;
    login.cmd = CmdLogin;
    Packet& p = c.net.LoginPacket;
    // Replaces the whole packet, so the flag and both texts have to be written after it.
    p = EncodeMessage(login);
    p[kLoginFlagAt] = 1;
    auto put = [&p](const std::string& text, size_t at, size_t limit, const char* what) {
        std::vector<std::string> chars = plat::SplitChars(text);
        if (chars.size() > limit) {
            throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                     std::string(what) + " too long for the log-in packet");
        }
        for (size_t i = 0; i < chars.size(); ++i) {
            int code = plat::SingleByteCode(chars[i]);
            if (code < 0) {
                throw plat::RuntimeError(plat::RuntimeError::kInvalidCall,
                                         std::string(what) + " holds a double-byte character");
            }
            p[at + i] = static_cast<uint8_t>(code);
        }
    };
    // The account first: a long one runs on into the ticket's bytes, which the ticket overwrites.
    put(c.net.AccountName, kLoginAccountAt, kPacketSize - kLoginAccountAt, "account");
    put(ticket, kLoginTicketAt, kPacketSize - kLoginTicketAt, "ticket");
}

void SendLoginRequest(Client& c) {
    NetState& n = c.net;
    n.LoginPending = On;
    NotifyLobby(c, LobbyMsgEntered);
    // Goes straight to the socket, not through QueuePacket, so no echo token is stamped here;
    // ConnectForReconnect has already put it into a reconnect request.
    c.main.Winsock1.SendData(n.LoginPacket);
    LoginPacketSent(c);
    RestartSlot(c, SlotConnectionWatch);
    DisableSlot(c, SlotConnect);
}

void LoginPacketSent(Client& c) {
    NetState& n = c.net;
    if (n.LoginPacket[kCommandAt] == CmdReconnect) {
        n.reconnectRequest = ReconnectRequestState::Awaited;
        // The answer limit counts from here: sent at 20000 ms, the attempt is pending up to 34999
        // and failed at 35000 if no packet has been read.
        n.reconnectRequestSentAt = c.app.Loop().Now();
    } else {
        // With no answer awaited, LatestAttemptOutcome takes the standing connection itself as
        // success.
        n.reconnectRequest = ReconnectRequestState::None;
    }
}

void EndLoginWait(Client& c) {
    c.net.LoginPending = 0;
}

void LoginWelcomed(Client& c) {
    c.net.LoggedIn = On;
}

void ReconnectAccepted(Client& c) {
    c.net.LoggedIn = On;
    c.net.Reconnecting = On;
}

void ForgetReconnect(Client& c) {
    c.net.Reconnecting = 0;
}

// Leaves Reconnecting as it is; ForgetReconnect clears that flag.
void LoginLost(Client& c) {
    c.net.LoggedIn = 0;
}

void AllowReconnect(Client& c, bool allowed) {
    c.net.g_bCanRecon = allowed ? On : 0;
}

void KeepReconnectId(Client& c, int32_t id) {
    c.net.ReconnectId = id;
}

void KeepEchoToken(Client& c, const Packet& msg) {
    c.net.EchoToken[0] = msg[kEchoTokenAt];
    c.net.EchoToken[1] = msg[kEchoTokenAt + 1];
}
