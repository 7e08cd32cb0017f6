#include "table/new_hand.h"

#include "client/client.h"
#include "connection/lobby_link.h"
#include "connection/seat_bits.h"
#include "connection/waits.h"
#include "platform/core/convert.h"
#include "settlement/clear_settlement.h"
#include "settlement/state.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

void Effect(Client& c, int entry) {
    if (c.win.ActionSoundOn == -1)
        PlaySound(c, c.win.SoundTable[static_cast<size_t>(entry)], false);
}

// A uniform whole number 0 .. n - 1 from the loop's random source.
int RandomBelow(Client& c, int n) {
    return static_cast<int>(n * c.app.Loop().Random());
}

// One throw: 21 to 25 frames of tumbling dice, the final faces in the last one.
void Throw(Client& c, int16_t first, int16_t second) {
    MainForm& m = c.main;
    const int frames = 20 + RandomBelow(c, 5);
    for (int j = 0; j <= frames; ++j) {
        m.Sai_Image[0].SetPicture(m.SZ_Image[6 + RandomBelow(c, 10)].GetPicture());
        m.Sai_Image[1].SetPicture(m.SZ_Image[6 + RandomBelow(c, 10)].GetPicture());
        if (j == frames) {
            // A face outside 1-6 has no picture; the die keeps its tumbling frame.
            if (first >= 1 && first <= 6)
                m.Sai_Image[0].SetPicture(m.SZ_Image[first - 1].GetPicture());
            if (second >= 1 && second <= 6) {
                m.Sai_Image[1].SetPicture(m.SZ_Image[second - 1].GetPicture());
            }
        }
        WaitSeconds(c, 0.002f);
    }
}

void ShowDice(Client& c, bool visible) {
    c.main.Sai_Image[0].SetVisible(visible);
    c.main.Sai_Image[1].SetVisible(visible);
}

}  // namespace

void AnimateWall(Client& c) {
    MainForm& m = c.main;
    TableState& t = c.table;
    RunGuarded(c, "AnimateWall", [&] {
        Effect(c, 4);
        // The first stack of each wall gets the wall backs of its side.
        const int firsts[4][2] = {{1, 0}, {37, 36}, {73, 72}, {108, 109}};
        for (int side = 0; side < 4; ++side)
            for (int image : firsts[side]) {
                SetTilePicture(c, image, LyingBack(side));
                m.MJ_Image[image].SetVisible(true);
            }
        // The other stacks share those pictures, one stack of each wall per step.
        for (int k = 1; k <= 17; ++k) {
            for (int side = 0; side < 4; ++side) {
                for (int lower = 1; lower >= 0; --lower) {
                    plat::Image& tile = m.MJ_Image[36 * side + 2 * k + lower];
                    tile.SetPicture(m.MJ_Image[36 * side + lower].GetPicture());
                    tile.SetVisible(true);
                }
            }
            WaitSeconds(c, 0.01f);
        }
        NotifyLobby(c, LobbyMsgHandStarted);

        for (int i = 0; i < 16; ++i) {
            t.HiddenGangImages[i] = 0;
            t.HiddenGangTiles[i] = 0;
            t.HiddenGangSides[i] = 0;
        }
        t.HiddenGangCount = 0;
        t.FullFlaggedGangs.fill(0);
        // The flagged tiles of the gangs count for one hand only.
        t.FlaggedTilesUsed.fill(0);
        t.GangList.Count = 0;
        t.ClaimFlaggedCount = 0;
        ResetSettlementCount(c);
        c.hand.WallPeekTiles.fill(0);
        c.hand.WallPeekImages.fill(0);
        c.hand.WallPeekCount = 0;
        // No special tile stands on the new wall until a table restore shows one.
        c.hand.LastRestoredWallImage = -1;
    });
}

void RollDice(Client& c, int16_t, std::array<int16_t, 4>& values) {
    MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    auto atLeastOne = [&](int i) {
        if (values[i] == 0) values[i] = 1;
    };

    Effect(c, 5);
    atLeastOne(0);
    atLeastOne(1);
    m.Sai_Image[0].Move(400 * sx, 344 * sy);
    m.Sai_Image[1].Move(560 * sx, 344 * sy);
    ShowDice(c, true);
    Throw(c, values[0], values[1]);
    SleepSeconds(c, 0.6f);
    ShowDice(c, false);

    SleepSeconds(c, 0.6f);
    Effect(c, 5);
    ShowDice(c, true);
    atLeastOne(2);
    atLeastOne(3);
    Throw(c, values[2], values[3]);
    SleepSeconds(c, 0.6f);
    ShowDice(c, false);
}

void DrawSeatWinds(Client& c, int16_t ownSeatIndex) {
    MainForm& m = c.main;
    const TableState& t = c.table;
    Effect(c, 3);
    const double pixels = plat::kTwipsPerPixel;
    const double w = m.Pic1.Width() / pixels, h = m.Pic1.Height() / pixels;
    const int16_t tileW = t.TileWidth[0], tileH = t.TileHeight[0];
    const int16_t x0 = plat::ToInt16(w / 2 - 2 * tileW);
    const int16_t y0 = plat::ToInt16(h / 2 - tileH);
    for (int j = 0; j < 4; ++j) {
        plat::Image& tile = m.MJ_Image[j];
        tile.SetHeight(tileH);
        tile.SetWidth(tileW);
        tile.SetLeft(static_cast<float>(x0 + j * tileW));
        tile.SetTop(y0);
        SetTilePicture(c, j, StandingBack(0));
        tile.SetVisible(true);
    }
    SleepSeconds(c, 0.5f);
    // One of the four turns up the own wind: 北 for seat 0, 西, 南, 东 for seat 3.
    const int turned = RandomBelow(c, 4);
    if (ownSeatIndex >= 0 && ownSeatIndex <= 3) SetTilePicture(c, turned, 147 - ownSeatIndex);
    SleepSeconds(c, 0.5f);
    for (int j = 0; j < 4; ++j)
        m.MJ_Image[j].SetVisible(false);
}

void ShowCompass(Client& c) {
    MainForm& m = c.main;
    SeatRecord& own = c.table.custom[0];
    if (own.SeatBit == 0) own.SeatBit = 1;
    // A seat bit beyond the four seats names no compass: the picture stays as it was.
    const size_t i = BitIndex(own.SeatBit);
    if (i < c.win.CompassPictureIds.size()) {
        LoadGifResource(c, c.win.CompassPictureIds[i], "GIF", m.ZhiNan);
    }
    m.ZhiNan.SetVisible(true);
    // The top-left corner at both scales: in the middle of the table it would cover the discard
    // that stands there.
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    m.ZhiNan.Move(9 * sx, 112 * sy, 79 * sx, 81 * sy);
}
