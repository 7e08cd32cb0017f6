#include "video/peer_video.h"

#include "client/client.h"
#include "connection/flags.h"
#include "props/prop_host.h"
#include "video/frame_flow.h"
#include "video/own_camera.h"
#include "video/panel_commands.h"
#include "video/seat_video.h"
#include "video/state.h"
#include "video/video_connection.h"
#include "video/video_switch.h"
#include "video/video_windows.h"
#include "window/main_form.h"

VideoState& VideoOf(Client& c) {
    return c.video->State();
}

const VideoState& VideoOf(const Client& c) {
    return c.video->State();
}

VideoWindows& VideoWindowsOf(Client& c) {
    return c.video->Windows();
}

VideoHost::VideoHost(Client& c) : c_(c), state_(std::make_unique<VideoState>()) {}

VideoHost::~VideoHost() = default;

// Made on first use, after the table window: the program's windows count in the order they were
// made, and the table window comes first.
VideoWindows& VideoHost::Windows() {
    if (!windows_) windows_ = std::make_unique<VideoWindows>(c_.app);
    return *windows_;
}

void VideoHost::Load() {
    VideoState& v = *state_;
    v.OwnCameraSwitchTicks = 0;
    v.OwnCameraSwitchPending = 0;
    v.VideoGuards = {0, 0, 0, 0};
    BindLoginEvents(c_);
    BindFrameEvents(c_);
    BindPanelCommandEvents(c_);
    BindVideoWindowEvents(c_);
}

void VideoHost::ReadSwitch(bool on) {
    ApplyVideoSwitch(c_, on);
}

void VideoHost::TableLaidOut() {
    state_->CameraPresent = 0;
}

void VideoHost::PanelsLaidOut() {
    StartOwnCamera(c_);
}

bool VideoHost::Enabled() const {
    return state_->VideoEnabled != 0;
}

void VideoHost::SwitchOff() {
    VideoOff(c_);
}

void VideoHost::SwitchOn() {
    VideoOn(c_);
}

void VideoHost::SeatsAnnounced() {
    ResetRemotePanels(c_);
}

void VideoHost::PlayersChanged(const plat::CheckedArray<std::string, 3>& previousNames) {
    if (IsOn(state_->VideoEnabled)) TearDownChangedTable(c_, previousNames);
}

void VideoHost::PeerSeated(int side) {
    ConnectSeatPeer(c_, side);
}

void VideoHost::PlayerInfo(int side, bool watching) {
    StartOwnVideo(c_, side, watching);
}

// The plug-in is told whether the side shows live video: only the own running camera does, and
// another side's panel gives its place to the plug-in.
void VideoHost::PluginTookSeat(int side) {
    MainForm& m = c_.main;
    bool noLiveVideo = true;
    if (side == 0 && IsOn(state_->CameraPresent)) {
        noLiveVideo = false;
    } else if (side > 0) {
        state_->PeerPanelShown[side - 1] = 0;
        m.vshow1[side].SetVisible(false);
        m.ImgKuang[side].SetVisible(false);
    }
    c_.props->SeatVideo(side, noLiveVideo);
}

void VideoHost::SeatEmptied(int side) {
    HideSeatVideo(c_, side);
}

void VideoHost::PlayerLeft(const std::string& account) {
    DropPeersOf(c_, account);
}

// Other players sit at the table now: the video server learns of the own player again.
void VideoHost::SeatsChanged(bool watching) {
    if (!watching && IsOn(state_->VideoEnabled)) LogInAgain(c_);
}

void VideoHost::HandStart(bool watching) {
    OpenLocalCamera(c_);
    LoginVideoServer(c_, watching);
}

void VideoHost::Deal(bool watching) {
    OpenLocalCamera(c_);
    LoginVideoServer(c_, watching);
}

void VideoHost::Discard(bool watching) {
    if (!watching) AssignVideoChannels(c_);
}

void VideoHost::HandEnd() {
    CloseAllVideo(c_);
}

void VideoHost::PointerOnTable() {
    if (IsOn(state_->CameraPresent) && c_.main.Tiplbl.Visible()) c_.main.Tiplbl.SetVisible(false);
}

void VideoHost::Tick() {
    OwnCameraSwitch(c_);
}

// The video goes down with the table (while switched on); whether or not it was on, no camera,
// no delayed show, and every step of the next hand's connection may run again.
void VideoHost::LeaveTable() {
    VideoState& v = *state_;
    if (IsOn(v.VideoEnabled)) TearDownVideo(c_);
    v.CameraPresent = 0;
    v.OwnCameraSwitchTicks = 0;
    v.OwnCameraSwitchPending = 0;
    v.VideoGuards = {0, 0, 0, 0};
}

void VideoHost::Minimised() {
    for (int seat = 0; seat <= 3; ++seat) {
        if (Windows().Window(seat).Visible()) CloseVideoWindow(c_, seat);
    }
}

void VideoHost::ShutDown() {
    MainForm& m = c_.main;
    m.P2PSocket1.Logout();
    if (state_->CameraPresent == On) {
        m.vcap1.StopCapture();
        m.vcap1.CloseCapture();
    }
    for (int seat = 0; seat <= 3; ++seat)
        CloseVideoWindow(c_, seat);
}
