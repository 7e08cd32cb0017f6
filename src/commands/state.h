#pragma once
// State of the table window's commands: the props plug-in's pop-up over a seat, the card the
// plug-in asked for, and the file that keeps the video switch.
#include <cstdint>

#include "window/ini_file.h"

struct CommandsState {
    // The props plug-in's pop-up over a seat: -1 once it was asked for (no further request until
    // the pointer crosses the bare table), and 1 + the view side of the one that is open (0 none).
    int16_t PluginPopupArmed = 0;
    int16_t PluginPopupSeat = 0;
    // The player's card on the table was asked for by the plug-in (its key), not by the pointer.
    bool CardForPlugin = false;

    // vidiosetting.ini
    classIniFile SettingsIni;
};
