#pragma once
// The program's title, shown on the message boxes that carry no title of their own.

inline constexpr const char* kAppTitle = "岱澜麻将";
