#pragma once
// Table tests call the table procedures in the order the dispatcher calls them for the server's
// commands: the resets of a new table, the hand start (through its handler), the deal, the draws
// and the discards, the claims, the flowers replaced and the tiles revealed at the end. The
// commands that carry a packet make it the current message first, as the scheduler does before
// it dispatches, and hand the procedure what the dispatcher hands it. Seats are given by view side.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "connection/codec.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "connection/tick_counts.h"
#include "dispatch/hand_start.h"
#include "platform/core/loop.h"
#include "platform/sound/recording_sound.h"
#include "support/packets.h"
#include "support/scene.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/announced_hu.h"
#include "table/apply_claim.h"
#include "table/draw_tiles.h"
#include "table/flower_replacement.h"
#include "table/new_hand.h"
#include "table/reveal_tiles.h"
#include "table/show_discard.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tabletest {

// An own hand as the server deals it, unsorted: 東 3筒 9万 發 1条 2筒 5万 5万 8条 北 1筒 7条 3条
// and a fourteenth 6万.
constexpr std::array<int16_t, 14> kOwnHand = {0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45,
                                              0x45, 0x28, 0x14, 0x81, 0x27, 0x23, 0x46};
// An own hand holding four flowers and the three dragons, 發 twice: 春 夏 秋 冬 中 發 白 發 5万 5万
// 8条 1筒 7条 3条.
constexpr std::array<int16_t, 14> kFlowerHand = {0x01, 0x02, 0x03, 0x04, 0x15, 0x16, 0x17,
                                                 0x16, 0x45, 0x45, 0x28, 0x81, 0x27, 0x23};

// The two screen scales: a screen with room for the table, and one smaller than 1024 x 768.
struct Scale {
    int width, height;
    float s;
};
inline constexpr Scale kScales[] = {{1280, 1024, 1.0f}, {800, 600, 0.78125f}};
inline std::string ScaleName(const ::testing::TestParamInfo<Scale>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class HandDriver {
  public:
    // Seats the own seat at seat bit ownSeat and the others round it, at an empty table.
    explicit HandDriver(Client& c, uint8_t ownSeat = 1) : client_(&c) {
        for (int side = 0; side < 4; ++side)
            test::SetSeatBit(c, side, SeatOf(side, ownSeat));
        NewTable();
    }
    Client& c() { return *client_; }
    TableState& table() { return c().table; }
    SeatRecord& seat(int side) { return c().table.custom[side]; }
    uint8_t bit(int side) { return seat(side).SeatBit; }

    // The seat bit of a view side seen from the own seat bit.
    static uint8_t SeatOf(int side, uint8_t ownSeat) {
        return static_cast<uint8_t>(1 << ((BitIndex(ownSeat) + 4 - side) % 4));
    }

    // Player information or a table reset: the three resets in their order.
    void NewTable() {
        ResetHand(c());
        ClearTable(c());
        ResetSeats(c());
    }
    // Command 4, the hand start: the wall, the dealer, the dice and the wall break they give.
    void StartHand(int dealer, std::array<int16_t, 4> dice = {3, 4, 2, 5}) {
        const ReceivedPacket read = Receive(test::Cmd(CmdHandStart).Seat(bit(dealer)).Values(dice));
        HandleHandStart(c(), read.info, read.msg);
    }
    // Command 1: four tiles for a seat (codes only matter for the own seat).
    void Deal(int side, std::array<int16_t, 4> codes = {}) {
        table().DiscardTaken = 0;
        DrawTiles(c(), bit(side), 4, codes);
    }
    // Command 5: one tile for a seat.
    void Draw(int side, int16_t code = 0) {
        std::array<int16_t, 4> values{0, 0, 0, code};
        DrawTiles(c(), bit(side), 1, values);
    }
    // Command 2: a discard announced for a seat.
    void Discard(int side, int16_t code) {
        test::SetLastDiscarder(c(), bit(side));
        ShowDiscard(c(), bit(side), code, table().PendingDiscardImage);
    }
    // What the own tile click does before the server announces the discard, as far as the
    // draws care: the last own concealed tile stands face up in the middle of the table at the
    // own pool size and is the pending discard's image.
    void OwnDiscard(int16_t code) {
        SeatRecord& own = seat(0);
        TileSlot& slot = own.Slot[own.FirstConcealed + own.ConcealedCount - 1];
        slot.Code = code;
        table().PendingDiscardImage = slot.ImageIndex;
        SetTilePicture(c(), slot.ImageIndex, TilePicture(0, code));
        StoreTileSize(c(), TileSize::Wall, 0);
        plat::Image& tile = c().main.MJ_Image[slot.ImageIndex];
        tile.Move(500 * c().win.ScreenScaleX, 350 * c().win.ScreenScaleY, table().TileWidth[0],
                  table().TileHeight[0]);
        tile.ZOrder(0);
        --own.ConcealedCount;
        Discard(0, code);
    }
    // What command 6 leaves for an own turn that offers the claims of `actions` (ClaimAction
    // bits): the answer open, the offered buttons shown with their offered pictures, the own
    // discard awaited at discard size, and the countdown running.
    void OfferTurn(int16_t actions) {
        TurnState& d = c().turn;
        MainForm& m = c().main;
        test::SetClaimSent(c(), false);
        d.OperationState.fill(0);
        const struct {
            int16_t bits;
            int button;
        } offers[] = {{ClaimTing, 0},
                      {ClaimPeng, 1},
                      {ClaimExposedGang | ClaimConcealedGang | ClaimAddedGang, 2},
                      {ClaimHu, 3},
                      {ClaimPass, 4}};
        for (const auto& o : offers) {
            if (!(actions & o.bits)) continue;
            d.OperationState[o.button] = 2;
            m.Operation[o.button].SetEnabled(true);
            m.Operation[o.button].SetVisible(true);
            LoadGifResource(c(), c().win.ClaimButtonPictureIds[3 * o.button + 1], "GIF",
                            m.Operation[o.button]);
        }
        if (actions & (ClaimExposedGang | ClaimConcealedGang | ClaimAddedGang))
            d.AllowedActions = actions;
        if ((seat(0).ConcealedCount - 2) % 3 == 0 && d.OwnTing == 0) test::SetDiscardAwaited(c());
        test::GiveOwnTurn(c(), d.CountdownDefault);
        m.Time_Img.SetVisible(true);
        m.Number.SetVisible(true);
    }
    // The players' voices: set 27 and part 10, 20, 30, 40 by side; the left and the right player
    // with sex byte 1 and voice byte 3, the others with 0 and 2.
    void GiveVoices() {
        for (int side = 0; side < 4; ++side) {
            test::GiveVoice(c().roster.PlayerInfo[side], "27", std::to_string(10 * (side + 1)),
                            side % 2 ? 1 : 0);
        }
    }
    // The voice file of a side with that voice, ending in `code` (as "02.wav").
    std::string Voice(int side, const std::string& code) {
        return c().win.SoundFolder + "v27" + std::to_string(10 * (side + 1)) +
               (side % 2 ? "13" : "02") + code;
    }
    // A server packet becomes the current message.
    ReceivedPacket Receive(const Packet& p) { return test::Receive(c(), p); }
    // Command 7: a claim announced for a seat, the action in value 0 and the three tiles in values
    // 1-3. The scheduler's timer is off while the dispatcher runs, as in its tick.
    void Claim(int side, int16_t action, std::array<int16_t, 3> tiles = {}, uint8_t flagged = 0) {
        const ReceivedPacket read = Receive(test::Cmd(CmdClaim)
                                                .Seat(bit(side))
                                                .Values({action, tiles[0], tiles[1], tiles[2]})
                                                .Byte(kClaimFlaggedAt, flagged));
        const MessageRecord& info = read.info;
        std::array<int16_t, 3> values{info.value[1], info.value[2], info.value[3]};
        plat::Timer& tick = c().main.TimerBong;
        const bool ticking = tick.Enabled();
        tick.SetEnabled(false);
        ApplyClaim(c(), info.value[0], info.seat, values, read.msg[kClaimFlaggedAt],
                   AnnouncedHuOf(read.msg));
        tick.SetEnabled(ticking);
    }
    // A hu announced for a seat, its kind in packet bytes 13 (value 2), 14 and 15 (value 3).
    void Hu(int side, uint8_t b13 = 0, uint8_t b14 = 0, uint8_t b15 = 0) {
        Claim(side, ClaimHu, {0, b13, static_cast<int16_t>(b14 << 8 | b15)});
    }
    // What the own peng request stages before the server announces the peng back: the first two
    // own concealed tiles of the code and the pending discard in the next meld's slots.
    void StageOwnPeng(int16_t tile) {
        SeatRecord& own = seat(0);
        const int m = own.MeldCursor;
        int first = 0;
        for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j)
            if (own.Slot[j].Code == tile) {
                first = j;
                break;
            }
        own.Slot[m - 2] = own.Slot[first];
        own.Slot[m - 1] = own.Slot[first + 1];
        own.Slot[m] = TileSlot{SlotPeng, tile, table().PendingDiscardImage};
        own.Slot[m - 2].SlotState = own.Slot[m - 1].SlotState = SlotPeng;
    }
    // Command 8: a seat replaced a flower (byte 8 the seat, 13 the flower, 15 the replacement
    // tile, 16 1 for a flower gang); the procedure gets a copy of the packet.
    void FlowerReplaced(int side, uint8_t flower, uint8_t replacement = 0, bool gang = false) {
        const Packet copy =
            Receive(test::Cmd(CmdFlowerReplaced)
                        .Seat(bit(side))
                        .Values({static_cast<int16_t>(bit(side) << 8), 0, flower, replacement})
                        .Byte(16, gang ? 1 : 0))
                .msg;
        OnFlowerReplaced(c(), copy);
    }
    // Command 15: up to four tiles of a seat made known, taken from value 3 down; a watched
    // table reveals the own row sorted, as the dispatcher's branch for the command chooses.
    void Reveal(int side, std::array<int16_t, 4> values) {
        const ReceivedPacket read =
            Receive(test::Cmd(CmdRevealTiles).Seat(bit(side)).Values(values));
        std::array<int16_t, 4> v = read.info.value;
        const bool watching = Spectating(c());
        RevealSeatTiles(c(), read.info.seat & 15, v,
                        watching ? OwnRowReveal::SortedLarge : OwnRowReveal::Flat);
    }
    // The whole deal from the dealer round the table (0, 3, 2, 1 is the order of play): three
    // rounds of four tiles, one more tile each, and the dealer's fourteenth. The own seat gets
    // the codes of `own` in order.
    void DealAll(int dealer, const std::array<int16_t, 14>& own) {
        size_t next = 0;
        auto ownCodes = [&]() {
            std::array<int16_t, 4> codes{};
            for (auto& code : codes)
                code = own[next++];
            return codes;
        };
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 4; ++k) {
                int side = (dealer + 4 - k) % 4;
                Deal(side, side == 0 ? ownCodes() : std::array<int16_t, 4>{});
            }
        for (int k = 0; k < 4; ++k) {
            int side = (dealer + 4 - k) % 4;
            Draw(side, side == 0 ? own[next++] : 0);
        }
        Draw(dealer, dealer == 0 ? own[next++] : 0);
    }
    // Rounds of play from the dealer: each seat draws (the dealer's first discard comes from
    // the deal) and discards, the discards taking the codes in turn. Returns the images of each
    // side's discards in order; one more draw lays the last of them.
    std::array<std::vector<int16_t>, 4> PlayRounds(int dealer, int rounds,
                                                   const std::vector<int16_t>& codes = {0x22}) {
        std::array<std::vector<int16_t>, 4> pools;
        int side = dealer;
        for (int n = 0; n < 4 * rounds; ++n) {
            const int16_t code = codes[static_cast<size_t>(n) % codes.size()];
            if (n > 0) Draw(side, 0x24);
            if (side == 0) {
                OwnDiscard(code);
            } else {
                Discard(side, code);
            }
            pools[static_cast<size_t>(side)].push_back(table().PendingDiscardImage);
            side = (side + 3) % 4;
        }
        Draw(side, 0x24);
        return pools;
    }

    // The received message of the latest command that carries a packet.
    MessageRecord info;
    Packet msg{};

  private:
    Client* client_;
};

// The table client of the table tests, on a screen of a given size, with the controls and the
// recorded sounds at hand.
struct TableOwner {
    TableOwner(int screenWidth, int screenHeight, test::Stage stage = test::Stage::Started)
        : t({.stage = stage, .screenWidth = screenWidth, .screenHeight = screenHeight}) {}
    test::TableClient t;
};

class Hand : public TableOwner, public HandDriver {
  public:
    explicit Hand(int screenWidth = 1280, int screenHeight = 1024, uint8_t ownSeat = 1,
                  test::Stage stage = test::Stage::Started)
        : TableOwner(screenWidth, screenHeight, stage), HandDriver(t.c(), ownSeat) {}
    MainForm& m() { return t.m(); }
    plat::Image& tile(int image) { return m().MJ_Image[image]; }
    std::vector<test::SceneItem> scene() { return test::TileScene(c()); }
    std::string picture(int p) { return test::TilePictureLabel(c(), p); }
    plat::Millis now() { return t.world.Loop().Now(); }

    // The sound files the client loaded to play, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> files;
        for (const auto& e : Recording().Events())
            if (e.op == plat::RecordingSound::Op::Load) files.push_back(e.file);
        return files;
    }
    void forgetSounds() { Recording().Clear(); }

  private:
    plat::RecordingSound& Recording() {
        return dynamic_cast<plat::RecordingSound&>(c().app.GetSound());
    }
};

}  // namespace tabletest
