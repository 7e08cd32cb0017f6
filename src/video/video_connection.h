#pragma once
// The video connection of a hand: the own camera over the own head picture, the log-in to the
// video server, one channel per other player, and the teardown at the hand's end. Each step runs
// once per hand (VideoGuards); the teardown lets the next hand's steps run again.
#include <cstdint>

struct Client;

// Opens the own camera once per hand.
void OpenLocalCamera(Client& c);
// Logs in to the video server once per hand; a spectator (watching) logs in nowhere, the seat it
// shows being another player's, but its step lets the hand's teardown run again all the same.
void LoginVideoServer(Client& c, bool watching);
// Gives each other player a channel once per hand.
void AssignVideoChannels(Client& c);
// Shuts the peer video down once per hand.
void CloseAllVideo(Client& c);
// The transport's answer to a log-in: 2 is logged in.
void OnVideoLoginState(Client& c, int16_t state);
// The transport's log-in answer goes to OnVideoLoginState.
void BindLoginEvents(Client& c);
