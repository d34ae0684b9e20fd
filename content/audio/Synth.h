#pragma once
#include <cstdint>
#include <vector>

// Small sound-making kit for the clips made at start-up: oscillators, envelopes, noise,
// filters and a note renderer that can wrap a loop's tails round to its start.
namespace synth {

constexpr int kRate = 22050;
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// One oscillator sample at phase p (cycles); square and saw are softened to tame aliasing.
float Osc(Wave wave, double phase);

// Deterministic noise, so every run makes the same clips.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next();  // -1..1
private:
    std::uint32_t state_;
};

// RBJ biquad; the coefficients can be changed between samples for sweeps.
class Filter {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, float cutoff, float q = 0.707f) : kind_(kind) { Set(cutoff, q); }
    void Set(float cutoff, float q = 0.707f);
    float Process(float x);

private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

int Samples(float seconds);

// Attack-decay envelope with exponential decay: 0 at t = 0, 1 at `attack`, then e^-(t - a)/decay.
float Perc(float t, float attack, float decay);

// Adds a tone from `start` for `length` seconds: frequency glides from f0 to f1, an attack and a
// release keep its ends clickless, `decay` (0: none) fades it after the attack. With `wrap` set,
// samples past the end land at the start (for loops).
struct Tone {
    float start = 0, length = 0.1f, f0 = 440, f1 = -1, amp = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f, release = 0.02f, decay = 0;
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};
void AddTone(Buffer& out, const Tone& tone, bool wrap = false);

// Adds filtered noise with an envelope from `start`; the band glides from c0 to c1 Hz.
struct Hiss {
    float start = 0, length = 0.1f, c0 = 1000, c1 = -1, q = 1.0f, amp = 0.5f;
    Filter::Kind kind = Filter::Kind::BandPass;
    float attack = 0.005f, release = 0.05f, decay = 0;
    std::uint32_t seed = 7;
};
void AddHiss(Buffer& out, const Hiss& hiss, bool wrap = false);

// A kick, snare or hat hit for the music.
void AddKick(Buffer& out, float start, float amp, bool wrap);
void AddSnare(Buffer& out, float start, float amp, bool wrap);
void AddHat(Buffer& out, float start, float amp, bool wrap);

// Frequency of a MIDI note (69 = A 440 Hz).
float Midi(float note);

// Cuts `tail` samples off the end, blending them into the start, so the buffer loops without a seam.
void CrossfadeLoop(Buffer& buffer, int tail);
// Scales to the given peak (nothing for silence).
void Normalize(Buffer& buffer, float peak);

}  // namespace synth
