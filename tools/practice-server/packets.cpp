/*
 * Builds the packets the server sends, mostly one function per message. Encode makes the common
 * part from a command, a seat byte and four values; the functions then write further fields at the
 * fixed byte offsets named below. Functions with a known flag send 0 in place of a tile the
 * receiver may not see. ChatRelay alone starts from a received packet, and WatchedPlayerInfo from
 * the result of PlayerInfo.
 */
#include "packets.h"

#include <algorithm>
#include <cstdlib>

#include "client_countdown.h"
#include "connection/codec.h"
#include "platform/core/text.h"

namespace practice {
namespace {

// Command 20 body.
constexpr int kNicknameAt = 16, kNicknameBytes = 32;
constexpr int kFigureAt = 48, kFigureBytes = 16;
constexpr int kSexAt = 64;
constexpr int kCoinsAt = 96;
constexpr int kLevelNameAt = 112, kLevelNameBytes = 16;
constexpr int kAccountAt = 168, kAccountBytes = 16;
constexpr int kTitleAt = 184, kTitleBytes = 24;
constexpr int kReadyAt = 208;
// These fields touch: 210 + 8 = 218 and 218 + 8 = 226, where the user id starts. A larger limit
// would write into the next field.
constexpr int kVoiceSetAt = 210, kVoicePartAt = 218, kVoiceBytes = 8;
constexpr int kUserIdAt = 226;
constexpr int kNoPropsAt = 255;
// Command 18: the address of the page of the client's small browser.
constexpr int kPageUrlAt = 16, kPageUrlBytes = 100;
// Command 3 and 23: an account name.
constexpr int kNameAt = 16, kNameBytes = 16;
// Command 6: the seconds of the turn.
constexpr int kTurnSecondsAt = 100;
// Command 8: the seat bit again in byte 8 (the high byte of value 0), the flower-gang flag.
constexpr int kFlowerGangAt = 16;
// Command 7: the flagged tiles of a claim; the hu kind in value 3.
constexpr int16_t kTwoWinners = 6, kThreeWinners = 7, kRobbedGangHu = 8;
// Command 15: the wall tiles made known.
constexpr int kWallPeekAt = 16;
// Command 9.
constexpr int kAmountAt = 16;
constexpr int16_t kAmountAsSent = 1;  // value 1: 0 would make the client negate the amount
// Command 17: fields 2 onward from byte 16.
constexpr int kFieldsAt = 16;
// The score takes bytes 36 to 43, right before its sign byte, and the title 45 to 60, right before
// the flower total.
constexpr int kScoreAt = 36, kScoreSignAt = 44, kLevelTitleAt = 45, kLevelTitleBytes = 16;
constexpr int kTotalFlowersAt = 61;
constexpr int kFollowCountAt = 32, kFourthCountAt = 33, kHeavenEarthAt = 35;
// Twenty slots from 63 end at 82, so the second list starts at 83; raising kPenaltySlots would
// make the lists overlap.
constexpr int kFollowTilesAt = 63, kFourthTilesAt = 83, kPenaltySlots = 20;
constexpr uint8_t kNegativeScore = 2;
// Command 16 kinds.
constexpr int16_t kContinueAsk = 0, kContinueDealer = 2;
constexpr int16_t kReady = 1;
// Command 40: the tile words from byte 16, a tag byte and a tile each.
constexpr int kTileWordsAt = 16, kTileWords = 24;
constexpr uint8_t kOpenTag = 0x20, kConcealedTag = 0x10;
constexpr Tile kRedDragon = 0x15;

Packet Encode(int16_t cmd, uint8_t seat, std::array<int16_t, 4> values = {}) {
    MessageRecord rec;
    rec.cmd = cmd;
    rec.seat = seat;
    for (int i = 0; i < kValueCount; ++i)
        rec.value[i] = values[static_cast<size_t>(i)];
    return EncodeMessage(rec);
}

// Bytes from `at`, at most `limit` of them; the rest of the field stays zero.
void PutBytes(Packet& p, int at, const std::vector<uint8_t>& bytes, int limit) {
    // Longer input is cut without notice, and input that fills the limit leaves no zero byte after
    // it.
    const int n = std::min(static_cast<int>(bytes.size()), limit);
    for (int i = 0; i < n; ++i)
        p[at + i] = bytes[static_cast<size_t>(i)];
}

// Single-byte text (accounts, codes).
void PutByteText(Packet& p, int at, const std::string& text, int limit) {
    PutBytes(p, at, std::vector<uint8_t>(text.begin(), text.end()), limit);
}

// GBK text cut to `limit` bytes without splitting a two-byte character.
void PutGbk(Packet& p, int at, const std::string& utf8, int limit) {
    // Converted before cutting, because the limit counts GBK bytes and not those of the UTF-8
    // text.
    std::vector<uint8_t> gbk = plat::Utf8ToGbk(utf8);
    size_t keep = 0;
    while (keep < gbk.size()) {
        const size_t width = gbk[keep] >= 0x80 ? 2 : 1;
        // With a limit of 16 and 15 bytes kept, a two-byte character would need 17, so the text
        // ends at 15. The second test drops a lead byte whose partner is absent.
        if (keep + width > static_cast<size_t>(limit) || keep + width > gbk.size()) break;
        keep += width;
    }
    gbk.resize(keep);
    PutBytes(p, at, gbk, limit);
}

// A number of `count` bytes, low byte first.
void PutLittleEndian(Packet& p, int at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        p[at + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// The number of winners goes before the way of winning: two seats robbing the same gang give 6,
// not 8.
int16_t HuKind(const ClaimAnnounced& e) {
    if (e.winners == 2) return kTwoWinners;
    if (e.winners == 3) return kThreeWinners;
    return e.robbedGang ? kRobbedGangHu : 0;
}

}  // namespace

// The result travels in value 3 and the countdown in value 1. A page address may have up to 99
// bytes, which leaves at least one zero at the end of its field.
Packet LoginReply(int16_t result, int turnSeconds, const std::string& pageUrl) {
    // Byte 9 (the time-out limit) stays 0; byte 11 holds the countdown in its low four bits.
    Packet p =
        Encode(CmdLogin, 0, {0, static_cast<int16_t>(CountdownDefault(turnSeconds)), 0, result});
    // An address that does not fit is left out rather than cut.
    if (pageUrl.size() < static_cast<size_t>(kPageUrlBytes))
        PutByteText(p, kPageUrlAt, pageUrl, kPageUrlBytes);
    return p;
}

Packet ReconnectResult(bool accepted) {
    return Encode(CmdReconnectResult, 0, {0, 0, 0, static_cast<int16_t>(accepted ? 1 : 0)});
}

// The seat field goes out as given, so a caller that means a seat must pass its bit, as
// WatchedPlayerInfo does.
Packet PlayerInfo(const Profile& pr, uint8_t seatField, bool props) {
    Packet p = Encode(CmdPlayerInfo, seatField);
    PutGbk(p, kNicknameAt, pr.nickname, kNicknameBytes);
    PutByteText(p, kFigureAt, pr.figure, kFigureBytes);
    p[kSexAt] = pr.sex;
    // A negative balance is sent as 0; converted to unsigned as it is, it would become a huge
    // number.
    PutLittleEndian(p, kCoinsAt, static_cast<uint64_t>(std::max<int64_t>(pr.coins, 0)), 8);
    PutGbk(p, kLevelNameAt, kLevelName, kLevelNameBytes);
    PutByteText(p, kAccountAt, pr.account, kAccountBytes);
    PutGbk(p, kTitleAt, pr.title, kTitleBytes);
    p[kReadyAt] = pr.ready ? 1 : 0;
    PutByteText(p, kVoiceSetAt, "27", kVoiceBytes);
    PutByteText(p, kVoicePartAt, "10", kVoiceBytes);
    PutLittleEndian(p, kUserIdAt, pr.userId, 8);
    // The byte has the opposite sense of the parameter: 1 means no props.
    p[kNoPropsAt] = props ? 0 : 1;
    return p;
}

Packet SeatName(int seat, const std::string& account) {
    Packet p = Encode(CmdSeatName, SeatBit(seat));
    PutByteText(p, kNameAt, account, kNameBytes);
    return p;
}

Packet HandStart(const HandStarted& e) {
    return Encode(CmdHandStart, SeatBit(e.dealer), {e.dice[0], e.dice[1], e.dice[2], e.dice[3]});
}

// The seat is sent either way; for a hidden deal all four tile values stay 0.
Packet Deal(const TilesDealt& e, bool known) {
    std::array<int16_t, 4> tiles{};
    if (known) tiles = {e.tiles[0], e.tiles[1], e.tiles[2], e.tiles[3]};
    return Encode(CmdDealTiles, SeatBit(e.seat), tiles);
}

Packet Draw(const TileDrawn& e, bool known) {
    return Encode(CmdDrawTile, SeatBit(e.seat), {0, 0, 0, known ? e.tile : Tile{0}});
}

// The flower itself is shown to everyone and only the replacement depends on known. Shifting the
// bit puts it in the high byte of value 0: seat 2 has bit 4, which gives 0x0400.
Packet Flower(const FlowerReplaced& e, bool known) {
    const uint8_t bit = SeatBit(e.seat);
    Packet p =
        Encode(CmdFlowerReplaced, bit,
               {static_cast<int16_t>(bit << 8), 0, e.flower, known ? e.replacement : Tile{0}});
    p[kFlowerGangAt] = e.flowerGang ? 1 : 0;
    return p;
}

Packet NoSpecialTile() {
    return Encode(CmdSpecialTile, 0);
}

Packet Turn(int seat, ActionMask allowed, int seconds) {
    Packet p = Encode(CmdTurn, SeatBit(seat), {allowed, 0, 0, 0});
    // Without the clamp the cast would wrap: 300 seconds would be sent as 44 instead of 255.
    p[kTurnSecondsAt] = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
    return p;
}

Packet Discard(const TileDiscarded& e) {
    return Encode(CmdDiscard, SeatBit(e.seat), {0, 0, 0, e.tile});
}

Packet Claim(const ClaimAnnounced& e) {
    const auto action = static_cast<int16_t>(e.action);
    // For a hu, value 3 holds the kind of win, so the tile is sent in value 1 only; the other
    // claims repeat it in values 1 to 3.
    if (e.action == Action::Hu)
        return Encode(CmdClaim, SeatBit(e.seat), {action, e.tile, 0, HuKind(e)});
    return Encode(CmdClaim, SeatBit(e.seat), {action, e.tile, e.tile, e.tile});
}

// Sends four tiles to a packet, with the wall tiles repeated in each. An empty tile list gives no
// packet, so the wall tiles are not sent either.
std::vector<Packet> Reveal(int seat, const std::vector<Tile>& tiles,
                           const std::array<Tile, 5>& wallPeek) {
    std::vector<Packet> out;
    for (size_t first = 0; first < tiles.size(); first += 4) {
        std::array<int16_t, 4> values{};
        // Values fill from the last down: six tiles t0 to t5 give {t3, t2, t1, t0} and then {0, 0,
        // t5, t4}.
        for (size_t i = 0; i < 4 && first + i < tiles.size(); ++i)
            values[3 - i] = tiles[first + i];
        Packet p = Encode(CmdRevealTiles, SeatBit(seat), values);
        for (size_t i = 0; i < wallPeek.size(); ++i)
            p[kWallPeekAt + static_cast<int>(i)] = wallPeek[i];
        out.push_back(p);
    }
    return out;
}

// A loss is written in two's complement over all eight bytes: -5 becomes FB and seven times FF.
// SettlementRecord instead splits its amount into a size and a sign byte.
Packet HandAmount(int seat, int32_t coins) {
    Packet p = Encode(CmdHandEnd, SeatBit(seat), {0, kAmountAsSent, 0, 0});
    PutLittleEndian(p, kAmountAt, static_cast<uint64_t>(static_cast<int64_t>(coins)), 8);
    return p;
}

// A stake of 300 is sent as 1 and 44, since 1 * 256 + 44 = 300.
Packet SettlementRecord(int seat, const SeatSettlement& s) {
    // The stake is value 0 * 256 + value 1; value 3 the amount unit; the note flag (value 2) off.
    Packet p = Encode(CmdSettlement, SeatBit(seat),
                      {static_cast<int16_t>(s.baseStake >> 8),
                       static_cast<int16_t>(s.baseStake & 0xFF), 0, s.amountUnit});
    // The order here is the order in the packet: the first entry lands in byte 16 and the
    // sixteenth in byte 31, just before the follow count. Moving or adding an entry shifts the
    // ones after it.
    const uint8_t fields[] = {s.doubleFlags, s.huPattern,    s.waitKind,       s.handOpenness,
                              s.suitKind,    s.missingSuit,  s.winWay,         s.payAll,
                              s.robbedGang,  s.windPairs,    s.hardFlowers,    s.gangBloom,
                              s.flowerGangs, s.exposedGangs, s.concealedGangs, s.dealerAndCap};
    for (size_t i = 0; i < std::size(fields); ++i)
        p[kFieldsAt + static_cast<int>(i)] = fields[i];
    // The counts are capped at the same 20 as the lists, so a count never promises more tiles than
    // were written.
    p[kFollowCountAt] = static_cast<uint8_t>(std::min<size_t>(s.followTiles.size(), kPenaltySlots));
    p[kFourthCountAt] = static_cast<uint8_t>(std::min<size_t>(s.fourthTiles.size(), kPenaltySlots));
    PutBytes(p, kFollowTilesAt, s.followTiles, kPenaltySlots);
    PutBytes(p, kFourthTilesAt, s.fourthTiles, kPenaltySlots);
    p[kHeavenEarthAt] = s.heavenEarth;
    // Only the size goes here: -120 writes 120, and the sign byte becomes 2. For zero or a gain
    // that byte stays 0.
    PutLittleEndian(p, kScoreAt, static_cast<uint64_t>(std::llabs(static_cast<int64_t>(s.coins))),
                    8);
    if (s.coins < 0) p[kScoreSignAt] = kNegativeScore;
    PutGbk(p, kLevelTitleAt, kLevelName, kLevelTitleBytes);
    // Raised to 0 before the unsigned cast, which would turn -1 into 65535.
    PutLittleEndian(p, kTotalFlowersAt, static_cast<uint16_t>(std::max<int16_t>(s.totalFlowers, 0)),
                    2);
    return p;
}

// CmdContinue serves three messages told apart by value 3: this question (0), a player quitting
// (1) and the next dealer (2).
Packet ContinueAsk() {
    return Encode(CmdContinue, 0, {0, 0, 0, kContinueAsk});
}

Packet ReadyCountdown() {
    return Encode(CmdPlayerLeft, 0);
}

// The player is named by account, and the seat byte stays 0.
Packet PlayerReady(const std::string& account) {
    Packet p = Encode(CmdPlayerReady, 0, {0, 0, 0, kReady});
    PutByteText(p, kNameAt, account, kNameBytes);
    return p;
}

Packet NextDealer(int dealer, int32_t reconnectId) {
    Packet p = Encode(CmdContinue, SeatBit(dealer), {0, 0, 0, kContinueDealer});
    // The id goes into the packet after Encode, which takes no such field.
    WriteReconnectId(p, reconnectId);
    return p;
}

// Only the seat byte of the copy is replaced, so the chat carries the seat the server passes in,
// whatever the sender wrote there.
Packet ChatRelay(const Packet& chat, int seat) {
    Packet p = chat;
    p[kSeatAt] = SeatBit(seat);
    return p;
}

}  // namespace practice

namespace practice {

Packet WatchedPlayerInfo(const Profile& pr, int seat) {
    Packet p = PlayerInfo(pr, SeatBit(seat));
    // PlayerInfo has already filled this field, and PutByteText writes no zeros after its text.
    // Clearing first keeps a shorter code from ending in leftovers of the old one.
    for (int i = 0; i < kVoiceBytes; ++i)
        p[kVoicePartAt + i] = 0;
    PutByteText(p, kVoicePartAt, pr.sex == 0 ? "20" : "10", kVoiceBytes);
    return p;
}

Packet PlayerQuit(int seat) {
    constexpr uint8_t kEverySeat = 15;
    constexpr int16_t kQuit = 1;
    // All four seat bits make 15, so taking one away leaves the other three: for seat 2, 15 - 4 =
    // 11, which is seats 0, 1 and 3.
    return Encode(CmdContinue, static_cast<uint8_t>(kEverySeat - SeatBit(seat)), {0, 0, 0, kQuit});
}

// The dice go out as two sums, not four numbers as in HandStart: 3, 4, 2, 6 become 7 and 8.
Packet TableReset(int dealer, const std::array<uint8_t, 4>& dice) {
    return Encode(
        CmdTableReset, SeatBit(dealer),
        {static_cast<int16_t>(dice[0] + dice[1]), static_cast<int16_t>(dice[2] + dice[3]), 0, 0});
}

// The tile words come in a fixed order: red dragons, melds, then concealed tiles. The discard pool
// is given only as a count, capped at 255 to fit its byte.
Packet TableSnapshot(int seat, const SeatState& s, bool known, int drawn, int16_t back) {
    Packet p = Encode(CmdTableSnapshot, SeatBit(seat), {0, static_cast<int16_t>(drawn), 0, back});
    p[kParam2At] = static_cast<uint8_t>(std::min<size_t>(s.pool.size(), 255));
    int n = 0;
    auto word = [&](uint8_t tag, Tile tile) {
        // Words past the 24th are dropped, which keeps the writes within bytes 16 to 63; as the
        // concealed tiles come last, they would be the first to go.
        if (n >= kTileWords) return;
        p[kTileWordsAt + 2 * n] = tag;
        p[kTileWordsAt + 2 * n + 1] = static_cast<uint8_t>(tile);
        ++n;
    };
    for (Tile f : s.flowers)
        if (f == kRedDragon) word(kOpenTag, f);
    for (const Meld& m : s.melds) {
        // Every meld that is not a peng counts as a gang of four.
        const int copies = m.kind == MeldKind::Peng ? 3 : 4;
        for (int i = 0; i < copies; ++i)
            word(kOpenTag, m.tile);
    }
    // A hidden tile still gets its tag with tile 0, so the receiver can count the concealed tiles
    // without learning them.
    for (Tile t : s.concealed)
        word(kConcealedTag, known ? t : Tile{0});
    return p;
}

}  // namespace practice
