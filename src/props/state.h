#pragma once
// State of the props plug-in host and the treasure chests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "props/plugin.h"

struct PropsState {
    // 0 no plug-in, -1 not available (or starting), 1 props, 2 props with treasure chests.
    int16_t Prop_GameDllState = 0;
    int16_t PropPluginReady = 0;
    std::unique_ptr<PropPluginApi> PropPlugin;

    // The plug-in's next outgoing item.
    std::string PropSendPicture;
    std::string PropSendText;
    std::vector<uint8_t> PropSendPacket;
    int32_t PropSendKind = -1;
    std::vector<int32_t> PropTextGeometry;
    std::vector<int32_t> PropTextStyle;

    // The hand's prop results.
    std::vector<std::string> PropResultTexts;
    std::vector<double> PropSeatGold;
    std::vector<std::string> PropPrizeTexts;
    // The pieces of one result or prize text, split at "|".
    std::vector<std::string> PropPrizeLines;

    // Treasure chests.
    int16_t ChestCountdownOn = 0;
    int16_t ChestCountdown = 0;
    int16_t ChestPicked = 0;

    int16_t PropExitAfterSettlement = 0;
    int16_t PropSettlementPhase = 0;
};
