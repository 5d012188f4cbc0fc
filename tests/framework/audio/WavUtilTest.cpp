// Voice-clip WAV files: the written header and sizes, trimming, reading every sample depth
// back, refusing files that do not add up, format names and saving into the data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Folders.h"
#include "framework/audio/WavUtil.h"
#include "support/EngineFixture.h"

using namespace engine;
using Marrowby::WavUtil;

namespace {

// Checks the WAV code from both ends: clips built by Clip go through GetWav and the bytes are
// picked apart with U32 and U16, while byte files laid out by File go into ToAudioClip. File and
// the two readers do not call WavUtil, so the layout is checked independently of it; the round
// trip in EverySampleDepthReadsBack then sets writer against reader. U32 and U16 do no bounds
// check, so a test has to know the buffer is long enough before it reads a field. The log and
// temporary folder of the fixture serve the checks on messages and saved files.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is cast before its shift because it would otherwise be a signed int, and a
    // value of 0x80 or more would run into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Little-endian like U32. Sample checks cast the result to int16_t to get the sign back.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// One channel, so the number of values is also the number of frames.
AudioClip* Clip(std::vector<float> values, int rate = 8000) {
    PcmBuffer pcm;
    pcm.channels = 1;
    pcm.frequency = rate;
    pcm.samples = std::move(values);
    return AudioClip::FromPcm("clip", std::move(pcm));
}

// A file in the layout the reader expects: 16-byte format chunk, data chunk right after it.
std::vector<uint8_t> File(int bits, int channels, const std::vector<uint8_t>& data, uint16_t code = 1) {
    // The RIFF size at 4, the byte rate at 28 and the block align at 32 stay zero, so tests that
    // expect a clip from such a file also require the reader to manage without them.
    std::vector<uint8_t> b(44, 0);
    std::memcpy(b.data(), "RIFF", 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    b[16] = 16;
    b[20] = static_cast<uint8_t>(code);
    b[21] = static_cast<uint8_t>(code >> 8);
    b[22] = static_cast<uint8_t>(channels);
    b[24] = 0x40, b[25] = 0x1F;  // 8000 Hz
    b[34] = static_cast<uint8_t>(bits);
    std::memcpy(b.data() + 36, "data", 4);
    auto size = static_cast<uint32_t>(data.size());
    // Little-endian, lowest byte first: 300 data bytes would give 2C 01 00 00. The size matches
    // the data here; tests that need a mismatch edit the bytes afterwards.
    for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<uint8_t>(size >> (8 * i));
    for (uint8_t v : data) b.push_back(v);
    return b;
}

// Adds nothing of its own; log and temp come from EngineTest.
class WavUtilTest : public testsupport::EngineTest {};

TEST_F(WavUtilTest, OneAndAHalfSecondsAt8000HzMakeTheDocumentedHeader) {
    AudioClip* clip = Clip(std::vector<float>(12000, 0.25f));
    uint32_t length = 0;
    std::vector<uint8_t> wav = WavUtil::GetWav(clip, length, false);
    // Fatal on a mismatch, because the fixed offsets below are read unchecked.
    ASSERT_EQ(wav.size(), 24044u);
    EXPECT_EQ(length, 24044u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    // The RIFF size leaves out its own eight leading bytes: 24044 - 8.
    EXPECT_EQ(U32(wav, 4), 24036u);
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u);
    EXPECT_EQ(U16(wav, 22), 1u);
    EXPECT_EQ(U32(wav, 24), 8000u);
    // Bytes per second: 8000 frames of one 2-byte sample.
    EXPECT_EQ(U32(wav, 28), 16000u);
    EXPECT_EQ(U16(wav, 32), 2u);
    EXPECT_EQ(U16(wav, 34), 16u);
    EXPECT_EQ(U32(wav, 40), 24000u);
    EXPECT_EQ(static_cast<int16_t>(U16(wav, 44)), 8191) << "trunc(0.25 × 32767)";
}

TEST_F(WavUtilTest, TrimmingLeavesOutSilentEdgesAndCountsOnlyTheKeptSamples) {
    struct Case {
        const char* label;
        std::vector<float> values;
        std::vector<int16_t> kept;
    };
    // Silence is cut at the edges but kept between loud samples, so the first case goes from seven
    // values to three. Scaling truncates towards zero: 0.5 × 32767 = 16383.5 gives 16383. NaN is
    // written as 0.
    const Case cases[] = {
        {"silent edges", {0, 0.00001f, 0.5f, 0, -0.5f, 0, 0}, {16383, 0, -16383}},
        {"nothing to trim", {0.5f, 0.5f}, {16383, 16383}},
        {"all silent: kept whole", {0, 0, 0}, {0, 0, 0}},
        {"louder than full scale is held at full scale", {2.0f, std::nanf(""), -2.0f}, {32767, 0, -32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        uint32_t length = 0;
        std::vector<uint8_t> wav = WavUtil::GetWav(Clip(c.values), length, true);
        // For the first case the buffer has 44 + 14 = 58 bytes but length is 50, so a caller must
        // take length, not size(), as the end of the file. Bytes 50 to 57 are zero padding.
        EXPECT_EQ(wav.size(), 44 + 2 * c.values.size()) << "the buffer keeps the untrimmed size";
        EXPECT_EQ(length, 44 + 2 * c.kept.size());
        EXPECT_EQ(U32(wav, 40), 2 * c.kept.size());
        EXPECT_EQ(U32(wav, 4), length - 8);
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(static_cast<int16_t>(U16(wav, 44 + 2 * i)), c.kept[i]) << i;
        for (size_t at = length; at < wav.size(); ++at) EXPECT_EQ(wav[at], 0) << "padding at " << at;
    }
    // Starts non-zero so that the 0 below can come only from GetWav resetting it.
    uint32_t length = 7;
    EXPECT_TRUE(WavUtil::GetWav(nullptr, length, false).empty());
    EXPECT_EQ(length, 0u);
}

TEST_F(WavUtilTest, EverySampleDepthReadsBack) {
    struct Case {
        int bits;
        std::vector<uint8_t> data;
        std::vector<float> expected;
        uint16_t code = 1;
    };
    // Unsigned 8-bit samples have their zero at 128. The lowest values, 0 in 8 bits and 0x8000 in
    // 16, must read as -1 and not slightly below. Both 32-bit rows differ in the format code: 1
    // means integers, 3 means floats, where 0x3F000000 is 0.5.
    const Case cases[] = {
        {8, {128, 255, 1, 0}, {0.0f, 1.0f, -1.0f, -1.0f}},
        {16, {0xFF, 0x7F, 0x01, 0x80, 0, 0, 0x00, 0x80}, {1.0f, -1.0f, 0.0f, -1.0f}},
        {24, {0, 0, 0x40, 0, 0, 0xC0}, {0.5f, -0.5f}},
        {32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, {0.5f, -0.5f}},
        {32, {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBE}, {0.5f, -0.25f}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, code " + std::to_string(c.code));
        AudioClip* clip = WavUtil::ToAudioClip(File(c.bits, 1, c.data, c.code), 0, "wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetName(), "wav");
        EXPECT_EQ(clip->Frequency(), 8000);
        ASSERT_EQ(clip->Samples(), static_cast<int>(c.expected.size()));
        std::vector<float> values(c.expected.size());
        ASSERT_TRUE(clip->GetData(values, 0));
        // Tighter than one 16-bit step (about 3e-5), so reading 0x8000 as -32768/32767 would fail.
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-6f) << i;
    }

    // Written and read again, a clip comes back within one step of 16 bits.
    std::vector<float> voice = {0.1f, -0.7f, 0.33f, 0.999f, -1.0f};
    uint32_t length = 0;
    std::vector<uint8_t> wav = WavUtil::GetWav(Clip(voice), length, false);
    AudioClip* back = WavUtil::ToAudioClip(wav, 0, "again");
    ASSERT_NE(back, nullptr);
    std::vector<float> values(voice.size());
    ASSERT_TRUE(back->GetData(values, 0));
    // Truncation loses less than a step: 0.1 becomes 3276, which reads back as about 0.09998.
    for (size_t i = 0; i < voice.size(); ++i) EXPECT_NEAR(values[i], voice[i], 1.0f / 32767) << i;

    // Two channels: the values make half as many frames.
    AudioClip* stereo = WavUtil::ToAudioClip(File(16, 2, {0, 0x40, 0, 0xC0, 0, 0x20, 0, 0xE0}), 0, "stereo");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_EQ(stereo->Samples(), 2);
}

TEST_F(WavUtilTest, FilesThatDoNotAddUpGiveNoClipAndNoLogLine) {
    auto shortData = File(16, 1, {1, 2, 3, 4});
    // The header still promises four data bytes while two are left.
    shortData.resize(shortData.size() - 2);
    auto hugeFormat = File(16, 1, {1, 2});
    // 0xFFFFFFFF is -1 as a signed size, and added to an offset in 32 bits it wraps: 20 would
    // become 19. A bounds check on such a sum would pass.
    hugeFormat[16] = 0xFF, hugeFormat[17] = 0xFF, hugeFormat[18] = 0xFF, hugeFormat[19] = 0xFF;
    auto negativeSize = File(16, 1, {1, 2});
    // Sets the top byte of the data size, making it 0x80000002, negative as a signed 32-bit
    // number.
    negativeSize[43] = 0x80;
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"shorter than a header", std::vector<uint8_t>(20, 0)},
        {"data past the end", shortData},
        {"format size past the end", hugeFormat},
        {"negative data size", negativeSize},
        {"12-bit samples", File(12, 1, {1, 2, 3})},
        {"no channels", File(16, 0, {1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared per case so that a logged line is reported under the label that caused it.
        log.Clear();
        EXPECT_EQ(WavUtil::ToAudioClip(c.file, 0, "wav"), nullptr);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(WavUtilTest, FormatNamesAndUnknownCodes) {
    const std::pair<uint32_t, const char*> names[] = {
        {1, "PCM"}, {2, "ADPCM"}, {3, "IEEE"}, {7, "μ-law"}, {65534, "WaveFormatExtensable"}};
    for (auto [code, name] : names) EXPECT_EQ(WavUtil::FormatCode(code), name);
    // Has to come before the unknown code, which logs a warning.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(WavUtil::FormatCode(5), "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown wav code format:5"));
}

TEST_F(WavUtilTest, SaveWritesTheFileIntoTheMusicFolder) {
    // Puts the music folder under the test's temporary folder, where the files are looked for
    // below.
    Folders::SetApplicationData((temp.Path() / "data").string());
    AudioClip* clip = Clip({0, 0.5f, 0});
    // An existing extension is recognised whatever its case, so the second name does not get
    // another one.
    const std::pair<const char*, const char*> names[] = {{"hello", "hello.wav"}, {"Song.WAV", "Song.WAV"}};
    for (auto [given, written] : names) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(WavUtil::Save(given, clip, true));
        std::string bytes = testsupport::ReadFile(temp / ("data/Download/Music/" + std::string(written)));
        // One sample survives the trimming: 44 + 2. Writing the whole padded buffer would give 50.
        EXPECT_EQ(bytes.size(), 46u) << "the trimmed file only";
    }
    for (const char* bad : {"../escape", "a/b", "..", ""}) {
        EXPECT_FALSE(WavUtil::Save(bad, clip, false)) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "WavUtil.Save: refused file name \"" + std::string(bad) + "\""));
    }
    // No clip: refused, and no empty file is left behind.
    EXPECT_FALSE(WavUtil::Save("none", nullptr, false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WavUtil.Save: no clip to save as \"none\""));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "data/Download/Music/none.wav"));
    // A NUL would cut the name there: "notes.lua" without ".wav".
    EXPECT_FALSE(WavUtil::Save(std::string("notes.lua\0x", 11), clip, false));
    EXPECT_FALSE(std::filesystem::exists(temp / "data/Download/Music/notes.lua"));
}

}  // namespace
