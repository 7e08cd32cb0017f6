#pragma once
// Sound effects, the background loop and the players' voices: the six table sounds, the folder
// of the voice files, the sound device, the shared effect buffer and the four voice buffers.
//
// Effects and voices play only while ActionSoundOn is -1; the callers test it. A sound failure
// on the shared buffer clears ActionSoundOn; nothing is ever reported to the caller.
#include <cstdint>
#include <string>

struct Client;

// SoundTable entries; entry 0 stays empty.
constexpr int kSoundBackgroundLoop = 1;
constexpr int kSoundDiscard = 2;
constexpr int kSoundDeal = 3;
constexpr int kSoundWallShuffle = 4;
constexpr int kSoundDice = 5;
constexpr int kSoundCountdownWarning = 6;

// The switches of the music, the system sounds and the action sounds (-1 on).
void SwitchMusic(Client& c, bool on);
void SwitchSystemSound(Client& c, bool on);
void SwitchActionSound(Client& c, bool on);
// The action sound's switch itself, for the props plug-in's rec_state, which answers in the value
// it is given: the one write to the window's record from outside its folder.
int16_t& ActionSoundSwitchForPlugin(Client& c);
// SoundFolder follows the players' voices (VoiceFolderPath).
void UpdateSoundFolder(Client& c);

// Fills SoundTable entries 1-6 and SoundFolder from the program folder.
void BuildSoundTable(Client& c);
// Opens the sound device; a failure clears ActionSoundOn, and the client stays silent.
void InitSound(Client& c);
// Stops the shared buffer and rewinds it.
void StopSound(Client& c);
// Plays a wave file once or looping on the one shared buffer, ending the sound before it.
void PlaySound(Client& c, const std::string& file, bool looping);
// Volume of the shared buffer, 0 (30 dB down) to 3000 (full); other values are ignored.
void SetSoundVolume(Client& c, int32_t volume);
// Plays a voice once on the buffer of a relative side 0-3, 8 dB down; other channels are
// ignored.
void PlayVoiceChannel(Client& c, const std::string& file, int16_t channel);

// The folder of the voice files: the program folder followed by "/../common/dailan/". What
// BuildSoundTable, the hand reset and the settings dialog write into SoundFolder.
std::string VoiceFolderPath(const Client& c);
// The start of every voice file name of a relative side 0-3: SoundFolder, "v", the side's
// VoiceSet and VoicePart, then Sex and VoiceVariant in decimal. "" when the server's VoiceSet or
// VoicePart holds "/", "\" or "..": such a name plays nothing.
std::string VoicePrefix(const Client& c, int side);
// The voice file of a discarded tile: the prefix, the suit digit (the suit nibble with 4 and 8
// exchanged: 1 honours, 2 条, 8 万, 4 筒), the rank and ".wav".
std::string TileVoiceFile(const Client& c, int side, int tileCode);
