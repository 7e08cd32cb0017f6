#pragma once
// A received chat packet (command 19), taken as soon as it is read, before dispatch: a packet
// of the props plug-in goes to the plug-in, any other is a chat line and is shown.
#include "connection/packet_format.h"

struct Client;

// The plug-in's packets go whole to its Rec_MSG (nothing when it does not run); the rest are
// shown as chat lines.
void ReceiveChatPacket(Client& c, const MessageRecord& info, const Packet& msg);

// Decodes the chat text of msg, shows a quick phrase's bubble beside the sender's side (info.seat
// seen from the own seat) and plays its voice, and writes the line to the history and the panel;
// a line from another seat makes the chat button blink.
void ShowChatLine(Client& c, const MessageRecord& info, const Packet& msg);
// One step of the chat button's blink (the scheduler's blink slot): its lit and plain faces by
// turns while blinks are left, then the plain face.
void BlinkChatButton(Client& c);
// The chat button does not blink.
void StopChatBlink(Client& c);
