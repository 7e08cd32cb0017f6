#pragma once
// The mixer behind the real sound device: a fixed set of tracks, each holding the samples of one
// buffer, its play state, position, looping and gain, summed into 16-bit stereo output.
//
// The mixer does no locking and no allocation while mixing: the device backend calls Mix from
// its audio callback under its device lock and changes tracks under the same lock. Samples are
// shared pointers so that the old samples of a replaced track are freed by the caller, outside
// the lock.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/wave.h"

namespace plat {

// Gain factor of a volume in hundredths of a decibel: 0 gives 1, -2000 gives 0.1; -10000 and
// below give 0.
float GainFromHundredthsOfDb(int32_t hundredthsOfDb);

class Mixer {
  public:
    using Samples = std::shared_ptr<const PcmSamples>;
    static constexpr int kTracks = 5;

    // maxFrames: the largest number of frames that one Mix call writes without splitting.
    explicit Mixer(size_t maxFrames);

    // Puts new samples on a track, stopped, at the start, at full volume. Returns the samples
    // the track held before.
    Samples Load(int track, Samples samples);
    // Empties a track; returns the samples it held.
    Samples Release(int track);
    void Play(int track, bool looping);
    // Stops and rewinds.
    void Stop(int track);
    void SetGain(int track, float gain);

    bool Playing(int track) const;
    size_t Position(int track) const;

    // Writes interleaved stereo frames (out.size() / 2 of them): the sum of the playing tracks,
    // clipped to 16 bits. A track played once stops and rewinds at its end; a looping track
    // starts again from the beginning.
    void Mix(std::span<int16_t> out);

  private:
    struct Track {
        Samples samples;
        bool playing = false;
        bool looping = false;
        size_t position = 0;
        float gain = 1.0f;
    };
    bool Valid(int track) const { return track >= 0 && track < kTracks; }
    void MixTrack(Track& t, std::span<float> acc);

    std::array<Track, kTracks> tracks_;
    std::vector<float> acc_;
};

}  // namespace plat
