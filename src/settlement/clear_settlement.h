#pragma once
// The settlement's record cleared, in the parts that a table reset, a new hand, a new table or
// a new log-in start again.

struct Client;

// Each side's concealed-gang count of the settlement table and its score of the latest hand.
void ClearSettlement(Client& c);
// The settlement messages of the hand are counted from none again.
void ResetSettlementCount(Client& c);
// The result window no longer waits for the win animation to stop.
void DropWaitingResult(Client& c);
// No meat-bun choice.
void ClearMeatBunChoice(Client& c);
