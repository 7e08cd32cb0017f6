#pragma once
// State of the table window, its media and settings.
#include <array>
#include <cstdint>
#include <string>

#include "window/ini_file.h"

struct WindowState {
    // Layout factors: 1.0, or 800/1024 and 600/768 on a screen smaller than 1024 x 768.
    float ScreenScaleX = 1.0f;
    float ScreenScaleY = 1.0f;

    int16_t TitleButtonsIdle = 0;
    int16_t Browser1Closed = 0;
    std::array<int16_t, 9> ButtonDisabled{};
    std::array<int16_t, 9> ButtonHover{};

    // Sound switches (-1 on) and the shared sound files.
    int16_t MusicOn = 0;
    int16_t SystemSoundOn = 0;
    int16_t ActionSoundOn = 0;
    std::array<std::string, 7> SoundTable{};
    std::string SoundFolder;

    // Picture resource numbers of the command buttons: entry 2i the plain picture of button i,
    // 2i + 1 its highlighted picture.
    std::array<int32_t, 20> ButtonPictureIds{};
    // Dialog buttons: 0 OK, 1 its highlight, 2 Cancel, 3 its highlight, 4 switch off, 5 switch
    // on, 6 and 7 the two voice choices.
    std::array<int32_t, 8> DialogButtonPictureIds{};

    // Boss key.
    int16_t BossKeyUsed = 0;

    // Random seat-change show.
    int16_t ShuffleStep = 0;
    int16_t ShufflePending = 0;
    int16_t ShuffleShown = 0;
    std::array<std::string, 4> ShuffleCaptions{};

    // Embedded browsers: the address of the seat-change page.
    std::string GameAdUrl;

    // vidiosetting.ini
    classIniFile SettingsIni;
};
