// The player's own moves with the mouse: the discard by a click on a hand tile, the passes, the
// hover lift, the claim buttons with the requests they send, the gang choices, and turning up
// tiles after a win. What leaves the client is read on the scripted server's side.
#include <gtest/gtest.h>

#include <cmath>

#include "connection/flags.h"
#include "hand_driver.h"
#include "table/claim_buttons.h"
#include "table/hand_state.h"
#include "table/own_hand_input.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tabletest {
namespace {

float Near(float v) {
    return std::nearbyint(v);
}

// A hand with three 5万, four 7条 and four 2筒: an exposed gang on a 5万 discard and two
// concealed gangs.
constexpr std::array<int16_t, 14> kGangHand = {0x45, 0x27, 0x82, 0x45, 0x27, 0x82, 0x45,
                                               0x27, 0x82, 0x11, 0x27, 0x82, 0x14, 0x16};

// The normal and the offered picture of a claim button.
std::string ButtonPicture(const Client& c, int button, bool offered) {
    return ResourceLabel("GIF", c.win.ClaimButtonPictureIds[3 * button + (offered ? 1 : 0)]);
}

class OwnMoves : public ::testing::TestWithParam<Scale> {
  protected:
    OwnMoves() : h(GetParam().width, GetParam().height, 1, test::Stage::LoggedIn) {
        test::SetCountdownDefault(h.c(), 8);
        test::SetLoggedIn(h.c());
    }
    float S() const { return GetParam().s; }
    // The own seat deals itself `own` and has its fourteen tiles.
    void DealOwn(const std::array<int16_t, 14>& own = kOwnHand) {
        h.StartHand(0);
        h.DealAll(0, own);
        h.GiveVoices();
    }
    // The left seat draws and discards a tile, which the own seat may claim.
    void LeftDiscards(int16_t code) {
        h.OwnDiscard(0x33);
        h.Draw(1);
        h.Discard(1, code);
    }
    // The first own concealed slot holding a code.
    int SlotOf(int16_t code) {
        const SeatRecord& own = h.seat(0);
        for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i)
            if (own.Slot[i].Code == code) return i;
        return -1;
    }
    // Claim and discard packets the server received, in order, after the queue has drained.
    std::vector<test::SentPacket> Answers() {
        h.t.AdvanceTicks(6);
        std::vector<test::SentPacket> out;
        for (auto& p : h.t.Sent())
            if (p.rec.cmd == CmdClaim || p.rec.cmd == CmdDiscard) out.push_back(p);
        return out;
    }
    void Click(int image, int button = plat::kLeftButton) {
        h.tile(image).FireMouseDown(button, 0, 0, 0);
    }
    bool Counting() { return h.c().net.TickFlag[SlotActionCountdown] != 0; }
    Hand h;
};

void ExpectPass(const test::SentPacket& p, uint8_t seat) {
    EXPECT_EQ(p.rec.cmd, CmdClaim);
    EXPECT_EQ(p.rec.seat, seat);
    EXPECT_EQ(p.rec.value[0], ClaimPass);
    EXPECT_EQ(p.rec.value[1], 0);
    EXPECT_EQ(p.rec.value[2], 0);
    EXPECT_EQ(p.rec.value[3], 0);
    EXPECT_EQ(p.bytes[kClaimFlaggedAt], 0);
}

void ExpectClaim(const test::SentPacket& p, int16_t action, int16_t word, uint8_t flagged) {
    EXPECT_EQ(p.rec.cmd, CmdClaim);
    EXPECT_EQ(p.rec.value[0], action);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(p.rec.value[k], word) << k;
    EXPECT_EQ(p.bytes[kClaimFlaggedAt], flagged);
}

TEST_P(OwnMoves, AClickOnAHandTileDiscardsItAfterThePassUnlessTheAnswerWasSent) {
    const float s = S();
    for (bool answered : {false, true}) {
        // With the answer already sent, the click is a right click: whichever button.
        SCOPED_TRACE(answered ? "answer already sent, right click" : "answer open");
        h.NewTable();
        DealOwn();
        h.OfferTurn(0);
        if (answered) test::SetClaimSent(h.c());
        SeatRecord& own = h.seat(0);
        const int fc = own.FirstConcealed;
        const int slot = fc + 2;
        const int16_t image = own.Slot[slot].ImageIndex;
        const int16_t code = own.Slot[slot].Code;
        const int16_t next = own.Slot[slot + 1].ImageIndex;
        const size_t before = Answers().size();
        const float oldWidth = h.tile(image).Width(), oldHeight = h.tile(image).Height();

        Click(image, answered ? plat::kRightButton : plat::kLeftButton);

        auto sent = Answers();
        ASSERT_EQ(sent.size(), before + (answered ? 1 : 2));
        if (!answered) ExpectPass(sent[before], own.SeatBit);
        const test::SentPacket& discard = sent.back();
        EXPECT_EQ(discard.rec.cmd, CmdDiscard);
        EXPECT_EQ(discard.rec.seat, own.SeatBit);
        EXPECT_EQ(discard.rec.value[0], 0);
        EXPECT_EQ(discard.rec.value[3], (code & 0xFFF) | 0x4000);
        EXPECT_EQ(discard.bytes[8], 0);
        EXPECT_EQ(discard.bytes[14], 0x40);
        EXPECT_EQ(discard.bytes[15], code);

        // The tile stands face up in the middle at the pool size; the row closes the gap.
        const plat::Image& tile = h.tile(image);
        EXPECT_EQ(tile.GetPicture().Source(), h.picture(TilePicture(0, code)));
        EXPECT_FLOAT_EQ(tile.Width(), Near(36 * s));
        EXPECT_FLOAT_EQ(tile.Height(), Near(50 * s));
        const float table = h.m().Pic1.Width() / 15, tableH = h.m().Pic1.Height() / 15;
        EXPECT_FLOAT_EQ(tile.Left(), (table - oldWidth) / 2);
        EXPECT_FLOAT_EQ(tile.Top(), (tableH - oldHeight) / 2);
        EXPECT_EQ(h.table().PendingDiscardImage, image);
        EXPECT_EQ(h.table().DiscarderSide, 0);
        EXPECT_EQ(own.ConcealedCount, 13);
        EXPECT_EQ(own.Slot[slot].ImageIndex, next);
        EXPECT_FLOAT_EQ(h.tile(next).Left(), own.HandX + slot * Near(48 * s));
        EXPECT_EQ(h.table().TileWidth[0], Near(48 * s));
        for (int i = fc; i < fc + 13; ++i)
            EXPECT_NE(own.Slot[i].ImageIndex, image) << i;

        EXPECT_EQ(h.table().ClaimOffered, 0);
        EXPECT_EQ(h.c().turn.ClaimSent, On);
        EXPECT_EQ(h.c().turn.ActionState, 2);
        EXPECT_FALSE(Counting());
        EXPECT_FALSE(h.m().Time_Img.Visible());
        EXPECT_FALSE(h.m().Number.Visible());

        // A second click of the same turn discards nothing more.
        Click(own.Slot[fc].ImageIndex);
        EXPECT_EQ(Answers().size(), sent.size());
        EXPECT_EQ(own.ConcealedCount, 13);
    }
}

TEST_P(OwnMoves, AClickThatCannotDiscardChangesNothing) {
    DealOwn();
    const struct {
        const char* what;
        std::function<void(Hand&)> set;
    } cases[] = {
        {"no discard awaited", [](Hand& h) { test::SetDiscardAwaited(h.c(), false); }},
        {"the countdown ran out",
         [](Hand& h) { test::SetTurnAnswer(h.c(), test::TurnAnswer::TimedOut); }},
        {"logged out", [](Hand& h) { test::SetLoggedIn(h.c(), false); }},
        // The flagged tiles put the row off its discard size: the click is refused whole, so
        // that no tile leaves the row without its discard.
        {"hand not at discard size", [](Hand& h) { h.table().FlaggedTilesUsed[0] = 1; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        h.OfferTurn(ClaimPass);
        test::SetLoggedIn(h.c());
        h.table().FlaggedTilesUsed[0] = 0;
        k.set(h);
        const SeatRecord own = h.seat(0);
        const int16_t image = own.Slot[own.FirstConcealed].ImageIndex;
        const float left = h.tile(image).Left();
        const int16_t offered = h.table().ClaimOffered, state = h.c().turn.ActionState;
        const size_t before = Answers().size();

        Click(image);
        Click(image, plat::kRightButton);

        EXPECT_EQ(Answers().size(), before);
        EXPECT_EQ(h.seat(0).ConcealedCount, own.ConcealedCount);
        EXPECT_EQ(h.seat(0).Slot, own.Slot);
        EXPECT_FLOAT_EQ(h.tile(image).Left(), left);
        EXPECT_EQ(h.table().ClaimOffered, offered);
        EXPECT_EQ(h.c().turn.ClaimSent, 0);
        EXPECT_EQ(h.c().turn.ActionState, state);
        EXPECT_TRUE(Counting());
        EXPECT_TRUE(h.m().Operation[4].Visible());
    }
}

TEST_P(OwnMoves, TheWaysToPass) {
    // By: a right click on a wall tile, the pass button, a right click on the table.
    enum By { TileRightClick, PassButton, TableRightClick };
    const struct {
        By by;
        bool discardSize, ting;
        int16_t stateAfter;
        bool counting;
        int16_t countdown;
    } cases[] = {
        // Another seat's discard: the countdown stops.
        {TileRightClick, false, false, 0, false, 8},
        {PassButton, false, false, 1, false, 8},
        {TableRightClick, false, false, 1, false, 8},
        // The own turn: the player still has to discard; the countdown goes on (its first
        // second taken).
        {TileRightClick, true, false, 0, true, 7},
        {PassButton, true, false, 1, true, 7},
        {TableRightClick, true, false, 1, true, 7},
        // The own turn of a ting player: the client moves at the countdown's next second,
        // except after the table's right click.
        {TileRightClick, true, true, 0, true, 0},
        {PassButton, true, true, 1, true, 0},
        {TableRightClick, true, true, 1, true, 7},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.by) + (k.discardSize ? " own turn" : " other discard") +
                     (k.ting ? " ting" : ""));
        h.NewTable();
        DealOwn();
        test::SetOwnTing(h.c(), k.ting);
        if (!k.discardSize) LeftDiscards(0x33);
        const size_t before = Answers().size();
        h.OfferTurn(ClaimPeng | ClaimPass);
        test::SetDiscardAwaited(h.c(), false);
        // The turn's countdown takes its first second; the player answers within the next.
        ASSERT_TRUE(h.t.world.RunUntil(
            [&] { return h.c().turn.ActionCountdown < h.c().turn.CountdownDefault; },
            test::Seconds(1.1), test::kTickMs));

        switch (k.by) {
            case TileRightClick:
                Click(h.table().WallFront, plat::kRightButton);
                break;
            case PassButton:
                h.m().Operation[4].FireClick();
                break;
            case TableRightClick:
                h.m().Pic1.FireMouseUp(plat::kLeftButton, 0, 0, 0);
                EXPECT_EQ(h.c().turn.ClaimSent, 0) << "a left click passes nothing";
                h.m().Pic1.FireMouseUp(plat::kRightButton, 0, 0, 0);
                break;
        }

        EXPECT_EQ(h.c().turn.ActionState, k.stateAfter);
        EXPECT_EQ(Counting(), k.counting);
        EXPECT_EQ(h.c().turn.ActionCountdown, k.countdown);
        EXPECT_EQ(h.m().Number.Visible(), k.counting);
        EXPECT_EQ(h.c().turn.ClaimSent, On);
        auto sent = Answers();
        ASSERT_EQ(sent.size(), before + 1);
        ExpectPass(sent.back(), h.seat(0).SeatBit);
        for (int b = 0; b < 5; ++b) {
            EXPECT_FALSE(h.m().Operation[b].Visible()) << b;
            EXPECT_FALSE(h.m().Operation[b].Enabled()) << b;
            EXPECT_EQ(h.m().Operation[b].GetPicture().Source(), ButtonPicture(h.c(), b, false));
        }
        // Nothing passes twice: the buttons are hidden and the answer is sent.
        Click(h.table().WallFront, plat::kRightButton);
        h.m().Pic2.FireMouseUp(plat::kRightButton, 0, 0, 0);
        h.m().Operation[4].FireClick();
        EXPECT_EQ(Answers().size(), sent.size());
    }
}

TEST_P(OwnMoves, ThePassButtonAfterTheAnswerWasSentOnlyResetsTheButtons) {
    DealOwn();
    LeftDiscards(0x33);
    h.OfferTurn(ClaimPeng | ClaimPass);
    test::SetClaimSent(h.c());
    const size_t before = Answers().size();
    h.m().Operation[4].FireClick();
    EXPECT_EQ(Answers().size(), before);
    EXPECT_FALSE(h.m().Operation[1].Visible());
    EXPECT_EQ(h.c().turn.OperationState[1], 0);
    // A button that is no longer offered does nothing.
    test::SetTurnAnswer(h.c(), test::TurnAnswer::Open);
    h.m().Operation[1].FireClick();
    EXPECT_EQ(Answers().size(), before);
}

TEST_P(OwnMoves, HoverLiftsOneOwnTileAtATime) {
    DealOwn();
    test::EnableStartButton(h.c(), false);
    const SeatRecord& own = h.seat(0);
    const int16_t a = own.Slot[own.FirstConcealed].ImageIndex;
    const int16_t b = own.Slot[own.FirstConcealed + 1].ImageIndex;
    const float hy = own.HandY;
    auto hover = [&](int image) { h.tile(image).FireMouseMove(0, 0, 0, 0); };

    hover(a);
    EXPECT_FLOAT_EQ(h.tile(a).Top(), hy - 10);
    EXPECT_EQ(h.tile(a).MousePointer(), kPointerCustom);
    hover(a);
    EXPECT_FLOAT_EQ(h.tile(a).Top(), hy - 10) << "a lifted tile stays";
    hover(b);
    EXPECT_FLOAT_EQ(h.tile(a).Top(), hy);
    EXPECT_FLOAT_EQ(h.tile(b).Top(), hy - 10);
    // A wall tile is not lifted and shows the default pointer.
    const int wall = h.table().WallFront;
    const float wallTop = h.tile(wall).Top();
    h.tile(wall).SetMousePointer(kPointerCustom);
    hover(wall);
    EXPECT_FLOAT_EQ(h.tile(wall).Top(), wallTop);
    EXPECT_EQ(h.tile(wall).MousePointer(), kPointerDefault);

    // No lift while the start button is enabled, nor for a spectator.
    for (int spectator : {0, 1}) {
        test::EnableStartButton(h.c(), spectator == 0);
        test::SetSpectating(h.c(), spectator != 0);
        const int16_t c = own.Slot[own.FirstConcealed + 2 + spectator].ImageIndex;
        h.tile(c).SetMousePointer(kPointerCustom);
        hover(c);
        EXPECT_FLOAT_EQ(h.tile(c).Top(), hy);
        EXPECT_EQ(h.tile(c).MousePointer(), kPointerDefault);
    }
}

TEST_P(OwnMoves, PengOfferedAndClaimed) {
    DealOwn();
    LeftDiscards(0x45);
    h.OfferTurn(ClaimPeng | ClaimPass);
    EXPECT_EQ(h.m().Operation[1].GetPicture().Source(), ButtonPicture(h.c(), 1, true));
    SeatRecord& own = h.seat(0);
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;
    const int pair = SlotOf(0x45);
    const TileSlot first = own.Slot[pair], second = own.Slot[pair + 1];
    const int16_t discard = h.table().PendingDiscardImage;
    h.forgetSounds();
    const size_t before = Answers().size();

    h.m().Operation[1].FireClick();

    auto sent = Answers();
    ASSERT_EQ(sent.size(), before + 1);
    ExpectClaim(sent.back(), ClaimPeng, 0x2045, 2);
    EXPECT_EQ(sent.back().bytes[10], 0x20);
    EXPECT_EQ(sent.back().bytes[11], 0x45);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(0, "02.wav")});
    // Staged, nothing moved yet.
    EXPECT_EQ(own.Slot[m - 2], (TileSlot{SlotPeng, 0x45, first.ImageIndex}));
    EXPECT_EQ(own.Slot[m - 1], (TileSlot{SlotPeng, 0x45, second.ImageIndex}));
    EXPECT_EQ(own.Slot[m], (TileSlot{SlotPeng, 0x45, discard}));
    EXPECT_EQ(own.ConcealedCount, cc);
    EXPECT_EQ(own.FirstConcealed, fc);
    EXPECT_EQ(h.c().turn.ClaimSent, On);
    EXPECT_EQ(h.c().turn.ActionState, 1);
    for (int b = 0; b < 5; ++b) {
        EXPECT_FALSE(h.m().Operation[b].Visible()) << b;
        EXPECT_EQ(h.m().Operation[b].GetPicture().Source(), ButtonPicture(h.c(), b, false));
    }
    EXPECT_FALSE(Counting());

    // The server announces it back: the meld is laid and the row moves on.
    h.Claim(0, ClaimPeng, {0x45, 0x45, 0x45});
    EXPECT_EQ(own.MeldCursor, m + 3);
    EXPECT_EQ(own.ConcealedCount, cc - 2);
    EXPECT_EQ(h.table().JustPenged, On);
}

TEST_P(OwnMoves, TingAndHuByTheirButtons) {
    DealOwn();
    h.OfferTurn(ClaimTing | ClaimHu | ClaimPass);
    EXPECT_EQ(h.table().ClaimOffered, On);
    h.forgetSounds();
    size_t before = Answers().size();
    h.m().Operation[0].FireClick();
    auto sent = Answers();
    ASSERT_EQ(sent.size(), before + 1) << "the ting alone, no discard";
    ExpectClaim(sent.back(), ClaimTing, 0, 0);
    EXPECT_EQ(h.c().turn.OwnTing, On);
    EXPECT_EQ(h.table().ClaimOffered, 0);
    EXPECT_FALSE(Counting());
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(0, "01.wav")});
    // A tile click no longer discards.
    Click(h.seat(0).Slot[h.seat(0).FirstConcealed].ImageIndex);
    EXPECT_EQ(Answers().size(), sent.size());

    // The next turn offers hu; the hu sends zero words and leaves ClaimSent alone.
    h.OfferTurn(ClaimHu | ClaimPass);
    h.forgetSounds();
    before = Answers().size();
    h.m().Operation[3].FireClick();
    sent = Answers();
    ASSERT_EQ(sent.size(), before + 1);
    ExpectClaim(sent.back(), ClaimHu, 0, 0);
    EXPECT_EQ(h.c().turn.ClaimSent, 0);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(0, "09.wav")});
    EXPECT_FALSE(h.m().Operation[3].Visible());
}

TEST_P(OwnMoves, OneGangOptionIsSentAtOnce) {
    const float s = S();
    DealOwn(kGangHand);
    LeftDiscards(0x45);
    h.OfferTurn(ClaimExposedGang | ClaimPeng | ClaimPass);
    SeatRecord& own = h.seat(0);
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;
    const int run = SlotOf(0x45);
    const int16_t images[3] = {own.Slot[run].ImageIndex, own.Slot[run + 1].ImageIndex,
                               own.Slot[run + 2].ImageIndex};
    const int16_t discard = h.table().PendingDiscardImage;
    const size_t before = Answers().size();

    h.m().Operation[2].FireClick();

    auto sent = Answers();
    ASSERT_EQ(sent.size(), before + 1);
    ExpectClaim(sent.back(), ClaimExposedGang, 0x2045, 0);
    EXPECT_EQ(h.table().GangOptions[0], run);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(own.Slot[m - 2 + k], (TileSlot{SlotExposedGang, 0x45, images[k]})) << k;
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(h.m().Gang[k].Visible()) << k;

    // Announced back from the left seat's discard (the discarder at the own left, offset 3).
    h.Claim(0, ClaimExposedGang, {0x45, 0x45, 0x45});
    EXPECT_EQ(own.MeldCursor, m + 3);
    EXPECT_EQ(own.FirstConcealed, fc + 3);
    EXPECT_EQ(own.ConcealedCount, cc - 3);
    EXPECT_EQ(h.table().DrawFromFront, 0);
    EXPECT_EQ(h.table().GangList.Count, 1);
    EXPECT_EQ(h.table().GangList.Entry[0].Kind[0], 1);
    EXPECT_EQ(h.table().GangList.Entry[0].DiscarderSide, 1);
    const float w = Near(45 * s), ht = Near(60 * s);
    for (int k = 0; k < 3; ++k) {
        const plat::Image& t = h.tile(images[k]);
        EXPECT_FLOAT_EQ(t.Width(), w) << k;
        EXPECT_FLOAT_EQ(t.Height(), ht) << k;
        EXPECT_FLOAT_EQ(t.Left(), own.HandX + (m - 2 + k + 2) * (w - 2 * s)) << k;
        EXPECT_FLOAT_EQ(t.Top(), own.HandY) << k;
        EXPECT_EQ(t.GetPicture().Source(), h.picture(k == 0 ? LyingBack(0) : TilePicture(0, 0x45)))
            << k;
    }
    const plat::Image& fourth = h.tile(discard);
    EXPECT_FLOAT_EQ(fourth.Left(), h.tile(images[1]).Left());
    EXPECT_FLOAT_EQ(fourth.Top(), own.HandY - 18 * s);
    EXPECT_EQ(fourth.GetPicture().Source(), h.picture(TilePicture(0, 0x45)));
    EXPECT_EQ(h.table().TileWidth[0], Near(48 * s));
}

TEST_P(OwnMoves, TwoGangOptionsAreShownAsChoices) {
    const float s = S();
    DealOwn(kGangHand);
    h.OfferTurn(ClaimConcealedGang | ClaimPass);
    const size_t before = Answers().size();

    h.m().Operation[2].FireClick();

    EXPECT_EQ(Answers().size(), before) << "nothing is sent before the choice";
    const int first = SlotOf(0x82), second = SlotOf(0x27);
    EXPECT_EQ(h.table().GangOptions[0], first);
    EXPECT_EQ(h.table().GangOptions[1], second);
    const plat::Image& base = h.m().Operation[0];
    for (int k = 0; k < 5; ++k) {
        const plat::Image& choice = h.m().Gang[k];
        EXPECT_EQ(choice.Visible(), k < 2) << k;
        if (k >= 2) continue;
        EXPECT_TRUE(choice.Enabled());
        EXPECT_FLOAT_EQ(choice.Width(), 0.8f * Near(48 * s));
        EXPECT_FLOAT_EQ(choice.Height(), 0.8f * Near(78 * s));
        EXPECT_FLOAT_EQ(choice.Top(), base.Top() - k * 0.8f * choice.Height());
        EXPECT_FLOAT_EQ(choice.Left(), h.m().Operation[3].Left());
        const int16_t code = k == 0 ? 0x82 : 0x27;
        EXPECT_EQ(choice.GetPicture().Source(),
                  ResourceLabel("GIF", h.c().win.TilePictureTable[TilePicture(4, code)]));
    }
    EXPECT_EQ(h.c().turn.ActionCountdown, 4);
    EXPECT_TRUE(Counting());
    EXPECT_TRUE(h.m().Number.Visible());
    EXPECT_EQ(h.m().Number.Caption(), "4");
    EXPECT_EQ(h.m().Number.ForeColor(), 0x00FF00u);
    // The halved countdown goes on with the second the turn's countdown runs in: its first step
    // comes under a second after the click.
    h.t.AdvanceSeconds(0.3);
    EXPECT_EQ(h.c().turn.ActionCountdown, 4);
    h.t.AdvanceSeconds(0.3);
    EXPECT_EQ(h.c().turn.ActionCountdown, 3);

    // The second choice makes its concealed gang.
    h.m().Gang[1].FireClick();
    auto sent = Answers();
    ASSERT_EQ(sent.size(), before + 1);
    ExpectClaim(sent.back(), ClaimConcealedGang, 0x2027, 0);
    EXPECT_EQ(h.table().GangOptions[0], second);
    EXPECT_FALSE(Counting());
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(h.m().Gang[k].Visible()) << k;

    // Announced back: three backs in the meld and the fourth tile face up on the middle one.
    SeatRecord& own = h.seat(0);
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;
    const int16_t fourth = own.Slot[second + 3].ImageIndex;
    const int16_t middle = own.Slot[m - 1].ImageIndex;
    h.Claim(0, ClaimConcealedGang, {0x27, 0x27, 0x27});
    EXPECT_EQ(own.ConcealedCount, cc - 4);
    EXPECT_EQ(own.FirstConcealed, fc + 3);
    EXPECT_EQ(own.MeldCursor, m + 3);
    EXPECT_EQ(h.table().PendingDiscardImage, fourth);
    EXPECT_EQ(h.tile(middle).GetPicture().Source(), h.picture(LyingBack(0)));
    EXPECT_EQ(h.tile(fourth).GetPicture().Source(), h.picture(TilePicture(0, 0x27)));
    EXPECT_FLOAT_EQ(h.tile(fourth).Top(), own.HandY - 18 * s);
    EXPECT_FLOAT_EQ(h.tile(fourth).Left(), h.tile(middle).Left());
    EXPECT_EQ(h.table().DrawFromFront, 0) << "the next draw comes from the back";
    ASSERT_EQ(h.table().GangList.Count, 1);
    EXPECT_EQ(h.table().GangList.Entry[0].Kind[0], 3);
    EXPECT_EQ(h.table().GangList.Entry[0].Tile, 0x27);
    EXPECT_EQ(h.table().HiddenGangCount, 0) << "only other seats' concealed gangs are listed";
    // The row is laid again from its new first slot, no 7条 left in it.
    for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i) {
        EXPECT_NE(own.Slot[i].Code, 0x27) << i;
        EXPECT_FLOAT_EQ(h.tile(own.Slot[i].ImageIndex).Left(), own.HandX + i * Near(48 * s));
    }
}

TEST_P(OwnMoves, BeyondFiveGangOptionsOnlyTheFirstFiveAreOffered) {
    // Nine 東 from the server make six runs of four: there are five choice pictures.
    DealOwn({0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x14, 0x16, 0x27, 0x33, 0x45});
    test::SetSpecialTile(h.c(), 0x82);
    h.table().GangOptions[5] = -7;
    h.OfferTurn(ClaimConcealedGang | ClaimPass);
    const size_t before = Answers().size();

    h.m().Operation[2].FireClick();

    EXPECT_EQ(Answers().size(), before);
    const int run = SlotOf(0x11);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(h.m().Gang[k].Visible()) << k;
        EXPECT_EQ(h.table().GangOptions[k], run + k) << k;
    }
    EXPECT_EQ(h.table().GangOptions[5], -7);
    EXPECT_FALSE(h.t.Ended());
}

TEST_P(OwnMoves, NoGangFoundRestartsTheCountdownAtHalf) {
    DealOwn(kGangHand);
    // The only concealed runs are of the special tile, or of a tile the flags keep out.
    test::SetSpecialTile(h.c(), 0x27);
    test::SetCountdownDefault(h.c(), 10);
    h.OfferTurn(ClaimAddedGang | ClaimPass);
    const size_t before = Answers().size();
    const plat::Millis click = h.t.world.Loop().Now();
    h.m().Operation[2].FireClick();
    EXPECT_EQ(Answers().size(), before);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(h.m().Gang[k].Visible()) << k;
    for (int b = 0; b < 5; ++b)
        EXPECT_FALSE(h.m().Operation[b].Visible()) << b;
    EXPECT_EQ(h.c().turn.ActionCountdown, 5);
    EXPECT_TRUE(Counting());
    // The restarted countdown goes on with the second the turn's countdown runs in: five steps
    // and the expiry, the first step under a second after the click. The move (a pass and the
    // discard) leaves more than five and at most six seconds after the click, and only once.
    h.t.world.Advance(click + test::Seconds(4.9) - h.t.world.Loop().Now());
    EXPECT_EQ(Answers().size(), before);
    h.t.world.Advance(click + test::Seconds(5.7) - h.t.world.Loop().Now());
    EXPECT_EQ(Answers().size(), before + 2);
    h.t.AdvanceSeconds(10);
    EXPECT_EQ(Answers().size(), before + 2);
}

TEST_P(OwnMoves, AnAddedGangOnTheOwnPeng) {
    const float s = S();
    DealOwn(kGangHand);
    // The own seat pengs the left seat's 5万 by its button and discards.
    LeftDiscards(0x45);
    h.OfferTurn(ClaimPeng | ClaimPass);
    h.m().Operation[1].FireClick();
    h.Claim(0, ClaimPeng, {0x45, 0x45, 0x45});
    SeatRecord& own = h.seat(0);
    const int peng = own.MeldCursor - 5;
    h.OfferTurn(ClaimAddedGang | ClaimPass);
    const size_t before = Answers().size();

    h.m().Operation[2].FireClick();

    auto sent = Answers();
    ASSERT_EQ(sent.size(), before + 1);
    ExpectClaim(sent.back(), ClaimAddedGang, 0x2045, 0);
    const int16_t slot = h.table().GangOptions[0];
    const int16_t added = own.Slot[slot].ImageIndex;
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;
    EXPECT_EQ(own.Slot[m - 2], (TileSlot{SlotAddedGang, 0x45, added}));

    h.Claim(0, ClaimAddedGang, {0x45, 0x45, 0x45});
    EXPECT_EQ(own.ConcealedCount, cc - 1);
    EXPECT_EQ(own.FirstConcealed, fc);
    EXPECT_EQ(own.MeldCursor, m);
    EXPECT_EQ(h.table().JustPenged, 0);
    EXPECT_EQ(h.table().PendingDiscardImage, added);
    EXPECT_EQ(h.table().DrawFromFront, 0);
    ASSERT_EQ(h.table().GangList.Count, 1);
    EXPECT_EQ(h.table().GangList.Entry[0].Kind[0], 2);
    EXPECT_EQ(h.table().GangList.Entry[0].DiscarderSide, 1);
    const plat::Image& middle = h.tile(own.Slot[peng + 1].ImageIndex);
    EXPECT_FLOAT_EQ(h.tile(added).Left(), middle.Left());
    EXPECT_FLOAT_EQ(h.tile(added).Top(), own.HandY - 18 * s);
    EXPECT_EQ(h.tile(added).GetPicture().Source(), middle.GetPicture().Source());
    for (int i = fc; i < fc + cc - 1; ++i)
        EXPECT_NE(own.Slot[i].ImageIndex, added) << i;
}

TEST_P(OwnMoves, AfterAWinAClickTurnsUpAConcealedGangTileAndTheWallPeek) {
    const float s = S();
    DealOwn();
    // The left seat's concealed gang of 2条.
    SeatRecord& left = h.seat(1);
    const int16_t fourth = left.Slot[left.FirstConcealed + left.ConcealedCount - 1].ImageIndex;
    h.Claim(1, ClaimConcealedGang, {0x22, 0x22, 0x22});
    ASSERT_EQ(h.table().HiddenGangCount, 1);
    EXPECT_EQ(h.table().HiddenGangImages[0], fourth);

    // Before the win a click turns nothing.
    const int front = h.table().WallFront;
    test::PeekWall(h.c(), {h.table().WallBack, 0, static_cast<int16_t>(front), 0, 0},
                   {0x11, 0x12, 0x83, 0, 0}, 3);
    Click(front);
    EXPECT_EQ(h.c().hand.WallPeekImages[2], front);

    test::SetWinner(h.c(), 2);
    SetTilePicture(h.c(), fourth, LyingBack(1));
    Click(fourth);
    EXPECT_EQ(h.tile(fourth).GetPicture().Source(), h.picture(TilePicture(1, 0x22)));
    EXPECT_EQ(h.table().HiddenGangImages[0], -1);

    // Wall peek tile 2 goes to its place in the peek row, once; no restore has shown a special
    // tile on this wall, so nothing else moves.
    const auto scene = h.scene();
    Click(front);
    EXPECT_EQ(h.tile(front).GetPicture().Source(), h.picture(TilePicture(0, 0x83)));
    EXPECT_FLOAT_EQ(h.tile(front).Left(), (400 + 90) * s);
    EXPECT_FLOAT_EQ(h.tile(front).Top(), 340 * s);
    EXPECT_FLOAT_EQ(h.tile(front).Width(), 45 * s);
    EXPECT_FLOAT_EQ(h.tile(front).Height(), 60 * s);
    EXPECT_EQ(h.c().hand.WallPeekImages[2], -1);
    EXPECT_EQ(h.c().hand.LastRestoredWallImage, -1);
    const auto after = h.scene();
    for (int i = 0; i < kTileImages; ++i) {
        if (i == front) continue;
        EXPECT_EQ(after[i].left, scene[i].left) << i;
    }
}

TEST_P(OwnMoves, AWallPeekClickClosesTheStackAroundTheRestoredSpecialTile) {
    DealOwn();
    test::SetWinner(h.c(), 1);
    const HandState& d = h.c().hand;
    constexpr int kShown = 20;  // the image a restore showed the special tile on
    struct Put {
        int moved, onto;
    };
    // The wall's back, the peek images, the clicked entry, and which images end where.
    const struct {
        int16_t back;
        std::array<int16_t, 5> images;
        int k;
        std::vector<Put> puts;
        int toBack;  // the image sent behind the others, -1 none
    } cases[] = {
        {95, {95, 92, 40, 41, 0}, 0, {{kShown, 95}}, kShown},
        {94, {94, 95, 40, 41, 0}, 1, {{kShown, 94}, {94, 95}}, 94},
        {94, {94, 95, 40, 41, 0}, 0, {{kShown, 94}}, -1},
        {10, {0, 11, 40, 41, 0}, 1, {{kShown, 11}}, -1},
        {94, {94, 95, 40, 41, 0}, 3, {{40, 41}}, -1},
        // An odd back with an even tile clicked leaves the restored tile where it is.
        {95, {95, 94, 40, 41, 0}, 1, {{kShown, kShown}, {95, 95}}, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("back " + std::to_string(k.back) + " entry " + std::to_string(k.k));
        for (int i = 0; i < kTileImages; ++i)
            h.tile(i).Move(static_cast<float>(i), static_cast<float>(2 * i));
        test::SetWallEnds(h.c(), 100, k.back);
        test::SetRestoredWallImage(h.c(), kShown);
        test::PeekWall(h.c(), k.images, {0x11, 0x12, 0x13, 0x14, 0}, 4);
        const int index = k.images[static_cast<size_t>(k.k)];

        Click(index);

        EXPECT_EQ(d.WallPeekImages[k.k], -1);
        for (const Put& p : k.puts) {
            EXPECT_FLOAT_EQ(h.tile(p.moved).Left(), static_cast<float>(p.onto)) << p.moved;
            EXPECT_FLOAT_EQ(h.tile(p.moved).Top(), static_cast<float>(2 * p.onto)) << p.moved;
        }
        if (k.toBack >= 0) {
            const auto& order = h.m().Pic1.Children();
            EXPECT_EQ(order.front(), &h.tile(k.toBack));
        }
    }
}

TEST_P(OwnMoves, AHandWithAFlowerAPengGangsAndAHuPlaysToItsEnd) {
    DealOwn(kGangHand);
    SeatRecord& own = h.seat(0);
    auto discardByClick = [&](int slot) {
        h.OfferTurn(ClaimPass);
        const int16_t code = own.Slot[slot].Code;
        Click(own.Slot[slot].ImageIndex);
        h.Discard(0, code);
    };
    // The own first discard; the right seat replaces a flower and lets 5万 go; the own peng.
    discardByClick(own.FirstConcealed + own.ConcealedCount - 1);
    h.Draw(3);
    h.FlowerReplaced(3, 0x03);
    h.Discard(3, 0x45);
    h.OfferTurn(ClaimPeng | ClaimPass);
    h.m().Operation[1].FireClick();
    h.Claim(0, ClaimPeng, {0x45, 0x45, 0x45});
    discardByClick(own.FirstConcealed + own.ConcealedCount - 1);
    // The right seat's concealed gang, its draw from the back and its discard.
    h.Draw(3);
    h.Claim(3, ClaimConcealedGang, {0x19, 0x19, 0x19});
    h.Draw(3);
    h.Discard(3, 0x29);
    h.OfferTurn(ClaimPass);
    h.m().Operation[4].FireClick();
    // The top seat passes it on; the own draw, the two concealed gangs offered, the second
    // chosen, its back draw and the self-drawn hu.
    h.Draw(2);
    h.Discard(2, 0x31 + 0x50);
    h.Draw(0, 0x13);
    h.OfferTurn(ClaimConcealedGang | ClaimPass);
    h.m().Operation[2].FireClick();
    ASSERT_TRUE(h.m().Gang[1].Visible());
    h.m().Gang[1].FireClick();
    const int16_t chosen = own.Slot[h.table().GangOptions[0]].Code;
    h.Claim(0, ClaimConcealedGang, {chosen, chosen, chosen});
    h.Draw(0, 0x13);
    h.OfferTurn(ClaimHu | ClaimPass);
    h.m().Operation[3].FireClick();
    h.Hu(0);
    h.t.AdvanceSeconds(3);
    for (int side = 1; side <= 3; ++side)
        h.Reveal(side, {0x11, 0x11, 0x12, 0x12});

    EXPECT_FALSE(h.t.Ended());
    EXPECT_EQ(h.table().WinnerSide, 0);
    EXPECT_EQ(h.table().GangList.Count, 2);
    EXPECT_EQ(h.table().HiddenGangCount, 1);
    EXPECT_EQ(own.ConcealedCount - h.table().FlaggedTilesUsed[0], 8);
    // What the server heard: pass and discard, the peng, pass and discard, a pass, the gang,
    // the hu.
    std::vector<std::pair<int16_t, int16_t>> heard;
    for (const auto& p : Answers())
        heard.emplace_back(p.rec.cmd, p.rec.cmd == CmdClaim ? p.rec.value[0] : 0);
    const std::vector<std::pair<int16_t, int16_t>> expected = {
        {CmdClaim, ClaimPass},          {CmdDiscard, 0},    {CmdClaim, ClaimPeng},
        {CmdClaim, ClaimPass},          {CmdDiscard, 0},    {CmdClaim, ClaimPass},
        {CmdClaim, ClaimConcealedGang}, {CmdClaim, ClaimHu}};
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(Scales, OwnMoves, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
