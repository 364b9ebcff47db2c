// The sound generator: the checked-in sounds are what it makes, every file is a
// WAV the players can open, and the station music is long enough and loops
// without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "soundgen/Sounds.h"
#include "soundgen/Synth.h"

namespace {

using namespace station::tools::sound;

std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

int Sample(const std::string& b, std::size_t index) {
    const std::size_t at = 44 + 2 * index;
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

TEST(SoundGenerator, CheckedInSoundsAreWhatItMakes) {
    const auto dir = std::filesystem::path(STATION_TEST_ASSETS) / "sounds";
    for (const auto& [name, bytes] : StationSounds()) {
        std::ifstream in(dir / name, std::ios::binary);
        ASSERT_TRUE(in) << "assets/sounds/" << name << " is missing: run build/tools/station-soundgen";
        const std::string current{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(current == bytes) << "assets/sounds/" << name << " differs: run build/tools/station-soundgen";
    }
}

TEST(SoundGenerator, EverySoundIsAnAudibleMonoPcmWav) {
    for (const auto& [name, bytes] : StationSounds()) {
        SCOPED_TRACE(name);
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(U32(bytes, 24), static_cast<std::uint32_t>(kSampleRate));
        EXPECT_EQ(U32(bytes, 40), bytes.size() - 44);
        int loudest = 0;
        for (std::size_t i = 0; i < (bytes.size() - 44) / 2; ++i)
            loudest = std::max(loudest, std::abs(Sample(bytes, i)));
        // Heard, and never clipped: every sound peaks between 40 % and 90 %.
        EXPECT_GT(loudest, 32767 * 4 / 10);
        EXPECT_LT(loudest, 32767 * 9 / 10);
    }
}

TEST(SoundGenerator, MusicLoopsForHalfAMinuteWithoutASeam) {
    const auto sounds = StationSounds();
    const auto music =
        std::find_if(sounds.begin(), sounds.end(), [](auto& s) { return s.first == "StationMusic.wav"; });
    ASSERT_NE(music, sounds.end());
    const auto& b = music->second;
    const std::size_t samples = (b.size() - 44) / 2;
    EXPECT_GE(static_cast<double>(samples) / kSampleRate, 30.0);
    EXPECT_DOUBLE_EQ(MusicSeconds(), 32.0);
    // The step from the last sample to the first is no bigger than the
    // biggest step inside the track: the loop point does not click.
    int biggestStep = 0;
    for (std::size_t i = 1; i < samples; ++i)
        biggestStep = std::max(biggestStep, std::abs(Sample(b, i) - Sample(b, i - 1)));
    EXPECT_LE(std::abs(Sample(b, 0) - Sample(b, samples - 1)), biggestStep);
}

TEST(SoundGenerator, SineAndPitchesAreExact) {
    struct Case {
        double cycles, expected;
    } cases[] = {{0.0, 0.0}, {0.25, 1.0}, {0.5, 0.0}, {0.75, -1.0}, {1.125, 0.7071067811865476}, {-0.25, -1.0}};
    for (const auto& c : cases) EXPECT_NEAR(Sine(c.cycles), c.expected, 1e-9) << c.cycles;
    EXPECT_DOUBLE_EQ(NoteHz(69), 440.0);
    EXPECT_DOUBLE_EQ(NoteHz(57), 220.0);
    EXPECT_DOUBLE_EQ(NoteHz(81), 880.0);
    EXPECT_NEAR(NoteHz(60), 261.6255653, 1e-6);
}

}  // namespace
