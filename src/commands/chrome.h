#pragma once
// The title bar of the table window under the mouse: the minimise and close buttons taking their
// plain, highlighted and pressed looks, dragging the window by its title strip, and the
// highlights of the bank button and the imgKoupai pictures. The frame itself is
// window/skin_frame.h.
#include <cstdint>

struct Client;

// Title-bar buttons; only member 0 of each array reacts.
void ImgClose_Click(Client& c, int index);
void ImgMin_Click(Client& c, int index);
void ImgClose_MouseDown(Client& c, int index, int button);
void ImgMin_MouseDown(Client& c, int index, int button);
void ImgClose_MouseUp(Client& c, int index, int button);
void ImgMin_MouseUp(Client& c, int index, int button);
void ImgClose_MouseMove(Client& c, int index);
void ImgMin_MouseMove(Client& c, int index);

// The drag strip and the window's background.
void LbMove_MouseDown(Client& c, int button);
void LbMove_MouseMove(Client& c);
void Form_MouseMove(Client& c);

// Highlights of the bank button and the imgKoupai pictures.
void Bank_MouseMove(Client& c);
void imgLocation_MouseMove(Client& c);
void imgKoupai_MouseMove(Client& c, int index);

// Binds the handlers above to the table window's controls.
void BindChromeEvents(Client& c);
