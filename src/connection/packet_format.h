#pragma once
// The 272-byte packet of the game connection: where each field lies, the command numbers, and the
// record the program fills from a packet and encodes into one.
#include <cstdint>

#include "platform/core/checked_array.h"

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
// Command 20, one player's information. Texts end at their first zero byte or at the end of
// their field; amounts are unsigned 64-bit and counts 32-bit numbers, low byte first.
constexpr int kInfoNickNameAt = 16;  // mixed single- and double-byte text
constexpr int kInfoNickNameEnd = 48;
constexpr int kInfoFigureCodeAt = 48;  // one byte per character
constexpr int kInfoFigureCodeEnd = 64;
constexpr int kInfoSexAt = 64;
constexpr int kInfoLocalityAt = 72;  // double-byte characters only
constexpr int kInfoLocalityEnd = 80;
constexpr int kInfoPointsAt = 80;
constexpr int kInfoCreditAt = 88;
constexpr int kInfoCoinsAt = 96;
constexpr int kInfoSpareAmount1At = 104;
constexpr int kInfoLevelNameAt = 112;  // double-byte characters only
constexpr int kInfoLevelNameEnd = 128;
constexpr int kInfoSpareAmount2At = 128;
constexpr int kInfoSpareAmount3At = 136;
constexpr int kInfoSpareAmount4At = 144;
constexpr int kInfoLoginCountAt = 152;
constexpr int kInfoDropCountAt = 156;
constexpr int kInfoWinCountAt = 160;
constexpr int kInfoLossCountAt = 164;
constexpr int kInfoAccountAt = 168;  // one byte per character
constexpr int kInfoAccountEnd = 184;
constexpr int kInfoTitleAt = 184;  // double-byte characters only
constexpr int kInfoTitleEnd = 208;
constexpr int kInfoReadyAt = 208;     // 1: the player has pressed ready
constexpr int kInfoVoiceSetAt = 210;  // one byte per character
constexpr int kInfoVoiceSetEnd = 218;
constexpr int kInfoVoicePartAt = 218;  // one byte per character
constexpr int kInfoVoicePartEnd = 226;
constexpr int kInfoUserIdAt = 226;
constexpr int kInfoWealthAt = 234;        // the wealth multiple, 0 none
constexpr int kInfoDiceDoublingAt = 238;  // 1: the table doubles by the dice points
constexpr int kInfoCoinCapAt = 240;       // 1: each player's coin result is capped
constexpr int kInfoNoPropsAt = 255;       // non-zero: no props plug-in at this table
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
// Command 9: the side's coin amount of the hand, a 64-bit two's-complement number, low byte
// first; 0 in the low byte of value 1 negates it.
constexpr int kHandAmountAt = 16;
// Command 16 from the server: byte 11 announces a seat change (continue question) or names the
// seats told to change rooms (gold check); the wealth factor, low byte first (continue question).
constexpr int kContinueSeatChangeAt = 11;
constexpr int kContinueWealthAt = 16;
// Command 21: 1 in byte 8 when the name's first byte was sent one higher; 1 in byte 11 for a
// ready countdown of 10 seconds; the account name of the player who left.
constexpr int kLeftNameShiftedAt = 8;
constexpr int kLeftShortCountdownAt = 11;
constexpr int kLeftNameAt = 16;
constexpr int kLeftNameEnd = 32;
// Command 22: the notice text in GBK.
constexpr int kNoticeTextAt = 16;
constexpr int kNoticeTextEnd = 216;
// Command 23: the account name of the player who is ready.
constexpr int kReadyNameAt = 16;
constexpr int kReadyNameEnd = 32;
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
