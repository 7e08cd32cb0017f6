#include "props/prop_host.h"

#include "client/client.h"
#include "commands/player_card.h"
#include "connection/flags.h"
#include "connection/packet_format.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/waits.h"
#include "platform/ui/controls.h"
#include "props/held_packets.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_display.h"
#include "props/state.h"
#include "table/state.h"
#include "window/main_form.h"

namespace {

// The kinds of rec_state: the action sound's switch, whether a seat's panel shows live video,
// whether the connection is up.
constexpr int32_t kActionSoundState = 1;
constexpr int32_t kVideoState = 2;
constexpr int32_t kConnectionState = 3;
// What setbankstate tells the plug-in when a window of the table opens over its bank.
constexpr int32_t kBankCovered = 2;
// The time the plug-in is given to save the player's props before the table is left.
constexpr float kPluginSaveSeconds = 0.25f;
// The settlement's phases while the plug-in runs: its results awaited, the settlement shown.
constexpr int16_t kSettlementAwaited = 1;
constexpr int16_t kSettlementShown = 2;

}  // namespace

PropsState& PropsOf(Client& c) {
    return c.props->State();
}

const PropsState& PropsOf(const Client& c) {
    return c.props->State();
}

PropHost::PropHost(Client& c) : c_(c), state_(std::make_unique<PropsState>()) {}

PropHost::~PropHost() = default;

void PropHost::SetSwitch(int16_t propsSwitch) {
    state_->Prop_swicth = propsSwitch;
}

void PropHost::SetInitParam(int16_t initParam) {
    state_->PropInitParam = initParam;
}

void PropHost::TableLaidOut() {
    state_->PropExitAfterSettlement = 0;
    state_->PropSettlementPhase = 0;
}

void PropHost::TableCleared() {
    state_->PropExitAfterSettlement = 0;
    state_->PropSettlementPhase = 0;
    state_->PropDisplayCleared = 0;
}

void PropHost::LoggedIn() {
    ForgetHeldPackets(c_);
    state_->PropReinitPending = 0;
}

void PropHost::Connected(bool up) {
    if (!PropPluginRuns(c_)) return;
    int16_t flag = up ? On : 0;
    state_->PropPlugin->rec_state(kConnectionState, flag, kNoSeat);
}

// The plug-in may write into the packet it gets: it gets a copy, so that the received packet
// stays as it came for the rest of its reading.
void PropHost::Receive(const Packet& packet) {
    if (!PropPluginRuns(c_)) return;
    Packet copy = packet;
    state_->PropPlugin->Rec_MSG(copy);
}

void PropHost::ScoreReady(const Packet& packet) {
    if (state_->Prop_GameDllState <= 0) return;
    state_->PropScoreWait = On;
    Receive(packet);
}

bool PropHost::HoldForNextHand(const Packet& packet) {
    return HoldBack(c_, packet);
}

// The plug-in is started with the first player information of a table that uses it; a table
// without it, or the switch of the command line off, keeps it off for the rest of the
// connection.
void PropHost::PlayerInfo(bool tableHasProps) {
    PropsState& p = *state_;
    if (tableHasProps && p.Prop_swicth == 1) {
        if (p.Prop_GameDllState == 0) InitProp(c_);
    } else {
        p.Prop_GameDllState = -1;
    }
}

// The plug-in learns of a player with money; a refusal unloads it for the rest of the
// connection. The plug-in shows the player in place of the head picture.
bool PropHost::SeatPlayer(int side) {
    if (!PropPluginRuns(c_) || c_.roster.PlayerInfo[side].Coins <= 0) return false;
    const PlayerRecord& p = c_.roster.PlayerInfo[side];
    const SeatRecord& seat = c_.table.custom[side];
    const auto sideArgument = static_cast<int16_t>(side);
    int16_t seatArgument = seat.SeatBit != 0 ? seat.SeatBit : PowerOfTwo(sideArgument);
    bool accepted =
        state_->PropPlugin->SetUserinfo(p.NickName, seat.name, seatArgument, sideArgument,
                                        p.Credit != 0, p.Sex, p.Title, p.FigureCode);
    if (!accepted) {
        const bool due = SettlementAwaitsPlugin(c_);
        Exit();
        state_->Prop_GameDllState = -1;
        SettleWithoutPlugin(c_, due);
    }
    c_.main.Tou[side].SetVisible(false);
    c_.main.Tou[side].SetEnabled(false);
    return PropPluginRuns(c_);
}

void PropHost::SeatVideo(int side, bool noLiveVideo) {
    if (!PropPluginRuns(c_)) return;
    int16_t flag = noLiveVideo ? On : 0;
    state_->PropPlugin->rec_state(kVideoState, flag, static_cast<int16_t>(side));
}

void PropHost::SeatsAssigned() {
    if (!PropPluginRuns(c_)) return;
    for (int16_t side = 1; side <= 3; ++side)
        state_->PropPlugin->ClearUser(side);
}

void PropHost::PlayerGone(int side) {
    if (PropPluginRuns(c_)) state_->PropPlugin->ClearUser(static_cast<int16_t>(side));
}

// The other seats' heads stand again (the plug-in is told their panels are in use) and stay
// disabled; the plug-in starts over from its configuration.
void PropHost::HeadsBackAndStartOver() {
    PropsState& p = *state_;
    for (int16_t side = 1; side <= 3; ++side) {
        int16_t liveVideo = 0;
        p.PropPlugin->rec_state(kVideoState, liveVideo, side);
        c_.main.Tou[side].SetVisible(true);
    }
    p.PropPlugin->Ainit(std::string(kPluginConfiguration) + ".xml");
}

// Once after each hand played the plug-in starts over for the players who stay.
void PropHost::PlayerLeft(bool handPlayed) {
    PropsState& p = *state_;
    if (!(PropPluginRuns(c_) && handPlayed && IsOn(p.PropReinitPending))) return;
    p.PropReinitPending = 0;
    HeadsBackAndStartOver();
}

void PropHost::HandStart() {
    ReleaseHeldPackets(c_);
    state_->PropReinitPending = On;
}

// The registration hid the heads; they stand for the hand, disabled, so that the whisper and
// the card come from the plug-in. The own head stands too: the plug-in has no figure of its
// own to show there, and a running camera lies over it.
void PropHost::HandStarted() {
    if (!PropPluginRuns(c_)) return;
    c_.main.Tou[0].SetVisible(true);
    HeadsBackAndStartOver();
}

// A new deal clears the prop display while the own hand is still empty.
void PropHost::Deal() {
    if (c_.table.custom[0].ConcealedCount == 0 && state_->Prop_GameDllState > 0) {
        ClearPropDisplay(c_);
    }
}

// The card the plug-in asked for does not outlast its hand.
void PropHost::HandEnd() {
    HoldUntilNextHand(c_);
    HidePluginCard(c_);
}

bool PropHost::SettlementComplete() {
    PropsState& p = *state_;
    // Only a hand handed to the plug-in waits: the scheduler shows its settlement once.
    if (p.Prop_GameDllState <= 0) return false;
    p.PropHandEnded = On;
    p.PropSettlementPhase = kSettlementAwaited;
    p.PropSeatGold.clear();
    p.PropResultTexts.clear();
    p.PropPrizeTexts = {};
    if (p.PropPlugin) p.PropPlugin->InitShowEnd();
    return true;
}

// The side's result text in its "|"-separated pieces, and its gold; both are taken, and the
// prize texts go with them.
std::optional<PropSideResult> PropHost::TakeSideResult(int side) {
    PropsState& p = *state_;
    if (side < 0) return std::nullopt;
    auto at = static_cast<size_t>(side);
    if (at >= p.PropResultTexts.size() || p.PropResultTexts[at].empty()) return std::nullopt;
    p.PropPrizeLines.clear();
    const std::string& text = p.PropResultTexts[at];
    for (size_t from = 0;;) {
        size_t bar = text.find('|', from);
        p.PropPrizeLines.push_back(text.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    PropSideResult result{p.PropPrizeLines, at < p.PropSeatGold.size() ? p.PropSeatGold[at] : 0};
    if (at < p.PropSeatGold.size()) p.PropSeatGold[at] = 0;
    p.PropResultTexts[at].clear();
    p.PropPrizeTexts = {};
    return result;
}

// An unload put off until the settlement has been shown happens now.
void PropHost::SettlementShown() {
    PropsState& p = *state_;
    if (!IsOn(p.PropExitAfterSettlement)) {
        p.PropSettlementPhase = kSettlementShown;
        return;
    }
    Exit();
    p.PropSettlementPhase = 0;
}

void PropHost::KeyDown(int16_t& keyCode) {
    if (PropPluginRuns(c_)) state_->PropPlugin->SetKeyDown(keyCode);
}

void PropHost::BankCovered() {
    if (PropPluginRuns(c_)) state_->PropPlugin->setbankstate(kBankCovered);
}

std::optional<bool> PropHost::ShowPlayerPopup(int16_t side) {
    if (!PropPluginRuns(c_)) return std::nullopt;
    return state_->PropPlugin->ShowWqVideo(side, true, 0);
}

void PropHost::ClosePlayerPopup(int16_t side) {
    if (PropPluginRuns(c_)) state_->PropPlugin->ShowWqVideo(side, false, 0);
}

void PropHost::ActionSoundSwitched(int16_t& on) {
    if (PropPluginRuns(c_)) state_->PropPlugin->rec_state(kActionSoundState, on, kNoSeat);
}

void PropHost::WindowRestored() {
    if (PropPluginRuns(c_)) state_->PropPlugin->FixBuffPos();
}

void PropHost::BeforeLeaving() {
    if (!PropPluginRuns(c_)) return;
    state_->PropPlugin->UpdataMyProp(false);
    WaitSeconds(c_, kPluginSaveSeconds);
}

void PropHost::Exit() {
    int16_t flag = 0;
    ExitProp(c_, flag);
}

// A player quitting while the settlement waits for the plug-in's results: the unload waits for
// the settlement.
void PropHost::ExitWhenSettled() {
    if (state_->PropSettlementPhase == kSettlementAwaited) {
        state_->PropExitAfterSettlement = On;
    } else {
        Exit();
    }
}

void PropHost::ShutDown() {
    int16_t flag = 1;
    ExitProp(c_, flag);
    state_->PropPlugin.reset();
}
