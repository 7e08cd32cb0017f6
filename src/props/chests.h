#pragma once
// The treasure chests of prop mode: a round of chests after the hand's results, with a countdown
// that opens a chest for a player who does not pick one.
#include <cstdint>

struct Client;

// Shows the chests and starts their five-second countdown; when no seat has a prize, shows the
// settlement instead.
void StartChestRound(Client& c);
// Shows the hand's settlement, then tells a running plug-in that it has been shown.
void ShowSettlementAndTellPlugin(Client& c);
// Opens chest index (0-4) for the own seat, or with -1 the other players' chests.
void OpenChest(Client& c, int16_t index);
// One tick of the chest countdown, run by the scheduler while the plug-in runs.
void ChestCountdown(Client& c);
