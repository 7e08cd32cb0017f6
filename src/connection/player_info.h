#pragma once
// The player-information record: decoding the body of command 20 into it, and what its fields
// give the table.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

// What the player-information command tells about one player, by relative side.
struct PlayerRecord {
    std::string NickName;    // empty: nobody sits on the side
    std::string FigureCode;  // the head picture: "m" or "w" and a number 1-10
    uint8_t Sex = 0;         // 1 male, 0 female
    std::string Locality;
    double Points = 0;
    double Credit = 0;
    double Coins = 0;
    double SpareAmount1 = 0;
    std::string LevelName;
    double SpareAmount2 = 0;
    double SpareAmount3 = 0;
    double SpareAmount4 = 0;
    int32_t LoginCount = 0;
    int32_t DropCount = 0;
    int32_t WinCount = 0;
    int32_t LossCount = 0;
    std::string Account;
    std::string Title;
    // The player's voice files: "v", VoiceSet, VoicePart, Sex, VoiceVariant, then what is said.
    std::string VoiceSet;
    std::string VoicePart;
    uint8_t VoiceVariant = 0;
    int16_t FaceUpFlag = 0;
    double UserId = 0;
};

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
