#pragma once
// The rules of the tile model: view sides, tile codes and their pictures, the tile size sets,
// the wall pointers' steps, and the small operations on tile images and the own hand.
//
// A tile code is one byte: the low nibble the rank, the high nibble the suit as a one-hot bit
// (1 honours 东 南 西 北 中 发 白, 2 条, 4 万, 8 筒), 0 a flower. A tile picture is a number 0-223
// of the tile picture table: five sets of 36 (sets 0-3 the small pictures seen from view sides
// 0-3, set 4 the large pictures of the own hand), then the flowers of each set from 180.
#include <cstdint>
#include <string>

#include "table/places.h"

struct Client;
struct SeatRecord;
struct TableState;

// View side of a seat bit: 0 own, 1 left, 2 top, 3 right; -1 when the byte is not one of the
// four seat bits 1, 2, 4, 8.
int ViewSide(const Client& c, uint8_t seatBit);

// Whether a code is a real tile: 条 万 筒 of rank 1-9, an honour of rank 1-7, a flower 1-8.
bool IsRealTile(int code);
// The picture of a known tile in a picture set (0-3 a view side's set, 4 the own hand): its
// face, or its flower; -1 for a code that is not a real tile.
int TilePicture(int set, int code);
// The backs of a view side's set: standing in a hand, lying in the wall.
constexpr int StandingBack(int side) {
    return 36 * side + 7;
}
constexpr int LyingBack(int side) {
    return 36 * side + 8;
}

// Stores one side's, or every side's, size of a set in TileWidth and TileHeight.
void StoreTileSize(Client& c, TileSize set, int side);
void StoreTileSizes(Client& c, TileSize set);
// The width, or the size, of the next tiles placed for view side `side`, in pixels.
void SetTileWidth(Client& c, int side, int16_t width);
void SetTileSize(Client& c, int side, int16_t width, int16_t height);
// The layout values the places of the table are made of: the screen scale, a seat's hand origin,
// and the tile size a side has stored.
ScreenScale ScaleOf(const Client& c);
TablePlace HandOriginOf(const SeatRecord& seat);
TileExtent StoredTileSize(const Client& c, int side);

// The wall pointers' steps: the front by one, the back from an even position to the lower tile
// of its stack and from an odd one to the upper tile of the stack before, both round the ring.
void StepWallFront(TableState& t);
void StepWallBack(TableState& t);
// The wall-end tests of a draw, which keep the two ends of the wall from naming the same tile:
// before a tile is taken from the front the back end moves on when it names it, and after it the
// front skips to an odd back position whose even partner is gone; the same for the back end.
void BeforeFrontDraw(TableState& t);
void AfterFrontDraw(TableState& t);
void BeforeBackDraw(TableState& t);
void AfterBackDraw(TableState& t);
// The next tile of the wall's front or back, with the wall-end tests round it: its image, the
// end moved on past it.
int16_t TakeWallTile(Client& c, DrawnFrom end);

// Shows a tile picture on a tile image, which is visible afterwards; nothing for an image
// outside 0-143 or a picture outside 0-223.
void SetTilePicture(Client& c, int imageIndex, int pictureIndex);
// The name of a tile: "红中", "3 万"; empty for a flower or an unknown code.
std::string TileName(int16_t rank, int16_t suit);
// The first peng of a tile among a seat's melds, searched from slot `from` up to the last slot
// below the next meld's: its first slot, and the slot of the tile an added gang lies on (the
// peng's second tile when the slot above the first holds it too). False when there is none.
struct PengSlots {
    int first = 0, under = 0;
};
bool FindPeng(const SeatRecord& seat, int16_t tile, int from, PengSlots& found);
// Where an added gang's tile of a side lies: over the peng tile it joins, of the first peng of
// its code among the side's melds (searched from the side's first meld slot, 1 on the own seat,
// 2 on the others). False when the side has no such peng or that tile has no image.
bool AddedTilePlace(const Client& c, int side, int16_t code, PengSlots& peng, TablePlace& at);

// Whether an image is one of the own concealed tiles, and the first own concealed slot holding
// it (-1 none).
bool IsOwnHandImage(const Client& c, int16_t imageIndex);
int16_t FindOwnHandSlot(const Client& c, int16_t imageIndex);
