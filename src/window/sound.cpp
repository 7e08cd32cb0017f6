#include "window/sound.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster_state.h"
#include "platform/core/errors.h"
#include "platform/sound/sound.h"
#include "platform/ui/controls.h"
#include "window/state.h"

namespace {

constexpr int kShared = plat::Sound::kSharedBuffer;
// The voice buffers play 8 dB down.
constexpr int32_t kVoiceVolume = -800;

// Every file played sits in a folder: a voice name refused by VoicePrefix leaves only its ending
// ("08.wav"), which must not be looked for in the working folder. (An empty name is a sound that
// is not there.)
bool InSoundFolder(const std::string& file) {
    return file.empty() || file.find('/') != std::string::npos;
}

}  // namespace

void BuildSoundTable(Client& c) {
    std::string program = c.app.ProgramPath();
    c.win.SoundTable = {
        "",
        program + "/../common/music/majiang.wav",  // the background loop
        program + "/../common/music/dapai.wav",    // a discard
        program + "/../common/music/qupai.wav",    // the deal and the seat-wind draw
        program + "/../common/music/xipai.wav",    // the wall shuffle
        program + "/../common/music/zhise.wav",    // the dice
        program + "/../common/music/tishi.wav",    // the countdown warning
    };
    c.win.SoundFolder = VoiceFolderPath(c);
}

void InitSound(Client& c) {
    if (!c.app.GetSound().OpenDevice()) c.win.ActionSoundOn = 0;
}

void PlaySound(Client& c, const std::string& file, bool looping) {
    plat::Sound& sound = c.app.GetSound();
    if (sound.HasBuffer(kShared)) {
        if (!sound.Stop(kShared) || !sound.Release(kShared)) {
            c.win.ActionSoundOn = 0;
            return;
        }
    }
    // From here failures only mean that nothing plays.
    if (!InSoundFolder(file) || !sound.CreateBuffer(kShared, file)) return;
    sound.Play(kShared, looping);
}

void StopSound(Client& c) {
    plat::Sound& sound = c.app.GetSound();
    if (sound.HasBuffer(kShared) && !sound.Stop(kShared)) c.win.ActionSoundOn = 0;
}

void SetSoundVolume(Client& c, int32_t volume) {
    plat::Sound& sound = c.app.GetSound();
    if (!sound.HasBuffer(kShared) || volume < 0 || volume > 3000) return;
    if (!sound.SetVolume(kShared, volume - 3000)) c.win.ActionSoundOn = 0;
}

void PlayVoiceChannel(Client& c, const std::string& file, int16_t channel) {
    if (channel < 0 || channel > 3) return;
    plat::Sound& sound = c.app.GetSound();
    int buffer = plat::VoiceBuffer(channel);
    // Every failure here is ignored.
    if (sound.HasBuffer(buffer)) {
        sound.Stop(buffer);
        sound.Release(buffer);
    }
    if (!InSoundFolder(file) || !sound.CreateBuffer(buffer, file)) return;
    sound.Play(buffer, false);
    sound.SetVolume(buffer, kVoiceVolume);
}

std::string VoiceFolderPath(const Client& c) {
    return c.app.ProgramPath() + "/../common/dailan/";
}

std::string VoicePrefix(const Client& c, int side) {
    const PlayerRecord& p = c.roster.PlayerInfo[side];
    // The server's texts must not lead the name out of the sound folder.
    for (const std::string* part : {&p.VoiceSet, &p.VoicePart}) {
        if (part->find_first_of("/\\") != std::string::npos ||
            part->find("..") != std::string::npos) {
            return {};
        }
    }
    return c.win.SoundFolder + "v" + p.VoiceSet + p.VoicePart + std::to_string(p.Sex) +
           std::to_string(p.VoiceVariant);
}

std::string TileVoiceFile(const Client& c, int side, int tileCode) {
    std::string prefix = VoicePrefix(c, side);
    if (prefix.empty()) return {};
    int suit = (tileCode / 16) & 15;
    int rank = tileCode & 15;
    if (suit == 4) {
        suit = 8;
    } else if (suit == 8) {
        suit = 4;
    }
    return prefix + std::to_string(suit) + std::to_string(rank) + ".wav";
}

void SwitchMusic(Client& c, bool on) {
    c.win.MusicOn = on ? On : 0;
}

void SwitchSystemSound(Client& c, bool on) {
    c.win.SystemSoundOn = on ? On : 0;
}

void SwitchActionSound(Client& c, bool on) {
    c.win.ActionSoundOn = on ? On : 0;
}

int16_t& ActionSoundSwitchForPlugin(Client& c) {
    return c.win.ActionSoundOn;
}

void UpdateSoundFolder(Client& c) {
    c.win.SoundFolder = VoiceFolderPath(c);
}
