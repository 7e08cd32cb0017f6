#pragma once
// Start-up of the table window from the lobby's command line.
#include <string>

struct Client;

// The load handler of the main window: the program's entry.
void Form_Load(Client& c);
// True when path is a regular file (or a link to one) whose name is fileName exactly. A path
// holding a NUL character is a run-time error.
bool Is_File_Exist(const std::string& path, const std::string& fileName);
// Reads the command line's fields into the client; the ticket comes back apart, for the log-in
// packet only. Run-time errors for fields that do not convert.
void ApplyCommandLine(Client& c, const std::string& trimmedLine, std::string& ticket);
// Builds LoginPacket from the account and the ticket; run-time errors for text that does not fit.
void BuildLoginPacket(Client& c, const std::string& ticket);
