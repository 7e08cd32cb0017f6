#include "window/sound.h"

#include "client/client.h"

// The sound device comes with the sound subsystem; until then the client is silent.
void BuildSoundTable(Client&) {}
void InitSound(Client&) {}
void StopSound(Client&) {}
void PlaySound(Client&, const std::string&, bool) {}
void SetSoundVolume(Client&, int32_t) {}
void PlayVoiceChannel(Client&, const std::string&, int16_t) {}
