/*
 * Turns audio clips into 16-bit PCM WAV bytes and WAV bytes back into clips. On the way out, Save
 * checks the name and the clip, has GetWav build the header and samples, cuts the buffer to the
 * length GetWav reports and writes it. On the way in, ToAudioClip reads the header fields, proves
 * that the data lies inside the buffer and only then decodes sample by sample to floats. Both
 * directions go through small helpers that handle numbers byte by byte, lowest byte first, as WAV
 * requires. No state is kept between calls.
 */
#include "framework/audio/WavUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace Marrowby {

namespace {
// Writes the low `bytes` bytes of v, lowest first, whatever the host's byte order: 44100 (0xAC44)
// over 4 bytes becomes 44 AC 00 00. The caller must have sized `out` already.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void PutTag(std::vector<uint8_t>& out, size_t at, const char* tag) { std::memcpy(out.data() + at, tag, 4); }
// The inverse of Put. There is no bounds check here, so callers must first make sure that at +
// bytes lies within the span.
uint32_t Get(std::span<const uint8_t> b, uint64_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + static_cast<uint64_t>(i)]) << (8 * i);
    return v;
}

// The 16-bit value a sample is written as: trunc(sample × 32767), with the sample first held
// to -1..1 (a louder value would wrap around to the opposite sign) and NaN written as 0.
int16_t Quantize(float sample) {
    // NaN is the one value unequal to itself. It has to leave here because clamp would let it
    // through, and converting NaN to an integer is undefined.
    if (!(sample == sample)) return 0;
    // For example 0.5 gives 16383.5, written as 16383, and -2.0 is held to -1 and gives -32767.
    return static_cast<int16_t>(std::trunc(std::clamp(sample, -1.0f, 1.0f) * static_cast<float>(WavUtil::RescaleFactor)));
}
}  // namespace

std::vector<uint8_t> WavUtil::GetWav(const engine::AudioClip* clip, uint32_t& length, bool trim) {
    // Set before the first return, so a refused clip reports length 0 along with its empty buffer.
    length = 0;
    if (!clip || clip->IsStreamed()) return {};
    const size_t count = static_cast<size_t>(clip->Samples()) * static_cast<size_t>(clip->Channels());
    std::vector<float> samples(count);
    // A clip with no samples skips the read and still yields a valid file of 44 header bytes.
    if (count > 0 && !clip->GetData(samples, 0)) return {};
    std::vector<int16_t> values(count);
    std::transform(samples.begin(), samples.end(), values.begin(), Quantize);

    size_t start = 0, end = count;  // [start, end)
    if (trim) {
        auto first = std::find_if(values.begin(), values.end(), [](int16_t v) { return v != 0; });
        // With nothing but zeros there is no first sound, so the range stays whole and a silent
        // clip keeps its full length.
        if (first != values.end()) {
            auto last = std::find_if(values.rbegin(), values.rend(), [](int16_t v) { return v != 0; });
            start = static_cast<size_t>(first - values.begin());
            // The reverse iterator counts the zeros at the end. For mono values 0, 0, 5, -3, 0
            // start is 2 and end is 5 - 1 = 4, so two values are written and length is 44 + 4 =
            // 48.
            end = count - static_cast<size_t>(last - values.rbegin());
        }
    }
    std::vector<uint8_t> out(HeaderSize + 2 * count, 0);
    for (size_t i = start; i < end; ++i) Put(out, HeaderSize + 2 * (i - start), static_cast<uint16_t>(values[i]), 2);

    const auto dataSize = static_cast<uint32_t>(2 * (end - start));
    length = HeaderSize + dataSize;
    const auto channels = static_cast<uint32_t>(clip->Channels());
    const auto rate = static_cast<uint32_t>(clip->Frequency());
    PutTag(out, 0, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence the 8. It is built from the
    // trimmed length, so the header agrees with the file once the padding is cut off.
    Put(out, 4, length - 8, 4);
    PutTag(out, 8, "WAVE");
    PutTag(out, 12, "fmt ");
    // 16 is the size of a plain PCM format chunk; the 1 after it is the format code for PCM.
    Put(out, 16, 16, 4);
    Put(out, 20, 1, 2);
    Put(out, 22, channels, 2);
    Put(out, 24, rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz mono gives 88200 and 2.
    Put(out, 28, rate * channels * 2, 4);
    Put(out, 32, channels * 2, 2);
    Put(out, 34, 16, 2);
    PutTag(out, 36, "data");
    Put(out, 40, dataSize, 4);
    return out;
}

engine::AudioClip* WavUtil::ToAudioClip(std::span<const uint8_t> fileBytes, int offsetSamples, const std::string& name) {
    (void)offsetSamples;
    // The fixed fields read below end at byte 35, so 36 bytes cover them all.
    if (fileBytes.size() < 36) return nullptr;
    const uint64_t formatSize = Get(fileBytes, 16, 4);
    const uint32_t code = Get(fileBytes, 20, 2);
    // Called only for the warning it logs on an unknown code; the name it returns is dropped.
    FormatCode(code);
    const int channels = static_cast<int>(Get(fileBytes, 22, 2));
    const auto rate = static_cast<int32_t>(Get(fileBytes, 24, 4));
    const uint32_t bits = Get(fileBytes, 34, 2);

    // The data chunk is taken to follow the format chunk: its size at 24 + f, samples from 28 + f.
    const uint64_t sizeAt = 24 + formatSize, dataAt = 28 + formatSize;
    // With the usual format size of 16 the data size sits at 40 and the samples start at 44. The
    // sums are 64-bit, so a huge format size cannot wrap round, and because the size field ends at
    // dataAt this check covers reading it too.
    if (dataAt > fileBytes.size()) return nullptr;
    const auto dataSize = static_cast<int32_t>(Get(fileBytes, sizeAt, 4));
    // A size of 2 GB or more turns negative in the cast and is refused. The subtraction cannot go
    // below zero thanks to the check on dataAt.
    if (dataSize < 0 || static_cast<uint64_t>(dataSize) > fileBytes.size() - dataAt) return nullptr;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;

    const size_t step = bits / 8;
    const size_t count = static_cast<size_t>(dataSize) / step;
    if (channels < 1) return nullptr;
    // Interleaved values make count / channels frames (a value left over is dropped).
    const auto frames = static_cast<int64_t>(count) / channels;
    // Tested before the sample buffer is allocated, so a shape the engine rejects costs no memory.
    if (!engine::AudioClip::CheckShape(frames, channels, rate).empty()) return nullptr;
    engine::PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = rate;
    // Never more than count values, which keeps the loop inside the data: 10 bytes of 16-bit
    // stereo hold 5 values, make 2 frames and decode 4 values.
    pcm.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    const uint8_t* p = fileBytes.data() + dataAt;
    for (float& v : pcm.samples) {
        switch (bits) {
            // The byte 0 would give -128/127: held at -1 like every other sample.
            case 8: v = std::max(-1.0f, (static_cast<int>(p[0]) - 128) / 127.0f); break;
            case 16: v = std::max(-1.0f, static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8)) / RescaleFactor); break;
            case 24: {
                // The three bytes go into the top of a 32-bit integer so that the sample's sign
                // bit lands on the integer's: 00 00 80 becomes -2^31 and scales to -1.0.
                auto s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                              static_cast<uint32_t>(p[2]) << 24);
                v = static_cast<float>(s * (1.0 / 2147483648.0));
                break;
            }
            default: {
                uint32_t raw = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
                if (code == 3) {
                    // IEEE float samples are read as floats, not as integers.
                    float f;
                    std::memcpy(&f, &raw, 4);
                    // A NaN in the file becomes silence, and values beyond full scale are held to
                    // it.
                    v = f == f ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
                } else {
                    v = static_cast<float>(static_cast<int32_t>(raw) * (1.0 / 2147483648.0));
                }
                break;
            }
        }
        p += step;
    }
    return engine::AudioClip::FromPcm(name, std::move(pcm));
}

std::string WavUtil::FormatCode(uint32_t code) {
    switch (code) {
        case 1: return "PCM";
        case 2: return "ADPCM";
        case 3: return "IEEE";
        case 7: return "μ-law";
        case 65534: return "WaveFormatExtensable";
        default: engine::Log::Warning("Unknown wav code format:" + std::to_string(code)); return "";
    }
}

bool WavUtil::Save(const std::string& filename, const engine::AudioClip* clip, bool trim) {
    // The explicit length 3 makes the NUL character part of the set; taken as a plain literal, the
    // text would end before it.
    if (filename.empty() || filename == "." || filename == ".." ||
        filename.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        engine::Log::Error("WavUtil.Save: refused file name \"" + filename + "\"");
        return false;
    }
    // Without a clip (or with a streamed one) there is no sound to write: no file either.
    if (!clip || clip->IsStreamed()) {
        engine::Log::Error("WavUtil.Save: no clip to save as \"" + filename + "\"");
        return false;
    }
    std::string name = filename;
    std::string lower = name;
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes of a non-ASCII name can be. Only this lowered copy is tested; the file keeps the
    // caller's spelling.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!lower.ends_with(".wav")) name += ".wav";
    std::filesystem::path folder = std::filesystem::path(engine::Folders::ApplicationData()) / "Download" / "Music";
    std::error_code ec;
    // Passing ec keeps a failure from throwing; its value is not read.
    std::filesystem::create_directories(folder, ec);
    uint32_t length = 0;
    std::vector<uint8_t> bytes = GetWav(clip, length, trim);
    // Drops the zero padding that trimming leaves, so the file's size matches its header.
    bytes.resize(length);
    std::string why;
    if (!engine::WriteFileAtomic((folder / name).string(), bytes, why)) {
        engine::Log::Error("WavUtil.Save: " + why);
        return false;
    }
    return true;
}

}  // namespace Marrowby
