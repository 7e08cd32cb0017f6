#pragma once
// The claim buttons (0 听, 1 对, 2 杠, 3 胡, 4 过), the gang choice pictures and the right click
// on the table that passes.
struct Client;

void Operation_Click(Client& c, int index);
void Gang_Click(Client& c, int index);
void Pic1_MouseUp(Client& c, int button);
void Pic2_MouseUp(Client& c, int button);

// Connects the tile images, the claim buttons, the choice pictures and the table's right click.
void BindTableInputEvents(Client& c);
