// A small synthesiser for the station's sounds: voices with an envelope laid
// into a mono track, and the track written as a 16-bit PCM WAV file.
//
// Everything is computed in plain double arithmetic with our own sine and
// noise (no library oscillators, no std distributions), so the generator
// writes the same bytes on every run and every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace station::tools::sound {

inline constexpr int kSampleRate = 22050;

// sin(2π · cycles), from a polynomial on a quarter period.
double Sine(double cycles);

// A deterministic noise source (xorshift32), values in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();
    // A whole number in [0, n).
    std::uint32_t below(std::uint32_t n);

private:
    std::uint32_t state_;
};

enum class Wave {
    Sine,      // pure
    Bell,      // sine with two inharmonic partials, for chimes and coins
    Triangle,  // soft, hollow
    Square,    // a band-limited square (odd partials), for horns and leads
    Noise,     // white noise
};

// One note: its pitch (gliding from `hz` to `hzEnd` when that is set), its
// level and its attack-decay-sustain-release envelope, in seconds.
struct Voice {
    Wave wave = Wave::Sine;
    double hz = 440.0;
    double hzEnd = 0.0;  // 0: no glide
    double seconds = 0.2;
    double gain = 0.5;
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;  // level held after the decay, 0..1
    double release = 0.05;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // in semitones
    double lowpass = 0.0;       // one-pole low-pass cut-off in Hz; 0: none
};

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

class Track {
public:
    explicit Track(double seconds);
    // Lays the voice into the track starting at `start` seconds; the part
    // past the end wraps to the start when `wrap` is set (a seamless loop).
    void add(const Voice& voice, double start, Noise* noise = nullptr, bool wrap = false);
    // Scales the track so its loudest sample reaches `peak` (0..1).
    void normalise(double peak);
    // 16-bit little-endian PCM, mono, kSampleRate, in a RIFF/WAVE file.
    std::string wav() const;
    const std::vector<double>& samples() const { return samples_; }

private:
    std::vector<double> samples_;
};

}  // namespace station::tools::sound
