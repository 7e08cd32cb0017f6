#pragma once
// State kept by the dispatcher of server commands: the series of per-seat messages in progress,
// the break between two hands, and the dispatch that runs.
#include <cstdint>
#include <string>

// The per-seat messages of a series (SeatPacketCount): one per seat.
inline constexpr int16_t kSeriesLength = 4;

struct DispatchState {
    int16_t RosterSeriesOpen = 0;
    // Messages counted in the current series of four per-seat messages: the roster, the player
    // information after it, the table snapshot.
    int16_t SeatPacketCount = 0;
    int16_t ContinuePromptArmed = 0;
    int16_t SeatChangeArmed = 0;
    int16_t TableClosed = 0;
    int16_t StartEnabled = 0;
    int16_t FirstHandStarted = 0;

    // The advertisement address of the log-in welcome.
    std::string AdUrl;

    // A dispatch runs, and its command: a dispatch that starts inside another (through a wait
    // that lets other events run) is marked in the trace.
    bool Dispatching = false;
    int16_t DispatchingCommand = 0;
};
