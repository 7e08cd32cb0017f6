#pragma once
// The props feature as the rest of the client sees it: one object that owns the props plug-in,
// its state and the treasure chests, with one method per moment of the game that concerns them.
// Every method may be called whether or not a plug-in runs: without one it does what a table
// without props does (mostly nothing), so callers never test the plug-in's state themselves.
// The state itself (props/state.h) is the props folder's own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/packet_format.h"

struct Client;
struct PropsState;

// What the plug-in gave one side at the end of a hand, for the settlement: the result lines
// (each ending in its colour as eight decimal digits) and the gold the side won.
struct PropSideResult {
    std::vector<std::string> lines;
    double gold = 0;
};

class PropHost {
  public:
    explicit PropHost(Client& c);
    ~PropHost();
    PropHost(const PropHost&) = delete;
    PropHost& operator=(const PropHost&) = delete;

    // The table window's props controls: the bank, the chests, the props timer.
    void BindEvents();

    // Start-up: the props switch (command-line field 14) and the plug-in's start parameter
    // (field 15).
    void SetSwitch(int16_t propsSwitch);
    void SetInitParam(int16_t initParam);
    // The table's layout, and the table reset between hands.
    void TableLaidOut();
    void TableCleared();

    // The game connection: the log-in reply, the connection up or lost, a packet for the plug-in
    // (its own commands and every command the dispatcher does not handle), the plug-in's score
    // being ready (command 46).
    void LoggedIn();
    void Connected(bool up);
    void Receive(const Packet& packet);
    void ScoreReady(const Packet& packet);
    // The send slot's packet: true when the plug-in's packet is kept back for the next hand.
    bool HoldForNextHand(const Packet& packet);

    // The players. PlayerInfo: a player-information command; tableHasProps when its packet does
    // not say the table is without props. SeatPlayer: a player's record is stored for a view
    // side; true when the plug-in took the player and still runs. SeatVideo: whether the side's
    // panel shows no live video. SeatsAssigned: the roster seated everybody anew. PlayerGone: the
    // player of side 1-3 is gone. PlayerLeft: a player-left command was handled; handPlayed when
    // a hand has started since the log-in.
    void PlayerInfo(bool tableHasProps);
    bool SeatPlayer(int side);
    void SeatVideo(int side, bool noLiveVideo);
    void SeatsAssigned();
    void PlayerGone(int side);
    void PlayerLeft(bool handPlayed);

    // The hand: its start, its start handled (the heads stand for the hand), the deal, its end,
    // the fourth settlement message (true when the settlement waits for the plug-in's results,
    // false when it is to be shown at once), the settlement's taking of one side's results
    // (nothing when the side has none), and the settlement shown.
    void HandStart();
    void HandStarted();
    void Deal();
    void HandEnd();
    bool SettlementComplete();
    std::optional<PropSideResult> TakeSideResult(int side);
    void SettlementShown();

    // Input and the window: a function key (the plug-in may change the code), a window of the
    // table opening over the bank, the plug-in's pop-up over a view side (nullopt when no
    // plug-in runs, else whether it opened) and its closing, the action sound's switch, the
    // window restored from the task bar.
    void KeyDown(int16_t& keyCode);
    void BankCovered();
    std::optional<bool> ShowPlayerPopup(int16_t side);
    void ClosePlayerPopup(int16_t side);
    void ActionSoundSwitched(int16_t& on);
    void WindowRestored();

    // Leaving: the plug-in saves before the player leaves; the plug-in unloaded (from every exit
    // path); unloaded, or once the settlement has been shown when it is on the way; the window
    // unloads.
    void BeforeLeaving();
    void Exit();
    void ExitWhenSettled();
    void ShutDown();

    // The scheduler's tick: the plug-in's outgoing items (at most eight, up to the first empty
    // one), the end of a hand waiting for its results, the chest countdown. False when the rest
    // of the tick is to be skipped.
    bool Tick();

    // The state, for the props folder and the tests (PropsOf in props/state.h).
    PropsState& State() { return *state_; }
    const PropsState& State() const { return *state_; }

  private:
    // The heads of view sides 1-3 stand again and the plug-in starts over.
    void HeadsBackAndStartOver();

    Client& c_;
    std::unique_ptr<PropsState> state_;
};
