#pragma once
// The ready answer: the player is ready for the next hand.

struct Client;

// Queues command 16 with the own seat bit and value(3) = 1.
void SendReadyAnswer(Client& c);
