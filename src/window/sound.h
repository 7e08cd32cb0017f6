#pragma once
// Sound effects, the background loop and the players' voices.
#include <cstdint>
#include <string>

struct Client;

void BuildSoundTable(Client& c);
void InitSound(Client& c);
void StopSound(Client& c);
// Plays a wave file once or looping on the one shared buffer, ending the sound before it.
void PlaySound(Client& c, const std::string& file, bool looping);
// Volume in hundredths of a decibel below full (0 full, 10000 silent).
void SetSoundVolume(Client& c, int32_t volume);
// Plays a voice on the buffer of a relative side 0-3.
void PlayVoiceChannel(Client& c, const std::string& file, int16_t channel);
