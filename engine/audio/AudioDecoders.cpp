/*
 * Recognises sound files by their first bytes and turns them into interleaved float samples,
 * either decoded whole into a PcmBuffer or pulled piece by piece through an AudioStream. WAV is
 * parsed by hand, Ogg Vorbis goes through vorbisfile and MPEG audio through libmpg123. DecodeSound
 * sniffs the format and hands the bytes to the matching decoder. Both Vorbis paths share
 * VorbisFile, which reads from memory through callbacks: DecodeVorbis drains it at once, while
 * OpenVorbisStream wraps it for playback. Failures are reported by a false or null result with the
 * reason in `error`, and a failed decode may leave partial samples in `out`.
 */
#include "engine/audio/AudioDecoders.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Values are put together byte by byte, lowest byte first, so neither the machine's byte order nor
// the alignment of `p` matters. The bytes 44 AC 00 00 read by U32 give 0xAC44 = 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
// Compares exactly four bytes, so the caller must have checked that four remain.
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

struct WavFormat {
    uint16_t code = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads the format chunk and accepts only what SampleAt can convert. DecodeWav relies on two
// results: blockAlign is never 0, and bits is a whole number of bytes.
bool ReadFormat(const uint8_t* p, uint32_t size, WavFormat& f, std::string& error) {
    if (size < 16) {
        error = "format chunk of " + std::to_string(size) + " bytes (at least 16 needed)";
        return false;
    }
    f.code = U16(p);
    f.channels = U16(p + 2);
    uint32_t rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.code == FORMAT_EXTENSIBLE) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are
        // the plain format code.
        if (size < 40) {
            error = "extensible format chunk of " + std::to_string(size) + " bytes (40 needed)";
            return false;
        }
        f.code = U16(p + 24);
    }
    if (f.code != FORMAT_PCM && f.code != FORMAT_FLOAT) {
        error = "unsupported format code " + std::to_string(f.code);
        return false;
    }
    // Integer samples may have 8, 16, 24 or 32 bits, but float samples only 32, so a file of
    // 64-bit floats is refused.
    bool bitsOk = f.code == FORMAT_PCM ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) : f.bits == 32;
    if (!bitsOk) {
        error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
        return false;
    }
    // Compared while still unsigned: a header value such as 3000000000 would turn negative in the
    // cast to int below.
    if (rate > static_cast<uint32_t>(AudioClip::MAX_FREQUENCY)) {
        error = "sample rate " + std::to_string(rate) + " too high";
        return false;
    }
    f.frequency = static_cast<int>(rate);
    // The length is not known until the data chunk, so 0 frames are passed to test the channels
    // and rate alone. DecodeWav repeats the check with the real count.
    std::string shape = AudioClip::CheckShape(0, f.channels, f.frequency);
    if (!shape.empty()) {
        error = shape;
        return false;
    }
    // Frames must be packed without padding: 2 channels of 16 bits need a block size of 4.
    // DecodeWav steps through the data by sample size alone, so extra bytes between frames would
    // shift every later sample.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

float SampleAt(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // becomes about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // Placed in the upper three bytes of a 32-bit value, so the sign comes along.
            auto v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                          static_cast<uint32_t>(p[2]) << 24);
            // The bytes 00 00 80 become 0x80000000, which is -2147483648 and gives -1. The
            // division is done in double, since a float cannot hold every 32-bit integer exactly.
            return static_cast<float>(v / 2147483648.0);
        }
        default: {
            uint32_t bits = U32(p);
            if (f.code == FORMAT_FLOAT) {
                float v;
                std::memcpy(&v, &bits, 4);
                // NaN is the one value that differs from itself, so the comparison finds it
                // without a library call.
                return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // NaN and beyond full scale tamed
            }
            return static_cast<float>(static_cast<int32_t>(bits) / 2147483648.0);
        }
    }
}
}  // namespace

SoundFormat SniffSoundFormat(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE")) return SoundFormat::Wav;
    // The tag only proves the Ogg container. A file with another codec inside is also reported as
    // OggVorbis and fails later, when VorbisFile opens it.
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) return SoundFormat::OggVorbis;
    // An ID3v2 tag, or the 11 set bits of an MPEG audio frame's sync word.
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0) return SoundFormat::Mpeg;
    // The mask tests the top three bits of the second byte: FF FB passes, while FF D8, the start
    // of a JPEG, does not, since D8 & E0 is C0.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0) return SoundFormat::Mpeg;
    return SoundFormat::Unknown;
}

// Walks the RIFF chunks until the first data chunk, skipping those it does not know, and converts
// that one. The size in the RIFF header is not used; each chunk is measured against the bytes
// really present. `out` is written only after every check has passed.
bool DecodeWav(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    const uint8_t* base = bytes.data();
    size_t at = 12;
    WavFormat format;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        uint32_t size = U32(base + at + 4);
        size_t body = at + 8;
        size_t left = bytes.size() - body;
        bool isData = Tag(base + at, "data");
        // Checked before the chunk is touched, so later reads stay inside the buffer. `left`
        // cannot wrap, because the loop condition guarantees the 8 header bytes.
        if (size > left) {
            error = std::string(isData ? "data" : "a") + " chunk claims " + std::to_string(size) + " bytes, " +
                    std::to_string(left) + " remain";
            return false;
        }
        if (Tag(base + at, "fmt ")) {
            if (!ReadFormat(base + body, size, format, error)) return false;
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // A trailing partial frame is dropped: 10 data bytes of 16-bit stereo make 10 / 4 = 2
            // frames, and the last 2 bytes are ignored.
            int64_t frames = size / static_cast<uint32_t>(format.blockAlign);
            // Must come before the resize, as it bounds the allocation by the clip limits.
            std::string shape = AudioClip::CheckShape(frames, format.channels, format.frequency);
            if (!shape.empty()) {
                error = shape;
                return false;
            }
            out.channels = format.channels;
            out.frequency = format.frequency;
            out.samples.resize(static_cast<size_t>(frames) * format.channels);
            const uint8_t* p = base + body;
            size_t step = static_cast<size_t>(format.bits / 8);
            for (float& v : out.samples) {
                v = SampleAt(p, format);
                p += step;
            }
            return true;
        }
        // A chunk of 5 bytes takes 6. If the padding byte is missing at the end of the file, `at`
        // lands one past the end and the loop condition stops the walk.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

namespace {
// vorbisfile reads through these callbacks from a buffer in memory.
struct MemoryFile {
    std::shared_ptr<const std::vector<uint8_t>> owner;  // keeps the bytes of a stream alive
    // Not owned. When `owner` is null, the caller has to keep these bytes alive as long as the
    // decoder is open.
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Follows fread: it returns the number of whole items copied, and 0 at the end. The subtraction
// cannot wrap because MemSeek and this function keep `pos` within the buffer.
size_t MemRead(void* ptr, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    size_t n = std::min(count, (f->bytes.size() - f->pos) / size);
    std::memcpy(ptr, f->bytes.data() + f->pos, n * size);
    f->pos += n * size;
    return n;
}
int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                     : static_cast<ogg_int64_t>(f->bytes.size());
    // Testing the offset against both limits avoids adding first, which could overflow. With 100
    // bytes and `pos` at 40, SEEK_CUR accepts -40 to 60; 100 itself, the end, is a valid position.
    // A refused seek leaves `pos` unchanged.
    if (offset < -origin || offset > static_cast<ogg_int64_t>(f->bytes.size()) - origin) return -1;
    f->pos = static_cast<size_t>(origin + offset);
    return 0;
}
long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// The close callback is null because there is no file to close; the bytes go away with the
// MemoryFile or its owner.
const ov_callbacks MEMORY_CALLBACKS = {MemRead, MemSeek, nullptr, MemTell};

// An open Ogg Vorbis file over memory.
class VorbisFile {
public:
    // Call once per object, before Read or Seek. After a failure the object is only fit to be
    // destroyed.
    bool Open(MemoryFile file, std::string& error) {
        // Stored in the member first, since vorbisfile keeps the pointer to it and uses it in
        // every later read and seek.
        file_ = std::move(file);
        if (ov_open_callbacks(&file_, &vf_, nullptr, 0, MEMORY_CALLBACKS) != 0) {
            error = "not an Ogg Vorbis file";
            return false;
        }
        // Set as soon as vorbisfile holds resources, so the destructor also frees them when one of
        // the checks below fails. After a failed ov_open_callbacks there is nothing to clear.
        open_ = true;
        vorbis_info* info = ov_info(&vf_, -1);
        if (!info) {
            error = "Ogg Vorbis file without stream information";
            return false;
        }
        channels_ = info->channels;
        frequency_ = static_cast<int>(info->rate);
        std::string shape = AudioClip::CheckShape(0, channels_, frequency_);
        if (!shape.empty()) {
            error = shape;
            return false;
        }
        // The total over all links of the file; a negative result is an error and becomes 0,
        // meaning an unknown length.
        ogg_int64_t total = ov_pcm_total(&vf_, -1);
        frames_ = total > 0 ? total : 0;
        return true;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&vf_);
    }
    VorbisFile() = default;
    // A copy would leave vf_ pointing at the file_ of the original, so the object must stay where
    // it was opened. That is why VorbisStream holds it by pointer.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Up to `frames` interleaved frames; 0 at the end or on an error (or a change of shape in a
    // chained file, which the clip cannot represent).
    size_t Read(float* out, size_t frames) {
        size_t done = 0;
        // One ov_read_float call may return fewer frames than asked, so it is repeated until the
        // request is filled or the stream ends. A short count therefore means the end or an error.
        while (done < frames) {
            float** pcm = nullptr;
            int link = 0;
            long n = ov_read_float(&vf_, &pcm, static_cast<int>(std::min<size_t>(frames - done, 4096)), &link);
            // OV_HOLE is negative too, so it has to be tested before the exit below. It reports a
            // gap in the data, after which decoding can go on.
            if (n == OV_HOLE) continue;
            if (n <= 0) break;
            vorbis_info* info = ov_info(&vf_, link);
            // A later link with fewer channels would make pcm[c] run past its arrays, so reading
            // ends at that point.
            if (!info || info->channels != channels_) break;
            // vorbisfile delivers one array per channel, and the clip needs them interleaved. In
            // stereo with `done` at 100, frame i = 2 of channel 1 goes to index 102 * 2 + 1 = 205.
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels_; ++c) out[(done + static_cast<size_t>(i)) * channels_ + c] = pcm[c][i];
            done += static_cast<size_t>(n);
        }
        return done;
    }
    bool Seek(int64_t frame) { return ov_pcm_seek(&vf_, frame) == 0; }

    int channels_ = 0;
    int frequency_ = 0;
    int64_t frames_ = 0;

private:
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool open_ = false;
};

class VorbisStream : public AudioStream {
public:
    explicit VorbisStream(std::unique_ptr<VorbisFile> file) : file_(std::move(file)) {}
    int Channels() const override { return file_->channels_; }
    int Frequency() const override { return file_->frequency_; }
    size_t Read(float* out, size_t frames) override { return file_->Read(out, frames); }
    bool Seek(int64_t frame) override { return file_->Seek(frame); }

private:
    std::unique_ptr<VorbisFile> file_;
};
}  // namespace

// Decodes to the end in blocks of 4096 frames. An error in the middle looks like the end to Read,
// so what was decoded until then is kept and the result is true.
bool DecodeVorbis(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error) {
    VorbisFile file;
    // No owner is needed, since `file` is gone before this function returns and the caller's bytes
    // outlive the call.
    if (!file.Open(MemoryFile{nullptr, bytes, 0}, error)) return false;
    out.channels = file.channels_;
    out.frequency = file.frequency_;
    out.samples.clear();
    // MAX_VALUES counts values over all channels, so stereo gets 57600000 / 2 = 28800000 frames.
    // The sum is compared before a block is appended, so `out` never grows beyond the limit.
    const int64_t limit = AudioClip::MAX_VALUES / file.channels_;
    std::vector<float> block(4096 * static_cast<size_t>(file.channels_));
    int64_t frames = 0;
    while (size_t n = file.Read(block.data(), 4096)) {
        frames += static_cast<int64_t>(n);
        if (frames > limit) {
            error = "Ogg Vorbis file too long";
            return false;
        }
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + static_cast<long>(n) * file.channels_);
    }
    return true;
}

namespace {
// Frees the decoder on every return path of DecodeMp3.
struct Mpg123Handle {
    mpg123_handle* h = nullptr;
    ~Mpg123Handle() {
        if (h) mpg123_delete(h);
    }
};
}  // namespace

bool DecodeMp3(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error) {
    // A static local runs the library's initialisation once, on the first call, and keeps its
    // result. If it failed, every later call fails as well.
    static const int initialised = mpg123_init();
    if (initialised != MPG123_OK) {
        error = "the MPEG decoder does not start";
        return false;
    }
    int status = MPG123_OK;
    Mpg123Handle handle{mpg123_new(nullptr, &status)};
    mpg123_handle* h = handle.h;
    if (!h) {
        error = std::string("the MPEG decoder does not start: ") + mpg123_plain_strerror(status);
        return false;
    }
    // Float samples at the stream's own rate and channel count; no messages on stderr.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the formats the library would accept by itself, then allows float only. The read loop
    // treats the output bytes as floats, so any other encoding would turn into noise.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // The whole file is fed in one go, so when mpg123_read later asks for more input, the stream
    // has ended.
    if (mpg123_open_feed(h) != MPG123_OK || mpg123_feed(h, bytes.data(), bytes.size()) != MPG123_OK) {
        error = std::string("not an MPEG audio file: ") + mpg123_strerror(h);
        return false;
    }
    out.samples.clear();
    // 0 means that no format has been reported yet. It serves the format comparison in the loop
    // and the check after it.
    out.channels = 0;
    std::vector<float> block(8192);
    for (;;) {
        size_t done = 0;
        status = mpg123_read(h, reinterpret_cast<unsigned char*>(block.data()), block.size() * sizeof(float), &done);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            // One clip has one shape: a stream that changes it midway is not taken.
            if (out.channels != 0 && (channels != out.channels || rate != out.frequency)) {
                error = "MPEG stream changes its format";
                return false;
            }
            out.channels = channels;
            out.frequency = static_cast<int>(rate);
        }
        // `done` is in bytes, so 4096 bytes are 1024 values. Appending comes before the status is
        // judged, because the last read can deliver samples together with MPG123_NEED_MORE or
        // MPG123_DONE.
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + static_cast<long>(done / sizeof(float)));
        // Tested after appending, so the buffer can exceed the limit by one block of 8192 values
        // at most before decoding is given up.
        if (static_cast<int64_t>(out.samples.size()) > AudioClip::MAX_VALUES) {
            error = "MPEG file too long";
            return false;
        }
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = std::string("undecodable MPEG audio: ") + mpg123_strerror(h);
            return false;
        }
    }
    // Also protects the division below, which needs a channel count other than 0.
    if (out.channels == 0 || out.samples.empty()) {
        error = "no MPEG audio frames";
        return false;
    }
    // Interleaved values make whole frames only.
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
    return true;
}

bool DecodeSound(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error) {
    switch (SniffSoundFormat(bytes)) {
        case SoundFormat::Wav: return DecodeWav(bytes, out, error);
        case SoundFormat::OggVorbis: return DecodeVorbis(bytes, out, error);
        case SoundFormat::Mpeg: return DecodeMp3(bytes, out, error);
        default: error = "neither a WAV, an Ogg Vorbis nor an MPEG audio file"; return false;
    }
}

std::unique_ptr<AudioStream> OpenVorbisStream(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error) {
    if (!bytes) {
        error = "no bytes";
        return nullptr;
    }
    auto file = std::make_unique<VorbisFile>();
    // The view is taken before `bytes` is moved into the MemoryFile. Moving the shared pointer
    // leaves the vector where it is, so the view stays valid, and the stream now keeps the bytes
    // alive.
    std::span<const uint8_t> view(*bytes);
    if (!file->Open(MemoryFile{std::move(bytes), view, 0}, error)) return nullptr;
    return std::make_unique<VorbisStream>(std::move(file));
}

// Opens the file once to prove that it plays and to learn its shape, so a bad file fails here
// instead of at the first playback.
std::unique_ptr<AudioClip> StreamedVorbisClip(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    auto probe = OpenVorbisStream(shared, error);
    if (!probe) return nullptr;
    int channels = probe->Channels(), frequency = probe->Frequency();
    int64_t frames = 0;
    {
        // The length, for Length and the end of a loop; vorbisfile reads it from the last page.
        VorbisFile file;
        std::string ignored;
        // AudioStream has no way to ask for the length, so the file is opened a second time as a
        // VorbisFile. `shared` outlives this block, hence no owner. If the opening fails, the
        // length stays 0, which means unknown.
        if (file.Open(MemoryFile{nullptr, std::span<const uint8_t>(*shared), 0}, ignored)) frames = file.frames_;
    }
    return std::make_unique<AudioClip>(
        name,
        [shared] {
            std::string why;
            return OpenVorbisStream(shared, why);
        },
        channels, frequency, frames);
}

}  // namespace engine
