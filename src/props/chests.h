#pragma once
// The treasure chests of prop mode: after a hand's results every side that won a chest gets a
// group of five; the player picks one of the own group within five seconds (or one is picked),
// the others' picks are drawn, the chosen chests open in the middle of the table, the gold
// counts up in the props label, the opened chests go to their owners, then the settlement.
#include <cstdint>

struct Client;

// Shows the chests and starts their five-second countdown; when no side has a chest, shows the
// settlement instead.
void StartChestRound(Client& c);
// Shows the hand's settlement, then tells a running plug-in that it has been shown.
void ShowSettlementAndTellPlugin(Client& c);
// A chest image clicked: the player's pick, while the countdown runs.
void ImgProp_Click(Client& c, int index);
// Opens the own chest index (0-4), or with -1 the other sides' drawn chests.
void OpenChest(Client& c, int16_t index);
// One tick of the chest countdown, run by the scheduler while the plug-in runs.
void ChestCountdown(Client& c);
// tick -1 prepares the result label; a tick below the result's length draws one frame of the
// gold counting up; any other the final result.
void ShowChestResult(Client& c, int32_t tick);
// One tick of the props timer: a timed prop text's count, or the chests' result.
void TimerProp_Timer(Client& c);
// The result phase's tick of the props timer: the next frame, or the final result, the opened
// chests' way to their owners and the settlement.
void ChestResultTimer(Client& c);
