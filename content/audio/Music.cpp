// The three music loops: chords, bass, an arpeggio or riff, a tune and drums over a few bars.
// Every note's tail past the loop's end is wrapped round to its start, so the loop has no seam.
#include <array>
#include <cstddef>
#include <vector>

#include "content/audio/Clips.h"

namespace clips {

using namespace synth;

namespace {

// Turns musical positions into seconds, with four beats to every bar. Bars and beats count from
// zero, and a beat may be fractional: at the menu's 60 / 112 s per beat, bar 1, beat 2 is six
// beats in, about 3.21 s.
struct Bars {
    float beat;  // seconds per beat
    int bars;
    float Length() const { return beat * 4 * bars; }
    float At(int bar, float beatInBar) const { return (bar * 4 + beatInBar) * beat; }
};

using Chord = std::array<int, 3>;

// Holds the chord for a whole bar. The slow attack softens the change of chord, and the final true
// wraps whatever passes the end of the loop.
void Pad(Buffer& out, const Bars& b, int bar, const Chord& chord, float amp) {
    for (int note : chord)
        AddTone(out, {.start = b.At(bar, 0), .length = b.beat * 4, .f0 = Midi(note), .amp = amp,
                      .wave = Wave::Triangle, .attack = 0.08f, .release = 0.25f}, true);
}

void Drums(Buffer& out, const Bars& b, int bar, bool fourOnFloor, int hatsPerBeat, float amp) {
    for (int beat = 0; beat < 4; ++beat) {
        // Without fourOnFloor the kick falls on beats 0 and 2, and the snare takes 1 and 3; with
        // it the kick sounds on every beat, under the snare as well.
        if (fourOnFloor || beat % 2 == 0) AddKick(out, b.At(bar, beat), amp, true);
        if (beat % 2 == 1) AddSnare(out, b.At(bar, beat), amp * 0.45f, true);
        // Hats split the beat evenly, so 4 per beat puts them at 0, 0.25, 0.5 and 0.75. The one on
        // the beat is louder, which marks the pulse.
        for (int h = 0; h < hatsPerBeat; ++h)
            AddHat(out, b.At(bar, beat + static_cast<float>(h) / hatsPerBeat), amp * (h == 0 ? 0.25f : 0.15f), true);
    }
}

// These sit outside the makers because the lambdas cannot capture. The loops last about 8.57 s, 10
// s and 12.8 s.
constexpr Bars kMenuBars{60.0f / 112.0f, 4};
constexpr Bars kShopBars{60.0f / 96.0f, 4};
constexpr Bars kRaceBars{60.0f / 150.0f, 8};

}  // namespace

Recipe MenuMusic() {
    return Clip(kMenuBars.Length(), 0.8f, [](Buffer& out) {
        const Bars& b = kMenuBars;
        const std::array<Chord, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};  // C Am F G
        // One row per bar and one entry per eighth note; 0 is a rest. The number of rows must
        // match the bar count.
        const std::array<std::array<int, 8>, 4> tune{{{76, 0, 74, 72, 74, 0, 76, 79},
                                                      {76, 0, 72, 0, 69, 72, 74, 0},
                                                      {72, 0, 69, 72, 77, 0, 76, 74},
                                                      {74, 0, 71, 74, 79, 0, 77, 74}}};
        for (int bar = 0; bar < b.bars; ++bar) {
            const Chord& c = chords[bar];
            Pad(out, b, bar, c, 0.05f);
            for (int e = 0; e < 8; ++e) {  // bass in eighths: root, root, fifth, root...
                // Two octaves under the chord's root: over C (60) the bass plays 36, and 43 on the
                // third and seventh eighths.
                int note = c[0] - 24 + (e % 4 == 2 ? 7 : 0);
                AddTone(out, {.start = b.At(bar, e * 0.5f), .length = b.beat * 0.45f, .f0 = Midi(note), .amp = 0.22f,
                              .wave = Wave::Saw, .attack = 0.004f, .release = 0.03f, .decay = 0.18f}, true);
            }
            for (int s = 0; s < 16; ++s) {  // arpeggio in sixteenths up the chord
                // Climbs the chord through two octaves in six steps: over C it plays 72, 76, 79,
                // 84, 88, 91, then starts again. Sixteen is not a multiple of six, so the third
                // run is cut after four notes and the next bar starts from the bottom.
                int note = c[s % 3] + 12 + (s % 6 >= 3 ? 12 : 0);
                AddTone(out, {.start = b.At(bar, s * 0.25f), .length = b.beat * 0.24f, .f0 = Midi(note), .amp = 0.05f,
                              .wave = Wave::Square, .attack = 0.003f, .release = 0.02f, .decay = 0.06f}, true);
            }
            for (int e = 0; e < 8; ++e) {
                // Without this check a rest would be handed to Midi as note 0.
                if (!tune[bar][e]) continue;
                // Notes last 0.9 beat but may start half a beat apart, so neighbours overlap. The
                // last one starts at beat 3.5 and runs 0.4 beat past the loop's end, where
                // wrapping is needed.
                AddTone(out, {.start = b.At(bar, e * 0.5f), .length = b.beat * 0.9f, .f0 = Midi(tune[bar][e]), .amp = 0.14f,
                              .wave = Wave::Triangle, .attack = 0.01f, .release = 0.08f, .decay = 0.5f,
                              .vibratoHz = 5.0f, .vibratoDepth = 0.12f}, true);
            }
            Drums(out, b, bar, false, 2, 0.5f);
        }
    });
}

Recipe ShopMusic() {
    return Clip(kShopBars.Length(), 0.75f, [](Buffer& out) {
        const Bars& b = kShopBars;
        const std::array<Chord, 4> chords{{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}};  // Am F C G
        const std::array<std::array<int, 4>, 4> tune{{{76, 72, 74, 76}, {77, 76, 72, 69}, {72, 76, 79, 76}, {74, 71, 74, 0}}};
        for (int bar = 0; bar < b.bars; ++bar) {
            const Chord& c = chords[bar];
            for (float hit : {0.0f, 1.5f, 2.5f}) {  // soft electric-piano stabs
                for (int note : c) {
                    AddTone(out, {.start = b.At(bar, hit), .length = b.beat * 1.4f, .f0 = Midi(note), .amp = 0.07f,
                                  .attack = 0.004f, .release = 0.1f, .decay = 0.4f}, true);
                    // A quieter, shorter copy an octave up brightens the front of each stab and
                    // dies away before the main note.
                    AddTone(out, {.start = b.At(bar, hit), .length = b.beat * 0.5f, .f0 = Midi(note + 12), .amp = 0.025f,
                                  .attack = 0.002f, .release = 0.05f, .decay = 0.12f}, true);
                }
            }
            for (int q = 0; q < 4; ++q) {
                // The bass walks in quarter notes and moves to the fifth on the last beat, leading
                // into the next bar.
                int note = c[0] - 24 + (q == 3 ? 7 : 0);
                AddTone(out, {.start = b.At(bar, q), .length = b.beat * 0.9f, .f0 = Midi(note), .amp = 0.28f,
                              .wave = Wave::Triangle, .attack = 0.005f, .release = 0.06f, .decay = 0.35f}, true);
            }
            for (int q = 0; q < 4; ++q) {
                if (!tune[bar][q]) continue;
                // The tune sits half a beat late, between the bass notes; a note on the last step
                // reaches 0.3 beat into the next bar.
                AddTone(out, {.start = b.At(bar, q + 0.5f), .length = b.beat * 0.8f, .f0 = Midi(tune[bar][q]), .amp = 0.1f,
                              .attack = 0.01f, .release = 0.1f, .decay = 0.45f, .vibratoHz = 4.5f, .vibratoDepth = 0.1f},
                        true);
            }
            Drums(out, b, bar, false, 2, 0.35f);
        }
    });
}

Recipe RaceMusic() {
    return Clip(kRaceBars.Length(), 0.8f, [](Buffer& out) {
        const Bars& b = kRaceBars;
        const std::array<Chord, 4> chords{{{64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {59, 62, 66}}};  // Em C D Bm
        // Semitones above the chord's root, one per sixteenth. Here 0 means the root itself, not a
        // rest as in the tunes.
        const std::array<int, 16> riff{0, 0, 12, 0, 7, 0, 10, 0, 0, 0, 12, 0, 7, 5, 3, 2};
        for (int bar = 0; bar < b.bars; ++bar) {
            // Eight bars over four chords, so the progression plays twice.
            const Chord& c = chords[bar % 4];
            const bool second = bar >= 4;
            Pad(out, b, bar, c, 0.035f);
            for (int e = 0; e < 8; ++e) {  // driving bass with octave jumps
                int note = c[0] - 24 + (e % 2 == 1 ? 12 : 0);
                AddTone(out, {.start = b.At(bar, e * 0.5f), .length = b.beat * 0.45f, .f0 = Midi(note), .amp = 0.22f,
                              .wave = Wave::Saw, .attack = 0.003f, .release = 0.02f, .decay = 0.12f}, true);
            }
            for (int s = 0; s < 16; ++s) {  // riff over the chord's root, an octave up in the second half
                // Rests have to be made by position, since a 0 in the riff is a sounding note;
                // this drops the second sixteenth of every beat.
                if (s % 4 == 1) continue;
                // On step 2 of the Em bar this gives 64 + 12 = 76, and 88 when the bar comes round
                // again.
                int note = c[0] + riff[s] + (second ? 12 : 0);
                AddTone(out, {.start = b.At(bar, s * 0.25f), .length = b.beat * 0.22f, .f0 = Midi(note), .amp = 0.07f,
                              .wave = Wave::Square, .attack = 0.002f, .release = 0.02f, .decay = 0.07f}, true);
            }
            Drums(out, b, bar, true, 4, 0.55f);
        }
    });
}

}  // namespace clips
