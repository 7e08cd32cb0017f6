#pragma once
// Writes of the client's ini files that are not lost when they fail (a full disk, a folder in
// the file's place): the section that could not be written is kept, with its trace line from
// the ini file, and written again with the end of each hand until it goes, so that a hand's
// record or the video switch is in the file once the disk has room again.
#include <string>
#include <utility>
#include <vector>

#include "window/ini_file.h"

struct Client;

using IniKeys = std::vector<std::pair<std::string, std::string>>;

// Writes the keys into the section of the file now, after the sections kept for that file (in
// the order they were written). A section that is not written is kept, the keys of a later write
// of the same section joining it. False when something is left kept for the file.
bool SaveIniSection(Client& c, const classIniFile& ini, const std::string& section,
                    const IniKeys& keys);
// Keeps the section to be written with the kept ones. When more waits for a file than the file
// may hold, its oldest sections are given up, with a line in the trace.
void KeepIniSection(Client& c, const classIniFile& ini, const std::string& section,
                    const IniKeys& keys);
// Writes every kept section, file by file in the order they were kept; a file's sections stop
// at the first one that fails, so that a file that cannot be written costs one try.
void SaveKeptIniSections(Client& c);
// Forgets what is kept for the file at path (the file is deleted).
void ForgetKeptIniSections(Client& c, const std::string& path);
