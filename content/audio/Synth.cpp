/*
 * Renders tones and filtered noise and adds them into a buffer the caller has already sized, since
 * nothing here makes it longer. Tones read precomputed wave tables through a running phase, while
 * hisses run seeded noise through a filter and an envelope; the drum hits are layers of these two.
 * Both end in Put, which decides what happens to samples outside the buffer. CrossfadeLoop and
 * Normalize change the whole mix in place, so they belong after the adding.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Adds to the sample rather than replacing it, so sounds can overlap. Outside the buffer a sample
// is dropped, or with wrap folded back: with n = 100, 250 lands on 50 and -3 on 97. The empty case
// returns first because the remainder by n would divide by zero.
void Put(Buffer& out, long i, float v, bool wrap) {
    const long n = static_cast<long>(out.size());
    if (n == 0) return;
    if (i >= n || i < 0) {
        if (!wrap) return;
        i = ((i % n) + n) % n;
    }
    out[static_cast<size_t>(i)] += v;
}

// Gain of an attack / hold / release shape with an optional decay after the attack.
float Shape(float t, float length, float attack, float release, float decay) {
    if (t < 0 || t > length) return 0.0f;
    float g = attack > 0 && t < attack ? t / attack : 1.0f;
    if (release > 0 && t > length - release) g *= std::max(0.0f, (length - t) / release);
    if (decay > 0 && t > attack) g *= std::exp(-(t - attack) / decay);
    return g;
}
}  // namespace

namespace {
// One cycle of each wave, tabulated once: the harmonic sums are too slow to run per sample.
constexpr int kTable = 2048;
// Each table has one entry beyond the cycle, so Lookup may read t[i + 1] even at i = 2047. The
// wave index follows the order of the Wave enum.
struct Tables {
    std::vector<float> wave[4];
    Tables() {
        for (auto& w : wave) w.resize(kTable + 1);
        for (int i = 0; i <= kTable; ++i) {
            const double p = static_cast<double>(i) / kTable;
            wave[0][i] = static_cast<float>(std::sin(kTwoPi * p));
            wave[1][i] = static_cast<float>(p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4);
            // First odd harmonics only: a hollow square without the fizz.
            double sq = 0, saw = 0;
            for (int k = 1; k <= 7; k += 2) sq += std::sin(kTwoPi * p * k) / k;
            for (int k = 1; k <= 8; ++k) saw += std::sin(kTwoPi * p * k) / k;
            wave[2][i] = static_cast<float>(sq * 1.1);
            wave[3][i] = static_cast<float>(saw * 0.6);
        }
    }
};

const float* WaveTable(Wave wave) {
    static const Tables tables;
    return tables.wave[static_cast<int>(wave)].data();
}

// One sample of a tabulated wave; phases are never negative in practice, and there the whole
// cycles come off by truncation, which is floor's answer without its cost.
inline float Lookup(const float* t, double phase) {
    // Phase 2.25 leaves 0.25 and reads entry 512. A negative phase needs floor: -0.25 becomes
    // 0.75, where truncation would give a negative index.
    const double whole = phase >= 0.0 ? static_cast<double>(static_cast<long long>(phase)) : std::floor(phase);
    const double p = (phase - whole) * kTable;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}
}  // namespace

float Osc(Wave wave, double phase) { return Lookup(WaveTable(wave), phase); }

// Xorshift step: a state of 0 would stay 0 for good, which is why the constructor swaps a zero
// seed for 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// Recomputes the coefficients but leaves the sample history alone, so a sweep runs on without a
// restart. The cutoff is held to 20..9922.5 Hz, below half the sample rate, and the floor on q
// keeps alpha's division finite.
void Filter::Set(float cutoff, float q) {
    cutoff = std::clamp(cutoff, 20.0f, kRate * 0.45f);
    q = std::max(q, 0.1f);
    const double w = kTwoPi * cutoff / kRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double b0, b1, b2;
    switch (kind_) {
        case Kind::LowPass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
        case Kind::HighPass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
        default: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * cw / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

float Filter::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

int Samples(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }

float Perc(float t, float attack, float decay) {
    if (t < 0) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void AddTone(Buffer& out, const Tone& tone, bool wrap) {
    const int n = Samples(tone.length);
    const long first = Samples(tone.start);
    // An f1 of 0 or less means no glide. Otherwise f is multiplied by one fixed ratio after each
    // sample, so the first sample plays f0 and the last, n - 1 steps later, f1.
    const float f1 = tone.f1 > 0 ? tone.f1 : tone.f0;
    // Glide and decay as running products: pow and exp per sample cost too much at start-up.
    const double glide = n > 1 && f1 != tone.f0 ? std::pow(static_cast<double>(f1) / tone.f0, 1.0 / (n - 1)) : 1.0;
    const double fall = tone.decay > 0 ? std::exp(-1.0 / (tone.decay * kRate)) : 1.0;
    const int attackEnd = Samples(tone.attack);
    const int releaseStart = n - Samples(tone.release);
    const float* table = WaveTable(tone.wave);
    const bool vibrato = tone.vibratoDepth > 0;
    const double vibratoSwing = std::exp2(tone.vibratoDepth / 12.0) - 1.0;
    const double vibratoRate = kTwoPi * tone.vibratoHz;
    double f = tone.f0, phase = 0, decayGain = 1.0;
    for (int i = 0; i < n; ++i) {
        double fi = f;
        if (vibrato) {
            const double t = static_cast<double>(i) / kRate;
            fi *= 1.0 + vibratoSwing * std::sin(vibratoRate * t);
        }
        phase += fi / kRate;
        f *= glide;
        double g = i < attackEnd ? static_cast<double>(i) / attackEnd : 1.0;
        if (i >= attackEnd) decayGain *= fall;
        // A release longer than the tone makes releaseStart negative, and the ramp is then joined
        // partway: n = 100 with 200 release samples starts at 100 / 200 = 0.5.
        if (i > releaseStart && releaseStart < n) g *= static_cast<double>(n - i) / (n - releaseStart);
        Put(out, first + i, static_cast<float>(tone.amp * g * decayGain) * Lookup(table, phase), wrap);
    }
}

void AddHiss(Buffer& out, const Hiss& hiss, bool wrap) {
    const int n = Samples(hiss.length);
    const long first = Samples(hiss.start);
    const float c1 = hiss.c1 > 0 ? hiss.c1 : hiss.c0;
    Noise noise(hiss.seed);
    Filter filter(hiss.kind, hiss.c0, hiss.q);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The cutoff moves in steps of 32 samples, about 1.5 ms, to spare a pow and the
        // trigonometry on the others. The glide is even in pitch: from 1000 to 4000 Hz it passes
        // 2000 halfway.
        if (c1 != hiss.c0 && i % 32 == 0) {
            const float u = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
            filter.Set(hiss.c0 * std::pow(c1 / hiss.c0, u), hiss.q);
        }
        const float g = Shape(t, hiss.length, hiss.attack, hiss.release, hiss.decay);
        Put(out, first + i, hiss.amp * g * filter.Process(noise.Next()), wrap);
    }
}

void AddKick(Buffer& out, float start, float amp, bool wrap) {
    AddTone(out, {.start = start, .length = 0.28f, .f0 = 120, .f1 = 42, .amp = amp, .attack = 0.002f,
                  .release = 0.03f, .decay = 0.09f}, wrap);
    AddHiss(out, {.start = start, .length = 0.015f, .c0 = 3000, .q = 0.7f, .amp = amp * 0.3f,
                  .kind = Filter::Kind::LowPass, .attack = 0.001f, .release = 0.01f, .seed = 3}, wrap);
}

void AddSnare(Buffer& out, float start, float amp, bool wrap) {
    AddHiss(out, {.start = start, .length = 0.2f, .c0 = 2500, .q = 0.6f, .amp = amp, .attack = 0.001f,
                  .release = 0.03f, .decay = 0.05f, .seed = 11}, wrap);
    AddTone(out, {.start = start, .length = 0.1f, .f0 = 220, .f1 = 160, .amp = amp * 0.4f, .attack = 0.001f,
                  .release = 0.02f, .decay = 0.04f}, wrap);
}

void AddHat(Buffer& out, float start, float amp, bool wrap) {
    AddHiss(out, {.start = start, .length = 0.05f, .c0 = 7000, .q = 0.7f, .amp = amp,
                  .kind = Filter::Kind::HighPass, .attack = 0.001f, .release = 0.01f, .decay = 0.015f, .seed = 5},
            wrap);
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

void CrossfadeLoop(Buffer& buffer, int tail) {
    // At most half the buffer, so head and tail can't overlap. With 1000 samples and a tail of
    // 100, 900 stay; sample 0 becomes old sample 900, the one that followed 899, so the jump back
    // is seamless. The square roots keep the summed power even for unrelated signals.
    tail = std::clamp(tail, 0, static_cast<int>(buffer.size()) / 2);
    const size_t keep = buffer.size() - tail;
    for (int i = 0; i < tail; ++i) {
        const float u = static_cast<float>(i) / tail;  // the tail fades out as the head fades in
        buffer[i] = buffer[i] * std::sqrt(u) + buffer[keep + i] * std::sqrt(1 - u);
    }
    buffer.resize(keep);
}

void Normalize(Buffer& buffer, float peak) {
    float m = 0;
    for (float s : buffer) m = std::max(m, std::abs(s));
    // Near silence is left alone, since the division would blow up tiny values or divide by zero.
    // Quiet buffers are raised too: a loudest sample of 0.4 with peak 0.8 doubles everything.
    if (m <= 1e-9f) return;
    for (float& s : buffer) s *= peak / m;
}

}  // namespace synth
