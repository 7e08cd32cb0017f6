#pragma once
// State of the tile and seat model: the four seat records by view side (0 own, 1 left, 2 top,
// 3 right) with their tile slots, the tile sizes, the wall pointers, the pending discard and the
// per-hand lists of the claims.
#include <cstdint>
#include <string>

#include "platform/core/checked_array.h"

// The 144 tile images are the 144 physical tiles; an image index is also a wall position.
constexpr int kTileImages = 144;
// Tile slots of a seat: four gangs and two concealed tiles of a restored hand need the last.
constexpr int kSeatSlots = 22;
// The last slot of a seat, and whether j is one of its slots.
constexpr int kLastSlot = kSeatSlots - 1;
constexpr bool InSlots(int j) {
    return j >= 0 && j <= kLastSlot;
}
// Places of a side's flower area (FlowerImageTable): four for 中, four for the special tiles.
constexpr int kFlowerPlaces = 4;
// 中, the flower that is not a flower tile.
constexpr int16_t kRedDragon = 0x15;

// What a tile slot holds.
enum SlotStates : int16_t {
    SlotEmpty = 0,
    SlotConcealed = 1,
    SlotPeng = 3,
    SlotExposedGang = 4,
    SlotConcealedGang = 5,
    SlotAddedGang = 6,
};

// What a claim is: the value of command 7 both ways, and the bits of an offer.
enum ClaimAction : int16_t {
    ClaimPass = 1,
    ClaimTing = 4,
    ClaimPeng = 8,
    ClaimExposedGang = 16,
    ClaimConcealedGang = 32,
    ClaimAddedGang = 64,
    ClaimHu = 128,
};

struct TileSlot {
    int16_t SlotState = SlotEmpty;
    int16_t Code = 0;         // tile code, 0 when not known
    int16_t ImageIndex = -1;  // MJ_Image index, -1 none
    bool operator==(const TileSlot&) const = default;
};

// One seat of the table, by view side.
struct SeatRecord {
    std::string name;
    int32_t HandAmount = 0;
    uint8_t SeatBit = 0;  // one-hot seat bit, 0 while not assigned
    int16_t DealerFlag = 0;
    // Where the next discard goes, and the origin of the pool's rows.
    int16_t NextDiscardX = 0;
    int16_t NextDiscardY = 0;
    int16_t DiscardRowX = 0;
    int16_t DiscardRowY = 0;
    // Origin of the concealed row and the melds.
    int16_t HandX = 0;
    int16_t HandY = 0;
    plat::CheckedArray<TileSlot, kSeatSlots> Slot{};
    // Last of the three slots the next meld takes: 3 for the own side, 4 for the others.
    int16_t MeldCursor = 4;
    // The concealed row: slots FirstConcealed .. FirstConcealed + ConcealedCount - 1.
    int16_t FirstConcealed = 4;
    int16_t ConcealedCount = 0;
    // Slots the seat runs ahead of its places: a restored seat's melds leave the next meld's slots
    // past them, and its melds, its row and the claims that follow stand where they stand in play
    // beside those melds.
    int16_t SlotsAhead = 0;
    // Face-up tiles of the flower area from FlowerImageTable entries 0 and 4 upward.
    int16_t FlowerAreaCount = 0;
    int16_t ShownTileCount = 0;
};

inline SeatRecord OwnSeatBeforeReset() {
    SeatRecord own;
    own.MeldCursor = 3;
    return own;
}

struct PengRecord {
    int16_t Tile = 0;
    int16_t DiscarderSide = 0;
};

struct GangRecord {
    plat::CheckedArray<int16_t, 4> Kind{};  // by claimer view side: 1 exposed, 2 added, 3 concealed
    int16_t Tile = 0;
    int16_t DiscarderSide = 0;
};

struct PengListRecord {
    int16_t Count = 0;
    plat::CheckedArray<PengRecord, 16> Entry{};
};

struct GangListRecord {
    int16_t Count = 0;
    plat::CheckedArray<GangRecord, 16> Entry{};
};

struct TableState {
    // Before the first reset the seats are as the seat reset leaves them, so that a hand the
    // server starts at once finds an empty table.
    plat::CheckedArray<SeatRecord, 4> custom{{{OwnSeatBeforeReset(), {}, {}, {}}}};
    plat::CheckedArray<std::string, 4> RosterNames{};

    // Size in pixels of the next tiles placed for each view side.
    plat::CheckedArray<int16_t, 4> TileWidth{};
    plat::CheckedArray<int16_t, 4> TileHeight{};

    // The wall: the next tile of a normal draw, the next of a replacement draw, and where the
    // next draw comes from (-1 the front, 0 the back).
    int16_t WallFront = 0;
    int16_t WallBack = 0;
    int16_t DrawFromFront = -1;

    // The latest discard, standing in the middle of the table until the next draw.
    int16_t PendingDiscard = 0;
    int16_t PendingDiscardImage = -1;
    uint8_t DiscarderSide = 0;
    uint8_t DiscarderOffset = 0;
    int16_t DiscardTaken = 0;
    int16_t LastDrawSide = 4;
    // Where the latest discard was laid in its pool, the blinks it still has, and the image the
    // latest blink hid or showed.
    int16_t LastPileLeft = 0;
    int16_t LastPileTop = 0;
    int16_t DiscardBlinkCount = 0;
    int16_t BlinkImage = -1;
    // -1 while the own discard is awaited (the turn's answer is in the dispatcher's state).
    int16_t ClaimOffered = 0;

    // Claims of the hand.
    PengListRecord PengList;
    GangListRecord GangList;
    plat::CheckedArray<int16_t, 10> GangOptions{};
    // Flagged tiles of the hand, and those each side has used in its claims.
    int16_t FlaggedTileCount = 0;
    plat::CheckedArray<int16_t, 4> FlaggedTilesUsed{};
    plat::CheckedArray<int16_t, 4> FullFlaggedGangs{};
    // Another seat's tiles made known at the end of a hand, by view side (side 0 stays empty).
    plat::CheckedArray<plat::CheckedArray<int16_t, kSeatSlots>, 4> RevealedTiles{};
    plat::CheckedArray<int16_t, 4> FlowerCount{};
    // Image at each place of a seat's flower area, by view side.
    plat::CheckedArray<plat::CheckedArray<int16_t, 8>, 4> FlowerImageTable{};
    // The right seat's pool in the order laid.
    plat::CheckedArray<int16_t, 24> Side3PileImages;
    int16_t Side3PileCount = 0;
    int16_t WinnerSide = -1;
    int16_t JustPenged = 0;
    int16_t JustPengedTile = 0;
    int16_t HuCount = 0;
    int16_t MultiWinCount = 0;
    // Concealed gangs of the other seats: the fourth tile's image, its code, the claimer.
    plat::CheckedArray<int16_t, 16> HiddenGangImages{};
    plat::CheckedArray<int16_t, 16> HiddenGangTiles{};
    plat::CheckedArray<uint8_t, 16> HiddenGangSides{};
    uint8_t HiddenGangCount = 0;

    // Byte 17 of the next claim packet.
    uint8_t ClaimFlaggedCount = 0;
    int16_t BubbleSide = 0;

    // The three resets have run since the last hand start: the seats' slots are empty. A hand
    // start, and a roster after a fresh log-in, on a table not prepared reset it first.
    bool TablePrepared = false;
};
