#pragma once
// Decoders of sound files: WAV (RIFF), Ogg Vorbis and MPEG audio (MP3, through libmpg123),
// from bytes in memory.
//
// WAV: PCM integer samples of 8 (unsigned), 16, 24 and 32 bits and IEEE float of 32 bits, with
// 1..8 channels; the format code may also be the extensible form (0xFFFE) carrying one of those.
// Chunks are walked by their sizes, each checked against the bytes there are; a header that
// does not add up is refused with a reason. A data chunk that claims more bytes than the file
// has is refused too (a truncated file is not silently shortened).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class SoundFormat { Unknown, Wav, OggVorbis, Mpeg };
// The format by the file's first bytes.
SoundFormat SniffSoundFormat(std::span<const uint8_t> bytes);

// Decodes a WAV file; false with `error` for a malformed or unsupported one.
bool DecodeWav(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error);
// Decodes a whole Ogg Vorbis file.
bool DecodeVorbis(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error);
// Decodes a whole MPEG audio file (layer I, II or III; an ID3v2 tag before it is skipped).
bool DecodeMp3(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error);
// Decodes any of these formats (by its first bytes).
bool DecodeSound(std::span<const uint8_t> bytes, PcmBuffer& out, std::string& error);

// A stream over an Ogg Vorbis file held in `bytes` (shared so that many voices can stream one
// file); none with `error` when it does not open.
std::unique_ptr<AudioStream> OpenVorbisStream(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error);

// A streamed clip over an Ogg Vorbis file (not yet in the asset store); none with `error` when
// the file does not open.
std::unique_ptr<AudioClip> StreamedVorbisClip(const std::string& name, std::vector<uint8_t> bytes, std::string& error);

}  // namespace engine
