/*
 * Writes the hand's progress into c.hand. GameRunning and HandPlaying are separate flags:
 * StartHand sets both, EndHandPlay clears only the second and StopGame only the first.
 * KeepWallPeek also reads the wall ends from c.table.
 */
#include "table/hand_course.h"

#include <limits>

#include "client/client.h"
#include "connection/flags.h"
#include "table/hand_state.h"
#include "table/state.h"

namespace {

// Command 15: the wall tiles made known, from byte 16.
constexpr int kWallPeekAt = 16;
constexpr int kWallPeekMax = 5;

}  // namespace

void StartHand(Client& c) {
    HandState& h = c.hand;
    h.GameRunning = On;
    h.HandPlaying = On;
    if (h.juNum < std::numeric_limits<int16_t>::max()) ++h.juNum;
}

void EndHandPlay(Client& c) {
    c.hand.HandPlaying = 0;
}

void ResumeGame(Client& c) {
    c.hand.GameRunning = On;
}

void StopGame(Client& c) {
    c.hand.GameRunning = 0;
}

void AwaitTableReset(Client& c) {
    c.hand.HandResetDone = 0;
}

void ResetHandCount(Client& c) {
    c.hand.juNum = 0;
}

void ResetHandState(Client& c) {
    HandState& h = c.hand;
    h.GameRunning = 0;
    h.HandResetDone = 0;
    h.juNum = 0;
}

void AnnounceSpecialTile(Client& c, int16_t special, int16_t shown) {
    c.hand.SpecialTile = special;
    c.hand.WallShownTile = shown;
}

void NoteDiscarder(Client& c, uint8_t seat) {
    c.hand.LastDiscarderSeat = seat;
}

void KeepWallPeek(Client& c, const Packet& msg) {
    HandState& h = c.hand;
    // A non-zero count marks the peek as kept; a message with five zero tiles leaves it at 0, so a
    // later one is still read.
    if (h.WallPeekCount != 0) return;
    for (int i = 0; i < kWallPeekMax; ++i) {
        h.WallPeekTiles[i] = msg[kWallPeekAt + i];
        if (h.WallPeekTiles[i] != 0) ++h.WallPeekCount;
    }
    const int back = c.table.WallBack, front = c.table.WallFront;
    h.WallPeekImages[0] = static_cast<int16_t>(back);
    // An even back is followed by its odd partner, 10 by 11; an odd one goes to the pair before,
    // so with 144 images 11 gives 152 % 144 = 8.
    h.WallPeekImages[1] =
        static_cast<int16_t>(back % 2 == 0 ? (back + 1) % kTileImages : (back + 141) % kTileImages);
    // A count of 5 fills entries 2 to 4 with front, front + 1 and front + 2, wrapped at the wall's
    // end.
    for (int i = 2; i < h.WallPeekCount; ++i)
        h.WallPeekImages[i] = static_cast<int16_t>((front + i - 2) % kTileImages);
}

void SetRestoredWallImage(Client& c, int16_t image) {
    c.hand.LastRestoredWallImage = image;
}

void SetHandDoubling(Client& c, int16_t dice, const std::string& wealthFactor) {
    c.hand.DiceMultiplier = dice;
    c.hand.WealthFactorText = wealthFactor;
}
