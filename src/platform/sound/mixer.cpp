/*
 * Sums up to five tracks of samples into interleaved 16-bit stereo. Load, Play, Stop and SetGain
 * change the track state that Mix reads and advances. Mix adds the playing tracks into a float
 * buffer allocated once by the constructor, then rounds and clips the sum into the output.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/sound.h"

namespace plat {

float GainFromHundredthsOfDb(int32_t hundredthsOfDb) {
    if (hundredthsOfDb <= Sound::kVolumeSilent) return 0.0f;
    if (hundredthsOfDb >= 0) return 1.0f;
    // An amplitude factor is 10^(dB/20), and hundredths make the divisor 2000: -600 gives 10^-0.3,
    // about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

// Two floats per frame, and at least one frame, so that Mix advances on each pass even for a
// maxFrames of 0.
Mixer::Mixer(size_t maxFrames) : acc_(std::max<size_t>(maxFrames, 1) * 2) {}

Mixer::Samples Mixer::Load(int track, Samples samples) {
    if (!Valid(track)) return samples;
    Track& t = tracks_[track];
    Samples old = std::move(t.samples);
    t = Track{};
    t.samples = std::move(samples);
    return old;
}

Mixer::Samples Mixer::Release(int track) {
    return Load(track, nullptr);
}

void Mixer::Play(int track, bool looping) {
    if (!Valid(track) || !tracks_[track].samples) return;
    tracks_[track].playing = true;
    tracks_[track].looping = looping;
}

void Mixer::Stop(int track) {
    if (!Valid(track)) return;
    tracks_[track].playing = false;
    tracks_[track].position = 0;
}

void Mixer::SetGain(int track, float gain) {
    if (Valid(track)) tracks_[track].gain = gain;
}

bool Mixer::Playing(int track) const {
    return Valid(track) && tracks_[track].playing;
}

size_t Mixer::Position(int track) const {
    return Valid(track) ? tracks_[track].position : 0;
}

void Mixer::MixTrack(Track& t, std::span<float> acc) {
    const PcmSamples& s = *t.samples;
    size_t frames = s.Frames();
    size_t outFrames = acc.size() / 2;
    if (frames == 0) {
        t.playing = false;
        t.position = 0;
        return;
    }
    for (size_t i = 0; i < outFrames; ++i) {
        // A looping track can enter with position equal to frames, left by the previous pass, so
        // the wrap comes before the read. With 3 frames and 5 wanted it plays 0, 1, 2, 0, 1 and
        // ends at position 2.
        if (t.position >= frames) {
            t.position = 0;
            if (!t.looping) {
                t.playing = false;
                return;
            }
        }
        size_t at = t.position * static_cast<size_t>(s.channels);
        float left = s.samples[at] * t.gain;
        float right = s.channels == 2 ? s.samples[at + 1] * t.gain : left;
        acc[2 * i] += left;
        acc[2 * i + 1] += right;
        ++t.position;
    }
    // A sound played once that ends exactly here is over.
    if (t.position >= frames && !t.looping) {
        t.position = 0;
        t.playing = false;
    }
}

void Mixer::Mix(std::span<int16_t> out) {
    while (out.size() >= 2) {
        // Whole frames only, at most one accumulator full: with 1024 frames (2048 floats), 5000
        // samples go out as 2048, 2048 and 904.
        size_t n = std::min(out.size() / 2 * 2, acc_.size());
        std::span<float> acc(acc_.data(), n);
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (Track& t : tracks_) {
            if (t.playing && t.samples) MixTrack(t, acc);
        }
        for (size_t i = 0; i < n; ++i) {
            out[i] = static_cast<int16_t>(std::clamp(std::lround(acc[i]), -32768L, 32767L));
        }
        out = out.subspan(n);
    }
    // An odd last sample has no partner to make a frame and is silenced.
    std::fill(out.begin(), out.end(), int16_t{0});
}

}  // namespace plat
