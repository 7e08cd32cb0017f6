#pragma once
// The enlarged video windows: frm_Local shows the own camera, frm_Remote1-3 the players of view
// seats 1-3. Each is a borderless pop-up covered by its skin, with one display and three buttons
// (close, zoom in, zoom out), in three size steps; the background drags it. Beside them the
// table's one-shot repaint timers: Timer_Zoom paints the window last opened or zoomed,
// Timer_Vshow1-3 a seat's panel on the table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/checked_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "video/controls.h"

struct Client;

enum class VideoStep { Small = 0, Normal = 1, Large = 2 };

class VideoWindow : public plat::Form {
  public:
    VideoWindow(plat::App& app, std::string name, int number);

    // 0 the own window, 1-3 the view seats'.
    int Number() const { return number_; }
    // 3 on a small screen, else 0: added to every skin index.
    int16_t SkinOffset = 0;

    VShowControl vshow1{"vshow1"};
    plat::ControlArray<plat::Image> ImgCmd{"ImgCmd", *this};

  private:
    int number_;
};

struct VideoWindows {
    explicit VideoWindows(plat::App& app);

    // Window 0-3; any other number is a run-time error.
    VideoWindow& Window(int number);
    // The panel repaint timer of view seat 1-3.
    plat::Timer& PanelTimer(int side);

    VideoWindow frm_Local;
    VideoWindow frm_Remote1;
    VideoWindow frm_Remote2;
    VideoWindow frm_Remote3;
    plat::Timer Timer_Zoom;
    plat::Timer Timer_Vshow1;
    plat::Timer Timer_Vshow2;
    plat::Timer Timer_Vshow3;
};

// The client's windows and timers (kept by the video host, video/peer_video.cpp).
VideoWindows& VideoWindowsOf(Client& c);

// The windows' and the timers' handlers.
void BindVideoWindowEvents(Client& c);
// Opens the window of seat 0-3 placed about the table's centre, or closes it when it is visible.
void ToggleVideoWindow(Client& c, int seat);
// Hides the window of seat 0-3 when it is visible; it stays loaded at its step.
void HideVideoWindow(Client& c, int seat);
// Closes (unloads) the window of seat 0-3.
void CloseVideoWindow(Client& c, int seat);
// Paints a frame into the window of seat 0-3 when it is visible.
void PaintVideoWindow(Client& c, int seat, std::span<const uint8_t> frame);
// The size step a window is at, recognised from its width; none when it matches no step.
std::optional<VideoStep> StepOf(const Client& c, const VideoWindow& w);
// The zoom buttons.
void ZoomIn(Client& c, VideoWindow& w);
void ZoomOut(Client& c, VideoWindow& w);
// Arms the panel repaint of view seat 1-3.
void ArmPanelRepaint(Client& c, int side);
