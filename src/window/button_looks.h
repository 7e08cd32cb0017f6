#pragma once
// The looks of the command bar's nine buttons AnNiu(0-8): each has a plain and a highlighted
// picture; the start button's plain one follows the hand count and the start switch, and it has a
// "继续" (continue) picture for the wait for the next hand.
#include <cstdint>

struct Client;

// The start button shows its "继续" (continue) picture, as it does while the next hand is awaited.
void ShowContinueLook(Client& c);
// Shows a button's highlighted look and marks it lit; nothing for a button already lit. The start
// button's looks are its start looks on a new table (startLooks: no hand yet and the start switch
// on), else its continue looks.
void LightButton(Client& c, int16_t index, bool startLooks);
// Puts a lit button back to its plain look (the start button's as startLooks chooses) and clears
// its highlight; nothing for a button that is not lit.
void UnlightButton(Client& c, int16_t index, bool startLooks);
// Button `index` of the bar (kStartButton, kLatestResultButton, kAllResultsButton) is enabled,
// or disabled.
void EnableButton(Client& c, int index, bool enabled);
// While a running table is restored the send, chat and start buttons take no click: their flags
// are set, their controls disabled, and each shows its highlighted look.
void HoldBarForRestore(Client& c);
// The restore is over (the table is live again, or left): the send and chat buttons take clicks
// again, and the start button's control is enabled while its flag stays for the start rule to
// clear; the three show their plain looks, the start button's as startLooks chooses. Nothing
// while no restore holds the bar.
void ReleaseBarAfterRestore(Client& c, bool startLooks);
// The bank button lit under the pointer, or back to its plain look when it is lit.
void LightBank(Client& c);
void UnlightBank(Client& c);
// imgKoupai picture `index` (0-1) lit under the pointer; both back to their plain looks where
// they are lit.
void LightKoupai(Client& c, int index);
void UnlightKoupai(Client& c);
// While the imgKoupai pictures show, each lit one back to its plain look (a picture that does not
// load leaves the control as it is).
void PutKoupaiBack(Client& c);
