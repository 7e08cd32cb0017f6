#pragma once
// The player-information record: decoding the body of command 20 into it, and what its fields
// give the table.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

struct PlayerRecord;

// Decodes every body field of a command-20 packet into the record, replacing what it held;
// VoiceVariant and FaceUpFlag are kept.
void ParsePlayerInfo(PlayerRecord& target, const Packet& packet);
// Empties the profile, from the nickname to the four counters; the account, the title, the voice
// fields, the face-up flag and the user number stay.
void ClearProfile(PlayerRecord& record);
// The head picture of a figure code, 0-19: "m1" to "m10" give 0-9, "w1" to "w10" give 10-19; a
// number above 10 gives the first head of its letter, and a code that names no picture (not two
// or three characters, or a number that is 0 or no number) gives 0.
int16_t HeadPictureIndex(const std::string& figureCode);
