#pragma once
// The video panel of another seat on the table: its strip, open-video icon, frame and display.

class MainForm;

// Hides the video panel of view seat 1-3 (the strip, the icon, the frame and the display).
void HidePeerPanel(MainForm& m, int side);
