#pragma once
// Layout of the table surface for the screen scale.

struct Client;

void LayoutTable(Client& c);
void LayoutPanels(Client& c);
