/*
 * Turns clicks and pointer moves on the video strips into actions on the panel they belong to.
 * Icons are numbered four to a strip, so index / 4 gives the seat (0 is the own one) and index % 4
 * the command. Blocking a seat or stopping the camera brings up that seat's ImgShow icon, whose
 * click undoes it. Hover flags in the video state record which icons carry their hover picture,
 * and moving onto the strip itself resets them.
 */
#include "video/panel_commands.h"

#include <array>
#include <ctime>
#include <string_view>

#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/errors.h"
#include "platform/core/make_folder.h"
#include "platform/core/whole_file.h"
#include "platform/ui/shell.h"
#include "props/prop_host.h"
#include "video/state.h"
#include "video/video_windows.h"
#include "window/main_form.h"
#include "window/message_lines.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

constexpr const char* kPhotoSaved = "照相成功,照片保存在本机相册中。";

// Icon c (0-3) of the own strip and of another seat's strip.
enum OwnCommand { kAlbum = 0, kOwnEnlarge = 1, kOwnPhoto = 2, kCameraSwitch = 3 };
enum PeerCommand { kBlock = 0, kEnlarge = 1, kPhoto = 2, kAddFriend = 3 };

// Normal and hover pictures of icon c: entries of VideoButtonPictureIds, or a resource number
// of its own for the album.
constexpr int32_t kAlbumPicture = 863, kAlbumHover = 864;
// Indexed by command. The -1 of the album is never used as an entry, because Picture returns
// before reading this table.
constexpr std::array<int, 4> kOwnEntries = {-1, 1, 2, 3};
constexpr std::array<int, 4> kPeerEntries = {0, 1, 2, 8};

// The own icons' hints and their widths in design pixels.
constexpr std::array<const char*, 4> kHints = {"像册", "放大", "拍照", "视频开关"};
constexpr std::array<float, 4> kHintWidths = {28, 28, 28, 54};

// For example, index 1 is the own enlarge icon: entry 1, hovered 5. Index 7 is seat 1's add
// friend: entry 8, hovered 9.
int32_t Picture(const Client& c, int index, bool hover) {
    const int seat = index / 4, command = index % 4;
    if (seat == 0 && command == kAlbum) return hover ? kAlbumHover : kAlbumPicture;
    int entry = (seat == 0 ? kOwnEntries : kPeerEntries)[static_cast<size_t>(command)];
    // The hovered looks follow the four plain ones; add friend's hovered look follows its own.
    if (hover) entry += entry == 8 ? 1 : 4;
    return c.win.VideoButtonPictureIds[static_cast<size_t>(entry)];
}

void SetIconPicture(Client& c, int index, bool hover) {
    plat::SkipIfFails(
        [&] { LoadGifResource(c, Picture(c, index, hover), "GIF", c.main.ImCmd[index]); });
}

std::filesystem::path PhotoFolder(const Client& c) {
    return c.app.ProgramFolder() / "photo";
}

// The folder is made first, so the album can be opened before a photo was ever taken. An empty
// reason from MakeFolder means success.
void OpenAlbum(Client& c) {
    const std::filesystem::path folder = PhotoFolder(c);
    if (const std::string why = plat::MakeFolder(folder); !why.empty()) {
        c.app.Trace("album not opened, " + why + ": " + folder.string());
        return;
    }
    plat::ShellOpen(c.app, folder.string());
}

// The seat's last frame, as it came, into the photo file of this second, written whole: whatever
// stands at its name (an earlier photo, a named pipe, a link) is replaced, never opened. A seat
// without a frame writes no file, and a file that could not be written (no photo folder to
// write into among the reasons) is not announced; the trace says why.
void TakePhoto(Client& c, int seat) {
    const std::vector<uint8_t>& frame = VideoOf(c).LastVideoFrame[seat];
    if (frame.empty()) return;
    const std::filesystem::path file = PhotoPath(c, c.app.Loop().WallNow());
    std::string why = plat::MakeFolder(file.parent_path());
    // A folder failure skips the write and leaves its reason in why, so both kinds of failure end
    // in the same trace below.
    if (why.empty()) {
        const plat::FileWritten written = plat::WriteWholeFile(
            file, std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()));
        if (!written) why = written.Reason();
    }
    if (!why.empty()) {
        c.app.Trace("photo not written, " + why + ": " + file.string());
        return;
    }
    AddToMessageLines(c.main, kPhotoSaved);
}

// CameraPresent is left as it is: ImgShow_Click relies on it to start the capture again. The
// visibility test makes a second click on an already stopped camera do nothing.
void CameraOff(Client& c) {
    MainForm& m = c.main;
    if (VideoOf(c).CameraPresent == 0 || !m.vcap1.Visible()) return;
    m.vcap1.StopCapture();
    m.vcap1.SetVisible(false);
    m.PicLocal[0].SetVisible(false);
    m.Tiplbl.SetVisible(false);
    m.ImgShow[0].SetVisible(true);
    m.Tou[0].SetVisible(true);
    m.ImgShow[0].ZOrder(0);
    // Raised after the open-video icon, so the head ends up in front of it.
    m.Tou[0].ZOrder(0);
}

void Block(Client& c, int k) {
    VideoState& v = VideoOf(c);
    MainForm& m = c.main;
    if (v.PanelBlocked[k - 1] != 0) return;
    // While this is set, OnPeerFrame draws nothing for the seat. Frames of seats 2 and 3 are still
    // stored, so a photo of them stays current; seat 1 keeps the last frame from before the block.
    v.PanelBlocked[k - 1] = On;
    m.PicLocal[k].SetVisible(false);
    if (m.vshow1[k].Visible()) {
        m.vshow1[k].SetVisible(false);
        m.ImgKuang[k].SetVisible(false);
        // True reports that the seat has no live video, which gives its place to the plug-in.
        c.props->SeatVideo(k, true);
    } else {
        m.vshow1[k].SetVisible(true);
        m.ImgKuang[k].SetVisible(false);
    }
    HideVideoWindow(c, k);
    m.ImgShow[k].SetVisible(true);
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, hence the additions. 5 March 2024 at 09:07:02 local
// time gives 202435972.bmp.
std::filesystem::path PhotoPath(const Client& c, std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string name = std::to_string(local.tm_year + 1900) +
                             std::to_string(local.tm_mon + 1) + std::to_string(local.tm_mday) +
                             std::to_string(local.tm_hour) + std::to_string(local.tm_min) +
                             std::to_string(local.tm_sec) + ".bmp";
    return PhotoFolder(c) / name;
}

void ImCmd_Click(Client& c, int index) {
    // Sixteen icons, 0-15. Index 6, for example, is seat 1, command 2: a photo of that seat.
    if (index < 0 || index > 15) return;
    const int seat = index / 4, command = index % 4;
    if (seat == 0) {
        switch (command) {
            case kAlbum:
                OpenAlbum(c);
                break;
            case kOwnEnlarge:
                ToggleVideoWindow(c, 0);
                break;
            case kOwnPhoto:
                TakePhoto(c, 0);
                break;
            case kCameraSwitch:
                CameraOff(c);
                break;
        }
        return;
    }
    switch (command) {
        case kBlock:
            Block(c, seat);
            break;
        case kEnlarge:
            ToggleVideoWindow(c, seat);
            break;
        case kPhoto:
            TakePhoto(c, seat);
            break;
        case kAddFriend:
            break;
    }
}

void ImgShow_Click(Client& c, int index) {
    MainForm& m = c.main;
    if (index == 0) {
        // Without a camera there is nothing to restart, and the icon stays where it is.
        if (VideoOf(c).CameraPresent == 0) return;
        m.vcap1.StartCapture();
        m.vcap1.SetVisible(true);
        m.PicLocal[0].SetVisible(true);
        m.vcap1.ZOrder(0);
        m.ImgShow[0].SetVisible(false);
        // Has to follow the raising of the camera picture, or the strip would lie behind it.
        m.PicLocal[0].ZOrder(0);
        return;
    }
    if (index < 1 || index > 3) return;
    // Undoes Block: with the flag cleared OnPeerFrame draws this seat again, and the false below
    // tells the plug-in that live video is back.
    VideoOf(c).PanelBlocked[index - 1] = 0;
    c.props->SeatVideo(index, false);
    m.ImgKuang[index].SetVisible(true);
    m.PicLocal[index].SetVisible(true);
    m.vshow1[index].SetVisible(true);
    m.vshow1[index].ZOrder(0);
    ArmPanelRepaint(c, index);
}

void ImCmd_MouseMove(Client& c, int index) {
    if (index < 0 || index > 15) return;
    VideoState& v = VideoOf(c);
    // Moves arrive repeatedly while the pointer rests on an icon; the flag lets only the first one
    // load the hover picture.
    if (v.VideoButtonHovered[index] == 0) {
        v.VideoButtonHovered[index] = On;
        SetIconPicture(c, index, true);
    }
    // Only the own strip, icons 0-3, has hints, and the two hint tables hold just four entries.
    if (index > 3) return;
    MainForm& m = c.main;
    const plat::Image& icon = m.ImCmd[index];
    m.Tiplbl.SetWidth(kHintWidths[static_cast<size_t>(index)] * c.win.ScreenScaleX);
    m.Tiplbl.SetCaption(kHints[static_cast<size_t>(index)]);
    // The icon's position counts from its strip, so the strip's left is added: strip at 100, icon
    // at 30 and 20 wide puts the hint at 150, the icon's right edge.
    m.Tiplbl.SetLeft(m.PicLocal[0].Left() + icon.Left() + icon.Width());
    m.Tiplbl.SetTop(m.PicLocal[0].Top() + 10 * c.win.ScreenScaleY);
    m.Tiplbl.SetVisible(true);
    m.Tiplbl.ZOrder(0);
}

void PicLocal_MouseMove(Client& c) {
    MainForm& m = c.main;
    if (m.Tiplbl.Visible()) m.Tiplbl.SetVisible(false);
    VideoState& v = VideoOf(c);
    // Back in the order the strips were built: the commands, then the add-friend icons.
    constexpr std::array<int, 16> kOrder = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 7, 11, 15};
    // Only icons flagged as hovered are reloaded, so moving over a strip with none hovered loads
    // no pictures.
    for (int i : kOrder) {
        if (v.VideoButtonHovered[i] == 0) continue;
        v.VideoButtonHovered[i] = 0;
        SetIconPicture(c, i, false);
    }
}

// The handlers hold c by reference, so the client must outlive the events bound here.
void BindPanelCommandEvents(Client& c) {
    MainForm& m = c.main;
    m.ImCmd.Events().Click = [&c](int index) { ImCmd_Click(c, index); };
    m.ImCmd.Events().MouseMove = [&c](int index, int, int, float, float) {
        ImCmd_MouseMove(c, index);
    };
    m.ImgShow.Events().Click = [&c](int index) { ImgShow_Click(c, index); };
    m.PicLocal.Events().MouseMove = [&c](int, int, int, float, float) { PicLocal_MouseMove(c); };
}
