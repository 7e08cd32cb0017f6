#pragma once
// Moments of the game staged on a client by setting its state, for tests that need the moment
// without the packets that lead to it: the log-in, the seats, a hand under way, a turn or the
// ready countdown counting down, the player's settings. Each helper sets what the client's own
// procedures leave for that moment and nothing more; where a test stages an odd state on
// purpose, the helper's name says what it is. Flags are set as the client keeps them (-1 on).
#include <array>
#include <cstdint>
#include <string>

#include "connection/packet.h"
#include "connection/packet_format.h"
#include "connection/state.h"

struct Client;
struct PlayerRecord;

namespace test {

// ---------------------------------------------------------------- the session

// The server's welcome has been taken, or the log-in lost again.
void SetLoggedIn(Client& c, bool loggedIn = true);
// The seconds of an own turn's countdown, as the welcome gives them.
void SetCountdownDefault(Client& c, int16_t seconds);
// The client watches the table as a spectator (a command line without its closing '$').
void SetSpectating(Client& c, bool spectating = true);
// The echo token of the latest packet dispatched, which the client's packets carry back.
void SetEchoToken(Client& c, EchoBytes token);
// The connection has been won back by a reconnect, or was not.
void SetReconnected(Client& c, bool reconnected = true);
// The reconnect number of the latest ready question.
void SetReconnectId(Client& c, int32_t id);
// A server packet arrives in the receive ring and is read as the receive slot reads it, not yet
// dispatched: the record and the bytes a handler takes, the client's current message.
ReceivedPacket Receive(Client& c, const Packet& packet);
// A scheduler slot switched on or off; its tick counter stays.
void SwitchSlot(Client& c, TickSlot slot, bool on);
// Runs of the receive slot without a packet, which the silence watchdog counts.
void SetSilentRuns(Client& c, int32_t runs);
// The game server's address and the lobby window's caption of the command line.
void SetServerHost(Client& c, const std::string& host);
void SetLobbyCaption(Client& c, const std::string& caption);
// The log-in request has gone out and its reply is awaited, or is not.
void SetLoginPending(Client& c, bool pending = true);

// ---------------------------------------------------------------- seats and players

// The seat bit of a view side (0 own, 1 left, 2 across, 3 right), as the roster gives it; of
// the own side, or of all four.
void SetSeatBit(Client& c, int side, uint8_t seatBit);
void SetOwnSeat(Client& c, uint8_t seatBit);
void SetSeatBits(Client& c, const std::array<uint8_t, 4>& bits);
// The account name of a view side, or of all four; an empty name: nobody sits there.
void NameSeat(Client& c, int side, const std::string& account);
void NameSeats(Client& c, const std::array<std::string, 4>& accounts);
// A player's nickname by view side, or all four, as the player information gives them.
void SetNickName(Client& c, int side, const std::string& nickName);
void SetNickNames(Client& c, const std::array<std::string, 4>& nickNames);
// How many players the roster has seated, and whether its series of four is complete.
void SetSeatedCount(Client& c, int16_t seated);
void SetRosterComplete(Client& c, bool complete = true);
// Messages counted in the current series of four per-seat messages.
void SetSeatPacketCount(Client& c, int16_t count);
// The dealer mark on one view side and on no other; -1: on none.
void MarkDealer(Client& c, int side);
// The players of the previous table by view side 1-3, as the break's dealer message keeps them.
void SetPreviousTable(Client& c, const std::array<std::string, 3>& accounts);
// Players changed since the previous table.
void SetChangedSeatCount(Client& c, int16_t changed);
// The table's wealth rule: the multiple of the latest player information, each side's wealth.
void SetWealthMultiplier(Client& c, int32_t multiple);
void SetSeatWealth(Client& c, int side, int32_t wealth);
// The wealth factor as the settlement shows it.
void SetWealthFactorText(Client& c, const std::string& text);
// A player's coins and points by view side, as the player information gives them.
void SetCoins(Client& c, int side, double coins);
void SetPoints(Client& c, int side, double points);
// A player's counts of won and lost hands, as the player information gives them.
void SetWinLoss(Client& c, int side, int32_t wins, int32_t losses);
// A player's voice files ("v", the set, the part, the sex and its variant: 2 female, 3 male) as
// the voice draw leaves them: the set "00" Mandarin, "27" the local voices.
void GiveVoice(PlayerRecord& p, const std::string& set, const std::string& part, uint8_t sex);
// Only the voice set of a player, as the dialect switch changes it.
void SetVoiceSet(PlayerRecord& p, const std::string& set);
// A side's voice part as the voice draw made it, which the dialect's Cancel gives back.
void SaveVoicePart(Client& c, int side, const std::string& part);
// A side's name and head picture on the result board and in the result history.
void SetRoundSeat(Client& c, int side, const std::string& name, const std::string& picIndex);

// ---------------------------------------------------------------- the hand

// A hand is under way (its start has run) or none is.
void SetHandRunning(Client& c, bool running = true);
// The hand's tiles are in play: from its start to its end message.
void SetHandPlaying(Client& c, bool playing = true);
// The number of the hand (juNum): 0 before the first.
void SetHandNumber(Client& c, int16_t number);
// A hand has started since the log-in.
void SetFirstHandStarted(Client& c, bool started = true);
// The table has been reset for the next hand (by the ready answer or the hand start).
void SetHandResetDone(Client& c, bool done = true);
// The table has been emptied for the coming hand, so its start need not do it again.
void MarkTablePrepared(Client& c);
// The table has been closed (a player quit, or the other-player-left window kept it): the start
// button leaves it.
void CloseTable(Client& c);
// The break's prompt is armed, as the table's start and each naming of the next dealer leave
// it: the next question lays it out, and a player who leaves ends the hand for the client.
void ArmContinuePrompt(Client& c, bool armed = true);
// The hand's dice doubled its stake.
void SetDiceDoubling(Client& c, bool doubled = true);
// The special tile of the hand as command 14 announces it; -1 not announced.
void SetSpecialTile(Client& c, int16_t code);
// The standing wall's two ends: the image drawn from next at the front, the last at the back.
void SetWallEnds(Client& c, int16_t front, int16_t back);
// Wall tiles made known once a hand (command 15): their wall images, their codes and how many.
void PeekWall(Client& c, const std::array<int16_t, 5>& images, const std::array<int16_t, 5>& tiles,
              uint8_t count);
// The wall image that shows the special tile after a table restore; -1 none.
void SetRestoredWallImage(Client& c, int16_t image);
// The restored table is live (its four snapshots laid), or a new series of them is awaited.
void SetTableLive(Client& c, bool live);
// The discarder of the latest discard: its seat bit as the dispatcher keeps it, its view side as
// the table keeps it.
void SetLastDiscarder(Client& c, uint8_t seatBit);
void SetDiscarderSide(Client& c, int16_t side);
// The latest discard, tile image `image`, blinks `blinks` more times.
void BlinkDiscard(Client& c, int16_t image, int16_t blinks);
// The claim word is up with the claim bubble Speak[bubble]: the claim-word slot hides them once
// its period has passed.
void StartClaimWordSlot(Client& c, int16_t bubble);
// Flagged tiles of the hand, and those the next claim packet carries (its byte 17).
void SetFlaggedTileCount(Client& c, int16_t count);
void SetClaimFlaggedCount(Client& c, uint8_t count);
// A gang of the hand as the claims list it: its tile, the claimer's view side and kind (1
// exposed, 2 added, 3 concealed), the discarder's side.
void AddGang(Client& c, int16_t tile, int side, int16_t kind, int16_t discarderSide = 0);
// The view side of the hand's winner, as the hu leaves it.
void SetWinner(Client& c, int16_t side);
// The meat-bun choice the hu breakdown reads from the hand's flags (non-zero: chosen).
void SetMeatBunChoice(Client& c, int16_t choice);

// ---------------------------------------------------------------- the turn and the countdowns

// Where the player's answer to the current turn stands, as the client marks it: open, answered
// by a click of a claim button, a click being handled, answered by the client at the
// countdown's expiry.
enum class TurnAnswer : int16_t { Open = 0, Clicked = 1, Handling = 2, TimedOut = 3 };
// An own turn counting down from `seconds`, nothing chosen yet (as command 6 starts it).
void GiveOwnTurn(Client& c, int16_t seconds);
void SetTurnAnswer(Client& c, TurnAnswer answer);
// The own discard is awaited (the own hand holds 3n + 2 tiles), or is not.
void SetDiscardAwaited(Client& c, bool awaited = true);
// The player has declared ting.
void SetOwnTing(Client& c, bool ting = true);
// The player's answer to the current turn has been sent.
void SetClaimSent(Client& c, bool sent = true);
// Another seat's turn counting down from `seconds` beside the table.
void GiveOtherSeatsTurn(Client& c, int16_t seconds);
// The ready countdown of the break between hands, from `seconds`.
void StartReadyCountdown(Client& c, int16_t seconds);
// The player's turns that have run out, counted towards the boss key.
void SetTimeoutCount(Client& c, int16_t count);
// Turns that may run out before the boss key is pressed for the player (0: never).
void SetTimeoutLimit(Client& c, int16_t limit);

// ---------------------------------------------------------------- the settlement

// A field of a side's row of the settlement table, as its settlement message writes it.
void SetSettlementField(Client& c, int side, int field, int32_t value);
// Settlement messages received since the last reset.
void SetSettlementCount(Client& c, int16_t count);
// A side's coin amount of the hand (its end message) and its score of the hand.
void SetHandAmount(Client& c, int side, int32_t amount);
void SetHandScore(Client& c, int side, double score);
// A side's score over the hands since the log-in.
void SetSessionScore(Client& c, int side, double score);
// The result window waits for the win animation to stop.
void HoldResultForAnimation(Client& c);

// ---------------------------------------------------------------- the window

// The vertical scale of the table on the screen: 1 where the screen has room for it.
void SetScreenScaleY(Client& c, float scale);
// The start button (开始/继续) takes a click, or is off.
void EnableStartButton(Client& c, bool enabled = true);
// The player has not pressed the start button since the log-in: before the first hand it
// shows 开始.
void SetStartEnabled(Client& c, bool enabled = true);
// The boss key has been used: the window hides and every countdown is short.
void SetBossKeyUsed(Client& c, bool used = true);
// The settings' sound switches: the music, the system sounds, the sounds of the player's actions.
void SetMusic(Client& c, bool on);
void SetSystemSound(Client& c, bool on);
void SetActionSound(Client& c, bool on);
// The background music the music switch plays.
void SetBackgroundMusic(Client& c, const std::string& file);
// The folder the client's sounds are read from.
void SetSoundFolder(Client& c, const std::string& folder);
// The settings' video switch, and whether the own camera was found.
void SetVideoOn(Client& c, bool on);
void SetCameraPresent(Client& c, bool present);
// The seat-change show of the next ready answer: pending once the server announces a seat change,
// armed by the question of the break; the step of its caption; on the screen or not.
void SetSeatChangePending(Client& c, bool pending = true);
void ArmSeatChange(Client& c, bool armed = true);
void SetSeatChangeStep(Client& c, int16_t step);
void SetSeatChangeShown(Client& c, bool shown = true);
// The advertisement the seat-change show opens, as the welcome's address makes it.
void SetAdUrl(Client& c, const std::string& url);

// ---------------------------------------------------------------- the chat

// The chat button blinks `blinks` more times (the blink slot on); 0: it does not blink.
void BlinkChatButton(Client& c, int16_t blinks);
// Neither key of the chat's Alt+C has been pressed.
void ReleaseAltC(Client& c);
// A whisper to a seat bit, its prefix in the chat box, as a click on the seat's head starts it
// (an empty prefix: none).
void SetWhisper(Client& c, const std::string& prefix, uint8_t seatBit);
// The text the chat's send takes next.
void SetChatSendText(Client& c, const std::string& text);
// The chat box's flood guard holds: an Enter now sends nothing until its timer ticks.
void CloseChatFloodGuard(Client& c);

}  // namespace test
