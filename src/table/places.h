#pragma once
// Where the tiles of each area of the table stand: the wall, a concealed row and its drawn tile,
// the melds and the tiles laid over them, the columns of tiles set aside, the flower area, the
// middle of the table and the discard pool. Each is a function of the view side (0 own, 1 left,
// 2 top, 3 right), the tile's number in its area and the layout values it needs (the screen
// scale, the side's origin, the tile size), so the live procedures, the restore of a running
// table and a watched table find their places in one geometry, their differences given as
// arguments. Positions are pixels of the table picture.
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
// The scale at which design pixels are plain pixels: a restored table raises a gang's fourth
// tile over its meld in plain pixels whatever the screen scale.
constexpr ScreenScale kPlainPixels{1.0f, 1.0f};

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
// A tile shown face up over the wall end of a side's wall, which lies at `end`: as far above it
// as a stack's lower tile lies below its upper one at the design scale, in plain pixels.
TablePlace OverWallEndPlace(int side, TablePlace end);

// Place k of a side's concealed row from its hand origin, at tile width w, the row shifted by the
// side's count f of gangs made of four flagged tiles. The own row keeps the origin's top; the
// side columns step half a tile down (left) or up (right), drifting 5 pixels left a place.
TablePlace HandRowPlace(int side, int k, TablePlace origin, int w, int f, ScreenScale s);
// Where a drawn tile came from: the wall's front, or its back (the replacement after a gang).
enum class DrawnFrom { Front, Back };
// The tile just drawn into place k, set apart from its row place: half a tile right for the own
// seat, 10 pixels lower for the left seat, further left for the top seat, higher for the right.
// A tile from the front of the wall puts the right seat's tile left as if no gang of four
// flagged tiles shifted its row.
TablePlace DrawnTilePlace(int side, int k, TablePlace origin, int w, int f, DrawnFrom from,
                          ScreenScale s);

// Place n of a side's meld row, counted in meld steps from the hand origin at the meld tile size:
// the own row runs right in steps of a tile less 2 pixels, the left row down and the right row up
// in steps of the tile height less 17 pixels, drifting 5 pixels left a step (the right row
// starting 10 pixels left), the top row left a tile at a time.
TablePlace MeldPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s);

// How far a tile laid over a meld tile stands out of its meld, in design pixels: over the own and
// the top row up from the row's top, over the side columns across the column from the tile under
// it.
struct MeldRise {
    float row, column;
};
// A gang's fourth tile over the middle tile of its three; an added gang's tile over the tile of
// the peng it joins; a restored gang's fourth tile, 17 plain pixels over its middle tile.
constexpr MeldRise kFourthTileRise{18, 18}, kAddedTileRise{18, 17}, kRestoredFourthRise{17, 17};
// A tile laid over the meld tile that lies at `under`. Over the own and the top row it keeps that
// tile's left and stands out above the row. A side column steps by less than a tile, so that each
// of its tiles shows only a strip: risen up the column the tile would cover the strip of the tile
// before and all of the one under it. There it keeps the top of the tile under it and stands out
// across the column toward the middle of the table, to the right on the left column and to the
// left on the right one.
TablePlace OverMeldPlace(int side, TablePlace under, TablePlace origin, MeldRise rise,
                         ScreenScale s);

// Tile n (from 0) of the column of 中 a side sets aside at its hand origin (the right seat's 10
// pixels left), each 18 pixels over the one before.
TablePlace DragonColumnPlace(int side, int n, TablePlace origin, ScreenScale s);
// Tile n (from 0) of the column of special tiles a side sets aside beside its 中, at the tile
// size: the own seat's a tile less 2 pixels right of the origin, the top seat's a tile left, the
// left seat's 5 pixels left and a tile less 17 pixels lower, the right seat's 15 pixels left and
// as much higher; each 18 pixels over the one before.
TablePlace SpecialColumnPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s);

// The tile another seat's peng leaves last in its row, in row place k, standing at `at` after
// the row's tile at `before`, the row's tiles w wide. A player's table sets it apart: on the top
// row 1.3 tiles past place k from the origin, on the side columns 5 pixels left of the tile
// before and 0.65 of a tile below it (left) or above it (right). A watched table moves it a whole
// tile width a place from the origin: down the left column, left along the top row, up the
// right column.
TablePlace PengRowEndPlace(int side, int k, TablePlace at, TablePlace before, TablePlace origin,
                           int w, bool watched, ScreenScale s);

// A tile width x height in the middle of the table picture, tableWidth x tableHeight (pixels),
// as a discard is shown before it goes to its pool.
TablePlace MiddlePlace(double tableWidth, double tableHeight, double width, double height);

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
