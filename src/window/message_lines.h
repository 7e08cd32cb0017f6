#pragma once
// The two system-message lines of the table, which show the two latest lines.
#include <string>

class MainForm;

// The line no camera could be started.
constexpr const char* kNoCamera = "您没有视频设备或您的视频源正在使用。";

// The two lines take a new line: into the first while both are empty, into the second while only
// the first holds one, and with both full the second moves up first.
void AddToMessageLines(MainForm& m, const std::string& text);
