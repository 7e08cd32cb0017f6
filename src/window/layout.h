#pragma once
// Layout of the table surface for the screen scale, once at start-up: LayoutTable (the seats,
// video panels, command buttons, ready marks and location banner, with LayoutSeatLabels for the
// seat labels) and LayoutPanels (compass, clock, claim buttons, tiles, dice, message lines, chat
// box, bird, own camera and the table-information panel).

struct Client;

void LayoutTable(Client& c);
void LayoutSeatLabels(Client& c);
void LayoutPanels(Client& c);
