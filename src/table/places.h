#pragma once
// Where the tiles of each area of the table stand: the wall, a concealed row and its drawn tile,
// the melds, the flower area and the discard pool. Each is a function of the view side (0 own,
// 1 left, 2 top, 3 right), the tile's number in its area and the layout values it needs (the
// screen scale, the side's origin, the tile size), so the live procedures and the restore of a
// running table find the same places. Positions are pixels of the table picture.
#include <cstdint>

// A position on the table picture, assigned to a tile unrounded.
struct TablePlace {
    float left, top;
};
// The screen scale: 1, or 0.78125 on a screen smaller than 1024 x 768.
struct ScreenScale {
    float x, y;
};
// A tile size in pixels, as TileWidth and TileHeight hold it.
struct TileExtent {
    int16_t width, height;
};

// A design value times a scale as a 16-bit field stores it: to the nearest integer, halves to
// the even neighbour (48 x 0.78125 = 37.5 gives 38); an overflow is a run-time error.
int16_t ScaledInt(double design, float scale);
// The size sets of the tiles, per view side: the wall (also the discard pools), the concealed
// rows, the hand-end reveal, the flower areas and the melds of live play, and the melds and
// set-aside tiles of a restored or a watched table (the own seat's 4 pixels shorter).
enum class TileSize { Wall, Hand, Reveal, Flower, OpenRow };
// A side's tile size of a set at a scale.
TileExtent ScaledTileSize(TileSize set, int side, ScreenScale s);

// Wall image n (0-143) as a new hand lays it at the wall size: 36 images a side in 18 stacks of
// two, the even image the upper tile of its stack; the own wall runs left, the left wall rises to
// the right, the top wall runs right and the right wall descends to the right.
TablePlace WallImagePlace(int n, ScreenScale s);

// Slot k of a side's concealed row from its hand origin, at tile width w, the row shifted by the
// side's count f of gangs made of four flagged tiles. The own row keeps the origin's top.
TablePlace HandRowPlace(int side, int k, TablePlace origin, int w, int f, ScreenScale s);
// The tile just drawn into slot k, set apart from its row place: half a tile right for the own
// seat, 10 pixels lower for the left seat, further left for the top seat, higher for the right.
TablePlace DrawnTilePlace(int side, int k, TablePlace origin, int w, int f, ScreenScale s);

// Place n of a side's meld row, counted in meld steps from the hand origin at the meld tile size:
// the own row runs right in steps of a tile less 2 pixels, the left row down and the right row up
// in steps of the tile height less 17 pixels, drifting 5 pixels left a step, the top row left a
// tile at a time. The live melds put slot k of the own seat at n = k + 2 and of another seat at
// n = k + 1.
TablePlace MeldPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s);

// Slot k of a side's meld row as a restored table lays it, at the meld tile size: the row of
// MeldPlace with k − 2 for n (the first restored meld takes slot 3 of the own seat and slot 4 of
// the others), its small offsets plain pixels at any scale, the right column 5 pixels left a slot.
TablePlace RestoredMeldPlace(int side, int k, TablePlace origin, TileExtent tile);

// The fourth tile of an added gang over the peng tile it joins, which lies at `under`: the own
// and the top row's 18 pixels above the row, the side columns' 17 above that tile.
TablePlace AddedGangPlace(int side, TablePlace under, TablePlace origin, ScreenScale s);

// Flower n (from 1) of a side's flower area at the flower tile size: three places side by side,
// each layer of three over the one before. Beyond the eighteenth a flower may share an earlier
// place.
TablePlace FlowerPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s);

// A place of a discard pool, as the seat records hold it.
struct PoolPlace {
    int16_t x, y;
    bool operator==(const PoolPlace&) const = default;
};
// The place after `at` in a side's pool whose rows start at `rowStart`, for tiles of the pool
// size: eight to a row, the own row running right and the top row left, the left column down and
// the right column up. A place outside 16 bits is a run-time error.
PoolPlace NextPoolPlace(int side, PoolPlace at, PoolPlace rowStart, TileExtent tile, ScreenScale s);
// Place n (from 0) of a side's pool that starts at `rowStart`.
PoolPlace PoolPlaceAt(int side, int n, PoolPlace rowStart, TileExtent tile, ScreenScale s);
