#pragma once
// State kept by the dispatcher of server commands: whether a roster series is open, the break
// between two hands, and the dispatch that runs.
#include <cstdint>
#include <string>

// The per-seat messages of a series (SeatPacketCount): one per seat.
inline constexpr int16_t kSeriesLength = 4;

struct DispatchState {
    // A roster series is open: the player information after it counts in the series
    // (RosterState's SeatPacketCount).
    int16_t RosterSeriesOpen = 0;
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
