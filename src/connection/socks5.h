#pragma once
// Connecting through a SOCKS5 proxy: the greeting, the user/password check and the CONNECT, run
// as a small state machine on the arrivals of Winsock1, then the hand-over to the game stream.
#include <cstdint>
#include <span>

struct Client;

// Handshake states (ProxyState).
constexpr uint8_t ProxyIdle = 0;
constexpr uint8_t ProxyGreetingDue = 1;
constexpr uint8_t ProxyGreetingSent = 2;
constexpr uint8_t ProxyCredentialsDue = 3;
constexpr uint8_t ProxyCredentialsSent = 4;
constexpr uint8_t ProxyConnectDue = 5;
constexpr uint8_t ProxyConnectSent = 6;

// How long the client waits for the proxy: for its TCP connection, and for its reply to each
// request of the handshake.
constexpr int32_t ProxyWaitLimitMs = 10000;

// Appends the bytes of a handshake reply to ProxyRing; an overflowing ring restores the lobby
// window and ends the client.
void AppendToProxyRing(Client& c, std::span<const uint8_t> data);
// Both indexes of ProxyRing back to 0, so that the next reply lands at index 0.
void ResetProxyRing(Client& c);
// Connects Winsock1 to the proxy, waits for the connection and sends the greeting.
void ProxyConnect(Client& c);
// Sends the request of a state that has one (greeting, user/password, CONNECT) and advances the
// state to the matching wait.
void ProxySend(Client& c, uint8_t& state);
// Judges the proxy's reply in ProxyRing once the bytes it needs have arrived, and takes the next
// step; called after every arrival while StreamMode is clear.
void ProxyReceive(Client& c);
// The proxy closed the connection: while a reply is awaited that is a refusal of the request.
void ProxyClosed(Client& c);
