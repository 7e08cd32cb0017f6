#pragma once
// The lobby's command line as the wire keeps it: the account, the server, the table's place, the
// connection mode and the proxy, the caption switch and captions, and whether the client
// watches the table.
#include <cstdint>
#include <string>

struct Client;

// No caption of the window from the command line until its field 11 asks for one.
void ForgetCaptionSwitch(Client& c);
// The caption by which the lobby window is found.
void SetLobbyCaption(Client& c, const std::string& caption);
// A line that does not end in '$' starts the client as a spectator.
void KeepSpectatorSwitch(Client& c, const std::string& line);
// Keeps field k (1-15) of the line, where the wire uses it; `rest` is the line after the field.
// Run-time errors, each naming the field: an empty server host, a server port that is no whole
// number 1-65535, a connection mode that does not convert, through the proxy an empty proxy host
// or a proxy port that is no whole number 1-65535 (0 to 65535 otherwise), a proxy user or
// password longer than 255 characters and, for a spectator, a user number after the table's
// place that is no number.
void KeepCommandLineField(Client& c, int k, const std::string& field, const std::string& rest);
// A number field of the line (the props switch and parameter) as a 16-bit number; a run-time
// error naming field k when it is none.
int16_t CommandLineNumber(int k, const std::string& field);
// After the last field: a line that ends before the fields its kind needs is a run-time error
// naming the first one missing. A player's line needs the account, the ticket, the server's host
// and port, and through the proxy also the connection mode and the proxy's host and port; a
// spectator's line the first five fields and the watched player's number after them.
void RequireFieldsOfItsKind(const Client& c, int fieldsRead);
