/*
 * Builds the settings dialog and runs its five switches and its OK and Cancel buttons. The
 * constructor lays out the captions and the first switch; Form_Load then loads the other four,
 * places them beside their captions and draws each from the current state of its option. A click
 * acts at once and flips that switch's entry in PendingMarks, so Cancel needs no copy of the old
 * settings. BindSettingsEvents must run before the form loads, since it installs the load handler.
 */
#include "commands/settings_form.h"

#include <string>

#include "client/client.h"
#include "commands/settings_dialog.h"
#include "commands/state.h"
#include "commands/video_setting.h"
#include "connection/flags.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "platform/ui/controls.h"
#include "props/prop_host.h"
#include "video/peer_video.h"
#include "window/dialog_style.h"
#include "window/ini_file.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/resources.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Entries of DialogButtonPictureIds.
constexpr int kOkPicture = 0;
constexpr int kCancelPicture = 2;
constexpr int kOnLook = 4;   // 关闭: the option is on, a click switches it off
constexpr int kOffLook = 5;  // 开启: the option is off, a click switches it on
constexpr int kMandarinLook = 6;
constexpr int kDialectLook = 7;

// The index of a switch in Command2, and equally in Image1, PendingMarks and kCaptionTops. The
// order counts: Form_Load indexes its three sound flags with 0-2, and Command1_Click clears the
// marks from kMusic to kDialect.
constexpr int kMusic = 0, kSystemSound = 1, kActionSound = 2, kDialect = 3, kVideo = 4;
constexpr float kCaptionTops[5] = {40, 96, 152, 208, 256};

void Look(Client& c, int index, int entry) {
    LoadGifResource(c, c.win.DialogButtonPictureIds[static_cast<size_t>(entry)], "GIF",
                    c.VosSet.Command2[index]);
}

void OnOffLook(Client& c, int index, int16_t flag) {
    Look(c, index, flag == 0 ? kOffLook : kOnLook);
}

bool MandarinVoices(const Client& c) {
    return c.roster.PlayerInfo[0].VoiceSet == "00";
}

void StartMusic(Client& c) {
    PlaySound(c, c.win.SoundTable[kSoundBackgroundLoop], true);
    SetSoundVolume(c, 3000);
}

void VideoOff(Client& c, const std::string& path) {
    WriteVideoSwitch(c, path, "0");
    c.video->SwitchOff();
    Look(c, kVideo, kOffLook);
}

void VideoOn(Client& c, const std::string& path) {
    WriteVideoSwitch(c, path, "1");
    c.video->SwitchOn();
    Look(c, kVideo, kOnLook);
}

// Which way to toggle comes from the running video state, not from the value in the file.
void ToggleVideo(Client& c) {
    std::string path = VideoSwitchFile(c);
    if (!Is_File_Exist(path, "vidiosetting.ini")) {
        // A file that went missing is made again with video on; nothing else changes.
        WriteVideoSwitch(c, path, "1");
    } else if (c.video->Enabled()) {
        VideoOff(c, path);
    } else {
        VideoOn(c, path);
    }
}

// The own side speaks Mandarin: every side takes the local dialect's voices.
void ChooseDialect(Client& c) {
    UseDialectVoices(c);
    Look(c, kDialect, kDialectLook);
}

}  // namespace

VosSetForm::VosSetForm(plat::App& app) : Form(app, "VosSet") {
    SetCaption("音效设置");
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    // The form itself is sized in twips; the controls inside it are placed in pixels, by the scale
    // mode set above.
    Move(0, 0, 220 * plat::kTwipsPerPixel, 365 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("VosSet", "Picture"));
    for (int i = 0; i < 5; ++i) {
        plat::Image& caption = Image1.Define(i);
        caption.SetStretch(true);
        caption.SetPicture(StoredPicture("VosSet", "Image1" + std::to_string(i)));
        caption.Move(16, kCaptionTops[i], 91, 35);
    }
    plat::Image& first = Command2.Define(0);
    first.SetMousePointer(kPointerCustom);
    first.Move(127, 43, 65, 30);
    for (int i = 0; i < 2; ++i)
        Command1.Define(i).SetMousePointer(kPointerCustom);
}

namespace VosSet {

void Form_Load(Client& c) {
    VosSetForm& f = c.VosSet;
    MakeDialogTranslucent(f);
    for (int i = 0; i < 2; ++i) {
        plat::Image& button = f.Command1[i];
        button.SetWidth(65);
        button.SetHeight(30);
        LoadGifResource(c, c.win.DialogButtonPictureIds[i == 0 ? kOkPicture : kCancelPicture],
                        "GIF", button);
    }
    f.Command1[0].Move(30, 320);
    // Counts from OK's place and width, so OK must be placed first: 30 + 1.4 * 65 = 121, which
    // leaves 26 pixels between the two buttons.
    f.Command1[1].Move(f.Command1[0].Left() + 1.4f * f.Command1[0].Width(), f.Command1[0].Top());
    // Members 1-4 must exist before the loop below indexes all five.
    for (int i = 1; i <= 4; ++i)
        f.Command2.Load(i).SetVisible(true);
    f.Command2[kVideo].SetToolTipText("设置将在下次入座生效");
    for (int i = 0; i < 5; ++i) {
        f.PendingMarks[static_cast<size_t>(i)] = 0;
        plat::Image& button = f.Command2[i];
        const plat::Image& caption = f.Image1[i];
        // For switch 0 this gives 16 + 91 + 20 = 127 and 40 + 3 = 43, the place the constructor
        // already gave it.
        button.Move(caption.Left() + caption.Width() + 20, caption.Top() + 3, 65, 30);
        // Every switch shows the state of its option, the sound switches too: a sound turned
        // off before the dialog is first made (no sound device) shows 开启.
        const int16_t sounds[3] = {c.win.MusicOn, c.win.SystemSoundOn, c.win.ActionSoundOn};
        int entry = 0;
        if (i <= kActionSound) entry = sounds[i] == 0 ? kOffLook : kOnLook;
        if (i == kDialect) entry = MandarinVoices(c) ? kMandarinLook : kDialectLook;
        if (i == kVideo) entry = c.video->Enabled() ? kOnLook : kOffLook;
        Look(c, i, entry);
    }
}

void Command2_Click(Client& c, int index) {
    if (index < 0 || index > 4) return;
    int16_t& mark = c.VosSet.PendingMarks[static_cast<size_t>(index)];
    // Flips between 0 and -1: ~0 is -1 and ~-1 is 0, so two clicks cancel out. It happens before
    // the switch acts, and also for a dialect click that changes nothing else.
    mark = static_cast<int16_t>(~mark);
    // A reference, not a copy: the flags read after a Switch call below are the ones that call
    // left behind.
    const WindowState& w = c.win;
    switch (index) {
        case kMusic:
            if (w.MusicOn == On) {
                SwitchMusic(c, false);
                StopSound(c);
                Look(c, kMusic, kOffLook);
            } else {
                SwitchMusic(c, true);
                StartMusic(c);
                Look(c, kMusic, kOnLook);
            }
            break;
        case kSystemSound:
            SwitchSystemSound(c, w.SystemSoundOn != On);
            OnOffLook(c, kSystemSound, w.SystemSoundOn);
            break;
        case kActionSound:
            SwitchActionSound(c, w.ActionSoundOn != On);
            OnOffLook(c, kActionSound, w.ActionSoundOn);
            // The plug-in hears of the switch and may answer in it.
            c.props->ActionSoundSwitched(ActionSoundSwitchForPlugin(c));
            break;
        case kDialect:
            // When the own voices are not "00", a click changes nothing but the mark.
            if (MandarinVoices(c)) {
                ChooseDialect(c);
                UpdateSoundFolder(c);
            }
            break;
        case kVideo:
            ToggleVideo(c);
            break;
        default:
            break;
    }
}

// OK (0) only hides the dialog and clears the marks, as the clicks have already acted. Cancel (1)
// first toggles the marked options from their present state: music that was on and clicked once is
// off with mark -1, so Cancel starts it again; clicked twice it is on with mark 0 and is left
// alone. A video click is not undone.
void Command1_Click(Client& c, int index) {
    if (index < 0 || index > 1) return;
    VosSetForm& f = c.VosSet;
    const WindowState& w = c.win;
    f.Hide();
    if (index == 1) {
        if (f.PendingMarks[kMusic] != 0) {
            SwitchMusic(c, w.MusicOn == 0);
            if (w.MusicOn != 0) {
                StartMusic(c);
                Look(c, kMusic, kOnLook);
            } else {
                StopSound(c);
                Look(c, kMusic, kOffLook);
            }
        }
        if (f.PendingMarks[kSystemSound] != 0) {
            SwitchSystemSound(c, w.SystemSoundOn == 0);
            OnOffLook(c, kSystemSound, w.SystemSoundOn);
        }
        if (f.PendingMarks[kActionSound] != 0) {
            // The plug-in is not told of this one.
            SwitchActionSound(c, w.ActionSoundOn == 0);
            OnOffLook(c, kActionSound, w.ActionSoundOn);
        }
        if (f.PendingMarks[kDialect] != 0 && MandarinVoices(c)) {
            ChooseDialect(c);
            RestoreMaleVoiceParts(c);
        }
    }
    // Runs for OK and Cancel alike. The form is only hidden, so a mark left set here would make a
    // Cancel at the next showing toggle an option nobody had clicked.
    for (int i = kMusic; i <= kDialect; ++i)
        f.PendingMarks[static_cast<size_t>(i)] = 0;
}

}  // namespace VosSet

void BindSettingsEvents(Client& c) {
    c.commands.SettingsIni = ProgramIniFile(c.app, "vidiosetting.ini");
    VosSetForm& f = c.VosSet;
    f.OnLoad = [&c] { VosSet::Form_Load(c); };
    f.Command2.Events().Click = [&c](int i) { VosSet::Command2_Click(c, i); };
    f.Command1.Events().Click = [&c](int i) { VosSet::Command1_Click(c, i); };
}
