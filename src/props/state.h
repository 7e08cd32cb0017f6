#pragma once
// State of the props plug-in host and the treasure chests: the props folder's own. The client's
// PropHost owns it; the props procedures and the tests reach it with PropsOf.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "platform/ui/picture.h"
#include "props/plugin.h"

// Prop_GameDllState of a plug-in with treasure chests.
inline constexpr int16_t kPropsWithChests = 2;

struct PropsState {
    // 0 no plug-in, -1 not available (or starting), 1 props, 2 props with treasure chests.
    int16_t Prop_GameDllState = 0;
    int16_t PropPluginReady = 0;
    std::unique_ptr<PropPluginApi> PropPlugin;
    // From the command line: the props switch, and the parameter the plug-in starts with.
    int16_t Prop_swicth = 0;
    int16_t PropInitParam = 0;

    // The plug-in's next outgoing item.
    std::string PropSendPicture;
    std::string PropSendText;
    std::vector<uint8_t> PropSendPacket;
    int32_t PropSendKind = -1;
    std::vector<int32_t> PropTextGeometry;
    std::vector<int32_t> PropTextStyle;
    // The plug-in's packets dropped in a row because too many packets wait to be sent.
    int64_t PropPacketsDropped = 0;

    // The end of a hand in prop mode: the settlement waits for the plug-in's results.
    int16_t PropHandEnded = 0;
    int16_t PropScoreWait = 0;
    // The plug-in awaits its re-initialisation after a hand start.
    int16_t PropReinitPending = 0;

    // The hand's prop results.
    std::vector<std::string> PropResultTexts;
    std::vector<double> PropSeatGold;
    PrizeTexts PropPrizeTexts{};
    // The pieces of one result or prize text, split at "|".
    std::vector<std::string> PropPrizeLines;

    // The chests as the plug-in laid them out when it started, and their two pictures decoded
    // once for every chest image to share (when a chest first shows after the plug-in handed
    // them over).
    ChestLayout Chests;
    bool ChestLooksMade = false;
    plat::Picture ChestClosedLook;
    plat::Picture ChestOpenedLook;

    // A timed prop text: shown, and the props timer's ticks so far and until it goes.
    bool PropTextShowing = false;
    int32_t PropTextTicks = 0;
    int32_t PropTextTickLimit = 0;

    // The plug-in's packets held back until the next hand starts: A for the first one of group
    // 129, B for the first one of group 386 between hands, each while its flag is set.
    int16_t HoldPropPacketA = 0;
    int16_t HoldPropPacketB = 0;
    Packet HeldPropPacketA{};
    Packet HeldPropPacketB{};

    // Treasure chests: the countdown in seconds and the ticks within its current second.
    int16_t ChestCountdownOn = 0;
    int16_t ChestCountdown = 0;
    int16_t ChestTick = 0;
    int16_t ChestPicked = 0;
    // The chest stage runs: from the chests shown until the settlement after their result.
    bool ChestStageRuns = false;
    // Per view side the chest image chosen, -1 none.
    plat::CheckedArray<int16_t, 4> ChestChoice{-1, -1, -1, -1};
    // The result phase on the props timer: running, its ticks so far and its length.
    bool ChestResultShowing = false;
    int32_t ChestResultTick = 0;
    int32_t ChestResultTicks = 1;
    // Per side the chest label, the gold shown so far and the gold added per tick; the widest
    // label and the digits of the largest gold, for the result label.
    plat::CheckedArray<std::string, 4> ChestResultNames{};
    plat::CheckedArray<double, 4> ChestGoldShown{};
    plat::CheckedArray<float, 4> ChestGoldStep{};
    int32_t ChestNameWidth = 0;
    int32_t ChestGoldDigits = 1;

    int16_t PropExitAfterSettlement = 0;
    int16_t PropSettlementPhase = 0;
    int16_t PropDisplayCleared = 0;
};

struct Client;

// The client's props state (defined with the host, props/prop_host.cpp).
PropsState& PropsOf(Client& c);
const PropsState& PropsOf(const Client& c);
