#include "table_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic generator, so that every build writes the same files.
class Noise {
  public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(r >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    // Uniform in [lo, hi).
    double Between(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

  private:
    uint64_t state_;
};

// Adds a sample at time index i; with wrap, past the end it comes round to the start (for the
// seamless loop), otherwise it is dropped.
void Add(Signal& s, size_t i, double v, bool wrap) {
    size_t n = s.samples.size();
    if (i >= n) {
        if (!wrap) return;
        i %= n;
    }
    s.samples[i] += static_cast<float>(v);
}

// A sine partial with a short attack and an exponential decay.
void Partial(Signal& s, double start, double freq, double amp, double decay, double length,
             bool wrap = false, double attack = 0.002) {
    size_t first = static_cast<size_t>(start * s.rate);
    size_t count = static_cast<size_t>(length * s.rate);
    for (size_t k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / s.rate;
        double env = std::exp(-t / decay) * std::min(1.0, t / attack);
        Add(s, first + k, amp * env * std::sin(kTwoPi * freq * t), wrap);
    }
}

// A burst of filtered noise: a one-pole low-pass followed by removing the slow part, which
// leaves a band around the given corner frequencies.
void NoiseBurst(Signal& s, Noise& rng, double start, double amp, double decay, double length,
                double lowHz, double highHz, double attack = 0.001) {
    size_t first = static_cast<size_t>(start * s.rate);
    size_t count = static_cast<size_t>(length * s.rate);
    double a = 1.0 - std::exp(-kTwoPi * highHz / s.rate);
    double b = 1.0 - std::exp(-kTwoPi * lowHz / s.rate);
    double lp = 0.0, slow = 0.0;
    for (size_t k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / s.rate;
        lp += a * (rng.Next() - lp);
        slow += b * (lp - slow);
        double env = std::exp(-t / decay) * std::min(1.0, t / attack);
        Add(s, first + k, amp * env * (lp - slow), false);
    }
}

// One tile striking another or the table: a hard transient and a few short resonances.
void Clack(Signal& s, Noise& rng, double at, double amp, double pitch) {
    NoiseBurst(s, rng, at, amp * 0.9, 0.004, 0.03, 1500, 9000);
    Partial(s, at, 2250 * pitch, amp * 0.55, 0.012, 0.08);
    Partial(s, at, 3480 * pitch, amp * 0.35, 0.008, 0.06);
    Partial(s, at, 5120 * pitch, amp * 0.2, 0.005, 0.04);
}

// A soft thud of the table top under a tile.
void Thud(Signal& s, double at, double amp) {
    Partial(s, at, 170, amp, 0.03, 0.15, false, 0.003);
    Partial(s, at, 340, amp * 0.3, 0.02, 0.1, false, 0.003);
}

// Scales the signal so that its loudest sample reaches peak, and fades the last few
// milliseconds of a one-shot sound to avoid a click at its end.
void Finish(Signal& s, double peak, bool fadeOut = true) {
    float loudest = 0.0f;
    for (float v : s.samples)
        loudest = std::max(loudest, std::abs(v));
    if (loudest > 0.0f) {
        float k = static_cast<float>(peak) / loudest;
        for (float& v : s.samples)
            v *= k;
    }
    if (fadeOut) {
        size_t fade = std::min(s.samples.size(), static_cast<size_t>(0.005 * s.rate));
        for (size_t i = 0; i < fade; ++i)
            s.samples[s.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
}

// A discard: the tile lands with a clack on the table.
Signal Discard() {
    Signal s(44100, 0.25);
    Noise rng(2);
    Thud(s, 0.0, 0.5);
    Clack(s, rng, 0.002, 1.0, 1.0);
    Finish(s, 0.7);
    return s;
}

// Taking tiles: a short slide and two light clacks.
Signal TakeTiles() {
    Signal s(44100, 0.35);
    Noise rng(3);
    NoiseBurst(s, rng, 0.0, 0.25, 0.05, 0.12, 600, 4000, 0.02);
    Clack(s, rng, 0.07, 0.8, 1.08);
    Clack(s, rng, 0.135, 0.6, 1.02);
    Finish(s, 0.6);
    return s;
}

// The wall shuffle: many tiles rattling against each other over a rumble that swells and fades.
Signal Shuffle() {
    constexpr double kLength = 1.8;
    Signal s(44100, kLength);
    Noise rng(4);
    NoiseBurst(s, rng, 0.0, 0.35, 10.0, kLength, 150, 2500, 0.4);
    // Shape the rumble: swell in, fade out.
    for (size_t i = 0; i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / s.rate;
        s.samples[i] *= static_cast<float>(std::sin(std::numbers::pi * t / kLength));
    }
    for (int k = 0; k < 110; ++k) {
        // One draw after the other: the order in which a call's arguments are worked out is the
        // compiler's to choose, and each compiler would draw them in its own order.
        const double at = rng.Between(0.03, kLength - 0.12);
        const double envelope = std::sin(std::numbers::pi * at / kLength);
        const double amp = rng.Between(0.15, 0.45) * envelope;
        const double pitch = rng.Between(0.8, 1.3);
        Clack(s, rng, at, amp, pitch);
    }
    Finish(s, 0.6);
    return s;
}

// Two dice thrown on the table: bounces coming closer together, then a short roll.
Signal Dice() {
    Signal s(44100, 1.0);
    Noise rng(5);
    for (int die = 0; die < 2; ++die) {
        double at = 0.02 + die * 0.035;
        double gap = 0.17 + die * 0.02;
        double amp = 0.9;
        for (int bounce = 0; bounce < 7; ++bounce) {
            Clack(s, rng, at, amp, 1.35 + die * 0.12 + rng.Between(-0.05, 0.05));
            at += gap;
            gap *= 0.68;
            amp *= 0.72;
        }
        NoiseBurst(s, rng, at, 0.12, 0.08, 0.25, 1200, 6000, 0.01);
    }
    Finish(s, 0.65);
    return s;
}

// The countdown warning: a soft bell.
Signal Warning() {
    Signal s(44100, 0.4);
    Partial(s, 0.0, 1318.5, 1.0, 0.11, 0.4, false, 0.003);
    Partial(s, 0.0, 2637.0, 0.3, 0.07, 0.4, false, 0.003);
    Partial(s, 0.0, 3990.0, 0.12, 0.04, 0.4, false, 0.003);
    Finish(s, 0.55);
    return s;
}

// The background: a calm pentatonic loop of 12 seconds (16 beats at 80 per minute). Every note
// that runs past the end comes round to the start, so the loop has no seam.
Signal Background() {
    constexpr int kRate = 22050;
    constexpr double kBeat = 0.75;
    constexpr int kBeats = 16;
    Signal s(kRate, kBeat * kBeats);
    Noise rng(6);
    auto hz = [](int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); };
    // Notes as semitones from A4: the C major pentatonic scale over two octaves.
    const int scale[] = {-9, -7, -5, -2, 0, 3, 5, 7, 10, 12};
    // Soft pads: root, fifth and octave, one chord per four beats, slow in and slow out.
    const int roots[] = {-21, -24, -19, -26};  // C3, A2, D3, G2
    for (int bar = 0; bar < 4; ++bar) {
        double start = bar * 4 * kBeat - 0.6;
        double length = 4 * kBeat + 1.2;
        for (int interval : {0, 7, 12}) {
            double f = hz(roots[bar] + interval);
            size_t first = static_cast<size_t>((start + s.samples.size() / double(kRate)) * kRate);
            size_t count = static_cast<size_t>(length * kRate);
            for (size_t k = 0; k < count; ++k) {
                double t = static_cast<double>(k) / kRate;
                double env = std::pow(std::sin(std::numbers::pi * t / length), 2.0);
                double v = std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t);
                Add(s, first + k, 0.07 * env * v, true);
            }
        }
    }
    // A plucked melody on the off-beats, drawn from the scale with small steps.
    int degree = 4;
    for (int step = 0; step < kBeats * 2; ++step) {
        if (step % 8 == 7 || rng.Next() < -0.6) continue;  // breathing room
        degree = std::clamp(degree + static_cast<int>(std::lround(rng.Between(-2.4, 2.4))), 0, 9);
        double f = hz(scale[degree]);
        double at = step * kBeat / 2;
        double amp = step % 2 == 0 ? 0.16 : 0.11;
        Partial(s, at, f, amp, 0.45, 1.6, true, 0.004);
        Partial(s, at, 2 * f, amp * 0.35, 0.25, 1.0, true, 0.004);
        Partial(s, at, 3 * f, amp * 0.12, 0.15, 0.6, true, 0.004);
    }
    Finish(s, 0.35, false);
    return s;
}

}  // namespace

std::vector<TableSound> MakeTableSounds() {
    std::vector<TableSound> out;
    out.push_back({"majiang.wav", Background()});
    out.push_back({"dapai.wav", Discard()});
    out.push_back({"qupai.wav", TakeTiles()});
    out.push_back({"xipai.wav", Shuffle()});
    out.push_back({"zhise.wav", Dice()});
    out.push_back({"tishi.wav", Warning()});
    return out;
}

}  // namespace soundgen
