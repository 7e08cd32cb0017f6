#pragma once
// The sound output of tests and headless runs: nothing is heard; every operation is recorded
// and written to the trace as one line, with "failed" after the operation when it failed:
//
//   sound open
//   sound off                  (the output switched off on purpose: nothing opens)
//   sound load <file> buffer=<n>
//   sound play <file> buffer=<n> loop=<0|1>
//   sound stop <file> buffer=<n>
//   sound release <file> buffer=<n>
//   sound volume <file> buffer=<n> volume=<hundredths of a dB>
//
// Files are read and checked as the real output reads them, so a missing or broken file fails
// to load here too. A test can make the device unavailable, or make the next operation of a
// kind fail, to reach the program's failure paths.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/sound.h"

namespace plat {

class RecordingSound final : public Sound {
  public:
    enum class Op { Open, Load, Play, Stop, Release, Volume };

    struct Event {
        Event(Op op, bool ok, int buffer = -1, std::string file = {}, bool looping = false,
              int32_t volume = 0)
            : op(op),
              ok(ok),
              buffer(buffer),
              file(std::move(file)),
              looping(looping),
              volume(volume) {}
        Op op;
        bool ok;
        int buffer;
        std::string file;
        bool looping;
        int32_t volume;
    };

    // What a buffer holds now, as far as the recording knows. A sound played once counts as
    // playing until it is stopped or replaced: there is no time in a recording.
    struct BufferState {
        std::string file;  // empty: no sound in the buffer
        bool playing = false;
        bool looping = false;
        int32_t volume = kVolumeFull;
    };

    // Whether a device opens: there is one, there is none, or the sound is switched off on
    // purpose (its open is traced as "sound off", no failure).
    enum class Device { Present, Missing, SwitchedOff };

    explicit RecordingSound(std::function<void(const std::string&)> trace = {},
                            Device device = Device::Present);

    bool OpenDevice() override;
    bool DeviceOpen() const override { return open_; }
    bool CreateBuffer(int buffer, const std::filesystem::path& file) override;
    bool HasBuffer(int buffer) const override;
    bool Play(int buffer, bool looping) override;
    bool Stop(int buffer) override;
    bool Release(int buffer) override;
    bool SetVolume(int buffer, int32_t hundredthsOfDb) override;

    const std::vector<Event>& Events() const { return events_; }
    // Events of one kind that worked, in order.
    std::vector<Event> Succeeded(Op op) const;
    const BufferState& Buffer(int buffer) const { return buffers_.at(buffer); }
    void Clear() { events_.clear(); }

    // The next operation of this kind fails (and is recorded as failed).
    void FailNext(Op op) { failNext_[static_cast<size_t>(op)] = true; }

  private:
    bool TakeFailure(Op op);
    void Record(Event e);

    std::function<void(const std::string&)> trace_;
    Device device_;
    bool open_ = false;
    std::array<BufferState, kBufferCount> buffers_{};
    std::array<bool, 6> failNext_{};
    std::vector<Event> events_;
};

}  // namespace plat
