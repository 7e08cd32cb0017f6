/*
 * Plays the moves of a watched table: draws, discards and claims arrive with a seat bit, which is
 * turned into a view side, and a seat that has no side is ignored. A draw appends images to the
 * end of a seat's row, a discard takes the row's last image to the pool, and a claim moves images
 * from the row or the pool into the slots at the meld cursor. Tile sizes are stored before
 * anything is placed, because the placing code reads them back. FillSpectatorTable seats the four
 * players around the watched one and fills in their names, coins and head pictures.
 */
#include "restore/spectator.h"

#include <string>
#include <vector>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/player_info.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/waits.h"
#include "platform/core/checked_array.h"
#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "restore/state.h"
#include "restore/wall_break.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/announced_hu.h"
#include "table/announced_peng.h"
#include "table/discard_blink.h"
#include "table/discard_pool.h"
#include "table/draw_tiles.h"
#include "table/hand_row.h"
#include "table/hand_state.h"
#include "table/new_hand.h"
#include "table/seat_slots.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

constexpr int32_t kFullVolume = 3000;
// The claim words by action, entries of ActionWordPictureIds.
constexpr int kWordTing = 0, kWordPeng = 1, kWordGang = 2, kWordConcealedGang = 3,
              kWordRedDragon = 4, kWordSpecial = 5, kWordAddedGang = 6, kWordHu = 7;
// An OleColor holds red in its lowest byte and green in the next one.
constexpr plat::OleColor kGreen = 0xFF00, kRed = 0xFF;

// The head picture a watched table shows: the code's digit less one, five on for "w"; 0 for a
// code without a digit 1-9 in second place.
int16_t SpectatorHead(const std::string& figureCode) {
    const std::vector<std::string> code = plat::SplitChars(figureCode);
    if (code.size() < 2 || code[1].size() != 1 || code[1][0] < '1' || code[1][0] > '9') return 0;
    // Only the second character counts: "w3" gives 2 here and 7 after the step below. The result
    // lies between 0 and 13, and FillSpectatorTable uses it as an index into AvatarPictureIds.
    int16_t head = static_cast<int16_t>(code[1][0] - '1');
    if (code[0] == "w") head = static_cast<int16_t>(head + 5);
    return head;
}

plat::Image& Tile(Client& c, int image) {
    return c.main.MJ_Image[image];
}

// The side's z-order of a discard: the own and right pools under, the left and top over.
void DiscardOrder(Client& c, int side, int image) {
    Tile(c, image).ZOrder(side == 0 || side == 3 ? 1 : 0);
}

// The hand size a spectator's discard leaves for the discarder's side: the top seat's is 37
// design pixels wide.
void StoreHandSizeAfterDiscard(Client& c, int side) {
    StoreTileSize(c, TileSize::Hand, side);
    if (side == 2) SetTileWidth(c, 2, ScaledInt(37, c.win.ScreenScaleX));
}

// Lays a tile of a watched row in slot k, set apart as a drawn tile when `apart`.
void LayRowTile(Client& c, int side, int k, int16_t image, bool apart) {
    const SeatRecord& seat = c.table.custom[side];
    const int16_t w = c.table.TileWidth[side];
    // A restored seat's slots can run two ahead of their places on the table, so the slot number
    // is turned into a row place before any position is worked out.
    const int place = RowPlace(seat, k);
    const TablePlace at =
        apart ? DrawnTilePlace(side, place, HandOriginOf(seat), w, 0, DrawnFrom::Back, ScaleOf(c))
              : HandRowPlace(side, place, HandOriginOf(seat), w, 0, ScaleOf(c));
    LayHiddenTile(c, side, k, image, at);
}

// One claim played out for one seat. seat() refers to the live record, so a value read after a
// change is already the new one; methods that need the old cursor or counts copy them first. The
// meld being made takes the slots m - 2 to m, where m is the meld cursor: a cursor of 4 fills
// slots 2, 3 and 4 and moves on to 7.
struct Claim {
    Client& c;
    int side;
    int16_t action;
    plat::CheckedArray<int16_t, 3> tiles;

    const TableState& t() const { return c.table; }
    const SeatRecord& seat() const { return c.table.custom[side]; }
    int Face(int i) const {
        const int code = tiles[i];
        // Nine pictures a suit, ranks counted from 1: suit index 1 with rank 3 gives 9 * 1 + 3 - 1
        // = 11. FacePicture adds 36 a side, so the same tile on side 2 is picture 83.
        return 9 * BitIndex(static_cast<uint8_t>((code / 16) & 15)) + (code & 15) - 1;
    }
    int FacePicture(int i) const { return 36 * side + Face(i); }
    float sx() const { return c.win.ScreenScaleX; }
    float sy() const { return c.win.ScreenScaleY; }
    int16_t TW() const { return t().TileWidth[side]; }
    int16_t TH() const { return t().TileHeight[side]; }

    // A copy of slot j, or an empty slot when j is not one of the seat's.
    TileSlot Read(int j) const { return InSlots(j) ? seat().Slot[j] : TileSlot{}; }
    // Slot j takes the tile, when it is one of the seat's slots.
    void Write(int j, const TileSlot& slot) {
        if (InSlots(j)) SetSlot(c, side, j, slot);
    }

    // The place of meld slot k, where a player's table lays it: past the flowers laid out and
    // the columns set aside at the hand origin.
    TablePlace MeldOf(int k) const {
        return MeldPlace(side, MeldPlaceOfSlot(seat(), side, k), HandOriginOf(seat()), {TW(), TH()},
                         ScaleOf(c));
    }
    // Lays a meld tile at the place of meld slot k.
    void LayMeld(int image, int k, int picture, bool sized, bool frontOnOwn) {
        // A slot without an image has nothing to lay.
        if (image < 0) return;
        plat::Image& tile = Tile(c, image);
        const TablePlace at = MeldOf(k);
        if (sized) {
            tile.Move(at.left, at.top, TW(), TH());
        } else {
            tile.Move(at.left, at.top);
        }
        SetTilePicture(c, image, picture);
        // Tiles in the side columns overlap, so the laying order makes the stack: on side 1 a
        // later tile covers the earlier ones, on side 3 it slips beneath them.
        if ((side == 0 && frontOnOwn) || side == 1) tile.ZOrder(0);
        if (side == 3) tile.ZOrder(1);
    }

    // Shows the claim's word in the seat's speech bubble, plays its voice and waits before hiding
    // both. The bubbles are indexed by side - 1, so the own seat, side 0, has none and must not
    // get here.
    void Word() {
        MainForm& m = c.main;
        plat::Image& bubble = m.Speak[side - 1];
        // An action of 1 or less brings up no bubble, but its word, voice and wait below still
        // run.
        if (action > 1) {
            switch (side) {
                case 1:
                    bubble.Move(8 * sx(), 280 * sy());
                    break;
                case 2:
                    bubble.Move(m.Tou[2].Left() + 0.8f * m.Tou[2].Width(), 110 * sy());
                    break;
                default:
                    bubble.Move(936 * sx(), 280 * sy());
                    break;
            }
            // The word is placed in proportion to the bubble and therefore after it: a bubble at
            // 100 that is 200 wide puts the word at 134.
            m.Words.Move(bubble.Left() + 0.17f * bubble.Width(),
                         bubble.Top() + 0.24f * bubble.Height());
            bubble.SetVisible(true);
            m.Words.SetVisible(true);
            // The bubble is raised first and the word second; the other way round the bubble would
            // cover the word.
            bubble.ZOrder(0);
            m.Words.ZOrder(0);
        }
        int word = -1;
        const char* suffix = "";
        switch (action) {
            case ClaimTing:
                word = kWordTing, suffix = "01.wav";
                break;
            case ClaimPeng:
                word = kWordPeng, suffix = "02.wav";
                break;
            case ClaimExposedGang:
                word = kWordGang, suffix = "03.wav";
                break;
            case ClaimConcealedGang:
                word = kWordConcealedGang, suffix = "03.wav";
                break;
            case ClaimAddedGang:
                // This action also carries tiles that are merely set aside, so the third tile
                // decides which word is spoken, just as it decides the branch taken in Added.
                if (tiles[2] == kRedDragon) {
                    word = kWordRedDragon, suffix = "04.wav";
                } else if (tiles[2] == c.hand.SpecialTile) {
                    word = kWordSpecial, suffix = "05.wav";
                } else {
                    word = kWordAddedGang, suffix = "03.wav";
                }
                break;
            case ClaimHu:
                word = kWordHu, suffix = "09.wav";
                break;
            default:
                break;
        }
        std::string voice;
        if (word >= 0) {
            LoadGifResource(c, c.win.ActionWordPictureIds[word], "GIF", m.Words);
            if (IsOn(c.win.ActionSoundOn)) voice = VoicePrefix(c, side) + suffix;
        }
        if (IsOn(c.win.ActionSoundOn)) {
            PlaySound(c, voice, false);
            SetSoundVolume(c, kFullVolume);
        }
        // The tiles have not moved yet: SpectatorClaim runs the action after this returns, so the
        // word is seen first.
        SleepSeconds(c, 2.0f);
        bubble.SetVisible(false);
        m.Words.SetVisible(false);
    }

    // Action 8: the discard with the first two concealed tiles. The meld's slots that lie
    // outside the seat's take nothing; a discard with no slot stays in its pool.
    void Peng() {
        const SeatRecord& s = seat();
        const int m = s.MeldCursor;
        if (InSlots(m)) TakeFromPool(c);
        TakePengSlots(c, side, tiles, t().PendingDiscardImage);
        // From the lowest slot up, so slot m - 2 shows the first claimed tile and slot m the
        // third, and the side columns stack in the right order.
        for (int j = 2; j >= 0; --j)
            if (InSlots(m - j))
                LayMeld(s.Slot[m - j].ImageIndex, m - j, FacePicture(2 - j), true, true);
        MoveMeldCursor(c, side, 3);
        // Worked out from the record as TakePengSlots left it. The checks below run in this order
        // because the slot may be read only once its number is known to be valid.
        const int last = s.FirstConcealed + s.ConcealedCount - 1;
        if (side == 0 || !InSlots(last) || s.ConcealedCount <= 0 || s.Slot[last].ImageIndex < 0)
            return;
        // Its places are the row's: on the top row a meld tile's width a place would lay it over
        // the row's last tile.
        plat::Image& moved = Tile(c, s.Slot[last].ImageIndex);
        // SpectatorClaim stored the open row's sizes, so TW() would give a meld tile's width here;
        // the hand row's width is calculated separately.
        const int16_t rowWidth = ScaledTileSize(TileSize::Hand, side, ScaleOf(c)).width;
        const TablePlace at = PengRowEndPlace(side, RowPlace(s, last), {moved.Left(), moved.Top()},
                                              {}, HandOriginOf(s), rowWidth, true, ScaleOf(c));
        moved.Move(at.left, at.top);
    }

    // Actions 16 and 32: a gang on a discard, a concealed gang.
    void Gang() {
        const SeatRecord& s = seat();
        const bool concealed = action == ClaimConcealedGang;
        // Copied before the record changes. With cursor 4 and a row starting at slot 4, the tiles
        // of slots 4, 5 and 6 go to slots 4, 3 and 2, and both the cursor and the row's start
        // become 7. On the own seat the row starts one slot above the cursor and stays so.
        const int m = s.MeldCursor, f = s.FirstConcealed, n = s.ConcealedCount;
        // The tile that replaces the fourth one comes from the back of the wall.
        // SpectatorDrawTiles acts on this and switches back to the front afterwards.
        DrawNextFromBack(c);
        // The discard will lie over the middle tile, so the slot that matters is m - 1, not m as
        // in Peng.
        if (!concealed && InSlots(m - 1)) TakeFromPool(c);
        // A row shorter than three gives empty slots, so that nothing beyond its end is taken for
        // a tile.
        const TileSlot hand[3] = {n > 0 ? Read(f) : TileSlot{}, n > 1 ? Read(f + 1) : TileSlot{},
                                  n > 2 ? Read(f + 2) : TileSlot{}};
        // A concealed gang has no discard, so the row's last tile is put in the discard's place
        // and the code below treats both gangs alike. This must come before the fourth tile is
        // read. With three tiles or fewer the last one is already in the meld, hence -1.
        if (concealed) SetLatestDiscardImage(c, n > 3 ? Read(f + n - 1).ImageIndex : int16_t{-1});
        for (int i = 0; i < 3; ++i)
            Write(m - i, hand[i]);
        const int16_t fourth = t().PendingDiscardImage;
        if (fourth >= 0) Tile(c, fourth).ZOrder(0);
        SetConcealedCount(c, side, std::max(n - 3, 0));
        SetFirstConcealed(c, side, f + 3);
        const int back = LyingBack(side);
        for (int j = 2; j >= 0; --j) {
            if (!InSlots(m - j)) continue;
            // The own seat's tiles are shown by face even in a concealed gang; on the other sides
            // a concealed gang shows backs.
            const int picture =
                side == 0 ? 36 * side + Face(2) : (concealed ? back : FacePicture(2 - j));
            LayMeld(s.Slot[m - j].ImageIndex, m - j, picture, true, false);
        }
        if (fourth >= 0) {
            plat::Image& tile = Tile(c, fourth);
            tile.SetWidth(TW());
            tile.SetHeight(TH());
            // On the middle tile of the three (the top row's on its meld place); without one,
            // over where it stands.
            const int16_t middle = Read(m - 1).ImageIndex;
            const plat::Image& ref = middle >= 0 ? Tile(c, middle) : tile;
            const TablePlace under = side == 2 ? MeldOf(m - 1) : TablePlace{ref.Left(), ref.Top()};
            const TablePlace at =
                OverMeldPlace(side, under, HandOriginOf(s), kFourthTileRise, ScaleOf(c));
            tile.Move(at.left, at.top);
            // With a middle tile the stacking follows that tile; without one, a tile in a side
            // column is simply raised to the front.
            if (middle >= 0) {
                StackOverMeldTile(side, tile, Tile(c, middle));
            } else if (side == 1 || side == 3) {
                tile.ZOrder(0);
            }
            SetTilePicture(c, fourth, side != 0 && concealed ? back : FacePicture(2));
        }
        // The fourth tile of a concealed gang also left the row: 14 tiles become 11 above and 10
        // here. In a gang on a discard it came from the pool, so 13 become 10.
        if (concealed && s.ConcealedCount > 0) AddToRow(c, side, -1);
        // Four tiles, but three slots: the fourth lies on the others and the cursor does not count
        // it.
        MoveMeldCursor(c, side, 3);
    }

    // Action 64: an added gang, or a red dragon or the special tile set aside.
    void Added() {
        const SeatRecord& s = seat();
        const int m = s.MeldCursor, f = s.FirstConcealed, n = s.ConcealedCount;
        // Set before the check for an empty row, so the next draw comes from the back even when no
        // tile can be set aside.
        DrawNextFromBack(c);
        // A row with no tile has none to set aside.
        if (n < 1) return;
        // The last concealed tile is held in the first slot of the next meld.
        const TileSlot last = Read(f + n - 1);
        // The cursor does not move in this method, so the next meld takes this slot over.
        Write(m - 2, last);
        const int16_t image = last.ImageIndex;
        SetConcealedCount(c, side, n - 1);
        const bool dragon = tiles[2] == kRedDragon;
        // The first dragon also goes into slot 0, whose image Restack tests before it orders the
        // flowers of side 1.
        if (dragon && s.FlowerAreaCount == 0) SetSlot(c, side, 0, last);
        // The counts above are already right; without an image there is only nothing to draw.
        if (image < 0) return;
        plat::Image& tile = Tile(c, image);
        tile.ZOrder(0);
        tile.SetWidth(TW());
        tile.SetHeight(TH());
        if (dragon) {
            // The count is read before this tile is added, so it is the tile's own place from 0:
            // with two flowers laid, the new one goes to place 2.
            const int fl = s.FlowerAreaCount;
            const TablePlace at = DragonColumnPlace(side, fl, HandOriginOf(s), ScaleOf(c));
            tile.Move(at.left, at.top);
            if (side == 1) tile.ZOrder(1);
            // The top seat's area lists none of its tiles.
            AddToFlowerArea(c, side, side != 2 ? image : int16_t{-1});
        } else if (tiles[2] == c.hand.SpecialTile) {
            const int sp = s.ShownTileCount;
            const TablePlace at =
                SpecialColumnPlace(side, sp, HandOriginOf(s), {TW(), TH()}, ScaleOf(c));
            tile.Move(at.left, at.top);
            if (side == 1) tile.ZOrder(1);
            AddShownTile(c, side, side != 2 ? image : int16_t{-1});
        } else {
            // Over the tile of the seat's peng of that tile; where there is none the tile
            // stays where it stood.
            PengSlots peng;
            TablePlace at{};
            if (AddedTilePlace(c, side, tiles[2], peng, at)) {
                tile.Move(at.left, at.top);
                StackOverMeldTile(side, tile, Tile(c, s.Slot[peng.under].ImageIndex));
            }
        }
        // Done for all three cases, since the tile stood hidden in the row until now.
        SetTilePicture(c, image, FacePicture(2));
    }

    void Hu() {
        // The first winner keeps the mark; a further hu in the same hand changes nothing.
        if (t().WinnerSide >= 0) return;
        for (int i = 0; i < 4; ++i)
            c.Score.ID[i].SetForeColor(kGreen);
        SetWinnerSide(c, side);
        c.Score.ID[side].SetForeColor(kRed);
    }

    void Restack() {
        const SeatRecord& s = seat();
        // Only the side columns need restacking. The top seat's flower table can also hold -1 from
        // Added, which must not be used as an image number below.
        if (side != 1 && side != 3) return;
        const int first = s.FirstConcealed, last = s.FirstConcealed + s.ConcealedCount - 1;
        for (int j = first; j <= last; ++j)
            if (InSlots(j) && s.Slot[j].ImageIndex >= 0)
                Tile(c, s.Slot[j].ImageIndex).SetVisible(false);
        // Showing the tiles again one by one in slot order rebuilds the stack: on side 1 each goes
        // in front of the one before, on side 3 behind it.
        for (int j = first; j <= last; ++j) {
            if (!InSlots(j) || s.Slot[j].ImageIndex < 0) continue;
            plat::Image& tile = Tile(c, s.Slot[j].ImageIndex);
            tile.SetVisible(true);
            tile.ZOrder(side == 1 ? 0 : 1);
        }
        if (action != ClaimAddedGang) return;
        auto table = [&](int k) { return t().FlowerImageTable[side][k]; };
        // The table keeps flowers from index 0 and shown tiles from kFlowerPlaces on; the limit
        // stops a larger count from running out of its own part.
        const int shown = std::min<int>(s.ShownTileCount, kFlowerPlaces);
        const int flowers = std::min<int>(s.FlowerAreaCount, kFlowerPlaces);
        if (side == 1) {
            if (s.Slot[1].ImageIndex >= 0) Tile(c, s.Slot[1].ImageIndex).ZOrder(1);
            for (int k = 1; k < shown; ++k)
                Tile(c, table(kFlowerPlaces + k)).ZOrder(0);
            if (s.Slot[0].ImageIndex >= 0) {
                for (int k = 0; k < flowers; ++k)
                    Tile(c, table(k)).ZOrder(1);
                // Flowers beyond the number of shown tiles come back to the front: with one shown
                // tile and three flowers, flower 0 stays behind and flowers 1 and 2 are raised.
                for (int k = shown; k < flowers; ++k)
                    Tile(c, table(k)).ZOrder(0);
            }
        } else {
            for (int k = 0; k < shown; ++k)
                Tile(c, table(kFlowerPlaces + k)).ZOrder(0);
            // After the shown tiles, so that on side 3 the flowers end up above them.
            for (int k = 0; k < flowers; ++k)
                Tile(c, table(k)).ZOrder(0);
        }
    }
};

}  // namespace

// Adds count drawn tiles to the end of a seat's row. Codes are stored for the own seat alone; the
// other sides get images without a code. A single tile may come from the back of the wall, while
// several come from the front.
void SpectatorDrawTiles(Client& c, uint8_t seatBit, int16_t count,
                        const plat::CheckedArray<int16_t, 4>& tiles) {
    const int side = ViewSide(c, seatBit & 0xF);
    if (side < 0) return;
    const TableState& t = c.table;
    StoreTileSizes(c, TileSize::Hand);
    RunGuarded(c, "SpectatorDrawTiles", [&] {
        const SeatRecord& seat = t.custom[side];
        int k = seat.FirstConcealed + seat.ConcealedCount;
        // A row with no room left is not laid past the seat's slots.
        if (k < 0 || k + count > kSeatSlots) {
            // The draw counts as done even when it is not laid, so a pending draw from the back
            // does not carry over to the next one.
            DrawNextFromFront(c);
            return;
        }
        // Taken before AddToRow raises the count, as the loop below moves only the tiles that were
        // there already.
        const int before = seat.ConcealedCount;
        AddToRow(c, side, count);
        const bool fromBack = count == 1 && t.DrawFromFront == 0;
        if (side == 0 && count != 1) {
            for (int i = 0; i < 4; ++i) {
                SetSlotCode(c, 0, k, static_cast<int16_t>(tiles[i] & 0xFF));
                LayRowTile(c, 0, k, TakeWallTile(c, DrawnFrom::Front), false);
                ++k;
            }
        } else if (side == 0) {
            const int16_t special = c.hand.SpecialTile;
            if (special > 0) {
                // The earlier tiles return to their plain row places, which closes the gap left by
                // a tile that was set apart, before the new one is set apart in turn.
                for (int i = seat.FirstConcealed; i < seat.FirstConcealed + before; ++i) {
                    const TablePlace at = HandRowPlace(0, RowPlace(seat, i), HandOriginOf(seat),
                                                       t.TileWidth[0], 0, ScaleOf(c));
                    if (seat.Slot[i].ImageIndex >= 0)
                        Tile(c, seat.Slot[i].ImageIndex).Move(at.left, at.top);
                }
            }
            // A single drawn tile arrives in the last of the four entries.
            SetSlotCode(c, 0, k, static_cast<int16_t>(tiles[3] & 0xFF));
            if (!fromBack) {
                // From the front the tile stands apart only once the special tile is known; from
                // the back it does so in any case.
                LayRowTile(c, 0, k, TakeWallTile(c, DrawnFrom::Front), special > 0);
            } else {
                LayRowTile(c, 0, k, TakeWallTile(c, DrawnFrom::Back), true);
            }
        } else if (fromBack) {
            LayRowTile(c, side, k, TakeWallTile(c, DrawnFrom::Back), false);
        } else {
            for (int i = 0; i < count; ++i) {
                LayRowTile(c, side, k, TakeWallTile(c, DrawnFrom::Front), false);
                ++k;
            }
        }
        if (side == 1) {
            const int shown = std::min<int>(t.custom[0].ShownTileCount, kFlowerPlaces);
            for (int i = 0; i < shown; ++i)
                Tile(c, t.FlowerImageTable[0][kFlowerPlaces + i]).ZOrder(0);
        }
        // A draw from the back holds for one draw.
        DrawNextFromFront(c);
    });
}

// Moves the row's last image to the pool, whichever tile was discarded, and gives it the face
// named in the message. The unnamed last parameter is not used.
void SpectatorDiscard(Client& c, uint8_t seatBit, int16_t tile, int16_t) {
    const int side = ViewSide(c, seatBit & 0xF);
    if (side < 0) return;
    const TableState& t = c.table;
    SetDiscardedTile(c, tile);
    if (IsOn(c.win.ActionSoundOn)) {
        PlaySound(c, TileVoiceFile(c, side, tile), false);
        SetSoundVolume(c, kFullVolume);
    }
    StoreTileSize(c, TileSize::Wall, side);
    const SeatRecord& seat = t.custom[side];
    const int last = seat.FirstConcealed + seat.ConcealedCount - 1;
    // A row with no tile, or a last slot without an image, leaves nothing to show; the pool
    // keeps its place and count all the same.
    const int16_t image =
        seat.ConcealedCount > 0 && InSlots(last) ? seat.Slot[last].ImageIndex : int16_t{-1};
    // Recorded before the row shrinks; a later peng or gang takes its tile from this record.
    SetLatestDiscard(c, image, side);
    if (seat.ConcealedCount > 0) AddToRow(c, side, -1);
    RunGuarded(c, "SpectatorDiscard", [&] {
        if (image >= 0) {
            plat::Image& laid = Tile(c, image);
            SetTilePicture(c, image, TilePicture(side, tile & 0xFF));
            // On a live table the discard is first shown in the middle for a second, at 1.2 times
            // its size: a width of 30 becomes 36. Otherwise it goes straight to the pool without a
            // pause.
            if (c.restore.TableLive) {
                const int16_t w = t.TileWidth[side], h = t.TileHeight[side];
                const float bw = w * 1.2f, bh = h * 1.2f;
                const float pw = c.main.Pic1.Width() / 15.0f, ph = c.main.Pic1.Height() / 15.0f;
                const TablePlace at = MiddlePlace(pw, ph, bw, bh);
                laid.Move(at.left, at.top, bw, bh);
                DiscardOrder(c, side, image);
                SleepSeconds(c, 1.0f);
            }
        }
        LayInPool(c, side, image);
        StoreHandSizeAfterDiscard(c, side);
        // Raised again because the discard just laid could cover it; -1 or another number outside
        // the wall means there is none.
        const int16_t shown = c.hand.LastRestoredWallImage;
        if (shown >= 0 && shown < kTileImages) Tile(c, shown).ZOrder(0);
    });
}

void SpectatorClaim(Client& c, int16_t action, uint8_t seatBit,
                    const plat::CheckedArray<int16_t, 3>& tiles) {
    const int side = ViewSide(c, seatBit & 0xF);
    if (side < 0) return;
    // Every size the claim reads through TW() and TH() comes from here, so this has to precede the
    // claim's methods.
    StoreTileSizes(c, TileSize::OpenRow);
    RunGuarded(c, "SpectatorClaim", [&] {
        Claim claim{c, side, action, {}};
        for (int i = 0; i < 3; ++i)
            claim.tiles[i] = static_cast<int16_t>(tiles[i] & 0xFF);
        // The own seat has no bubble, and a table that is not live is brought up to date without
        // the two-second wait.
        if (side != 0 && c.restore.TableLive) claim.Word();
        switch (action) {
            case ClaimPeng:
                claim.Peng();
                break;
            case ClaimExposedGang:
            case ClaimConcealedGang:
                claim.Gang();
                break;
            case ClaimAddedGang:
                claim.Added();
                break;
            case ClaimHu:
                claim.Hu();
                break;
            default:
                break;
        }
        // Runs for every action, so one without a case of its own, such as ting, still puts the
        // side columns in order.
        claim.Restack();
    });
}

// Seats the four players as seen from the watched one, then fills the labels and head pictures of
// the table, score and hero windows. All four packets are parsed first, since the watched player
// may be in any of them.
void FillSpectatorTable(Client& c) {
    plat::CheckedArray<PlayerRecord, 4> found{};
    for (int n = 0; n < 4; ++n)
        ParsePlayerInfo(found[n], c.roster.SpectatorInfoPackets[n]);
    for (int n = 0; n < 4; ++n) {
        // The watched player is the one whose user id is already in PlayerInfo[0]. If no packet
        // matches, the seats stay as they are and the labels below use the records already held.
        if (found[n].UserId != c.roster.PlayerInfo[0].UserId) continue;
        const uint8_t u = c.roster.SpectatorInfoPackets[n][kSeatAt] & 0xF;
        SetSeatBit(c, 0, u);
        SetSeatName(c, 0, found[n].Account);
        ShowCompass(c);
        SetPlayer(c, 0, found[n]);
        for (int k = 0; k < 4; ++k) {
            // Seats are single bits 1, 2, 4 and 8 in a ring, and the side follows from the
            // distance to the watched seat u. With u = 4, bit 8 is side 3, bit 1 is side 2 and bit
            // 2 is side 1. Bit 4 is the watched seat itself, matches nothing and is skipped.
            const uint8_t b = KeptInfoSeat(c, k);
            int side = -1;
            if (b == 2 * u || (b == 1 && u == 8)) side = 3;
            if (b == 4 * u || u == 4 * b) side = 2;
            if (u == 2 * b || (b == 8 && u == 1)) side = 1;
            if (side < 0) continue;
            SetSeatBit(c, side, b);
            SetSeatName(c, side, found[k].Account);
            SetPlayer(c, side, found[k]);
        }
        break;
    }
    SetRestoredWallBreak(c, true);
    MainForm& m = c.main;
    for (int side = 0; side < 4; ++side) {
        GiveVoiceVariant(c, side);
        // Read after the seating above, so each record already belongs to its view side.
        const PlayerRecord& p = c.roster.PlayerInfo[side];
        const int16_t head = SpectatorHead(p.FigureCode);
        const int32_t picture = c.win.AvatarPictureIds[head];
        LoadGifResource(c, picture, "GIF", m.Tou[side]);
        m.Nid[side].SetCaption("[" + p.Title + "] " + p.NickName);
        m.Cash[side].SetCaption(plat::NumberText(p.Coins) + "金币");
        m.Level[side].SetCaption(p.LevelName);
        c.Score.ID[side].SetCaption(p.NickName);
        // The head number is also kept as text, here and in the round's seat record, next to the
        // picture it stands for.
        c.Score.Tou[side].SetTag(std::to_string(head));
        LoadGifResource(c, picture, "GIF", c.Score.Tou[side]);
        c.Hero.ID[side].SetCaption(p.NickName);
        LoadGifResource(c, picture, "GIF", c.Hero.Tou[side]);
        SetRoundSeat(c, side, p.NickName, std::to_string(head));
    }
}
