#pragma once
// Layout of the table surface for the screen scale, once at start-up: LayoutTable (the seats,
// video panels, command buttons, ready marks and location banner, with LayoutSeatLabels for the
// seat labels) and LayoutPanels (compass, clock, claim buttons, tiles, dice, message lines, chat
// box, bird, own camera and the table-information panel).

struct Client;

// The window's size from the screen, with the skinned frame where there is room for it, and the
// scale of every layout: below 1024 x 768 the small layout, an 800 x 600 design.
void FitWindowToScreen(Client& c);
void LayoutTable(Client& c);
void LayoutSeatLabels(Client& c);
void LayoutPanels(Client& c);
