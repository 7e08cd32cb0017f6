#pragma once
// State of the table window, its media and settings.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/checked_array.h"
#include "platform/render/browser.h"
#include "platform/ui/picture.h"
#include "window/ini_file.h"

// The buttons of the bar; entries of ButtonDisabled: the send and chat buttons, the start button
// and the two result buttons.
inline constexpr int kButtons = 9;
inline constexpr int kSendButton = 0, kChatButton = 1;
inline constexpr int kStartButton = 2, kLatestResultButton = 5, kAllResultsButton = 6;

struct WindowState {
    // Layout factors: 1.0, or 800/1024 and 600/768 on a screen smaller than 1024 x 768.
    float ScreenScaleX = 1.0f;
    float ScreenScaleY = 1.0f;

    int16_t TitleButtonsIdle = 0;
    int16_t Browser1Closed = 0;
    plat::CheckedArray<int16_t, kButtons> ButtonDisabled{};
    plat::CheckedArray<int16_t, kButtons> ButtonHover{};

    // Sound switches (-1 on) and the shared sound files.
    int16_t MusicOn = 0;
    int16_t SystemSoundOn = 0;
    int16_t ActionSoundOn = 0;
    plat::CheckedArray<std::string, 7> SoundTable{};
    std::string SoundFolder;

    // Picture tables: picture resource numbers by role, built once at start-up.
    plat::CheckedArray<int16_t, 20> ButtonPictureIds{};
    plat::CheckedArray<int16_t, 225> TilePictureTable{};
    plat::CheckedArray<int16_t, 18> ClaimButtonPictureIds{};
    plat::CheckedArray<int16_t, 16> DicePictureIds{};
    plat::CheckedArray<int16_t, 8> ActionWordPictureIds{};
    plat::CheckedArray<int16_t, 20> AvatarPictureIds{};
    // Dialog buttons: 0 OK, 1 its highlight, 2 Cancel, 3 its highlight, 4 switch off, 5 switch
    // on, 6 and 7 the two voice choices.
    plat::CheckedArray<int16_t, 8> DialogButtonPictureIds{};
    plat::CheckedArray<int16_t, 4> CompassPictureIds{};
    plat::CheckedArray<int16_t, 4> KoupaiPictureIds{};
    plat::CheckedArray<int16_t, 3> ActionBubblePictureIds{};
    plat::CheckedArray<int16_t, 3> FlowerBubblePictureIds{};
    plat::CheckedArray<int16_t, 3> FlowerBubblePictureIdsAlt{};
    plat::CheckedArray<int16_t, 6> VideoSkinPictureIds{};
    plat::CheckedArray<int16_t, 13> VideoButtonPictureIds{};
    plat::CheckedArray<int16_t, 6> SmallDicePictureIds{};

    // Highlights that follow the mouse: the bank button and the two imgKoupai pictures.
    int16_t BankHover = 0;
    plat::CheckedArray<int16_t, 2> KoupaiHover{};

    // Boss key.
    int16_t BossKeyUsed = 0;

    // Random seat-change show.
    int16_t ShuffleStep = 0;
    int16_t ShufflePending = 0;
    int16_t ShuffleShown = 0;
    plat::CheckedArray<std::string, 4> ShuffleCaptions{};

    // Embedded browsers: the address of the seat-change page and the documents whose
    // context-menu event the window answers.
    std::string GameAdUrl;
    std::shared_ptr<plat::WebDocument> M_Dom1;
    std::shared_ptr<plat::WebDocument> M_Dom2;

    // Numbered pictures once decoded, by resource label ("GIF/201"): every control that shows
    // the same picture (a tile, a button look) shares its bitmap, and loading it again is a
    // look-up. The program's few hundred numbered pictures bound it.
    std::unordered_map<std::string, plat::Picture> DecodedPictures;

    // Sections of the ini files whose write failed, in the order they were written, waiting to
    // be written again at the end of a hand (ini_writes.h).
    std::vector<UnsavedIniSection> UnsavedIniSections;
};
