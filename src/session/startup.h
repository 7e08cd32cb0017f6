#pragma once
// Start-up of the table window from the lobby's command line.
#include <string>

struct Client;

// The load handler of the main window: the program's entry.
void Form_Load(Client& c);
// Reads the command line's fields into the client; the ticket comes back apart, for the log-in
// packet only (BuildLoginPacket). A run-time error, naming the field, for a field that does not
// convert or cannot be used and for a line that ends before the fields its kind needs.
void ApplyCommandLine(Client& c, const std::string& trimmedLine, std::string& ticket);
