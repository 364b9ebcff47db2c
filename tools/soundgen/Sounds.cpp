// The station's sounds. Each effect is a few voices laid into a short track;
// the music is sixteen bars in C major at 120 beats a minute (32 s), written
// out note by note, whose tails wrap round so it loops without a click.
//
// Sections: the effects (tap, level-up, build, courier horn, award coins,
// purchase chime), then the music (chords, bass, drums, melody).
#include "soundgen/Sounds.h"

#include <array>
#include <cstdint>

#include "soundgen/Synth.h"

namespace station::tools::sound {

namespace {

// ---- effects ---------------------------------------------------------------

// A short, soft click: every button and upgrade tap.
std::string Tap() {
    Track track(0.08);
    Noise noise(7);
    track.add({.wave = Wave::Sine,
               .hz = 1500,
               .hzEnd = 900,
               .seconds = 0.03,
               .gain = 0.8,
               .attack = 0.001,
               .decay = 0.03,
               .sustain = 0.0,
               .release = 0.01},
              0.0);
    track.add({.wave = Wave::Noise,
               .seconds = 0.006,
               .gain = 0.35,
               .attack = 0.0005,
               .decay = 0.006,
               .sustain = 0.0,
               .release = 0.004,
               .lowpass = 5000},
              0.0, &noise);
    track.normalise(0.6);
    return track.wav();
}

// A rising arpeggio of bells: a facility reached a new stage.
std::string LvUp() {
    Track track(0.95);
    const std::array<int, 5> notes = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        track.add({.wave = Wave::Bell,
                   .hz = NoteHz(notes[i]),
                   .seconds = last ? 0.35 : 0.09,
                   .gain = 0.5,
                   .attack = 0.003,
                   .decay = last ? 0.25 : 0.08,
                   .sustain = 0.25,
                   .release = last ? 0.25 : 0.08},
                  0.065 * static_cast<double>(i));
        track.add({.wave = Wave::Triangle,
                   .hz = NoteHz(notes[i] - 12),
                   .seconds = 0.08,
                   .gain = 0.18,
                   .attack = 0.004,
                   .decay = 0.06,
                   .sustain = 0.2,
                   .release = 0.06},
                  0.065 * static_cast<double>(i));
    }
    track.normalise(0.75);
    return track.wav();
}

// A thud and a bright chord: something new is built.
std::string Build() {
    Track track(1.0);
    Noise noise(11);
    track.add({.wave = Wave::Sine,
               .hz = 150,
               .hzEnd = 48,
               .seconds = 0.16,
               .gain = 0.9,
               .attack = 0.002,
               .decay = 0.14,
               .sustain = 0.1,
               .release = 0.06},
              0.0);
    track.add({.wave = Wave::Noise,
               .seconds = 0.1,
               .gain = 0.45,
               .attack = 0.001,
               .decay = 0.09,
               .sustain = 0.0,
               .release = 0.04,
               .lowpass = 900},
              0.0, &noise);
    for (int note : {79, 84, 88}) {  // G5 C6 E6
        track.add({.wave = Wave::Bell,
                   .hz = NoteHz(note),
                   .seconds = 0.35,
                   .gain = 0.3,
                   .attack = 0.004,
                   .decay = 0.3,
                   .sustain = 0.2,
                   .release = 0.4},
                  0.13);
    }
    track.normalise(0.8);
    return track.wav();
}

// A friendly two-note horn, twice: the courier's car is coming.
std::string CourierCarComing() {
    Track track(0.65);
    for (double start : {0.0, 0.25}) {
        for (int note : {67, 71}) {  // G4 and B4 together
            track.add({.wave = Wave::Square,
                       .hz = NoteHz(note),
                       .seconds = 0.16,
                       .gain = 0.35,
                       .attack = 0.01,
                       .decay = 0.05,
                       .sustain = 0.8,
                       .release = 0.05,
                       .vibratoHz = 6,
                       .vibratoDepth = 0.08,
                       .lowpass = 2200},
                      start);
        }
    }
    track.normalise(0.7);
    return track.wav();
}

// A shower of coins: a reward flies to the top bar.
std::string GetAward() {
    Track track(1.45);
    Noise noise(2024);
    const std::array<int, 5> pitches = {83, 86, 88, 91, 93};  // B5 D6 E6 G6 A6
    for (int i = 0; i < 14; ++i) {
        const double start = 0.06 * i + 0.02 * (static_cast<double>(noise.below(100)) / 100.0);
        const int low = pitches[noise.below(static_cast<std::uint32_t>(pitches.size()))];
        const double gain = 0.28 + 0.1 * (static_cast<double>(noise.below(100)) / 100.0);
        // A coin rings twice: its note, then a fourth above at once after.
        track.add({.wave = Wave::Bell,
                   .hz = NoteHz(low),
                   .seconds = 0.04,
                   .gain = gain,
                   .attack = 0.001,
                   .decay = 0.04,
                   .sustain = 0.3,
                   .release = 0.05},
                  start);
        track.add({.wave = Wave::Bell,
                   .hz = NoteHz(low + 5),
                   .seconds = 0.12,
                   .gain = gain,
                   .attack = 0.001,
                   .decay = 0.12,
                   .sustain = 0.25,
                   .release = 0.2},
                  start + 0.045);
    }
    track.normalise(0.75);
    return track.wav();
}

// A brighter chime than the level-up: a purchase went through.
std::string Purchase() {
    Track track(1.25);
    Noise noise(99);
    for (int note : {84, 88, 91}) {  // C6 E6 G6
        track.add({.wave = Wave::Bell,
                   .hz = NoteHz(note),
                   .seconds = 0.3,
                   .gain = 0.32,
                   .attack = 0.003,
                   .decay = 0.25,
                   .sustain = 0.3,
                   .release = 0.3},
                  0.0);
    }
    track.add({.wave = Wave::Bell,
               .hz = NoteHz(96),
               .seconds = 0.4,
               .gain = 0.4,
               .attack = 0.003,
               .decay = 0.3,
               .sustain = 0.25,
               .release = 0.45},
              0.14);
    track.add({.wave = Wave::Noise,
               .seconds = 0.25,
               .gain = 0.06,
               .attack = 0.02,
               .decay = 0.2,
               .sustain = 0.0,
               .release = 0.1},
              0.14, &noise);
    track.normalise(0.75);
    return track.wav();
}

// ---- music -----------------------------------------------------------------

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBars = 16;

struct Note {
    int midi;  // 0: a rest
    double beats;
};

// The chords of the sixteen bars, by their root (MIDI, octave 3) and quality.
struct Chord {
    int root;
    bool minor;
};
constexpr std::array<Chord, kBars> kChords = {{
    {48, false},
    {57, true},
    {53, false},
    {55, false},  // C Am F G
    {48, false},
    {52, true},
    {53, false},
    {55, false},  // C Em F G
    {57, true},
    {53, false},
    {48, false},
    {55, false},  // Am F C G
    {53, false},
    {55, false},
    {48, false},
    {48, false},  // F G C C
}};

// The tune, bar by bar (four beats each).
const std::array<std::vector<Note>, kBars>& Melody() {
    static const std::array<std::vector<Note>, kBars> melody = {{
        {{76, 1}, {79, 1}, {84, 1}, {79, 1}},
        {{81, 1.5}, {79, 0.5}, {76, 1}, {72, 1}},
        {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
        {{79, 2}, {74, 1}, {71, 1}},
        {{72, 0.5}, {76, 0.5}, {79, 1}, {76, 1}, {79, 1}},
        {{83, 1.5}, {81, 0.5}, {79, 2}},
        {{81, 1}, {79, 1}, {77, 1}, {81, 1}},
        {{79, 3}, {0, 1}},
        {{84, 1}, {83, 0.5}, {81, 0.5}, {76, 2}},
        {{77, 1}, {81, 1}, {84, 2}},
        {{88, 1}, {86, 0.5}, {84, 0.5}, {79, 2}},
        {{86, 1}, {83, 1}, {79, 2}},
        {{81, 1}, {84, 1}, {86, 1}, {84, 1}},
        {{83, 1}, {86, 1}, {79, 2}},
        {{76, 1}, {79, 1}, {84, 1}, {88, 1}},
        {{84, 3}, {0, 1}},
    }};
    return melody;
}

std::string StationMusic() {
    Track track(MusicSeconds());
    Noise noise(1234);
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4 * kBeat;
        const Chord chord = kChords[static_cast<std::size_t>(bar)];
        const int third = chord.root + (chord.minor ? 3 : 4), fifth = chord.root + 7;
        // Bass: the root on the first beat, the fifth on the third ("oom").
        for (int beat : {0, 2}) {
            track.add({.wave = Wave::Triangle,
                       .hz = NoteHz((beat == 0 ? chord.root : fifth) - 12),
                       .seconds = 0.4,
                       .gain = 0.42,
                       .attack = 0.005,
                       .decay = 0.2,
                       .sustain = 0.5,
                       .release = 0.08},
                      at + beat * kBeat, nullptr, true);
        }
        // Chord stabs on the second and fourth beats ("pah").
        for (int beat : {1, 3}) {
            for (int note : {chord.root + 12, third + 12, fifth + 12}) {
                track.add({.wave = Wave::Triangle,
                           .hz = NoteHz(note),
                           .seconds = 0.18,
                           .gain = 0.1,
                           .attack = 0.006,
                           .decay = 0.1,
                           .sustain = 0.4,
                           .release = 0.08},
                          at + beat * kBeat, nullptr, true);
            }
        }
        // Drums: a soft kick on one and three, a brushed snare on two and
        // four, a closed hat on every eighth.
        for (int beat : {0, 2}) {
            track.add({.wave = Wave::Sine,
                       .hz = 110,
                       .hzEnd = 45,
                       .seconds = 0.1,
                       .gain = 0.5,
                       .attack = 0.002,
                       .decay = 0.09,
                       .sustain = 0.0,
                       .release = 0.04},
                      at + beat * kBeat, nullptr, true);
        }
        for (int beat : {1, 3}) {
            track.add({.wave = Wave::Noise,
                       .seconds = 0.08,
                       .gain = 0.16,
                       .attack = 0.002,
                       .decay = 0.08,
                       .sustain = 0.0,
                       .release = 0.05,
                       .lowpass = 3500},
                      at + beat * kBeat, &noise, true);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            track.add({.wave = Wave::Noise,
                       .seconds = 0.02,
                       .gain = eighth % 2 ? 0.035 : 0.05,
                       .attack = 0.001,
                       .decay = 0.02,
                       .sustain = 0.0,
                       .release = 0.015},
                      at + eighth * kBeat / 2, &noise, true);
        }
        // The tune, on a bell with a touch of vibrato.
        double beat = 0.0;
        for (const Note& note : Melody()[static_cast<std::size_t>(bar)]) {
            if (note.midi) {
                track.add({.wave = Wave::Bell,
                           .hz = NoteHz(note.midi),
                           .seconds = note.beats * kBeat * 0.85,
                           .gain = 0.26,
                           .attack = 0.008,
                           .decay = 0.15,
                           .sustain = 0.55,
                           .release = 0.12,
                           .vibratoHz = 5,
                           .vibratoDepth = 0.06},
                          at + beat * kBeat, nullptr, true);
            }
            beat += note.beats;
        }
    }
    track.normalise(0.55);
    return track.wav();
}

}  // namespace

double MusicSeconds() { return kBars * 4 * kBeat; }

std::vector<std::pair<std::string, std::string>> StationSounds() {
    return {
        {"Tap.wav", Tap()},
        {"LvUp.wav", LvUp()},
        {"Build.wav", Build()},
        {"CourierCarComing.wav", CourierCarComing()},
        {"GetAward.wav", GetAward()},
        {"Purchase.wav", Purchase()},
        {"StationMusic.wav", StationMusic()},
    };
}

}  // namespace station::tools::sound
