#pragma once
// The commands of the video panels: the sixteen icons ImCmd on the four strips (own seat: album,
// enlarge, photo, camera switch; other seats: block, enlarge, photo, add friend), their hover
// pictures and the own icons' hint, and the four open-video icons ImgShow.
#include <chrono>
#include <filesystem>
#include <string>

struct Client;

void ImCmd_Click(Client& c, int index);
void ImgShow_Click(Client& c, int index);
void ImCmd_MouseMove(Client& c, int index);
// The pointer over a strip: the hint hidden and every hover picture put back.
void PicLocal_MouseMove(Client& c);
// The photo file for a moment: the photo folder, then year, month, day, hour, minute and second
// run together without leading zeros, ".bmp".
std::filesystem::path PhotoPath(const Client& c, std::chrono::system_clock::time_point when);
void BindPanelCommandEvents(Client& c);
