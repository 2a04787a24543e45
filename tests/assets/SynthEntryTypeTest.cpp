/*
 * Tests the synth entry type, which builds a WAV sound from a text description made of an optional
 * rate line and tone lines. Each source is encoded through a SoundSource, read back with the
 * platform WAV reader and checked as playable by the mixer. Its 16-bit samples are then measured
 * by their peak and by their count of rises, where one rise marks one period of a periodic wave.
 * The tests cover the format, each wave shape, pitch slides, envelopes, mixing, reproducible noise
 * and the line-numbered errors for bad descriptions.
 */
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/support/SoundEntries.h"
#include "wince/AudioMixer.h"
#include "wince/byteorder.h"

namespace {

// A sound as the WAV player reads it: its format and its samples.
struct Sound {
    HALPlayer::WavInfo info{};
    std::vector<int16_t> samples;

    // Only indices inside the samples are read, and an empty range gives 0.
    int32_t peak(size_t from = 0, size_t to = SIZE_MAX) const
    {
        int32_t most = 0;
        for (size_t i = from; i < std::min(to, samples.size()); i++)
            most = std::max(most, std::abs(int32_t(samples[i])));
        return most;
    }

    // Sign changes from negative to positive or zero.
    int32_t rises(size_t from, size_t to) const
    {
        int32_t count = 0;
        // A sine of 500 Hz over 250 ms rises from negative to non-negative 125 times.
        for (size_t i = from + 1; i < std::min(to, samples.size()); i++)
            count += samples[i - 1] < 0 && samples[i] >= 0;
        return count;
    }
};

class SynthEntryTypeTest : public ::testing::Test {
protected:
    std::vector<uint8_t> encode(const std::string& source) { return sources.encode(source); }

    Sound read(const std::string& source)
    {
        std::vector<uint8_t> file = encode(source);
        Sound sound;
        EXPECT_EQ(HALPlayer::readWav(file.data(), int32_t(file.size()), &sound.info), 0);
        EXPECT_TRUE(AudioMixer::isPlayable(&sound.info.format));
        // Samples start after the fixed header, and the bound drops a trailing odd byte.
        for (size_t i = HALPlayer::kWavHeaderBytes; i + 1 < file.size(); i += 2)
            sound.samples.push_back(int16_t(readLE16(file.data() + i)));
        return sound;
    }

    // Encodes through the synth entry type, and its errors are named after effect.synth.
    vxtest::SoundSource sources{"synth", "effect.synth"};
};

TEST_F(SynthEntryTypeTest, WritesMonoSixteenBitSoundsThePlayerReads)
{
    Sound sound = read("rate 8000\ntone wave=sine from=500 length=250 volume=50\n");
    EXPECT_EQ(sound.info.format.wFormatTag, 1);
    EXPECT_EQ(sound.info.format.nChannels, 1);
    EXPECT_EQ(sound.info.format.nSamplesPerSec, 8000u);
    EXPECT_EQ(sound.info.format.wBitsPerSample, 16);
    // 8000 samples of 2 bytes make 16000 bytes a second; 250 ms is 2000 samples, or 4000 bytes.
    EXPECT_EQ(sound.info.format.nAvgBytesPerSec, 16000u);
    EXPECT_EQ(sound.info.sampleBytes, 4000u);
    // Half of full scale, 125 periods in a quarter of a second.
    EXPECT_NEAR(sound.peak(), 16384, 100);
    EXPECT_NEAR(sound.rises(0, sound.samples.size()), 125, 1);

    // Without a rate: 22050 samples a second; the sound lasts until its
    // last tone ends.
    Sound late = read("tone length=100\ntone at=300 length=50\n");
    EXPECT_EQ(late.info.format.nSamplesPerSec, 22050u);
    // The second tone ends at 300 + 50 = 350 ms, and 22050 * 350 / 1000 rounds down to 7717
    // samples.
    EXPECT_EQ(late.samples.size(), size_t(22050 * 350 / 1000));
}

TEST_F(SynthEntryTypeTest, ShapesEachWaveAtItsPitchAndVolume)
{
    struct Case {
        const char* wave;
        int32_t volume;
        bool periodic;
    };
    const Case cases[] = {
        {"sine", 40, true}, {"square", 30, true}, {"triangle", 60, true}, {"saw", 80, true}, {"noise", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        std::string source = std::string("rate 10000\ntone wave=") + c.wave + " from=250 length=400 volume=" +
                             std::to_string(c.volume) + "\n";
        Sound sound = read(source);
        ASSERT_EQ(sound.samples.size(), 4000u);
        // Volume 40 gives 40 * 32767 / 100 = 13106, so the peak must lie from 11795 to 13107; 250
        // Hz over 400 ms gives 100 periods.
        EXPECT_LE(sound.peak(), c.volume * 32767 / 100 + 1);
        EXPECT_GE(sound.peak(), c.volume * 32767 / 100 * 9 / 10);
        int32_t rises = sound.rises(0, sound.samples.size());
        if (c.periodic)
            EXPECT_NEAR(rises, 100, 1);
        else
            EXPECT_GT(rises, 10); // random values held for a period each
        // Builds are reproducible, noise included.
        EXPECT_EQ(encode(source), encode(source));
    }
}

TEST_F(SynthEntryTypeTest, SlidesThePitchAndShapesTheLoudness)
{
    // An octave down over the tone: twice the periods at its start as at its end.
    Sound slide = read("rate 16000\ntone wave=square from=800 to=400 length=1000\n");
    // At 16000 samples a second, the first and the last 1600 samples are the first and the last
    // 100 ms of the slide.
    int32_t first = slide.rises(0, 1600);
    int32_t last = slide.rises(14400, 16000);
    EXPECT_NEAR(first, 77, 2);
    EXPECT_NEAR(last, 41, 2);

    // Silent before its start, rising over its attack, silent at its end.
    Sound shaped = read("rate 10000\ntone wave=square from=100 at=100 length=500 attack=100 release=200 volume=50\n");
    // The tone starts at 100 ms and lasts 500 ms, so the sound is 600 ms, or 6000 samples at
    // 10000.
    ASSERT_EQ(shaped.samples.size(), 6000u);
    // The first 1000 samples are the 100 ms before the tone starts.
    EXPECT_EQ(shaped.peak(0, 1000), 0);
    // The first 10 ms of a 100 ms attack reach at most a tenth of the full 16384.
    EXPECT_LT(shaped.peak(1000, 1100), 16384 / 10 + 2);
    EXPECT_NEAR(shaped.peak(2000, 4000), 16384, 2);
    // The last 10 ms of a 200 ms release stay below a twentieth of 16384.
    EXPECT_LT(shaped.peak(5900), 16384 / 20 + 2);
    EXPECT_EQ(shaped.samples.back(), 0);

    // Tones mix: two apart add up.
    Sound chord = read("rate 10000\ntone from=200 length=100 volume=30\ntone from=300 length=100 volume=30\n");
    // Each tone alone peaks at 30% (9830), so a peak above 45% shows that the two add.
    EXPECT_GT(chord.peak(), 32767 * 45 / 100);
}

TEST_F(SynthEntryTypeTest, RefusesBadDescriptionsNamingTheLine)
{
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"tone length=10 wave=hum\n", "effect.synth:1: wave is sine, square, triangle, saw or noise: hum"},
        {"tone from=440\n", "effect.synth:1: a tone needs length=<milliseconds>"},
        {"tone length=100 attack=60 release=50\n", "effect.synth:1: attack and release last longer than the tone"},
        {"tone length=10 pitch=3\n", "effect.synth:1: unknown key pitch"},
        {"tone length=10 loud\n", "effect.synth:1: expected key=value: loud"},
        {"tone length=10 volume=101\n", "effect.synth:1: volume must be from 0 to 100: 101"},
        {"tone length=10 from=0\n", "effect.synth:1: from must be from 1 to 20000: 0"},
        {"tone length=10001\n", "effect.synth:1: length must be from 1 to 10000: 10001"},
        {"rate 4000\n", "effect.synth:1: rate must be from 8000 to 48000: 4000"},
        {"rate 8000 stereo\n", "effect.synth:1: unexpected word stereo"},
        {"tone length=10\nrate 8000\n", "effect.synth:2: the rate comes once, before the tones"},
        {"rate 8000\nrate 8000\n", "effect.synth:2: the rate comes once, before the tones"},
        {"beep length=10\n", "effect.synth:1: unknown line: beep"},
        {"# nothing\n", "effect.synth: no tones"},
        {"tone from=100 length=50 volume=60\ntone from=100 at=20 length=50 volume=60\n",
         "effect.synth: the mix goes past full scale at 21 ms"},
    };
    for (const Case& c : cases) {
        // error returns the build's message; each case is matched only by the text it must
        // contain.
        std::string error = sources.error(c.source);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.source << " gave: " << error;
    }
}

} // namespace
