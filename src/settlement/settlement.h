#pragma once
// The settlement of a hand: the result board with each side's coin results, the players' figures
// and the hand history brought up to date, the continue prompt and the ready countdown, and the
// board stored in the result history.

struct Client;

// The lines the break between two hands puts into the system-message lines; the next hand's
// start takes them away.
inline constexpr const char* kContinuePromptLine = "请点击【继续】按钮继续游戏！";
inline constexpr const char* kStartsSoonLine = "游戏将在15秒内开始";

// Builds and shows the result board of the hand just settled (or leaves the showing to the
// scheduler while the win animation plays) and arms the next hand.
void ShowSettlement(Client& c);
// Once the win animation has stopped (the scheduler asks at each tick), its background goes and
// a result window that waited for it is shown, unless the window is minimised.
void ShowResultAfterAnimation(Client& c);
