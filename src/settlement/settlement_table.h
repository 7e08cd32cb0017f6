#pragma once
// The settlement messages of a hand (command 17): one row of the settlement table per message;
// the fourth starts the settlement, or hands the end of the hand to the props plug-in.

struct Client;

// Takes the current message (info and Msg) as one side's settlement row.
void OnSettlementRow(Client& c);
