#pragma once
// What a hu adds to an announced claim: the kind of the hu voice, the count of winners of one
// discard, the win animations, the first winner marked on the result board, and an own win on a
// discard shown beside the own row. The kind of a hu comes in packet bytes 13 to 15 (the low
// byte of value 2 and the two bytes of value 3).
#include <cstdint>
#include <string>

#include "connection/packet_format.h"
#include "table/announced_claim.h"

struct Client;

// The win animations, picture resources of type "GIF".
constexpr int32_t kCannonTwoShots = 580;    // two winners of one discard
constexpr int32_t kCannonThreeShots = 581;  // three winners of one discard
constexpr int32_t kGangTileTaken = 582;
constexpr int32_t kMeatBun = 583;
constexpr int32_t kVegetableBun = 584;

// The kind of hu that a command-7 packet announces.
AnnouncedHu AnnouncedHuOf(const Packet& msg);
// What follows "09" in the name of another seat's hu voice: the first kind that the three bytes
// tell, empty when they tell none.
std::string HuVoiceSuffix(uint8_t b13, uint8_t b14, uint8_t b15);
// The winners of one discard that byte 15 announces: 2 or 3, else 0.
int16_t MultiWinCountOf(uint8_t b15);
// The animation a hu of this kind plays, 0 none.
int32_t SpecialWinAnimation(uint8_t b15, int16_t meatBunChoice);

// After the frame of every claim: a hu of a special kind plays its animation, and once every
// winner of one discard is announced the cannon plays, at that claim and every later one of the
// hand. Each animation plays once over its backdrop, after a 100 ms wait in which other events
// run.
void PlayWinAnimations(Client& c, const AnnouncedClaim& claim);
// The hu branch: the first winner of the hand is marked red on the result board, and an own
// first win on a discard moves the discard beside the own row.
void ApplyHu(Client& c, const AnnouncedClaim& claim);
// View side `side` is the first winner of the hand.
void SetWinnerSide(Client& c, int side);
