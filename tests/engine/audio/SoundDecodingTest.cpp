// Sound files into samples: every WAV sample format, headers that do not add up, Ogg Vorbis
// from memory, and the rate conversion that clips go through before they are mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/Resample.h"

using namespace engine;
using namespace audiotest;

namespace {

struct FormatCase {
    const char* label;
    // Format code, channels, rate and bits per sample, in that order: 1 is integer PCM, 3 is IEEE
    // float, and 0xFFFE, used further down, is the extensible form.
    WavSpec spec;
    float tolerance;  // two steps of the format: writers scale by 2^(n-1) - 1, the reader by 2^(n-1)
};

TEST(SoundDecodingTest, WavSampleFormatsDecodeToTheirValues) {
    const std::vector<float> values = {0.0f, 0.5f, -0.5f, 0.25f, 0.999f, -0.999f};
    const FormatCase cases[] = {
        {"8-bit mono", {1, 1, 8000, 8}, 2.0f / 127},
        {"16-bit mono", {1, 1, 8000, 16}, 2.0f / 32767},
        {"16-bit stereo", {1, 2, 44100, 16}, 2.0f / 32767},
        {"24-bit mono", {1, 1, 48000, 24}, 1e-6f},
        {"24-bit stereo", {1, 2, 48000, 24}, 1e-6f},
        {"32-bit integer", {1, 1, 22050, 32}, 1e-6f},
        {"32-bit float stereo", {3, 2, 96000, 32}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PcmBuffer pcm;
        std::string error;
        ASSERT_TRUE(DecodeWav(Wav(c.spec, values), pcm, error)) << error;
        EXPECT_EQ(pcm.channels, c.spec.channels);
        EXPECT_EQ(pcm.frequency, static_cast<int>(c.spec.rate));
        EXPECT_EQ(pcm.Frames(), static_cast<int64_t>(values.size()) / c.spec.channels);
        // Fatal on a mismatch, because the loop below indexes both vectors with one counter.
        ASSERT_EQ(pcm.samples.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(pcm.samples[i], values[i], c.tolerance) << "value " << i;
    }
}

TEST(SoundDecodingTest, WavFullScaleAndLayoutDetails) {
    // The most negative integer is exactly -1, for every integer depth.
    for (int bits : {8, 16, 24, 32}) {
        std::vector<uint8_t> data;
        // 8-bit WAV samples are unsigned around 128, so the lowest byte gives (0 - 128) / 128 =
        // -1. Wider ones are signed and little-endian, so 0x80 goes in the last byte: 00 80 is
        // -32768, and -32768 / 32768 = -1.
        if (bits == 8) data = {0};
        else data.assign(static_cast<size_t>(bits / 8), 0), data.back() = 0x80;
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatBody({1, 1, 8000, bits}));
        PutChunk(chunks, "data", data);
        PcmBuffer pcm;
        std::string error;
        ASSERT_TRUE(DecodeWav(Riff(chunks), pcm, error)) << error;
        EXPECT_EQ(pcm.samples.at(0), -1.0f) << bits << " bits";
    }

    // Chunks before the data are skipped by their size, an odd one with its pad byte, and the
    // extensible form carries the plain format code in its sub-format.
    std::vector<uint8_t> fmt = FormatBody({0xFFFE, 1, 8000, 16});
    // The extensible body is 40 bytes: the 16 plain ones, two of cbSize, and the 22 that cbSize
    // announces. The sub-format starts at byte 24, after the valid bits (2 bytes) and the channel
    // mask (4), and its first two bytes hold the format code. The rest stays zero here, and the
    // file has to decode all the same.
    fmt.resize(40, 0);
    fmt[16] = 22;  // cbSize
    fmt[24] = 1;   // sub-format: PCM
    std::vector<uint8_t> data;
    PutSample(data, 0.5f, 1, 16);
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", fmt);
    // Three bytes take one pad byte, so the data chunk starts 8 + 3 + 1 = 12 bytes after the start
    // of this one. A reader going by the size alone would land a byte early and not recognise it.
    PutChunk(chunks, "LIST", {'a', 'b', 'c'});
    PutChunk(chunks, "data", data);
    PcmBuffer pcm;
    std::string error;
    ASSERT_TRUE(DecodeWav(Riff(chunks), pcm, error)) << error;
    ASSERT_EQ(pcm.samples.size(), 1u);
    EXPECT_NEAR(pcm.samples[0], 0.5f, 1e-4f);

    // A float file's values beyond full scale and NaN do not reach the mixer as they are.
    PcmBuffer loud;
    ASSERT_TRUE(DecodeWav(Wav({3, 1, 8000, 32}, {4.0f, -4.0f, std::nanf("")}), loud, error)) << error;
    EXPECT_EQ(loud.samples, (std::vector<float>{1.0f, -1.0f, 0.0f}));
}

struct BadHeader {
    const char* label;
    std::vector<uint8_t> file;
    const char* reason;  // part of the error
};

// Wraps a format chunk, right or wrong, in a RIFF file with eight zero bytes of data. dataFirst
// puts the data chunk in front and takes precedence over withData; withData = false alone leaves
// it out.
std::vector<uint8_t> WithFormat(std::vector<uint8_t> fmt, bool dataFirst = false, bool withData = true) {
    std::vector<uint8_t> chunks;
    std::vector<uint8_t> data(8, 0);
    if (dataFirst) PutChunk(chunks, "data", data);
    PutChunk(chunks, "fmt ", fmt);
    if (withData && !dataFirst) PutChunk(chunks, "data", data);
    return Riff(chunks);
}

TEST(SoundDecodingTest, WavHeadersThatDoNotAddUpAreRefused) {
    // 100 samples of 2 bytes make a data chunk of 200 bytes at the end of the file. Cutting 10
    // bytes leaves its header claiming 200 with 190 there, the two numbers the error must name.
    std::vector<uint8_t> good = Wav({1, 1, 8000, 16}, std::vector<float>(100, 0.1f));
    auto truncated = good;
    truncated.resize(good.size() - 10);
    auto hugeChunk = good;
    // Offset 12 is just past RIFF, the file size and WAVE, so this becomes the first chunk met.
    // Its size is the largest a 32-bit field holds: added to an offset in 32 bits it would wrap
    // round instead of pointing past the end.
    hugeChunk.insert(hugeChunk.begin() + 12, {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF});
    auto wrongAlign = FormatBody({1, 2, 8000, 16});
    // Bytes 12 and 13 are the block size, which for 2 channels of 2 bytes is 4.
    wrongAlign[12] = 3;
    auto shortFormat = FormatBody({1, 1, 8000, 16});
    // Fourteen bytes end just before the bits-per-sample field.
    shortFormat.resize(14);
    auto shortExtensible = FormatBody({0xFFFE, 1, 8000, 16});
    // Long enough for the plain fields and cbSize, but the sub-format at byte 24 is missing.
    shortExtensible.resize(18, 0);
    auto rateTooHigh = FormatBody({1, 1, 8000, 16});
    // The rate is little-endian in bytes 4 to 7, so byte 6 counts in units of 65536: 16 * 65536 +
    // 8000 = 1056576.
    rateTooHigh[6] = 0x10;  // 8000 + 0x10 << 16: above 192 kHz

    const BadHeader cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE file"},
        {"too short", {'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        {"data longer than the file", truncated, "data chunk claims 200 bytes, 190 remain"},
        {"chunk size past the end", hugeChunk, "chunk claims 4294967295 bytes"},
        {"format chunk too short", WithFormat(shortFormat), "format chunk of 14 bytes"},
        {"extensible chunk too short", WithFormat(shortExtensible), "extensible format chunk of 18 bytes"},
        {"ADPCM", WithFormat(FormatBody({2, 1, 8000, 4})), "unsupported format code 2"},
        {"12-bit PCM", WithFormat(FormatBody({1, 1, 8000, 12})), "unsupported sample size of 12 bits"},
        {"16-bit float", WithFormat(FormatBody({3, 1, 8000, 16})), "unsupported sample size of 16 bits"},
        {"no channels", WithFormat(FormatBody({1, 0, 8000, 16})), "channel count 0"},
        {"nine channels", WithFormat(FormatBody({1, 9, 8000, 16})), "channel count 9"},
        {"rate 0", WithFormat(FormatBody({1, 1, 0, 16})), "frequency 0"},
        {"rate too high", WithFormat(rateTooHigh), "sample rate 1056576 too high"},
        {"block size", WithFormat(wrongAlign), "block size 3 does not match"},
        {"data before format", WithFormat(FormatBody({1, 1, 8000, 16}), true), "data chunk before the format chunk"},
        {"no data", WithFormat(FormatBody({1, 1, 8000, 16}), false, false), "no data chunk"},
        {"no format", Riff({}), "no format chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PcmBuffer pcm;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.file, pcm, error));
        // The reason is checked as well as the refusal, since a file refused on other grounds
        // would leave the intended check untested.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SoundDecodingTest, OggVorbisDecodesFromMemory) {
    // A fixture encoded here with libvorbisenc: 0.75 s of a 440 Hz sine at half scale.
    const auto sine = Sine(0.75, 22050, 440, 0.5f);
    const auto ogg = Vorbis(sine, 22050);
    ASSERT_FALSE(ogg.empty());
    EXPECT_EQ(SniffSoundFormat(ogg), SoundFormat::OggVorbis);

    PcmBuffer pcm;
    std::string error;
    ASSERT_TRUE(DecodeSound(ogg, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.frequency, 22050);
    EXPECT_EQ(pcm.Frames(), static_cast<int64_t>(sine.size())) << "the granule positions keep the exact length";
    float peak = 0;
    double diff = 0;
    for (size_t i = 0; i < sine.size(); ++i) {
        peak = std::max(peak, std::fabs(pcm.samples[i]));
        diff += std::fabs(pcm.samples[i] - sine[i]);
    }
    // Vorbis is lossy, so the wave is judged by its peak and its mean error. The mean level of a
    // half-scale sine is about 0.32, so silence would be far outside the 0.02 limit.
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_LT(diff / static_cast<double>(sine.size()), 0.02) << "the decoded wave follows the original";

    // The stream decoder reads the same frames, in blocks, and starts over after a seek.
    auto stream = OpenVorbisStream(std::make_shared<const std::vector<uint8_t>>(ogg), error);
    ASSERT_NE(stream, nullptr) << error;
    std::vector<float> block(1000);
    size_t total = 0, n = 0;
    // Only a read of 0 ends the loop; a short block is just added to the total. With one channel,
    // frames and samples are the same count.
    while ((n = stream->Read(block.data(), block.size())) > 0) {
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(block[i], pcm.samples[total + i]);
        total += n;
    }
    EXPECT_EQ(total, sine.size());
    ASSERT_TRUE(stream->Seek(0));
    ASSERT_EQ(stream->Read(block.data(), 10), 10u);
    EXPECT_EQ(block[5], pcm.samples[5]);

    // Damaged files are refused, not read past their end.
    auto cut = ogg;
    // The first Ogg page, with the Vorbis identification header, takes 58 bytes, so 60 keep it
    // whole but lose the comment and setup headers that decoding needs.
    cut.resize(60);
    EXPECT_FALSE(DecodeSound(cut, pcm, error));
    EXPECT_FALSE(DecodeSound(std::vector<uint8_t>{'O', 'g', 'g', 'S'}, pcm, error));
    // An ID3 tag marker is enough for the bytes to be treated as MPEG audio, so the error is about
    // missing frames and not about an unknown kind of file.
    EXPECT_FALSE(DecodeSound(std::vector<uint8_t>{'I', 'D', '3', 3}, pcm, error));
    EXPECT_EQ(error, "no MPEG audio frames");
    EXPECT_FALSE(DecodeSound(std::vector<uint8_t>{'w', 'x', 'y', 'z'}, pcm, error));
    EXPECT_EQ(error, "neither a WAV, an Ogg Vorbis nor an MPEG audio file");
}

TEST(SoundDecodingTest, ResamplingKeepsTheDurationAndTheLevel) {
    struct Case {
        int from, to;
        double seconds;
        int channels;
    };
    const Case cases[] = {{44100, 48000, 1.0, 1}, {8000, 48000, 1.5, 1}, {22050, 48000, 0.5, 2}, {48000, 8000, 1.0, 1},
                          {48000, 48000, 0.25, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        PcmBuffer in;
        in.channels = c.channels;
        in.frequency = c.from;
        // Frames times channels: half a second of stereo at 22050 Hz is 11025 frames or 22050
        // samples, and should come out at 48000 Hz as 24000 frames.
        in.samples.assign(static_cast<size_t>(std::llround(c.seconds * c.from)) * static_cast<size_t>(c.channels), 0.5f);
        PcmBuffer out = Resample(in, c.to);
        EXPECT_EQ(out.frequency, c.to);
        EXPECT_EQ(out.channels, c.channels);
        EXPECT_EQ(out.Frames(), std::llround(c.seconds * c.to));
        // Away from the edges (where the filter rings) a constant stays that constant.
        size_t middle = static_cast<size_t>(out.Frames() / 2) * static_cast<size_t>(c.channels);
        EXPECT_NEAR(out.samples.at(middle), 0.5f, 0.01f);
    }
}

TEST(SoundDecodingTest, ResamplingToNothingOrToTooMuchGivesAnEmptyBuffer) {
    struct Case {
        const char* what;
        int from, to;
        int64_t frames;
    };
    // 1 * 8000 / 192000 is about 0.04 frames, which rounds to 0. In the second case 2,000,000
    // frames times 48 would be 96,000,000.
    const Case cases[] = {
        {"one frame at a high rate rounds to no frame", 192000, 8000, 1},
        {"a long clip at a low rate would grow past the budget", 1000, 48000, 2'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PcmBuffer in;
        in.channels = 1;
        in.frequency = c.from;
        in.samples.assign(static_cast<size_t>(c.frames), 0.5f);
        PcmBuffer out = Resample(in, c.to);
        EXPECT_EQ(out.frequency, c.to);
        EXPECT_TRUE(out.samples.empty());
    }
}

}  // namespace
