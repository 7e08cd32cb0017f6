#pragma once
// The video connection of a hand: the own camera over the own head picture, the log-in to the
// video server, one channel per other player, and the teardown at the hand's end.

struct Client;

// Opens the own camera once per hand.
void OpenLocalCamera(Client& c);
// Logs in to the video server once per hand.
void LoginVideoServer(Client& c);
// Gives each other player a channel once per hand.
void AssignVideoChannels(Client& c);
// Shuts the peer video down once per hand.
void CloseAllVideo(Client& c);
