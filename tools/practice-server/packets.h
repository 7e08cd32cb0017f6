#pragma once
// The packets the practice server sends, built with the client's own codec: one function per
// command, each filling every byte that the client reads of it. Seats are the table's 0-3 and
// travel as their bits 1, 2, 4, 8.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "engine/events.h"
#include "engine/table.h"

namespace practice {

// A player as the seating describes it.
struct Profile {
    std::string account;   // single-byte characters, at most 16
    std::string nickname;  // UTF-8, sent in GBK
    std::string figure;    // the head picture: "m1" to "m10" for men, "w1" to "w10" for women
    uint8_t sex = 1;       // 1 male, 0 female
    std::string title;     // UTF-8, Chinese characters only (sent as GBK pairs)
    int64_t coins = 0;
    uint64_t userId = 0;
    bool ready = false;  // from the seat's ready answer to the start of the hand
};

// The level shown beside each player and on the settlement.
constexpr const char* kLevelName = "练习";

// Values of byte 15 of the log-in reply.
constexpr int16_t kWelcome = 1;
constexpr int16_t kBadCredentials = 3;
// Command 6 for the other seats: the client only moves its clock there.
constexpr ActionMask kNoActions = 0;

// Command 18: the welcome with the countdown default of the turn time (client_countdown.h) and
// no time-out limit (a limit would make the client press its own boss key after that many expired
// turns), or a refusal. The address of the page for the client's small browser goes into bytes
// 16-115 (empty: none).
Packet LoginReply(int16_t result, int turnSeconds, const std::string& pageUrl = {});
// Command 29: the reconnect request accepted or refused.
Packet ReconnectResult(bool accepted);
// Command 20: a player's information. `seatField` is 15 for the client's own, else the seat bit.
// The table has no wealth and no dice doubling, and a props plug-in only with `props`.
Packet PlayerInfo(const Profile& p, uint8_t seatField, bool props = false);
// Command 3: the account of the player on a seat.
Packet SeatName(int seat, const std::string& account);
// Command 4: the dealer and the four dice; no dice doubling.
Packet HandStart(const HandStarted& e);
// Tiles travel only to the seat that receives them: `known` says the client sits there; the
// other seats see the move without the tiles.
Packet Deal(const TilesDealt& e, bool known);  // command 1
Packet Draw(const TileDrawn& e, bool known);   // command 5
// Command 8: the flower laid (always shown) and its replacement.
Packet Flower(const FlowerReplaced& e, bool known);
// Command 14: this rule set has no special tile. Sent once the deal is in the hands: the client
// hides and sorts its hand at the deal's end only while it has not been told.
Packet NoSpecialTile();
// Command 6: a seat must act within `seconds`; `allowed` is the claim mask (pass included).
Packet Turn(int seat, ActionMask allowed, int seconds);
Packet Discard(const TileDiscarded& e);  // command 2
// Command 7: a claim. A hu carries its kind in byte 15: 6 or 7 for two or three winners on one
// tile, 8 for a robbed gang.
Packet Claim(const ClaimAnnounced& e);
// Command 15: a seat's concealed tiles, four to a packet, the first in value 3 and the next
// downward (the order the client takes them in); every packet also carries the next two tiles
// of the back of the wall and the next three of the front (the client keeps the first).
std::vector<Packet> Reveal(int seat, const std::vector<Tile>& tiles,
                           const std::array<Tile, 5>& wallPeek);
// Command 9: a seat's coins of the hand, a 64-bit number low byte first.
Packet HandAmount(int seat, int32_t coins);
// Command 17: a seat's settlement record.
Packet SettlementRecord(int seat, const SeatSettlement& s);
// Command 16, the question whether the table goes on.
Packet ContinueAsk();
// Command 21 naming nobody: no seat empties, and the client runs its ready countdown (15 s) with
// the start button free; the seats it knows are withdrawn until the roster.
Packet ReadyCountdown();
// Command 23: the player of an account is ready.
Packet PlayerReady(const std::string& account);
// Command 16 naming the next dealer, with the number a reconnect presents.
Packet NextDealer(int dealer, int32_t reconnectId);
// Command 41, the table reset that opens a restore: the dealer, the sums of the hand's two
// throws; no special tile and no tile shown on the wall.
Packet TableReset(int dealer, const std::array<uint8_t, 4>& dice);
// The wall-back value of a snapshot: to a player the client's wall back moves to the last stack,
// to a spectator it stays where the wall break put it.
constexpr int16_t kPlayerBack = 141, kSpectatorBack = 143;
// Command 40, one seat of the table: its pool's count, the tiles drawn from the wall, the 中
// tiles laid out and the meld tiles as open words (every gang as four), the concealed tiles
// (their codes only when `known`).
Packet TableSnapshot(int seat, const SeatState& s, bool known, int drawn, int16_t back);
// Command 20 of a watched table's seating: the seat's bit, its player's number, a voice part by
// the player's sex.
Packet WatchedPlayerInfo(const Profile& p, int seat);
// Command 16, a seat's player quits (the table is closed).
Packet PlayerQuit(int seat);
// Command 19: a chat line sent back to the table, from the seat that said it.
Packet ChatRelay(const Packet& chat, int seat);

}  // namespace practice
