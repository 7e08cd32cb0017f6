#pragma once
// The lobby's command line as the wire keeps it: the account, the server, the table's place, the
// connection mode and the proxy, the caption switch and captions, and whether the client
// watches the table.
#include <string>

struct Client;

// No caption of the window from the command line until its field 11 asks for one.
void ForgetCaptionSwitch(Client& c);
// The caption by which the lobby window is found.
void SetLobbyCaption(Client& c, const std::string& caption);
// A line that does not end in '$' starts the client as a spectator.
void KeepSpectatorSwitch(Client& c, const std::string& line);
// Keeps field k (1-15) of the line, where the wire uses it; `rest` is the line after the field.
// A port that is no whole number 0-65535, a connection mode that does not convert, a proxy user
// or password longer than 255 characters and, for a spectator, a user number after the table's
// place that is no number are run-time errors.
void KeepCommandLineField(Client& c, int k, const std::string& field, const std::string& rest);
