#include "platform/sound/sdl_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <span>

#include "platform/sdllib/sdl_library.h"

namespace plat {
namespace {

// The sound libraries under SDL print their own complaints about a missing card to standard
// error, several lines of them; while the device is looked for, standard error goes nowhere.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

// Holds SDL's lock of the device, which keeps the callback out while the tracks change.
class SdlSound::DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        sdl::Sdl().LockAudioDevice(device_);
    }
    ~DeviceLock() { sdl::Sdl().UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

SdlSound::SdlSound(std::function<void(const std::string&)> trace)
    : trace_(std::move(trace)), mixer_(kCallbackFrames) {}

SdlSound::~SdlSound() {
    if (device_ != 0) sdl::Sdl().CloseAudioDevice(device_);
    if (subsystemUp_) sdl::Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::OpenDevice() {
    if (device_ != 0) return true;
    std::string failure;
    {
        QuietStandardError quiet;
        failure = Open();
    }
    if (failure.empty()) return true;
    if (trace_) trace_("sound open failed: " + failure);
    // One line for the person at the terminal; the table plays on without sound.
    if (!silentReported_) std::fputs("no sound device: the table is silent\n", stderr);
    silentReported_ = true;
    return false;
}

std::string SdlSound::Open() {
    if (!sdl::SdlAvailable()) return "the SDL library cannot be loaded";
    if (!subsystemUp_) {
        // SDL's audio brings up its event queue, which would take over SIGINT and SIGTERM and
        // turn them into events that nothing here reads: the program must still stop on them.
        // (At default priority, so a window system that wants SDL's handlers can still ask.)
        sdl::Sdl().SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
        if (sdl::Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return sdl::Sdl().GetError();
        subsystemUp_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = &SdlSound::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = sdl::Sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) return sdl::Sdl().GetError();
    device_ = id;
    sdl::Sdl().PauseAudioDevice(device_, 0);
    return {};
}

void SdlSound::Callback(void* self, uint8_t* stream, int len) {
    auto* sound = static_cast<SdlSound*>(self);
    std::span<int16_t> out(reinterpret_cast<int16_t*>(stream),
                           static_cast<size_t>(len) / sizeof(int16_t));
    sound->mixer_.Mix(out);
}

bool SdlSound::CreateBuffer(int buffer, const std::filesystem::path& file) {
    if (!ValidBuffer(buffer) || device_ == 0) return false;
    Mixer::Samples fresh;
    if (auto clip = ReadWaveFile(file)) {
        if (auto pcm = ToDeviceSamples(*clip, kRate))
            fresh = std::make_shared<const PcmSamples>(std::move(*pcm));
    }
    Mixer::Samples old;
    {
        DeviceLock lock(device_);
        old = mixer_.Load(buffer, fresh);
    }
    loaded_[buffer] = fresh != nullptr;
    return loaded_[buffer];
}

bool SdlSound::HasBuffer(int buffer) const {
    return ValidBuffer(buffer) && loaded_[buffer];
}

bool SdlSound::Play(int buffer, bool looping) {
    if (!HasBuffer(buffer)) return false;
    DeviceLock lock(device_);
    mixer_.Play(buffer, looping);
    return true;
}

bool SdlSound::Stop(int buffer) {
    if (!HasBuffer(buffer)) return false;
    DeviceLock lock(device_);
    mixer_.Stop(buffer);
    return true;
}

bool SdlSound::Release(int buffer) {
    if (!HasBuffer(buffer)) return false;
    Mixer::Samples old;
    {
        DeviceLock lock(device_);
        old = mixer_.Release(buffer);
    }
    loaded_[buffer] = false;
    return true;
}

bool SdlSound::SetVolume(int buffer, int32_t hundredthsOfDb) {
    if (!HasBuffer(buffer) || hundredthsOfDb < kVolumeSilent || hundredthsOfDb > kVolumeFull)
        return false;
    float gain = GainFromHundredthsOfDb(hundredthsOfDb);
    DeviceLock lock(device_);
    mixer_.SetGain(buffer, gain);
    return true;
}

}  // namespace plat
