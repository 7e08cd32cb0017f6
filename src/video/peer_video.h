#pragma once
// The peer video as the rest of the client sees it: one object that owns the video state and
// the rules of the video connection, with one method per moment of the game that concerns it.
// Every method may be called whether or not video is switched on: switched off, it does what a
// table without video does, so callers never test the switch themselves. The video controls stay
// on the table window (MainForm); the state itself (video/state.h) is the video folder's own.
#include <memory>
#include <string>

#include "platform/core/checked_array.h"

struct Client;
struct VideoState;
struct VideoWindows;

class VideoHost {
  public:
    explicit VideoHost(Client& c);
    ~VideoHost();
    VideoHost(const VideoHost&) = delete;
    VideoHost& operator=(const VideoHost&) = delete;

    // Start-up: the state of a fresh table window, the video controls' and windows' events bound;
    // the switch read from vidiosetting.ini (with video on, the transport learns the video
    // server).
    void Load();
    void ReadSwitch(bool on);
    // The layout: no camera yet; the panels laid out, the own camera starts.
    void TableLaidOut();
    void PanelsLaidOut();

    // The settings dialog's switch: its state, and the player switching video off or on.
    bool Enabled() const;
    void SwitchOff();
    void SwitchOn();

    // The players. SeatsAnnounced: a seat-bit message, the remote panels reset. PlayersChanged:
    // the first seat to hold another player than at the previous table (previousNames by view
    // side 1-3) tears the peer video down. PeerSeated: a player seated on view side 1-3 before
    // the seats are known gets a channel. PlayerInfo: a player's information was stored for a
    // view side (the own: the log-in to the video server and the own camera). PluginTookSeat:
    // the props plug-in took the player of a side. SeatEmptied: the player of side 1-3 is gone.
    // PlayerLeft: the player of that account left; its channels are dropped. SeatsChanged: the
    // table was continued with other players; the own player logs in again. A spectator
    // (watching) logs in nowhere: the own seat it shows is another player's. Its camera does what
    // a player's does, on its own screen.
    void SeatsAnnounced();
    void PlayersChanged(const plat::CheckedArray<std::string, 3>& previousNames);
    void PeerSeated(int side);
    void PlayerInfo(int side, bool watching);
    void PluginTookSeat(int side);
    void SeatEmptied(int side);
    void PlayerLeft(const std::string& account);
    void SeatsChanged(bool watching);

    // The hand: its start and each deal (the camera opened, the log-in), the first discard (the
    // channels), its end (everything torn down). A spectator (watching) opens and closes its
    // camera as a player does, in the watched seat's panel, but neither logs in nor binds a
    // channel: the seat it shows is another player's, whose name it would log in under.
    void HandStart(bool watching);
    void Deal(bool watching);
    void Discard(bool watching);
    void HandEnd();

    // The pointer moved over the table; the scheduler's tick (the delayed own-camera show);
    // leaving the table; the table window minimised (the open enlarged windows close); the
    // window unloads.
    void PointerOnTable();
    void Tick();
    void LeaveTable();
    void Minimised();
    void ShutDown();

    // The state, for the video folder and the tests (VideoOf in video/state.h).
    VideoState& State() { return *state_; }
    const VideoState& State() const { return *state_; }
    // The enlarged video windows and the repaint timers (video/video_windows.h).
    VideoWindows& Windows();

  private:
    Client& c_;
    std::unique_ptr<VideoState> state_;
    std::unique_ptr<VideoWindows> windows_;
};
