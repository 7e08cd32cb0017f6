#pragma once
// A table restored from the server's series: the table reset (command 41), then one snapshot
// (command 40) per seat, built from each seat's tiles as the server lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "client/client.h"
#include "platform/core/loop.h"
#include "platform/raster/blit.h"
#include "platform/ui/controls.h"
#include "support/packets.h"
#include "support/scene.h"
#include "support/seating.h"
#include "support/table_client.h"
#include "table/places.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

namespace restoretest {

// Seat bits by view side as the seated table has them: the own seat 4, bob left, alice across,
// carol right.
constexpr uint8_t kSide[4] = {4, 2, 1, 8};
constexpr int kWallImages = 144;

// The two screen scales: a screen with room for the table, and one smaller than 1024 x 768.
struct Scale {
    int width, height;
};
constexpr Scale kScales[] = {{1280, 1024}, {800, 600}};
inline std::string ScaleName(const ::testing::TestParamInfo<Scale>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A spectator's table: the four players by seat bit 1, 2, 4, 8, each numbered 100 + its bit
// but the watched one, whose number the spectator's command line names.
constexpr uint64_t kWatchedNumber = 77;
inline const test::Player* const kWatchedPlayers[4] = {&test::seated::kAlice, &test::seated::kBob,
                                                       &test::seated::kMe, &test::seated::kCarol};
inline uint64_t PlayerNumber(uint8_t bit, uint8_t watched) {
    return bit == watched ? kWatchedNumber : 100 + bit;
}
inline test::TableOptions WatcherOptions(Scale screen) {
    return {.stage = test::Stage::Welcomed,
            .account = "watcher",
            .screenWidth = screen.width,
            .screenHeight = screen.height,
            .commandLine = [](int port) {
                return "watcher$tk$127.0.0.1$" + std::to_string(port) + "$二号桌$" +
                       std::to_string(kWatchedNumber);
            }};
}
// The player information of a seat bit that seats a spectator watching the seat `watched`.
inline test::PacketBuilder WatchedPlayerInfo(uint8_t bit, uint8_t watched) {
    const int index = bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3;
    return test::PlayerInfo(bit, *kWatchedPlayers[index])
        .Gbk(kInfoVoiceSetAt, "27")
        .Little64(kInfoUserIdAt, PlayerNumber(bit, watched));
}

// One seat of a snapshot: the open tiles (中 flowers, special tiles, melds), the concealed
// tiles, the discards.
struct SeatTiles {
    std::vector<int16_t> open{};
    std::vector<int16_t> hand{};
    int discards = 0;
};

// The series values: tiles drawn from the wall front, and the wall-back value.
struct Series {
    int drawn = 0;
    int back = 141;
};

inline test::PacketBuilder TableReset(uint8_t dealer, std::array<int16_t, 4> values) {
    return test::Cmd(CmdTableReset).Seat(dealer).Values(values);
}

inline test::PacketBuilder Snapshot(uint8_t seat, const Series& s, const SeatTiles& tiles) {
    std::vector<uint8_t> words;
    for (int16_t code : tiles.open) {
        words.push_back(0x20);
        words.push_back(static_cast<uint8_t>(code));
    }
    for (int16_t code : tiles.hand) {
        words.push_back(0x10);
        words.push_back(static_cast<uint8_t>(code));
    }
    words.resize(std::min<size_t>(words.size(), 48));
    return test::Cmd(CmdTableSnapshot)
        .Seat(seat)
        .Values({0, static_cast<int16_t>(s.drawn), 0, static_cast<int16_t>(s.back)})
        .Byte(7, static_cast<uint8_t>(tiles.discards))
        .Bytes(16, words);
}

// Thirteen unknown tiles, as the server lists another seat's hand to a player.
inline std::vector<int16_t> Hidden(int n) {
    return std::vector<int16_t>(static_cast<size_t>(n), 0);
}

// The images a seat holds: its melds' slots below the next meld's, its concealed row, its
// flower area.
inline std::vector<int16_t> SeatImages(const Client& c, int side) {
    const SeatRecord& seat = c.table.custom[side];
    std::vector<int16_t> images;
    auto add = [&](int j) {
        if (j >= 0 && j < kSeatSlots && seat.Slot[j].ImageIndex >= 0)
            images.push_back(seat.Slot[j].ImageIndex);
    };
    for (int j = 0; j < seat.MeldCursor - 2; ++j)
        add(j);
    for (int j = seat.FirstConcealed; j < seat.FirstConcealed + seat.ConcealedCount; ++j)
        add(j);
    for (int k = 0; k < seat.FlowerAreaCount; ++k)
        images.push_back(c.table.FlowerImageTable[side][k]);
    for (int k = 0; k < seat.ShownTileCount; ++k)
        images.push_back(c.table.FlowerImageTable[side][4 + k]);
    return images;
}

// Where the Parts' tables put the tiles of a meld row, written out here as the Parts give them
// (so that the code's own place functions are checked against them, not with them). Sizes are
// design pixels times the scale, rounded to the nearest pixel, halves to even.
struct RowScale {
    float sx, sy;
    int16_t Width(int design) const { return static_cast<int16_t>(std::nearbyint(design * sx)); }
    int16_t Height(int design) const { return static_cast<int16_t>(std::nearbyint(design * sy)); }
};
// The meld sizes of a restored or watched table (the own seat's 45 x 56) and of live play (the
// own seat's 45 x 60).
constexpr int kOpenRowSize[4][2] = {{45, 56}, {45, 35}, {34, 40}, {45, 35}};
constexpr int kLiveMeldSize[4][2] = {{45, 60}, {45, 35}, {34, 40}, {45, 35}};

// A claimed meld tile in slot k, of live play or of a watched table: at meld position n = k + 2
// on the own row and k + 1 on the others, past the flower area. The own row runs n(W − 2sx) to
// the right, the left column 5sx·n left and n(H − 17sy) down, the top row nW left, the right
// column 5sx·n + 10sx left and n(H − 17sy) up; at the live sizes, or a watched table's own.
inline TablePlace ClaimedMeldAt(int side, int k, const SeatRecord& seat, RowScale s, bool watched) {
    const auto& size = watched ? kOpenRowSize : kLiveMeldSize;
    const float x = seat.HandX, y = seat.HandY;
    const float fn = static_cast<float>(side == 0 ? k + 2 : k + 1);
    const float w = s.Width(size[side][0]), h = s.Height(size[side][1]);
    switch (side) {
        case 0:
            return {x + fn * (w - 2 * s.sx), y};
        case 1:
            return {x - 5 * s.sx * fn, y + fn * (h - 17 * s.sy)};
        case 2:
            return {x - fn * w, y};
        default:
            return {x - 5 * s.sx * fn - 10 * s.sx, y - fn * (h - 17 * s.sy)};
    }
}

// A restored seat's slots run two ahead of a player's: its melds, its row and the claims after
// them stand where slot k − 2 stands in play.
constexpr int kRestoredSlotsAhead = 2;
// A restored meld tile in slot k stands where a watched table's claim lays meld slot k − 2, at
// the same size.
inline TablePlace RestoredMeldAt(int side, int k, const SeatRecord& seat, RowScale s) {
    return ClaimedMeldAt(side, k - kRestoredSlotsAhead, seat, s, true);
}

// The concealed sizes of the rows: 48 x 78, 35 x 66, 36 x 50, 35 x 66.
constexpr int kHandSize[4][2] = {{48, 78}, {35, 66}, {36, 50}, {35, 66}};
// A concealed tile in row place k as the deal and the draws lay it (no gang of four flagged
// tiles): x + TW·k to the right on the own row, x − TW·k to the left on the top row; the left
// column x − 5sx·k and y + TW·k / 2 down, the right column x − 5sx(k + 1) and y − TW(k + 1) / 2
// up; TW the concealed width.
inline TablePlace HandRowAt(int side, int k, const SeatRecord& seat, RowScale s) {
    const float x = seat.HandX, y = seat.HandY, w = s.Width(kHandSize[side][0]);
    const float fk = static_cast<float>(k);
    switch (side) {
        case 0:
            return {x + w * fk, y};
        case 1:
            return {x - 5 * s.sx * fk, y + w * fk / 2};
        case 2:
            return {x - w * fk, y};
        default:
            return {x - 5 * s.sx * (fk + 1), y - w * (fk + 1) / 2};
    }
}

// No tile of one seat lies over a tile of another: the visible images each side holds, by side,
// their rectangles compared pairwise across the sides.
inline void ExpectSeatsApart(const Client& c, const std::array<std::vector<int16_t>, 4>& held) {
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            for (int16_t i : held[static_cast<size_t>(a)])
                for (int16_t j : held[static_cast<size_t>(b)]) {
                    const plat::Image& p = c.main.MJ_Image[i];
                    const plat::Image& q = c.main.MJ_Image[j];
                    if (!p.Visible() || !q.Visible()) continue;
                    const float across = std::min(p.Left() + p.Width(), q.Left() + q.Width()) -
                                         std::max(p.Left(), q.Left());
                    const float down = std::min(p.Top() + p.Height(), q.Top() + q.Height()) -
                                       std::max(p.Top(), q.Top());
                    EXPECT_FALSE(across > 0 && down > 0)
                        << "side " << a << " image " << i << " at (" << p.Left() << "," << p.Top()
                        << ")-(" << p.Left() + p.Width() << "," << p.Top() + p.Height()
                        << ") and side " << b << " image " << j << " at (" << q.Left() << ","
                        << q.Top() << ")-(" << q.Left() + q.Width() << "," << q.Top() + q.Height()
                        << ")";
                }
}

// The tiles of a side's melds, in the slots from its first meld's (1 on the own seat, 2 on the
// others) below its next meld's, lie apart along its row: two of them overlap no more than
// neighbours of one meld do (2 pixels on the own row, none on the top row, 17 on the side
// columns), so that no meld lies over another. A gang's fourth tile, laid over its meld, keeps no
// such slot. Nor does a meld tile touch a tile the side has laid out: a flower of its flower
// area, at each place the table's own place table gives it, or a tile it has set aside. Only
// from the seventh flower on may a flower cover a meld tile's corner, lying over it (the right
// seat's third layer rises into its meld column on a player's table too); none lies under one.
// The side's concealed row, as far as it shows, lies past its melds: each of its tiles starts
// further along the row than every meld tile, and a tile lying over another, row or meld, covers
// it no more than the next tile of its kind usually does (a meld tile as above; a row tile not at
// all on the own and the top row, on the side columns by its height less the row's step, half a
// standing tile's width).
// The tiles laid over the side's melds (a gang's fourth tile, an added gang's tile), when they are
// given, lie in front of the meld tile each lies on, over a third of it or more, and keep the
// others of the side as the meld tiles keep each other: none covers another tile of the side, meld,
// row or laid over, further than the usual overlap, or is covered so, nor touches a tile laid out;
// on the side columns, where each tile lies over the one before it (the left column) or under it
// (the right column), none lies the other way round with another tile. So each of the meld's three
// places shows what it shows without the tile over it, but the one under it.
struct LaidOver {
    int16_t image;  // the tile laid over the meld
    int under;      // the slot of the meld tile it lies on
};
inline void ExpectMeldsApart(const Client& c, int side,
                             const std::vector<LaidOver>& laidOver = {}) {
    const SeatRecord& row = c.table.custom[side];
    std::vector<std::pair<int, const plat::Image*>> tiles;
    for (int j = side == 0 ? 1 : 2; j <= std::min<int>(row.MeldCursor - 3, kSeatSlots - 1); ++j)
        if (row.Slot[j].ImageIndex >= 0)
            tiles.push_back({j, &c.main.MJ_Image[row.Slot[j].ImageIndex]});
    const float allowed = side == 0 ? 3 : side == 2 ? 1 : 18;
    const bool across = side == 0 || side == 2;
    for (size_t a = 0; a < tiles.size(); ++a)
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            const plat::Image& p = *tiles[a].second;
            const plat::Image& q = *tiles[b].second;
            const float lo = across ? std::max(p.Left(), q.Left()) : std::max(p.Top(), q.Top());
            const float hi = across ? std::min(p.Left() + p.Width(), q.Left() + q.Width())
                                    : std::min(p.Top() + p.Height(), q.Top() + q.Height());
            EXPECT_LE(hi - lo, allowed)
                << "side " << side << ": the meld tiles of slots " << tiles[a].first << " and "
                << tiles[b].first << " at " << p.Left() << "," << p.Top() << " and " << q.Left()
                << "," << q.Top();
        }

    // The laid tiles as the scene shows them, each flower found at its place.
    struct Laid {
        std::string what;
        test::SceneItem tile;
        bool mayCover;
    };
    const std::vector<test::SceneItem> scene = test::TileScene(c);
    std::vector<Laid> laid;
    const ScreenScale scale = ScaleOf(c);
    const TileExtent size = ScaledTileSize(TileSize::Flower, side, scale);
    for (int n = 1; n <= c.table.FlowerCount[side]; ++n) {
        const TablePlace at = FlowerPlace(side, n, HandOriginOf(row), size, scale);
        const auto found = std::find_if(scene.begin(), scene.end(), [&](const auto& t) {
            return t.visible && std::abs(t.left - at.left) < 0.01f &&
                   std::abs(t.top - at.top) < 0.01f && t.width == size.width &&
                   t.height == size.height;
        });
        EXPECT_NE(found, scene.end()) << "side " << side << ": no flower at place " << n;
        if (found != scene.end()) laid.push_back({"flower " + std::to_string(n), *found, n > 6});
    }
    auto setAside = [&](int k) {
        const test::SceneItem& tile = scene[static_cast<size_t>(c.table.FlowerImageTable[side][k])];
        if (tile.visible) laid.push_back({"set-aside tile " + std::to_string(k), tile, false});
    };
    for (int k = 0; k < std::min<int>(row.FlowerAreaCount, kFlowerPlaces); ++k)
        setAside(k);
    for (int k = 0; k < std::min<int>(row.ShownTileCount, kFlowerPlaces); ++k)
        setAside(kFlowerPlaces + k);
    for (const auto& [slot, image] : tiles) {
        const test::SceneItem& meld = scene[static_cast<size_t>(row.Slot[slot].ImageIndex)];
        if (!meld.visible) continue;
        for (const Laid& other : laid) {
            const test::SceneItem& t = other.tile;
            if (t.index == meld.index) continue;
            const float across =
                std::min(meld.left + meld.width, t.left + t.width) - std::max(meld.left, t.left);
            const float down =
                std::min(meld.top + meld.height, t.top + t.height) - std::max(meld.top, t.top);
            if (across <= 0.01f || down <= 0.01f) continue;
            EXPECT_TRUE(other.mayCover && t.place > meld.place)
                << "side " << side << ": the meld tile of slot " << slot << " at " << meld.left
                << "," << meld.top << " and the " << other.what << " at " << t.left << "," << t.top
                << (t.place > meld.place ? ", which lies over it" : ", under it");
        }
    }

    // The row's tiles and the meld tiles that show, each with its slot and whether it is a meld's.
    struct Shown {
        int slot;
        bool meld;
        test::SceneItem tile;
    };
    std::vector<Shown> shown, rowTiles;
    for (const auto& [slot, image] : tiles)
        if (image->Visible())
            shown.push_back({slot, true, scene[static_cast<size_t>(row.Slot[slot].ImageIndex)]});
    for (int j = row.FirstConcealed; j < row.FirstConcealed + row.ConcealedCount; ++j) {
        if (!InSlots(j) || row.Slot[j].ImageIndex < 0) continue;
        const test::SceneItem& tile = scene[static_cast<size_t>(row.Slot[j].ImageIndex)];
        if (tile.visible) rowTiles.push_back({j, false, tile});
    }
    // Where a tile starts along its row: the own row runs right, the top row left, the left
    // column down and the right column up.
    auto start = [side](const test::SceneItem& t) {
        switch (side) {
            case 0:
                return t.left;
            case 1:
                return t.top;
            case 2:
                return -(t.left + t.width);
            default:
                return -(t.top + t.height);
        }
    };
    auto name = [side](const Shown& s) {
        return "side " + std::to_string(side) + ": the " + (s.meld ? "meld" : "row") +
               " tile of slot " + std::to_string(s.slot) + " at " + std::to_string(s.tile.left) +
               "," + std::to_string(s.tile.top);
    };
    // The side columns' row steps half a standing tile's width, whether its tiles stand or, after
    // a ting, lie face down.
    const float rowStep = ScaledTileSize(TileSize::Hand, side, scale).width / 2.0f;
    for (const Shown& r : rowTiles)
        for (const Shown& m : shown)
            EXPECT_GT(start(r.tile), start(m.tile)) << name(r) << " starts before " << name(m);
    shown.insert(shown.end(), rowTiles.begin(), rowTiles.end());
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            if (shown[a].meld && shown[b].meld) continue;
            const bool aOver = shown[a].tile.place > shown[b].tile.place;
            const Shown& over = aOver ? shown[a] : shown[b];
            const Shown& under = aOver ? shown[b] : shown[a];
            const test::SceneItem &p = over.tile, &q = under.tile;
            const float x = std::min(p.left + p.width, q.left + q.width) - std::max(p.left, q.left);
            const float y = std::min(p.top + p.height, q.top + q.height) - std::max(p.top, q.top);
            if (x <= 0.01f || y <= 0.01f) continue;
            const float usual = under.meld || across ? allowed : under.tile.height - rowStep + 1;
            EXPECT_LE(across ? x : y, usual) << name(over) << " lies over " << name(under);
        }

    // The tiles laid over the melds, against the meld and the row tiles that show, each other and
    // the tiles laid out.
    struct Other {
        std::string what;
        test::SceneItem tile;
    };
    std::vector<Other> others;
    for (const Shown& t : shown)
        others.push_back({name(t), t.tile});
    for (const LaidOver& l : laidOver)
        if (l.image >= 0 && l.image < kWallImages)
            others.push_back({"the tile laid over slot " + std::to_string(l.under),
                              scene[static_cast<size_t>(l.image)]});
    for (const LaidOver& l : laidOver) {
        const std::string what =
            "side " + std::to_string(side) + ": the tile laid over slot " + std::to_string(l.under);
        if (l.image < 0 || l.image >= kWallImages || !InSlots(l.under) ||
            row.Slot[l.under].ImageIndex < 0) {
            ADD_FAILURE() << what << " is no tile over a meld tile";
            continue;
        }
        const test::SceneItem& tile = scene[static_cast<size_t>(l.image)];
        const test::SceneItem& under = scene[static_cast<size_t>(row.Slot[l.under].ImageIndex)];
        EXPECT_TRUE(tile.visible) << what;
        if (!tile.visible) continue;
        auto overlap = [](const test::SceneItem& p, const test::SceneItem& q) {
            return std::pair{
                std::min(p.left + p.width, q.left + q.width) - std::max(p.left, q.left),
                std::min(p.top + p.height, q.top + q.height) - std::max(p.top, q.top)};
        };
        const auto [ux, uy] = overlap(tile, under);
        EXPECT_GT(tile.place, under.place) << what << " lies under the tile it lies on";
        EXPECT_GE(std::max(ux, 0.0f) * std::max(uy, 0.0f), under.width * under.height / 3)
            << what << " at " << tile.left << "," << tile.top << " lies beside its tile at "
            << under.left << "," << under.top;
        for (const Other& o : others) {
            const test::SceneItem& t = o.tile;
            if (t.index == tile.index || t.index == under.index || !t.visible) continue;
            const auto [x, y] = overlap(tile, t);
            if (x <= 0.01f || y <= 0.01f) continue;
            const bool tileOver = tile.place > t.place;
            const test::SceneItem& front = tileOver ? tile : t;
            const test::SceneItem& back = tileOver ? t : tile;
            const std::string pair = what + " at " + std::to_string(tile.left) + "," +
                                     std::to_string(tile.top) +
                                     (tileOver ? " lies over " : " lies under ") + o.what;
            if (!across) {
                // The left column's tiles lie over the ones before them, the right column's
                // under them.
                const bool usual =
                    side == 1 ? start(front) > start(back) : start(front) < start(back);
                EXPECT_TRUE(usual) << pair << ", the other way round from the column";
            }
            EXPECT_LE(across ? x : y, allowed) << pair;
        }
        for (const Laid& other : laid) {
            const test::SceneItem& t = other.tile;
            const auto [x, y] = overlap(tile, t);
            if (x <= 0.01f || y <= 0.01f) continue;
            EXPECT_TRUE(other.mayCover && t.place > tile.place)
                << what << " at " << tile.left << "," << tile.top << " and the " << other.what
                << " at " << t.left << "," << t.top;
        }
    }
}

// The images of the standing wall: from the wall front to the wall back, and its partner.
inline std::set<int> StandingWall(const Client& c) {
    std::set<int> wall;
    const TableState& t = c.table;
    for (int v = t.WallFront;; v = (v + 1) % kWallImages) {
        wall.insert(v);
        if (v == t.WallBack) break;
    }
    return wall;
}

}  // namespace restoretest
