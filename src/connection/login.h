#pragma once
// The log-in: the log-in packet built from the command line, sent once the socket is connected,
// and the server's answers to it and to a reconnect as the wire keeps them.
#include <string>

#include "connection/packet_format.h"

struct Client;

// Builds LoginPacket (command 18, the log-in flag, the account and the ticket as single-byte
// text); a run-time error when either does not fit or holds a double-byte character.
void BuildLoginPacket(Client& c, const std::string& ticket);
// The connected socket gets the log-in (or reconnect) packet: the lobby is told, the log-in is
// pending, and the connection watch starts while the connect slot stops.
void SendLoginRequest(Client& c);
// The log-in packet has gone out on a new game connection: a reconnect request in it awaits the
// server's answer from now on.
void LoginPacketSent(Client& c);
// No log-in is pending any more: the server answered it, or the table is left.
void EndLoginWait(Client& c);
// The server welcomed the log-in.
void LoginWelcomed(Client& c);
// The server accepted a reconnect: logged in again, on a table joined by a reconnect.
void ReconnectAccepted(Client& c);
// The table was not joined by a reconnect.
void ForgetReconnect(Client& c);
// The connection was lost: no longer logged in.
void LoginLost(Client& c);
// Whether a lost connection may be won back.
void AllowReconnect(Client& c, bool allowed);
// The reconnect number of the table, for a later reconnect request.
void KeepReconnectId(Client& c, int32_t id);
// The echo token of a received packet, which the next reconnect request carries.
void KeepEchoToken(Client& c, const Packet& msg);
