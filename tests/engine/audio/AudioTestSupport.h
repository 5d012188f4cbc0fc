/*
 * Builds sound data in memory so that tests need no files on disk. The WAV side works from the
 * inside out: samples and the format body are written as little-endian bytes, wrapped in chunks,
 * and closed by a RIFF header. The Vorbis side runs mono samples through the libvorbis encoder and
 * gathers the Ogg pages into one byte vector. The constant clip skips encoding and hands PCM
 * straight to the engine, which suits tests that need exact mix values. The helpers share no
 * state; each writer appends to the vector it is given or returns a new one.
 */
#pragma once
// Sound fixtures made in the test: WAV files by a small writer, Ogg Vorbis files by libvorbisenc,
// and clips of constant values for the mixer.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// Writes the low byte first, as RIFF requires: 0x1234 in two bytes becomes 0x34, 0x12. bytes must
// not exceed 4, since v has 32 bits and a wider shift would be undefined.
inline void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads exactly four characters, so shorter tags need padding, as in "fmt " with its space.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The bytes of one sample `v` (-1..1) in the given format, as an encoder would write it.
inline void PutSample(std::vector<uint8_t>& out, float v, uint16_t code, int bits) {
    // Code 3 is IEEE float, and four bytes are written whatever bits says. A spec with this code
    // therefore needs bits = 32, or the header will not match the data.
    if (code == 3) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        Put(out, b, 4);
        return;
    }
    // 8-bit WAV is unsigned around 128, so 0.5 becomes 128 + 64 = 192; the wider formats are
    // signed. Going through a signed type before uint32_t keeps the two's complement pattern, so
    // -0.5 in 16 bits is -16384, bytes 0x00 0xC0. The 32-bit scale is a double because a float
    // cannot hold 2147483647 exactly.
    switch (bits) {
        case 8: out.push_back(static_cast<uint8_t>(128 + std::lround(v * 127.0f))); break;
        case 16: Put(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v * 32767.0f))), 2); break;
        case 24: Put(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 8388607.0))), 3); break;
        default: Put(out, static_cast<uint32_t>(static_cast<int32_t>(std::llround(v * 2147483647.0))), 4); break;
    }
}

struct WavSpec {
    uint16_t code = 1;
    int channels = 1;
    uint32_t rate = 8000;
    int bits = 16;
};

// A fmt chunk's body of 16 bytes.
inline std::vector<uint8_t> FormatBody(const WavSpec& s) {
    std::vector<uint8_t> f;
    Put(f, s.code, 2);
    Put(f, static_cast<uint32_t>(s.channels), 2);
    Put(f, s.rate, 4);
    // Bytes per second, followed by bytes per frame of all channels. Mono 16-bit at 48000 gives
    // 96000 and 2.
    Put(f, s.rate * static_cast<uint32_t>(s.channels * s.bits / 8), 4);
    Put(f, static_cast<uint32_t>(s.channels * s.bits / 8), 2);
    Put(f, static_cast<uint32_t>(s.bits), 2);
    return f;
}

inline void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    PutTag(out, tag);
    Put(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The padding byte is not counted in the size written
    // above: a body of 3 bytes says 3 and takes up 4.
    if (body.size() & 1) out.push_back(0);
}

inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The size covers the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and the
    // size itself.
    Put(out, static_cast<uint32_t>(chunks.size() + 4), 4);
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// A WAV file of interleaved `values` in the format `s`.
inline std::vector<uint8_t> Wav(const WavSpec& s, const std::vector<float>& values) {
    std::vector<uint8_t> data;
    for (float v : values) PutSample(data, v, s.code, s.bits);
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FormatBody(s));
    PutChunk(chunks, "data", data);
    return Riff(chunks);
}

// `seconds` of a sine of `hz` at `amplitude`, mono.
inline std::vector<float> Sine(double seconds, int rate, double hz, float amplitude) {
    std::vector<float> out(static_cast<size_t>(std::llround(seconds * rate)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return out;
}

// An Ogg Vorbis file of mono `samples` at `rate`, encoded at VBR quality 0.4.
inline std::vector<uint8_t> Vorbis(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.4f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // A Vorbis stream must open with these three packets in this order. The flush that follows
    // forces them out, so that audio starts on a fresh page.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // A page only points into the stream's buffers, so its bytes are copied before the next libogg
    // call.
    auto putPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) putPage();
    // Takes every block the encoder has ready, passes it through the bitrate manager and queues
    // the packets. Only full pages are written here; the remainder waits for the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) putPage();
            }
        }
    };
    for (size_t at = 0; at < samples.size(); at += 1024) {
        size_t n = std::min<size_t>(1024, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Writing zero samples marks the end of the stream. Without it the last blocks would stay in
    // the encoder and the file would lack its end mark and exact length.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) putPage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A clip of `seconds` of the constant `value`, `channels` channels at `rate` (owned by the store).
inline engine::AudioClip* ConstantClip(float value, double seconds, int rate = 48000, int channels = 1) {
    engine::PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = rate;
    // The count is per channel times the number of channels, as samples are interleaved. 0.1 s of
    // mono at 48 kHz gives 4800 values.
    pcm.samples.assign(static_cast<size_t>(std::llround(seconds * rate)) * static_cast<size_t>(channels), value);
    return engine::AudioClip::FromPcm("constant", std::move(pcm));
}

}  // namespace audiotest
