#pragma once
// The skinned frame and title bar of the table window.

struct Client;

void DrawSkinFrame(Client& c);
