#pragma once
// The video switch kept in vidiosetting.ini in the program folder: read at start-up, written by
// the settings dialog's video switch.
#include <string>

struct Client;

// True when path is a regular file (or a link to one) whose name is fileName exactly. A path
// holding a NUL character is a run-time error.
bool Is_File_Exist(const std::string& path, const std::string& fileName);
// The path of vidiosetting.ini.
std::string VideoSwitchFile(const Client& c);
// Writes the switch ("0" or "1") into the file at `path`; a write that fails is traced and tried
// again at the end of the next hand (ini_writes.h).
void WriteVideoSwitch(Client& c, const std::string& path, const char* value);
// The video switch from vidiosetting.ini, created with "1" when it is missing. A value that is
// no number (an empty key, a damaged or foreign file) reads as video on and is written again,
// so that the file cannot stop this start or the next.
void ReadVideoSwitch(Client& c);
