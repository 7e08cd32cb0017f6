// The places of the table's areas at both screen scales: the wall images, the concealed row and
// its drawn tile, the meld row, the flower area and the discard pool, for each side. The
// expectations are the places a hand lays its tiles at: the design origins of the table reset
// (hand rows (19, 564), (163, 192), (842, 122), (942, 560); pools (358, 438), (287, 238),
// (635, 238), (758, 438)) times the scale, rounded as the seat records store them.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "support/pool_place.h"
#include "table/places.h"

namespace {

constexpr ScreenScale kFull{1.0f, 1.0f};
constexpr ScreenScale kSmall{0.78125f, 0.78125f};

// The hand origins as the seat records hold them at each scale.
constexpr TablePlace kHandOrigin[2][4] = {
    {{19, 564}, {163, 192}, {842, 122}, {942, 560}},
    {{15, 441}, {127, 150}, {658, 95}, {736, 438}},
};

ScreenScale ScaleAt(int scale) {
    return scale == 0 ? kFull : kSmall;
}

struct PlaceCase {
    int scale;  // 0 full, 1 small
    int side;
    int n;
    float left, top;
};

void ExpectPlace(const TablePlace& at, const PlaceCase& k) {
    EXPECT_FLOAT_EQ(at.left, k.left) << "scale " << k.scale << " side " << k.side << " n " << k.n;
    EXPECT_FLOAT_EQ(at.top, k.top) << "scale " << k.scale << " side " << k.side << " n " << k.n;
}

TEST(TablePlaces, TheTileSizeSetsAreTheDesignSizesRoundedHalvesToEven) {
    EXPECT_EQ(ScaledTileSize(TileSize::Hand, 0, kSmall).width, 38);  // 37.5
    EXPECT_EQ(ScaledTileSize(TileSize::Hand, 0, kSmall).height, 61);
    EXPECT_EQ(ScaledTileSize(TileSize::Wall, 2, kFull).width, 30);
    EXPECT_EQ(ScaledTileSize(TileSize::Wall, 2, kSmall).width, 23);
    EXPECT_EQ(ScaledTileSize(TileSize::Flower, 1, kSmall).height, 27);
    EXPECT_EQ(ScaledTileSize(TileSize::Reveal, 3, kFull).width, 45);
}

TEST(TablePlaces, HandRowAndDrawnTile) {
    struct RowCase {
        PlaceCase row;
        int f;
        float drawnLeft, drawnTop;
        // The left of a tile drawn from the wall's front where it differs (-1 the same).
        float frontLeft = -1;
    };
    // Slot 5 of the own row and slot 4 of the others, at the hand size.
    const RowCase cases[] = {
        {{0, 0, 5, 259, 564}, 0, 283, 564},
        {{0, 1, 4, 143, 262}, 0, 143, 272},
        {{0, 1, 4, 140, 244.5f}, 1, 140, 254.5f},  // a gang of four flagged tiles
        {{0, 2, 4, 698, 122}, 0, 688, 122},
        {{0, 3, 4, 917, 472.5f}, 0, 917, 462.5f},
        // A gang of four flagged tiles shifts the right row 3 pixels left, but not a tile drawn
        // from the front.
        {{0, 3, 4, 914, 490}, 1, 914, 480, 917},
        {{1, 0, 5, 205, 441}, 0, 224, 441},
        {{1, 1, 4, 111.375f, 204}, 0, 111.375f, 211.8125f},
        {{1, 2, 4, 546, 95}, 0, 538.1875f, 95},
        {{1, 3, 4, 716.46875f, 370.5f}, 0, 716.46875f, 362.6875f},
    };
    for (const RowCase& k : cases) {
        const ScreenScale s = ScaleAt(k.row.scale);
        const int w = ScaledTileSize(TileSize::Hand, k.row.side, s).width;
        const TablePlace origin = kHandOrigin[k.row.scale][k.row.side];
        ExpectPlace(HandRowPlace(k.row.side, k.row.n, origin, w, k.f, s), k.row);
        PlaceCase drawn = k.row;
        drawn.left = k.drawnLeft;
        drawn.top = k.drawnTop;
        ExpectPlace(DrawnTilePlace(k.row.side, k.row.n, origin, w, k.f, DrawnFrom::Back, s), drawn);
        if (k.frontLeft >= 0) drawn.left = k.frontLeft;
        ExpectPlace(DrawnTilePlace(k.row.side, k.row.n, origin, w, k.f, DrawnFrom::Front, s),
                    drawn);
    }
}

// The wall, the meld row and the flower area: n is the wall image (36 a side, the even one the
// upper tile of its stack), the meld place or the flower's number.
TEST(TablePlaces, WallMeldAndFlowerPlaces) {
    enum Area { Wall, Meld, Flower };
    struct AreaCase {
        Area area;
        PlaceCase at;
    };
    const AreaCase cases[] = {
        {Wall, {0, 0, 0, 823.4f, 476}},
        {Wall, {0, 0, 1, 823.4f, 498}},
        {Wall, {0, 0, 34, 211.4f, 476}},
        {Wall, {0, 1, 36, 164, 476}},
        {Wall, {0, 1, 37, 164, 496}},
        {Wall, {0, 1, 70, 232, 221}},
        {Wall, {0, 2, 72, 236, 192}},
        {Wall, {0, 2, 106, 746, 192}},
        {Wall, {0, 2, 107, 746, 208}},
        {Wall, {0, 3, 108, 748, 192}},
        {Wall, {0, 3, 142, 816, 447}},
        {Wall, {0, 3, 143, 816, 467}},
        {Wall, {1, 0, 0, 643.23125f, 371.875f}},
        {Wall, {1, 0, 1, 643.23125f, 389.0625f}},
        {Wall, {1, 0, 34, 167.23125f, 371.875f}},
        {Wall, {1, 1, 36, 128.125f, 371.875f}},
        {Wall, {1, 1, 70, 181.25f, 172.65625f}},
        {Wall, {1, 2, 72, 184.375f, 150}},
        {Wall, {1, 2, 107, 575.375f, 162.5f}},
        {Wall, {1, 3, 143, 637.5f, 364.84375f}},
        // Place 3, the first meld tile of every side, and place 5, its third.
        {Meld, {0, 0, 3, 148, 564}},
        {Meld, {0, 0, 5, 234, 564}},
        {Meld, {0, 1, 3, 148, 246}},
        {Meld, {0, 1, 5, 138, 282}},
        {Meld, {0, 2, 3, 740, 122}},
        {Meld, {0, 2, 5, 672, 122}},
        {Meld, {0, 3, 3, 917, 506}},
        {Meld, {0, 3, 5, 907, 470}},
        {Meld, {1, 0, 3, 115.3125f, 441}},
        {Meld, {1, 1, 3, 115.28125f, 191.15625f}},
        {Meld, {1, 2, 3, 577, 95}},
        {Meld, {1, 3, 3, 716.46875f, 396.84375f}},
        // The first flower of each side, and the fourth, which starts the second layer.
        {Flower, {0, 0, 1, 9, 593}},
        {Flower, {0, 1, 1, 163, 166}},
        {Flower, {0, 2, 1, 850, 122}},
        {Flower, {0, 3, 1, 952, 560}},
        {Flower, {0, 0, 4, 9, 571}},
        {Flower, {0, 1, 4, 163, 149}},
        {Flower, {0, 2, 4, 850, 106}},
        {Flower, {0, 3, 4, 952, 541}},
        // The second and third beside the first.
        {Flower, {0, 0, 2, 54, 593}},
        {Flower, {0, 0, 3, 99, 593}},
        {Flower, {0, 1, 2, 158, 184}},
        {Flower, {0, 1, 3, 153, 202}},
        // The nineteenth and twentieth on the places of the second and third.
        {Flower, {0, 0, 19, 54, 593}},
        {Flower, {0, 0, 20, 99, 593}},
        {Flower, {1, 0, 1, 7.1875f, 463.65625f}},
        {Flower, {1, 1, 1, 127, 129.6875f}},
        {Flower, {1, 2, 1, 664.25f, 95}},
        {Flower, {1, 3, 1, 743.8125f, 438.6875f}},
    };
    for (const AreaCase& k : cases) {
        const PlaceCase& at = k.at;
        const ScreenScale s = ScaleAt(at.scale);
        const TablePlace origin = kHandOrigin[at.scale][at.side];
        const TileExtent tile = ScaledTileSize(TileSize::Flower, at.side, s);
        switch (k.area) {
            case Wall:
                ExpectPlace(WallImagePlace(at.n, s), at);
                break;
            case Meld:
                ExpectPlace(MeldPlace(at.side, at.n, origin, tile, s), at);
                break;
            case Flower:
                ExpectPlace(FlowerPlace(at.side, at.n, origin, tile, s), at);
                break;
        }
    }
}

// The tiles a side sets aside, the tiles laid over a meld tile or a wall end, the tile a peng of
// another seat leaves last in its row: `from` is the meld tile under the laid one, or the row tile
// before the peng's last (where the top row and a watched row keep it: its own place). The watched
// table's places go by the scale, the restored table's by plain pixels; the columns' tiles have
// the watched and restored meld size.
TEST(TablePlaces, SetAsideOverAMeldAndAfterAPeng) {
    enum Area { Dragon, Special, Over, PengEnd, WatchedPengEnd };
    struct AreaCase {
        Area area;
        bool plain;
        PlaceCase at;
        TablePlace from;
        MeldRise rise{};
    };
    const AreaCase cases[] = {
        // The 中 column: at the origin, the right seat's 10 pixels left, 18 a tile higher.
        {Dragon, false, {0, 0, 0, 19, 564}, {}},
        {Dragon, false, {1, 3, 1, 728.1875f, 423.9375f}, {}},
        {Dragon, true, {1, 3, 1, 726, 420}, {}},
        // The special tiles beside it.
        {Special, false, {0, 1, 1, 158, 192}, {}},
        {Special, false, {0, 2, 2, 808, 86}, {}},
        {Special, false, {1, 0, 0, 48, 441}, {}},
        {Special, false, {1, 3, 0, 724.28125f, 428}, {}},
        {Special, true, {1, 1, 0, 122, 160}, {}},
        // A gang's fourth tile 18 over the row, or on a side column at the top of its middle tile
        // and 18 across the column toward the middle of the table (right on the left column,
        // left on the right one); an added tile 18 over the row or 17 across the column; a
        // restored fourth 17 plain pixels.
        {Over, false, {1, 1, 0, 114.0625f, 200}, {100, 200}, kFourthTileRise},
        {Over, false, {0, 2, 0, 740, 104}, {740, 122}, kFourthTileRise},
        {Over, false, {0, 3, 0, 890, 470}, {907, 470}, kAddedTileRise},
        {Over, false, {0, 0, 0, 148, 546}, {148, 564}, kAddedTileRise},
        {Over, true, {1, 0, 0, 48, 424}, {48, 441}, kRestoredFourthRise},
        {Over, true, {1, 1, 0, 142, 160}, {125, 160}, kRestoredFourthRise},
        // A player's peng sets row place 13 (top) apart, 1.3 tiles past it, and the side columns'
        // last tile 5 pixels left of the one before and 0.65 of a tile lower or higher; a watched
        // peng moves row place 10 a whole tile a place from the origin.
        {PengEnd, false, {0, 2, 13, 355.8f, 122}, {400, 122}},
        {PengEnd, false, {1, 1, 13, 96.09375f, 322.75f}, {100, 300}},
        {PengEnd, false, {0, 3, 13, 895, 270.75f}, {900, 300}},
        {WatchedPengEnd, false, {0, 1, 10, 120, 642}, {120, 0}},
        {WatchedPengEnd, false, {0, 2, 10, 502, 30}, {0, 30}},
        {WatchedPengEnd, false, {0, 3, 10, 900, 110}, {900, 0}},
    };
    for (const AreaCase& k : cases) {
        const PlaceCase& at = k.at;
        const ScreenScale s = k.plain ? kPlainPixels : ScaleAt(at.scale);
        const TablePlace origin = kHandOrigin[at.scale][at.side];
        const TileExtent tile = ScaledTileSize(TileSize::OpenRow, at.side, ScaleAt(at.scale));
        const int w = ScaledTileSize(TileSize::Flower, at.side, ScaleAt(at.scale)).width;
        switch (k.area) {
            case Dragon:
                ExpectPlace(DragonColumnPlace(at.side, at.n, origin, s), at);
                break;
            case Special:
                ExpectPlace(SpecialColumnPlace(at.side, at.n, origin, tile, s), at);
                break;
            case Over:
                ExpectPlace(OverMeldPlace(at.side, k.from, origin, k.rise, s), at);
                break;
            case PengEnd:
            case WatchedPengEnd:
                ExpectPlace(PengRowEndPlace(at.side, at.n, k.from, k.from, origin, w,
                                            k.area == WatchedPengEnd, s),
                            at);
                break;
        }
    }
    // A tile shown over a wall end as far above it as a stack's lower tile lies below its upper.
    ExpectPlace(OverWallEndPlace(0, {400, 389.0625f}), {1, 0, 0, 400, 367.0625f});
    ExpectPlace(OverWallEndPlace(2, {500, 208}), {0, 2, 0, 500, 192});
    // A discard in the middle of the table picture.
    ExpectPlace(MiddlePlace(1024, 768, 36, 50), {0, 0, 0, 494, 359});
    ExpectPlace(MiddlePlace(800, 600, 43.2, 60), {1, 0, 0, 378.4f, 270});
}

TEST(TablePlaces, DiscardPools) {
    constexpr PoolPlace kPoolOrigin[2][4] = {
        {{358, 438}, {287, 238}, {635, 238}, {758, 438}},
        {{280, 342}, {224, 186}, {496, 186}, {592, 342}},
    };
    struct PoolCase {
        int scale, side, n;
        PoolPlace at;
    };
    const PoolCase cases[] = {
        // Rows of eight: the eighth tile ends the row, the ninth (n = 8) starts the next.
        {0, 0, 1, {394, 438}},
        {0, 0, 7, {610, 438}},
        {0, 0, 8, {358, 406}},
        {0, 1, 3, {272, 292}},
        {0, 1, 8, {330, 238}},
        {0, 2, 1, {605, 238}},
        {0, 2, 8, {635, 260}},
        {0, 3, 1, {753, 420}},
        {0, 3, 8, {715, 438}},
        {0, 3, 24, {629, 438}},
        // The small scale rounds every step of a column: 13.72 pixels become 14.
        {1, 0, 7, {476, 342}},
        {1, 0, 8, {280, 317}},
        {1, 1, 3, {209, 228}},
        {1, 1, 8, {258, 186}},
        {1, 2, 1, {473, 186}},
        {1, 2, 8, {496, 203}},
        {1, 3, 1, {587, 328}},
        {1, 3, 8, {558, 342}},
    };
    for (const PoolCase& k : cases) {
        const ScreenScale s = ScaleAt(k.scale);
        const TileExtent tile = ScaledTileSize(TileSize::Wall, k.side, s);
        const PoolPlace start = kPoolOrigin[k.scale][k.side];
        const PoolPlace at = test::PoolPlaceAt(k.side, k.n, start, tile, s);
        EXPECT_EQ(at.x, k.at.x) << "scale " << k.scale << " side " << k.side << " n " << k.n;
        EXPECT_EQ(at.y, k.at.y) << "scale " << k.scale << " side " << k.side << " n " << k.n;
    }
}

TEST(TablePlaces, APoolPlaceOutsideSixteenBitsIsARunTimeError) {
    const TileExtent tile = ScaledTileSize(TileSize::Wall, 1, kFull);
    EXPECT_THROW(NextPoolPlace(1, {0, 32760}, {0, 0}, tile, kFull), plat::RuntimeError);
}

}  // namespace
