// The sound effects: loops for the car and one-shots for the screens and the race.
#include <cmath>
#include <numbers>

#include "content/audio/Clips.h"

namespace clips {

using namespace synth;
using Kind = Filter::Kind;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

Buffer Empty(float seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }

// Noise made one crossfade longer than the loop, then folded, so it repeats without a seam.
Buffer LoopedHiss(float seconds, float cutoff, float q, Kind kind, std::uint32_t seed) {
    // The extra tail is what gets folded into the start: a 1 s loop is first made 1.1 s long.
    const float fade = 0.1f;
    Buffer b = Empty(seconds + fade);
    // Attack and release are zero so the noise keeps its full level at both ends; a fade there
    // would leave a dip where the ends are blended.
    AddHiss(b, {.length = seconds + fade, .c0 = cutoff, .q = q, .amp = 1.0f, .kind = kind, .attack = 0, .release = 0,
                .seed = seed});
    CrossfadeLoop(b, Samples(fade));
    b.resize(static_cast<size_t>(Samples(seconds)));  // the loops index it beside a clip of `seconds`
    return b;
}
}  // namespace

// Only the sample count is worked out now; the synthesis waits until the maker is called. The
// maker holds copies of its three values, so it stays valid after this call returns. Since fill is
// a plain function pointer, the lambdas passed in cannot capture anything and must take their data
// from constants.
Recipe Clip(float seconds, float peak, void (*fill)(Buffer&)) {
    return {Samples(seconds), [seconds, peak, fill] {
                Buffer b = Empty(seconds);
                fill(b);
                // Scaling comes last, so the amplitudes inside a fill only set the balance between
                // its layers; the loudness of the finished clip is set by peak.
                Normalize(b, peak);
                return b;
            }};
}

// One second holding whole cycles of every partial, so any pitch the car sets loops cleanly.
Recipe Engine() {
    return Clip(1.0f, 0.8f, [](Buffer& b) {
        const double f = 60.0;  // firing rate at pitch 1
        const float partials[] = {1.0f, 0.75f, 0.55f, 0.5f, 0.3f, 0.22f, 0.12f, 0.1f, 0.06f, 0.05f};
        // Made at the same one-second length as the clip, because the loop below reads both with
        // one index.
        const Buffer rumble = LoopedHiss(1.0f, 220.0f, 0.8f, Kind::LowPass, 21);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double s = 0;
            // Partial k runs at 60 * (k + 1) Hz, from 60 to 600 Hz, all whole numbers and so whole
            // cycles in one second. The 0.7 step in phase keeps the partials from all starting at
            // zero together. A fractional frequency here would click at the loop point.
            for (int k = 0; k < 10; ++k) s += partials[k] * std::sin(kTwoPi * f * (k + 1) * t + k * 0.7);
            // Each firing gives a small pulse; a slow wobble (whole cycles too) keeps it alive.
            const double pulse = 0.75 + 0.25 * std::sin(kTwoPi * f * t);
            // Three swells a second, between 0.92 and 1.08 of the level; the rate must stay a
            // whole number for the loop to close.
            const double wobble = 1.0 + 0.08 * std::sin(kTwoPi * 3.0 * t);
            b[i] = static_cast<float>(s * pulse * wobble) + 2.5f * rumble[i];
        }
    });
}

Recipe Drift() {
    return Clip(1.0f, 0.75f, [](Buffer& b) {
        Buffer hiss = LoopedHiss(1.0f, 1700.0f, 4.0f, Kind::BandPass, 31);
        // Fixing the hiss at 0.35 before mixing makes its balance against the tone independent of
        // how much level the filter lets through.
        Normalize(hiss, 0.35f);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Tyre squeal: a wavering tone, whole cycles of everything in the second.
            const double phase = kTwoPi * 1100.0 * t + 3.0 * std::sin(kTwoPi * 7.0 * t);
            // The phase term swings the 1100 Hz tone by 3 * 7 = 21 Hz either way, so it wavers
            // between 1079 and 1121 Hz. The overtones multiply the same phase, which keeps them
            // locked to the tone as it wavers.
            b[i] = hiss[i] + static_cast<float>(0.45 * std::sin(phase) + 0.15 * std::sin(2 * phase) +
                                                0.05 * std::sin(3 * phase));
        }
    });
}

Recipe Brake() {
    return Clip(1.0f, 0.7f, [](Buffer& b) {
        Buffer hiss = LoopedHiss(1.0f, 3000.0f, 5.0f, Kind::BandPass, 41);
        Normalize(hiss, 0.3f);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Higher and steadier than the drift squeal: the swing is 1.5 * 11 = 16.5 Hz around
            // 2400 Hz.
            const double phase = kTwoPi * 2400.0 * t + 1.5 * std::sin(kTwoPi * 11.0 * t);
            // The tone's level moves between 0.6 and 1.0 of 0.3, four times a second, while the
            // hiss stays even.
            b[i] = hiss[i] + static_cast<float>(0.3 * std::sin(phase) * (0.8 + 0.2 * std::sin(kTwoPi * 4.0 * t)));
        }
    });
}

Recipe Friction() {
    return Clip(1.0f, 0.7f, [](Buffer& b) {
        const Buffer base = LoopedHiss(1.0f, 600.0f, 1.2f, Kind::BandPass, 51);
        // A different seed from the base layer, so the two bands are not cut from the same noise.
        const Buffer grit = LoopedHiss(1.0f, 2500.0f, 2.0f, Kind::BandPass, 52);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Scraping: the grit comes in bursts, 13 to the second.
            const double bursts = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 13.0 * t), 3.0);
            // Cubing narrows the bursts: halfway up the sine the value is 0.5, but the grit gets
            // only 0.125 of its burst level. At the top it is mixed in at 0.6, and between bursts
            // only the base is left.
            b[i] = base[i] + grit[i] * static_cast<float>(0.6 * bursts);
        }
    });
}

Recipe ButtonPress() {
    return Clip(0.09f, 0.7f, [](Buffer& b) {
        // A short falling blip carries the click; the 10 ms of hiss below adds the snap at its
        // front.
        AddTone(b, {.length = 0.09f, .f0 = 1300, .f1 = 800, .amp = 0.6f, .attack = 0.001f, .release = 0.02f, .decay = 0.025f});
        AddHiss(b, {.length = 0.01f, .c0 = 4000, .amp = 0.3f, .attack = 0.0005f, .release = 0.005f, .seed = 61});
    });
}

Recipe ButtonShopAndOptions() {
    return Clip(0.17f, 0.7f, [](Buffer& b) {
        AddTone(b, {.length = 0.07f, .f0 = Midi(79), .amp = 0.5f, .wave = Wave::Triangle, .attack = 0.002f, .release = 0.02f,
                    .decay = 0.04f});
        // Starts exactly where the first note ends and sits seven semitones above it; 0.07 + 0.1 s
        // fills the 0.17 s clip.
        AddTone(b, {.start = 0.07f, .length = 0.1f, .f0 = Midi(86), .amp = 0.5f, .wave = Wave::Triangle, .attack = 0.002f,
                    .release = 0.04f, .decay = 0.05f});
    });
}

Recipe ButtonRacingType() {
    return Clip(0.22f, 0.75f, [](Buffer& b) {
        AddTone(b, {.length = 0.22f, .f0 = 330, .f1 = 660, .amp = 0.5f, .wave = Wave::Square, .attack = 0.002f,
                    .release = 0.05f, .decay = 0.08f});
        // The last argument is false because this is a one-shot; the music loops pass true to wrap
        // tails round to the start.
        AddKick(b, 0.0f, 0.5f, false);
    });
}

Recipe SlideIn() {
    return Clip(0.4f, 0.6f, [](Buffer& b) {
        AddHiss(b, {.length = 0.4f, .c0 = 400, .c1 = 3500, .q = 1.5f, .amp = 1.0f, .attack = 0.15f, .release = 0.2f});
    });
}

Recipe SlideHorizontal() {
    return Clip(0.2f, 0.5f, [](Buffer& b) {
        // The filter sweeps downward here and upward over the same range in SlideVertical, which
        // is what tells the two slides apart.
        AddHiss(b, {.length = 0.2f, .c0 = 2600, .c1 = 1100, .q = 1.8f, .amp = 1.0f, .attack = 0.05f, .release = 0.12f,
                    .seed = 71});
    });
}

Recipe SlideVertical() {
    return Clip(0.2f, 0.5f, [](Buffer& b) {
        AddHiss(b, {.length = 0.2f, .c0 = 1100, .c1 = 2600, .q = 1.8f, .amp = 1.0f, .attack = 0.05f, .release = 0.12f,
                    .seed = 72});
    });
}

Recipe CarShowUp() {
    return Clip(0.9f, 0.7f, [](Buffer& b) {
        // The long attack puts the loudest point past the middle, so the sound swells as the sweep
        // and the tone below rise. CarShowDown reverses this with a quick start, falling sweeps
        // and a long release.
        AddHiss(b, {.length = 0.9f, .c0 = 300, .c1 = 4000, .q = 1.2f, .amp = 1.0f, .attack = 0.5f, .release = 0.35f,
                    .seed = 81});
        AddTone(b, {.length = 0.9f, .f0 = 180, .f1 = 720, .amp = 0.25f, .wave = Wave::Saw, .attack = 0.4f, .release = 0.4f});
    });
}

Recipe CarShowDown() {
    return Clip(0.8f, 0.7f, [](Buffer& b) {
        AddHiss(b, {.length = 0.8f, .c0 = 3500, .c1 = 300, .q = 1.2f, .amp = 1.0f, .attack = 0.1f, .release = 0.5f,
                    .seed = 82});
        AddTone(b, {.length = 0.8f, .f0 = 600, .f1 = 150, .amp = 0.25f, .wave = Wave::Saw, .attack = 0.1f, .release = 0.5f});
    });
}

Recipe CarChange() {
    return Clip(0.28f, 0.65f, [](Buffer& b) {
        AddHiss(b, {.length = 0.28f, .c0 = 900, .c1 = 2800, .q = 2.0f, .amp = 1.0f, .attack = 0.06f, .release = 0.15f,
                    .seed = 91});
        AddTone(b, {.length = 0.06f, .f0 = 1500, .f1 = 1000, .amp = 0.3f, .attack = 0.001f, .release = 0.02f, .decay = 0.02f});
    });
}

namespace {
// A card's click and two-note chime; equipping rises, taking off falls.
void CardChime(Buffer& b, float click, std::uint32_t seed, int first, int second) {
    // The timings assume a 0.32 s clip, as both callers give: the second note runs from 0.11 to
    // 0.11 + 0.21 = 0.32 s. The first note ends at 0.12 s, so the two overlap by 10 ms and leave
    // no gap.
    AddHiss(b, {.length = 0.03f, .c0 = click, .q = 1.0f, .amp = 0.6f, .attack = 0.001f, .release = 0.02f, .seed = seed});
    AddTone(b, {.start = 0.02f, .length = 0.1f, .f0 = Midi(first), .amp = 0.4f, .wave = Wave::Triangle, .attack = 0.002f,
                .release = 0.03f, .decay = 0.06f});
    AddTone(b, {.start = 0.11f, .length = 0.21f, .f0 = Midi(second), .amp = 0.4f, .wave = Wave::Triangle,
                .attack = 0.002f, .release = 0.08f, .decay = 0.1f});
}
}  // namespace

Recipe CardEquip() {
    // Notes 84 to 91 climb seven semitones, with a brighter click than the unloading sound.
    return Clip(0.32f, 0.7f, [](Buffer& b) { CardChime(b, 3500, 101, 84, 91); });
}

Recipe CardUnload() {
    // Notes 86 to 79 drop the same seven semitones.
    return Clip(0.32f, 0.7f, [](Buffer& b) { CardChime(b, 2500, 102, 86, 79); });
}

Recipe ShopPage() {
    return Clip(0.3f, 0.55f, [](Buffer& b) {
        AddHiss(b, {.length = 0.3f, .c0 = 5000, .c1 = 2000, .q = 0.8f, .amp = 1.0f, .kind = Kind::HighPass, .attack = 0.02f,
                    .release = 0.2f, .decay = 0.08f, .seed = 111});
        // A small tick partway through the swish, with its own seed.
        AddHiss(b, {.start = 0.12f, .length = 0.05f, .c0 = 3000, .q = 1.5f, .amp = 0.5f, .attack = 0.002f,
                    .release = 0.03f, .seed = 112});
    });
}

// Chips falling on a stack: short inharmonic pings.
Recipe Bet() {
    return Clip(0.42f, 0.7f, [](Buffer& b) {
        const float hits[] = {0.0f, 0.07f, 0.12f, 0.2f};
        for (int i = 0; i < 4; ++i) {
            for (float ratio : {1.0f, 2.76f, 5.4f}) {
                // Each hit is three pings, the higher ones quieter. The first hit gives 950, 2622
                // and 5130 Hz at 0.3, about 0.11 and 0.06. Later hits start 115 Hz higher each at
                // the lowest ping, and the last ends at 0.4 s, inside the 0.42 s clip.
                AddTone(b, {.start = hits[i], .length = 0.2f, .f0 = (1900.0f + 230.0f * i) * ratio / 2.0f, .amp = 0.3f / ratio,
                            .attack = 0.0008f, .release = 0.05f, .decay = 0.035f});
            }
        }
    });
}

Recipe CountDownBeep() {
    return Clip(0.32f, 0.7f, [](Buffer& b) {
        AddTone(b, {.length = 0.32f, .f0 = 880, .amp = 0.6f, .wave = Wave::Square, .attack = 0.003f, .release = 0.06f,
                    .decay = 0.25f});
    });
}

Recipe Go() {
    return Clip(0.9f, 0.75f, [](Buffer& b) {
        // One octave above the 880 Hz countdown beep; the softer layer below repeats the beep's
        // own pitch, so the two sounds belong together.
        AddTone(b, {.length = 0.9f, .f0 = 1760, .amp = 0.5f, .wave = Wave::Square, .attack = 0.003f, .release = 0.25f,
                    .decay = 0.6f});
        AddTone(b, {.length = 0.9f, .f0 = 880, .amp = 0.3f, .wave = Wave::Triangle, .attack = 0.003f, .release = 0.25f,
                    .decay = 0.6f});
    });
}

Recipe NitroPickup() {
    return Clip(0.45f, 0.7f, [](Buffer& b) {
        const float notes[] = {72, 76, 79, 84};
        // Each note starts 0.06 s later and is shortened by as much, so all four end together at
        // 0.45 s: the last starts at 0.18 s and lasts 0.27 s.
        for (int i = 0; i < 4; ++i)
            AddTone(b, {.start = i * 0.06f, .length = 0.45f - i * 0.06f, .f0 = Midi(notes[i]), .amp = 0.35f,
                        .wave = Wave::Square, .attack = 0.002f, .release = 0.1f, .decay = 0.12f});
        AddHiss(b, {.length = 0.3f, .c0 = 1500, .c1 = 6000, .q = 1.0f, .amp = 0.4f, .attack = 0.05f, .release = 0.2f,
                    .seed = 121});
    });
}

Recipe Coins() {
    return Clip(0.4f, 0.7f, [](Buffer& b) {
        AddTone(b, {.length = 0.08f, .f0 = Midi(83), .amp = 0.45f, .wave = Wave::Square, .attack = 0.001f, .release = 0.01f});
        // Starts 5 ms before the first note ends, so its attack covers that note's release; 0.075
        // + 0.325 s fills the clip.
        AddTone(b, {.start = 0.075f, .length = 0.325f, .f0 = Midi(88), .amp = 0.45f, .wave = Wave::Square,
                    .attack = 0.001f, .release = 0.08f, .decay = 0.12f});
    });
}

Recipe Boost() {
    return Clip(1.3f, 0.8f, [](Buffer& b) {
        // The low-pass opens from 250 to 3500 Hz while the tone below climbs an octave, so the
        // sound brightens as it grows.
        AddHiss(b, {.length = 1.3f, .c0 = 250, .c1 = 3500, .q = 0.9f, .amp = 1.0f, .kind = Kind::LowPass, .attack = 0.08f,
                    .release = 0.7f, .seed = 131});
        AddTone(b, {.length = 1.3f, .f0 = 55, .f1 = 110, .amp = 0.35f, .wave = Wave::Saw, .attack = 0.05f, .release = 0.7f});
    });
}

Recipe CarHitsCar() {
    return Clip(0.5f, 0.85f, [](Buffer& b) {
        // The pitch drops from 110 to 40 Hz for the thud; the low-passed hiss adds a short, dull
        // crunch.
        AddTone(b, {.length = 0.5f, .f0 = 110, .f1 = 40, .amp = 0.8f, .attack = 0.002f, .release = 0.1f, .decay = 0.12f});
        AddHiss(b, {.length = 0.3f, .c0 = 900, .q = 0.7f, .amp = 0.8f, .kind = Kind::LowPass, .attack = 0.001f,
                    .release = 0.1f, .decay = 0.06f, .seed = 141});
    });
}

Recipe CarHitsWall() {
    return Clip(0.7f, 0.85f, [](Buffer& b) {
        // The noise stops at 0.5 s; the ringing tones below carry on to the end of the clip.
        AddHiss(b, {.length = 0.5f, .c0 = 2500, .q = 0.6f, .amp = 1.0f, .attack = 0.001f, .release = 0.15f, .decay = 0.08f,
                    .seed = 151});
        for (float f : {317.0f, 589.0f, 911.0f, 1373.0f, 2087.0f})  // metal ringing, out of tune on purpose
            AddTone(b, {.length = 0.7f, .f0 = f, .amp = 0.18f, .attack = 0.001f, .release = 0.15f, .decay = 0.15f});
        AddKick(b, 0.0f, 0.6f, false);
    });
}

}  // namespace clips
