#pragma once
// The hu and flower breakdown of the result board: for each side the winning patterns with
// their flowers, the total flower count, every gang and every penalty with what it earns or
// costs each side, written into the four main lists of the result board line by line aligned.

struct Client;

// Appends the breakdown of the settled hand to the result board's lists State(0..3).
void ShowHuBreakdown(Client& c);
