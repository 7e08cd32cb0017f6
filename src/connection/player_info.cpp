/*
 * Decodes the body of a command-20 packet into a PlayerRecord, empties the profile part of such a
 * record, and works out a head picture from a figure code. ParsePlayerInfo reads fixed byte ranges
 * whose offsets come from packet_format.h. HeadPictureIndex needs only the code's text, not a
 * record. Nothing here keeps state between calls.
 */
#include "connection/player_info.h"

#include <vector>

#include "connection/codec.h"
#include "platform/core/text.h"

namespace {

// The figure code of a body whose field is empty.
constexpr const char* kDefaultFigure = "m1";
// Heads per letter: the male heads, then the female ones ("w").
constexpr int16_t kHeadsPerLetter = 10;

bool IsDigit(const std::string& ch) {
    return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
}

}  // namespace

void ParsePlayerInfo(PlayerRecord& t, const Packet& p) {
    t.Account = ReadByteText(p, kInfoAccountAt, kInfoAccountEnd);
    t.NickName = ReadMixedText(p, kInfoNickNameAt, kInfoNickNameEnd);
    t.FigureCode = ReadByteText(p, kInfoFigureCodeAt, kInfoFigureCodeEnd);
    // A decoded record therefore has a figure code even when the field was blank. ClearProfile
    // does leave the code empty, and HeadPictureIndex then gives 0, the same head as m1.
    if (t.FigureCode.empty()) t.FigureCode = kDefaultFigure;
    t.Sex = p[kInfoSexAt];
    t.Locality = ReadPairText(p, kInfoLocalityAt, kInfoLocalityEnd);
    t.Points = ReadLittleAmount(p, kInfoPointsAt);
    t.Credit = ReadLittleAmount(p, kInfoCreditAt);
    t.Coins = ReadLittleAmount(p, kInfoCoinsAt);
    t.SpareAmount1 = ReadLittleAmount(p, kInfoSpareAmount1At);
    t.SpareAmount2 = ReadLittleAmount(p, kInfoSpareAmount2At);
    t.SpareAmount3 = ReadLittleAmount(p, kInfoSpareAmount3At);
    t.SpareAmount4 = ReadLittleAmount(p, kInfoSpareAmount4At);
    t.LevelName = ReadPairText(p, kInfoLevelNameAt, kInfoLevelNameEnd);
    t.LoginCount = ReadLittleLong(p, kInfoLoginCountAt);
    t.DropCount = ReadLittleLong(p, kInfoDropCountAt);
    t.WinCount = ReadLittleLong(p, kInfoWinCountAt);
    t.LossCount = ReadLittleLong(p, kInfoLossCountAt);
    t.Title = ReadPairText(p, kInfoTitleAt, kInfoTitleEnd);
    t.VoiceSet = ReadByteText(p, kInfoVoiceSetAt, kInfoVoiceSetEnd);
    t.VoicePart = ReadByteText(p, kInfoVoicePartAt, kInfoVoicePartEnd);
    t.UserId = ReadLittleAmount(p, kInfoUserIdAt);
}

void ClearProfile(PlayerRecord& r) {
    r.NickName.clear();
    r.FigureCode.clear();
    r.Sex = 0;
    r.Locality.clear();
    r.Points = r.Credit = r.Coins = 0;
    r.SpareAmount1 = r.SpareAmount2 = r.SpareAmount3 = r.SpareAmount4 = 0;
    r.LevelName.clear();
    r.LoginCount = r.DropCount = r.WinCount = r.LossCount = 0;
}

// The length is counted in characters after the split. Only a first character of "w" chooses the
// female heads; any other one falls to the male heads.
int16_t HeadPictureIndex(const std::string& figureCode) {
    std::vector<std::string> code = plat::SplitChars(figureCode);
    int number = 0;
    if (code.size() == 2 && IsDigit(code[1])) {
        number = code[1][0] - '0';
    } else if (code.size() == 3 && IsDigit(code[1]) && IsDigit(code[2])) {
        number = 10 * (code[1][0] - '0') + (code[2][0] - '0');
    }
    // Tested before the letter is looked at, so w0 gives 0 and not 10.
    if (number == 0) return 0;
    int16_t index = static_cast<int16_t>(number - 1);
    // Example: w3 gives 3 - 1 = 2, then 2 + 10 = 12. For w11 the index 10 is past the last head
    // and becomes 0, and the letter then makes it 10.
    if (index >= kHeadsPerLetter) index = 0;
    if (code[0] == "w") index += kHeadsPerLetter;
    return index;
}
