#pragma once
// The 272-byte packet of the game connection: where each field lies, the command numbers, and the
// record the program fills from a packet and encodes into one.
#include <cstdint>

#include "platform/checked_array.h"

constexpr int kPacketSize = 272;
using Packet = plat::CheckedArray<uint8_t, kPacketSize>;
using EchoBytes = plat::CheckedArray<uint8_t, 2>;

// Byte offsets. The same layout goes both ways; bytes 0, 1 and 4 are always 0.
constexpr int kCommandHighAt = 2;
constexpr int kCommandAt = 3;  // the low byte: the only one a receiver reads
constexpr int kParam1At = 5;
constexpr int kSeatAt = 6;  // the one-hot seat bit; a receiver keeps the low four bits
constexpr int kParam2At = 7;
constexpr int kValuesAt = 8;  // four 16-bit words, high byte first
constexpr int kValueCount = 4;
constexpr int ValueAt(int i) {
    return kValuesAt + 2 * i;
}
constexpr int kBodyAt = 16;
// The log-in packet: a 1 in byte 14, the account from byte 16 and the ticket from byte 32.
constexpr int kLoginFlagAt = 14;
constexpr int kLoginAccountAt = 16;
constexpr int kLoginTicketAt = 32;
// Command 3: a roster name, one byte per character, up to a zero byte or the end of byte 31.
constexpr int kRosterNameAt = 16;
constexpr int kRosterNameEnd = 32;
// Command 7 going out: the number of flagged tiles the claim uses.
constexpr int kClaimFlaggedAt = 17;
// Command 19: the chat text in GBK, then the chat-length bytes, a 32-bit number high byte first;
// the values 272 and 260 there mark a packet of the props plug-in, not a chat line.
constexpr int kChatTextAt = 16;
constexpr int kChatTextEnd = 216;
constexpr int kChatTextLimit = 100;  // characters of an outgoing line
constexpr int kChatLengthAt = 236;
constexpr uint32_t kPluginPacketMark = 272;
constexpr uint32_t kPluginPacketMarkShort = 260;
// Command 29: 1 in byte 15 when the reconnect was accepted.
constexpr int kReconnectAcceptedAt = 15;
// Command 17: fields 2-100 of a side's settlement row, one byte each from byte 16; the note flag
// in the low byte of value 2; the note text from byte 235 to 254 (a character that starts at 254
// takes byte 255 as its second).
constexpr int kSettlementFieldsAt = 16;
constexpr int kSettlementNoteFlagAt = 13;
constexpr int kSettlementNoteAt = 235;
constexpr int kSettlementNoteEnd = 255;
// The echo token that every queued packet carries back.
constexpr int kEchoTokenAt = 260;
// Command 16 from the server and the reconnect request: the reconnect number, low byte first.
constexpr int kReconnectIdAt = 268;

// Command numbers.
constexpr int16_t CmdDealTiles = 1;
constexpr int16_t CmdDiscard = 2;
constexpr int16_t CmdSeatName = 3;
constexpr int16_t CmdHandStart = 4;
constexpr int16_t CmdDrawTile = 5;
constexpr int16_t CmdTurn = 6;
constexpr int16_t CmdClaim = 7;
constexpr int16_t CmdFlowerReplaced = 8;
constexpr int16_t CmdHandEnd = 9;
constexpr int16_t CmdSpecialTile = 14;
constexpr int16_t CmdRevealTiles = 15;
constexpr int16_t CmdContinue = 16;
constexpr int16_t CmdSettlement = 17;
constexpr int16_t CmdLogin = 18;
constexpr int16_t CmdChat = 19;
constexpr int16_t CmdPlayerInfo = 20;
constexpr int16_t CmdPlayerLeft = 21;
constexpr int16_t CmdServerNotice = 22;
constexpr int16_t CmdPlayerReady = 23;
constexpr int16_t CmdKeepAlive = 24;
constexpr int16_t CmdReconnect = 28;
constexpr int16_t CmdReconnectResult = 29;
constexpr int16_t CmdTableSnapshot = 40;
constexpr int16_t CmdTableReset = 41;
constexpr int16_t CmdPluginData = 44;
constexpr int16_t CmdPropAction = 45;
constexpr int16_t CmdPropScoreReady = 46;

// What every sender fills and what ReadPacket produces.
struct MessageRecord {
    int16_t cmd = 0;
    uint8_t param1 = 0;
    uint8_t seat = 0;
    uint8_t param2 = 0;
    plat::CheckedArray<int16_t, kValueCount> value{};
};
