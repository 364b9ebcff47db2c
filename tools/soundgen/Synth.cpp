/*
 * Renders voices into a mono buffer and packs that buffer as a WAV file. Track::add runs a voice
 * sample by sample through oscillator, low-pass and envelope and sums it into the track, so voices
 * may overlap and the sum may pass 1. Call normalise once the voices are in and wav last, since
 * wav clamps whatever still exceeds 1. A Noise object keeps its state between voices, so the order
 * of the add calls that share one changes the output bytes.
 */
#include "soundgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace station::tools::sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal-tempered ratios of the twelve semitones above a note, written out so
// that no library power function decides the last bits of a pitch.
constexpr std::array<double, 12> kSemitone = {
    1.0,
    1.0594630943592953,
    1.122462048309373,
    1.189207115002721,
    1.2599210498948732,
    1.3348398541700344,
    1.4142135623730951,
    1.4983070768766815,
    1.5874010519681994,
    1.681792830507429,
    1.7817974362806785,
    1.8877486253633868,
};

// 2^(x) for the small x of a vibrato (|x| well under 1), from its series.
double Exp2Small(double x) {
    const double y = x * 0.6931471805599453;
    return 1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y / 120.0))));
}

// Level of the voice t seconds after its start. The held curve runs until v.seconds; the release
// then fades from whatever level that curve had reached, so a note cut short in its attack or
// decay does not jump as the release begins.
double Envelope(const Voice& v, double t) {
    if (t < 0.0) return 0.0;
    auto held = [&](double at) {
        if (at < v.attack) return v.attack > 0.0 ? at / v.attack : 1.0;
        const double d = at - v.attack;
        if (d < v.decay) {
            const double u = 1.0 - d / v.decay;  // 1 → 0 over the decay
            return v.sustain + (1.0 - v.sustain) * u * u;
        }
        return v.sustain;
    };
    if (t < v.seconds) return held(t);
    const double r = t - v.seconds;
    if (v.release <= 0.0 || r >= v.release) return 0.0;
    const double u = 1.0 - r / v.release;
    return held(v.seconds) * u * u;
}

double Oscillator(Wave wave, double phase, double hz, Noise* noise) {
    switch (wave) {
        case Wave::Sine:
            return Sine(phase);
        case Wave::Bell:
            return 0.62 * Sine(phase) + 0.26 * Sine(phase * 2.76) + 0.12 * Sine(phase * 5.40);
        case Wave::Triangle: {
            const double x = phase - std::floor(phase);
            return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
        }
        case Wave::Square: {
            double sum = 0.0;
            // Partials stop below 0.45 of the sample rate (9922.5 Hz), since those above half the
            // rate would fold back as false tones. At 2000 Hz the first and third stay and the
            // fifth, 10000 Hz, is dropped.
            for (int k = 1; k <= 9 && hz * k < kSampleRate * 0.45; k += 2) sum += Sine(phase * k) / k;
            return sum * 1.1;
        }
        case Wave::Noise:
            return noise ? noise->next() : 0.0;
    }
    return 0.0;
}

}  // namespace

double Sine(double cycles) {
    double x = cycles - std::floor(cycles);  // [0, 1)
    if (x < 0.25) {
    } else if (x < 0.75) {
        x = 0.5 - x;
    } else {
        x -= 1.0;
    }
    const double a = 2.0 * kPi * x;  // [-π/2, π/2]
    const double a2 = a * a;
    // Taylor series to a^13: under 1e-9 of error on the quarter period.
    return a * (1.0 - a2 / 6.0 *
                          (1.0 - a2 / 20.0 *
                                     (1.0 - a2 / 42.0 * (1.0 - a2 / 72.0 * (1.0 - a2 / 110.0 * (1.0 - a2 / 156.0))))));
}

// A non-zero state never becomes zero under these shifts, and the constructor rules out a zero
// seed. The divisor is half the largest 32-bit value, so that value maps to exactly 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

std::uint32_t Noise::below(std::uint32_t n) {
    next();
    return n ? state_ % n : 0;
}

double NoteHz(int midi) {
    const int fromA = midi - 69;
    // Subtracting 11 makes the division round down for notes under A4, so the semitone stays in
    // 0..11. Note 60 lies 9 below A4: octave -1, semitone 3, 440 × 1.1892 / 2 = 261.6 Hz.
    const int octave = (fromA >= 0 ? fromA : fromA - 11) / 12;
    const int semitone = fromA - octave * 12;
    double hz = 440.0 * kSemitone[static_cast<std::size_t>(semitone)];
    for (int i = 0; i < octave; ++i) hz *= 2.0;
    for (int i = 0; i > octave; --i) hz *= 0.5;
    return hz;
}

Track::Track(double seconds) : samples_(static_cast<std::size_t>(std::ceil(seconds * kSampleRate)), 0.0) {}

void Track::add(const Voice& voice, double start, Noise* noise, bool wrap) {
    if (samples_.empty()) return;
    const double length = voice.seconds + voice.release;
    const auto first = static_cast<long>(std::floor(start * kSampleRate));
    const auto count = static_cast<long>(std::ceil(length * kSampleRate));
    const auto size = static_cast<long>(samples_.size());
    const double cutoff = voice.lowpass > 0.0 ? 2.0 * kPi * voice.lowpass / kSampleRate : 0.0;
    // A low-pass of 900 Hz gives a cutoff of 0.256 and a smoothing of 0.204; without one the
    // smoothing is 1 and the raw sample passes unchanged.
    const double smoothing = cutoff > 0.0 ? cutoff / (1.0 + cutoff) : 1.0;
    double phase = 0.0, filtered = 0.0;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= size) {
            if (!wrap) break;
            at %= size;
        }
        if (at < 0) continue;
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = voice.hz;
        if (voice.hzEnd > 0.0) hz += (voice.hzEnd - voice.hz) * std::min(1.0, t / length);
        if (voice.vibratoDepth > 0.0) hz *= Exp2Small(voice.vibratoDepth / 12.0 * Sine(voice.vibratoHz * t));
        const double raw = Oscillator(voice.wave, phase, hz, noise);
        filtered += smoothing * (raw - filtered);
        samples_[static_cast<std::size_t>(at)] += voice.gain * Envelope(voice, t) * filtered;
        phase += hz / kSampleRate;
        if (phase > 1024.0) phase -= 1024.0;  // keep the phase's fraction exact
    }
}

void Track::normalise(double peak) {
    double loudest = 0.0;
    for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0) return;
    const double scale = peak / loudest;
    for (double& s : samples_) s *= scale;
}

std::string Track::wav() const {
    std::string out;
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the 44-byte header. A 0.08 s track has 1764
    // samples, so 3528 data bytes and 3564 here.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);  // bytes a second
    u16(2);                // bytes a frame
    u16(16);               // bits a sample
    out += "data";
    u32(dataBytes);
    for (double s : samples_) {
        const double clamped = std::clamp(s, -1.0, 1.0);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, inside the 16-bit range.
        const auto v = static_cast<std::int16_t>(std::floor(clamped * 32767.0 + 0.5));
        u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

}  // namespace station::tools::sound
