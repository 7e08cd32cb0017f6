#include "practice_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chest_art.h"

namespace practice_plugin {
namespace {

using namespace practice_props;

// What an outgoing item asks of the client.
constexpr int32_t kSystemMessage = 0;
constexpr int32_t kPropText = 1;
constexpr int32_t kPacket = 2;
constexpr int32_t kWhisper = 3;
constexpr int32_t kKey = 4;
constexpr int32_t kPlayerCard = 5;

// Keys: F2 asks the client for Alt, then C, which opens its chat history; F3, F4 and F5 a
// whisper to the player on the left, across and on the right; F6 the players' cards in turn.
constexpr int16_t kF2 = 113, kF3 = 114, kF5 = 116, kF6 = 117;
constexpr int16_t kAlt = 18;
constexpr int16_t kLetterC = 67;
// setbankstate: the bank was clicked.
constexpr int32_t kBankClicked = 0;
// rec_state kinds.
constexpr int32_t kConnection = 3;
// Colours 0x00BBGGRR: of the result lines and of the prop texts.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;
// A prop text lasts this many ticks of this many milliseconds.
constexpr int32_t kTextTickMs = 100;
constexpr int32_t kBankTextTicks = 40;
constexpr int32_t kCardTextTicks = 20;
constexpr int32_t kTextPoints = 12;
constexpr int32_t kCentred = 2;
// The item used between hands.
constexpr int16_t kLuckyCharm = 1;

// The chests in design pixels of the full layout: three rows of five, the own group lowest.
constexpr int32_t kClosedW = 64, kClosedH = 56, kOpenedW = 72, kOpenedH = 60;
constexpr int32_t kChestStep = 84, kFirstChestLeft = 512 - kClosedW / 2 - 2 * kChestStep;
constexpr int32_t kGroupTops[] = {440, 360, 280};
constexpr int32_t kCentre[] = {512, 330};
constexpr int32_t kLabelAnchor[] = {512, 196};
// Where an opened chest rests per view side: left of the own hand, under each other head.
constexpr int32_t kSeatTargets[4][2] = {{40, 510}, {20, 100}, {362, 100}, {706, 100}};
// The left of each view side's head, for its pop-up text.
constexpr int32_t kHeadLefts[] = {20, 20, 362, 706};
// The count-up: ticks of this many milliseconds.
constexpr int16_t kCountUpMs = 100, kCountUpTicks = 20;

std::string Digits8(int32_t colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", colour);
    return buf;
}

std::string Flag(bool on) {
    return on ? "1" : "0";
}

std::string ItemText(uint8_t item, uint8_t count) {
    return std::string(ItemName(item)) + "×" + std::to_string(count);
}

int BitIndex(int16_t seatBit) {
    for (int i = 0; i < 4; ++i)
        if (seatBit == (1 << i)) return i;
    return -1;
}

}  // namespace

void PracticePlugin::Log(const std::string& line) {
    if (log_.is_open()) log_ << line << '\n' << std::flush;
}

int32_t PracticePlugin::Px(int32_t v) const {
    return layout_ == 1 ? v : static_cast<int32_t>(std::lround(v * 0.78125));
}

void PracticePlugin::Say(const std::string& text) {
    trovel::SendItem item;
    item.kind = kSystemMessage;
    item.text = text;
    queue_.push_back(std::move(item));
}

void PracticePlugin::ShowText(const std::string& text, int32_t width, int32_t height, int32_t left,
                              int32_t top, int32_t ticks) {
    trovel::SendItem item;
    item.kind = kPropText;
    item.text = text;
    item.geometry = {Px(width), Px(height), Px(left), Px(top)};
    item.style = {kTextTickMs, ticks, kTextPoints, kYellow, kCentred};
    queue_.push_back(std::move(item));
}

void PracticePlugin::Send(int16_t kind, int16_t v1, int16_t v2, int16_t v3) {
    // The own seat index is the view side of seat index 0.
    const int own = SideOfSeat(0);
    const Bytes p =
        Message(kPropAction, static_cast<uint8_t>(own < 0 ? 0 : 1 << own), {kind, v1, v2, v3});
    trovel::SendItem item;
    item.kind = kPacket;
    item.packet.assign(p.begin(), p.end());
    queue_.push_back(std::move(item));
}

void PracticePlugin::Ask(int32_t kind, int side) {
    trovel::SendItem item;
    item.kind = kind;
    item.text = std::to_string(side);
    queue_.push_back(std::move(item));
}

int PracticePlugin::SideOfSeat(int seatIndex) const {
    // The own seat index, from any player whose seat and side are known.
    for (int side = 0; side < 4; ++side) {
        const int seat = BitIndex(players_[side].seat);
        if (players_[side].present && seat >= 0) return ((seat + side) % 4 - seatIndex + 4) % 4;
    }
    return -1;
}

bool PracticePlugin::Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                             const std::string& name) {
    if (!log_.is_open()) log_.open(programFolder + "/practice-plugin.log", std::ios::app);
    layout_ = layout == 1 ? 1 : 2;
    Log("Initdll " + std::to_string(layout) + " " + std::to_string(initParam) + " " + name);
    Say("道具已就绪：点击仓库查看道具，F2 打开聊天记录");
    Say("F3/F4/F5 对上家/对家/下家说悄悄话，F6 依次看玩家资料");
    return true;
}

bool PracticePlugin::GetBaoInfo(trovel::ChestInfo& chests) {
    for (int i = 0; i < TROVEL_CHESTS; ++i)
        chests.positions[i] = {Px(kFirstChestLeft + (i % 5) * kChestStep), Px(kGroupTops[i / 5])};
    chests.centre = {Px(kCentre[0]), Px(kCentre[1])};
    for (int side = 0; side < 4; ++side)
        chests.seatTargets[side] = {Px(kSeatTargets[side][0]), Px(kSeatTargets[side][1])};
    chests.labelAnchor = {Px(kLabelAnchor[0]), Px(kLabelAnchor[1])};
    chests.resultTiming = {kCountUpMs, kCountUpTicks};
    chests.closedSize = {Px(kClosedW), Px(kClosedH)};
    chests.openedSize = {Px(kOpenedW), Px(kOpenedH)};
    chests.closedPicture = ClosedChestGif(chests.closedSize[0], chests.closedSize[1]);
    chests.openedPicture = OpenedChestGif(chests.openedSize[0], chests.openedSize[1]);
    Log("GetBaoInfo 1");
    return true;
}

int32_t PracticePlugin::CheckSendBuff() {
    if (!queue_.empty()) Log("CheckSendBuff " + std::to_string(queue_.size()));
    return static_cast<int32_t>(queue_.size());
}

void PracticePlugin::GetSendBuff(trovel::SendItem& item) {
    if (queue_.empty()) {
        Log("GetSendBuff -1");
        return;
    }
    item = std::move(queue_.front());
    queue_.pop_front();
    std::string what = item.text;
    if (item.kind == kPacket) {
        Bytes p{};
        std::copy(item.packet.begin(), item.packet.end(), p.begin());
        what = std::to_string(p[kCommandAt]) + " " + std::to_string(Value(p, 0));
    }
    Log("GetSendBuff " + std::to_string(item.kind) + " " + what);
}

void PracticePlugin::Rec_MSG(trovel::Packet& packet) {
    Bytes p;
    std::copy(packet.begin(), packet.end(), p.begin());
    const int command = p[kCommandAt];
    Log("Rec_MSG " + std::to_string(command) +
        (command == kPropAction ? " " + std::to_string(Value(p, 0)) : ""));
    if (command == kChestData) {
        chests_ = {};
        for (int seat = 0; seat < kSeats; ++seat) {
            const int side = SideOfSeat(seat);
            if (side >= 0) chests_[side] = ReadChest(p, seat);
        }
        scoreReady_ = false;
    } else if (command == kScoreReady) {
        scoreReady_ = true;
    } else if (command == kPropAction) {
        Answer(p);
    }
}

void PracticePlugin::Answer(const Bytes& p) {
    switch (Value(p, 0)) {
        case kChestBooked: {
            std::string text = "宝箱已入账：" + std::to_string(Value(p, 1)) + "金币";
            if (Value(p, 2) != 0 && Value(p, 3) > 0)
                text += "，" + ItemText(static_cast<uint8_t>(Value(p, 2)),
                                        static_cast<uint8_t>(Value(p, 3)));
            Say(text);
            break;
        }
        case kItemUsed:
            if (Value(p, 3) == 1) {
                Say("使用了一个" + std::string(ItemName(Value(p, 1))) + "，仓库里还有" +
                    std::to_string(Value(p, 2)) + "个");
            } else {
                Say("仓库里没有" + std::string(ItemName(Value(p, 1))) + "了");
            }
            break;
        case kBankContents: {
            std::string text = "仓库：" + std::to_string(Little(p, kBodyAt, 8)) + "金币";
            for (int code = 1; code <= kItemCodes; ++code)
                text += "，" + std::string(ItemName(code)) + " " +
                        std::to_string(p[kBodyAt + 8 + code - 1]);
            // Above the bank, for four seconds.
            ShowText(text, 420, 26, 516, 626, kBankTextTicks);
            break;
        }
        default:
            break;
    }
}

void PracticePlugin::InitShowEnd() {
    Log("InitShowEnd");
}

int32_t PracticePlugin::GetScoreInfo(trovel::ScoreInfo& info) {
    if (!scoreReady_) {
        Log("GetScoreInfo 0");
        return 0;
    }
    scoreReady_ = false;
    for (int side = 0; side < 4; ++side) {
        const ChestRecord& r = chests_[side];
        info.resultTexts[side].clear();
        info.chestLabels[side].clear();
        info.prizeLines[side].clear();
        info.gold[side] = 0;
        if (!r.won) continue;
        const std::string name = players_[side].present ? players_[side].nickName : "玩家";
        info.gold[side] = r.gold;
        info.chestLabels[side] = name + "：";
        info.resultTexts[side] = "宝箱：" + std::to_string(r.gold) + "金币" + Digits8(kRed);
        if (r.item != 0 && r.count > 0) {
            info.prizeLines[side] = "获得" + ItemText(r.item, r.count);
            info.resultTexts[side] += "|道具：" + ItemText(r.item, r.count) + Digits8(kBlue);
        }
    }
    Log("GetScoreInfo 1");
    return 1;
}

void PracticePlugin::InitShowNext(bool show) {
    Log("InitShowNext " + Flag(show));
    if (show) {
        // A new hand: the last hand's chests are gone.
        chests_ = {};
        chestsOpen_ = false;
        return;
    }
    // The settlement is shown: a lucky charm for the next hand.
    Send(kUseItem, kLuckyCharm);
}

void PracticePlugin::ShowGif(int16_t which, bool show) {
    Log("ShowGif " + std::to_string(which) + " " + Flag(show));
    if (which != 1) return;
    chestsOpen_ = show;
    // The own chest opened is reported; the whispers and the cards wait for the player's keys.
    const ChestRecord& own = chests_[0];
    if (show && own.won) {
        Send(kChestOpened, static_cast<int16_t>(std::min<uint32_t>(own.gold, 32767)), own.item,
             own.count);
    }
}

bool PracticePlugin::SetUserinfo(const std::string& nickName, const std::string& account,
                                 int16_t seat, int16_t side, bool hasCredit, uint8_t sex,
                                 const std::string& title, const std::string& figureCode) {
    Log("SetUserinfo " + std::to_string(side) + " " + std::to_string(seat) + " " + nickName + " " +
        account + " " + Flag(hasCredit) + " " + std::to_string(sex) + " " + title + " " +
        figureCode);
    if (side < 0 || side > 3 || BitIndex(seat) < 0) return false;
    players_[side] = {true, nickName, title, seat};
    return true;
}

bool PracticePlugin::ClearUser(int16_t side) {
    Log("ClearUser " + std::to_string(side));
    if (side < 1 || side > 3) return false;
    players_[side] = {};
    return true;
}

bool PracticePlugin::Ainit(const std::string& file) {
    Log("Ainit " + file);
    return true;
}

void PracticePlugin::rec_state(int32_t kind, int16_t& flag, int16_t side) {
    Log("rec_state " + std::to_string(kind) + " " + std::to_string(flag) + " " +
        std::to_string(side));
    // The plug-in plays no sound and shows no video: only the connection matters to it.
    if (kind == kConnection) {
        if (flag == 0) {
            connectionLost_ = true;
        } else if (connectionLost_) {
            connectionLost_ = false;
            Say("道具服务已重新连接");
        }
    }
}

void PracticePlugin::SetKeyDown(int16_t& keyCode) {
    Log("SetKeyDown " + std::to_string(keyCode));
    if (keyCode == kF2) {
        Ask(kKey, kAlt);
        Ask(kKey, kLetterC);
    } else if (keyCode >= kF3 && keyCode <= kF5) {
        Ask(kWhisper, keyCode - kF3 + 1);
    } else if (keyCode == kF6) {
        // Left, across, right, then the own card, and round again.
        Ask(kPlayerCard, nextCard_);
        nextCard_ = (nextCard_ + 1) % 4;
    }
}

void PracticePlugin::setbankstate(int32_t state) {
    Log("setbankstate " + std::to_string(state));
    if (state == kBankClicked) Send(kBankQuery);
}

void PracticePlugin::FixBuffPos() {
    // The plug-in has no windows of its own to place again.
    Log("FixBuffPos");
}

bool PracticePlugin::ShowWqVideo(int16_t side, bool show, int32_t reserved) {
    Log("ShowWqVideo " + std::to_string(side) + " " + Flag(show) + " " + std::to_string(reserved));
    if (!show || side < 0 || side > 3 || !players_[side].present || chestsOpen_) return false;
    // The pop-up: the player's name and title under the head, for two seconds.
    const Player& p = players_[side];
    const int32_t top = side == 0 ? 650 : 100;
    ShowText(p.nickName + " · " + p.title, 200, 24, kHeadLefts[side], top, kCardTextTicks);
    return true;
}

void PracticePlugin::UpdataMyProp(bool flag) {
    Log("UpdataMyProp " + Flag(flag));
}

void PracticePlugin::InitExit(int16_t& flag) {
    Log("InitExit " + std::to_string(flag));
    players_ = {};
    chests_ = {};
    scoreReady_ = false;
    chestsOpen_ = false;
    connectionLost_ = false;
    nextCard_ = 1;
    queue_.clear();
}

void PracticePlugin::Failed(const char* member, const char* what) noexcept {
    try {
        Log(std::string("failed ") + member + ": " + what);
    } catch (...) {
    }
}

}  // namespace practice_plugin

TROVEL_PLUGIN(practice_plugin::PracticePlugin)
