#pragma once
// The players at the table as the player information, the seating, the settlement and the
// settings change them (the roster's record, roster_state.h).
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

struct Client;
struct PlayerRecord;

// The information of the player on view side `side`, decoded from a command-20 packet.
void StorePlayerInfo(Client& c, int side, const Packet& msg);
// View side `side` takes a player's whole record (a watched table's seating).
void SetPlayer(Client& c, int side, const PlayerRecord& record);
// The profile of the player on view side `side` is emptied (ClearProfile).
void ClearPlayer(Client& c, int side);
// The own player's tiles are no longer to be shown face up.
void ClearOwnFaceUp(Client& c);
// Spectator mode keeps the first four player-information packets: the slot that took `msg`, or
// -1 when all four are taken.
int KeepSpectatorInfo(Client& c, const Packet& msg);
// The seat bit of kept packet `slot`: its seat byte's low four bits, which the kept packet keeps
// from then on.
uint8_t KeptInfoSeat(Client& c, int slot);
// The voice variant of the player on view side `side`, by the player's sex.
void GiveVoiceVariant(Client& c, int side);

// One more message of the current series of per-seat messages (the roster, the player
// information after it); the count. Past 32767 it is a run-time error.
int16_t CountSeriesMessage(Client& c);
// One more table snapshot of the series; the count, which wraps past 32767.
int16_t CountSnapshotMessage(Client& c);
// The series starts again; or it ended and cannot end again (its count past the series' end).
void ResetSeries(Client& c);
void CloseSeries(Client& c);

// One player more, or one fewer, counted at the table; none.
void CountSeatedPlayer(Client& c);
void UncountSeatedPlayer(Client& c);
void ClearSeatedPlayers(Client& c);
// The roster when the table is left: nobody counted at the table, no roster received, no
// wealth multiples.
void ResetRoster(Client& c);
// The roster has been received since the log-in, or not (yet) again.
void MarkRosterComplete(Client& c, bool complete);
// The name and head-picture index of view side `side` for the result board and the history.
void SetRoundSeat(Client& c, int side, const std::string& name, const std::string& head);

// The wealth multiple of the latest player information (0 none).
void SetWealthMultiplier(Client& c, int32_t multiple);
// View side `side`'s wealth multiple; every side's back to 0.
void SetSeatWealth(Client& c, int side, int32_t multiple);
void ClearSeatWealth(Client& c);

// The player who sat on view side `side` (1-3) at the previous table; "" none.
void SetPreviousName(Client& c, int side, const std::string& name);
// No previous table: no names, no side changed.
void ForgetPreviousTable(Client& c);
// One more side holds another player than at the previous table; the count so far. None.
int16_t CountChangedSeat(Client& c);
void ClearChangedSeats(Client& c);

// Each player gets a voice of the own sex that no other player at the table has.
void DrawVoiceSlots(Client& c);
// Every player speaks with the local dialect's voices.
void UseDialectVoices(Client& c);
// The male players speak again with the voice parts the voice assignment gave them.
void RestoreMaleVoiceParts(Client& c);

// What a hand's settlement did to a player.
enum class HandResult { Neither, Win, Loss };
// The players' figures after a hand: the coins (never below 0) and points (a negative sum
// becomes 1) change by the score, and the win or the loss is counted (the counts stop at their
// largest value).
void RecordHandResult(Client& c, int side, double score, HandResult result);
// The coins of view side `side` change by `amount` (the props plug-in's results).
void AddCoins(Client& c, int side, double amount);
// The side's coins as the server states them now.
void SetCoins(Client& c, int side, double coins);
// The level title of view side `side`.
void SetLevelName(Client& c, int side, const std::string& name);
