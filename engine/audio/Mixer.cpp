/*
 * Plays many voices at once into one interleaved float buffer, driven by commands from the main
 * thread and answered with reports. Render first applies the waiting commands, then adds the
 * voices that are not paused to the output, and last clamps the sum. A sound in memory is read in
 * place; a streamed one is decoded block by block through FetchFrame. Positions advance in
 * fractional source frames, so pitch and rate differences come down to linear interpolation. A
 * voice that ends leaves through Retire, which hands its sound back.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Both rings and the full set of voice slots are made here, so that Render has nothing to
// allocate. Groups start at full volume because the array has no initialiser of its own.
Mixer::Mixer(int rate, int channels)
    : rate_(rate), channels_(std::clamp(channels, 1, AudioClip::MAX_CHANNELS)), commands_(4096), reports_(4096),
      voices_(MAX_VOICES) {
    std::fill(std::begin(groupVolume_), std::end(groupVolume_), 1.0f);
}

// A retiring voice is skipped, so a command that arrives after the voice ended cannot touch what
// waits to be handed back.
Mixer::Voice* Mixer::Find(uint32_t id) {
    for (auto& v : voices_)
        if (v.active && !v.retiring && v.id == id) return &v;
    return nullptr;
}

// Ends a voice by moving its sound into an Ended report, which frees the slot. The position goes
// out in clip frames: at 0.5 clip frames per source frame, pos 300 is reported as 150.
void Mixer::Retire(Voice& v) {
    MixerReport r;
    r.type = MixerReport::Ended;
    r.voice = v.id;
    r.position = v.pos * v.clipFramesPerFrame;
    r.buffer = std::move(v.buffer);
    r.stream = std::move(v.stream);
    r.scratch = std::move(v.block);
    // Push moves from the report only when it succeeds, so on a full ring the pointers are still
    // in r and can go back to the voice. The slot stays active meanwhile and is not given to a new
    // sound.
    if (!reports_.Push(std::move(r))) {
        // No room: keep the voice silent and try again at the next render.
        v.buffer = std::move(r.buffer);
        v.stream = std::move(r.stream);
        v.block = std::move(r.scratch);
        v.retiring = true;
        return;
    }
    v = Voice();
}

void Mixer::Apply(MixerCommand& c) {
    if (c.type == MixerCommand::GroupVolume) {
        if (c.group >= 0 && c.group < MAX_GROUPS) groupVolume_[c.group] = c.value;
        return;
    }
    if (c.type == MixerCommand::MasterVolume) {
        master_ = c.value;
        return;
    }
    if (c.type == MixerCommand::Start) {
        Voice* slot = nullptr;
        for (auto& v : voices_)
            if (!v.active) {
                slot = &v;
                break;
            }
        Voice fresh;
        fresh.active = true;
        fresh.id = c.voice;
        // The group indexes groupVolume_ without a check while mixing, so it is forced into 0..15
        // here; 20 becomes 15.
        fresh.group = std::clamp(c.group, 0, MAX_GROUPS - 1);
        fresh.volume = c.value;
        fresh.paused = c.flag;
        fresh.loop = c.loop;
        fresh.pitch = c.pitch;
        fresh.clipFramesPerFrame = c.clipFramesPerFrame > 0 ? c.clipFramesPerFrame : 1;
        fresh.step = c.step;
        fresh.buffer = std::move(c.buffer);
        fresh.stream = std::move(c.stream);
        fresh.block = std::move(c.scratch);
        fresh.sourceChannels = fresh.buffer ? fresh.buffer->channels : fresh.stream ? fresh.stream->Channels() : 1;
        if (!slot) {
            // Every voice is busy: the new one ends at once.
            Retire(fresh);
            return;
        }
        *slot = std::move(fresh);
        // The start position arrives in clip frames. With a ratio of 0.5, clip frame 100 is buffer
        // frame 200. A stream is sought to the whole frame and plays from 0 when the seek fails.
        double start = std::max(0.0, c.position);
        if (slot->stream) {
            auto frame = static_cast<int64_t>(start);
            if (frame > 0 && slot->stream->Seek(frame)) {
                slot->blockStart = frame;
                slot->pos = static_cast<double>(frame);
            }
        } else {
            slot->pos = start / slot->clipFramesPerFrame;
        }
        return;
    }
    Voice* v = Find(c.voice);
    if (!v) return;
    switch (c.type) {
        case MixerCommand::Stop: Retire(*v); break;
        case MixerCommand::Pause: v->paused = c.flag; break;
        case MixerCommand::Volume: v->volume = c.value; break;
        case MixerCommand::Pitch: v->pitch = c.value; break;
        case MixerCommand::Loop: v->loop = c.flag; break;
        case MixerCommand::Group: v->group = std::clamp(c.group, 0, MAX_GROUPS - 1); break;
        case MixerCommand::Seek:
            if (v->stream) {
                auto frame = static_cast<int64_t>(std::max(0.0, c.position));
                if (v->stream->Seek(frame)) {
                    // The decoded block belongs to the old place, so it is emptied and the next
                    // FetchFrame decodes from the new frame. Clearing streamEnded lets a stream
                    // that had run out be read again.
                    v->blockStart = frame;
                    v->blockFrames = 0;
                    v->streamEnded = false;
                    v->pos = static_cast<double>(frame);
                }
            } else {
                v->pos = std::max(0.0, c.position) / v->clipFramesPerFrame;
            }
            break;
        default: break;
    }
}

namespace {
// One frame of `src` (`srcChannels` values) as `outChannels` values: mono is spread to every
// output channel, several channels fold to mono by their mean, otherwise channel by channel.
void MapChannels(const float* src, int srcChannels, float* out, int outChannels) {
    if (srcChannels == outChannels) {
        std::memcpy(out, src, sizeof(float) * static_cast<size_t>(outChannels));
    } else if (srcChannels == 1) {
        for (int c = 0; c < outChannels; ++c) out[c] = src[0];
    } else if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < srcChannels; ++c) sum += src[c];
        out[0] = sum / static_cast<float>(srcChannels);
    } else {
        for (int c = 0; c < outChannels; ++c) out[c] = c < srcChannels ? src[c] : 0.0f;
    }
}
}  // namespace

// A stream is read forwards here: frames before blockStart are gone, so callers ask for rising
// frames and seek to go back.
bool Mixer::FetchFrame(Voice& v, int64_t f, float* frame) {
    if (v.buffer) {
        if (f < 0 || f >= v.buffer->Frames()) return false;
        MapChannels(v.buffer->samples.data() + f * v.sourceChannels, v.sourceChannels, frame, channels_);
        return true;
    }
    // The block must hold STREAM_BLOCK new frames plus the one kept from before, 2049 in all, or
    // the refill would write past its end.
    if (!v.stream || v.block.size() < (STREAM_BLOCK + 1) * static_cast<size_t>(v.sourceChannels)) return false;
    const auto ch = static_cast<size_t>(v.sourceChannels);
    while (f >= v.blockStart + static_cast<int64_t>(v.blockFrames)) {
        if (v.streamEnded) return false;
        // Keep the last decoded frame in front: the interpolation reads across the refill.
        size_t keep = 0;
        // With frames 0..2047 decoded and 2048 wanted, frame 2047 moves to the front, blockStart
        // becomes 2047, and up to 2048 new frames follow it.
        if (v.blockFrames > 0) {
            std::memmove(v.block.data(), v.block.data() + (v.blockFrames - 1) * ch, ch * sizeof(float));
            v.blockStart += static_cast<int64_t>(v.blockFrames) - 1;
            keep = 1;
        }
        size_t n = v.stream->Read(v.block.data() + keep * ch, STREAM_BLOCK);
        // At the end the kept frame remains alone in the block, so blockStart + blockFrames is
        // then the stream's length, which MixVoice uses to wrap a loop.
        if (n == 0) v.streamEnded = true;
        v.blockFrames = keep + n;
    }
    if (f < v.blockStart) return false;
    MapChannels(v.block.data() + static_cast<size_t>(f - v.blockStart) * ch, v.sourceChannels, frame, channels_);
    return true;
}

namespace {
// Adds `frames` frames of `s` (`SC` channels, `length` frames) read from `pos` on, `inc` apart,
// linearly interpolated, times `gain`, to `mix` (`OC` channels; SC or OC 0: any count, given
// in sc and oc). Returns the position after the last frame read; stops early (at a position
// >= length) when the buffer ends and it does not loop.
template <int SC, int OC>
double AddFrames(const float* s, int64_t length, int sc, int oc, bool loop, double pos, double inc, float gain,
                 float* mix, size_t frames, size_t& done) {
    if constexpr (SC > 0) sc = SC;
    if constexpr (OC > 0) oc = OC;
    const auto end = static_cast<double>(length);
    for (done = 0; done < frames; ++done) {
        if (pos >= end) {
            if (!loop) return pos;
            // fmod keeps the fraction, so the loop has no jump in timing: length 100 and pos 100.5
            // go on at 0.5.
            pos = std::fmod(pos, end);
        }
        const auto f = static_cast<int64_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(f));
        const float* a = s + f * sc;
        // The last frame has no successor: a loop blends towards frame 0, otherwise the frame is
        // held. At pos 99.25 of 100 looping frames the result is 0.75 of frame 99 and 0.25 of
        // frame 0.
        const float* b = f + 1 < length ? a + sc : (loop ? s : a);
        float* o = mix + done * static_cast<size_t>(oc);
        if (sc == oc) {
            for (int c = 0; c < oc; ++c) o[c] += gain * (a[c] + (b[c] - a[c]) * frac);
        } else if (sc == 1) {
            const float x = gain * (a[0] + (b[0] - a[0]) * frac);
            for (int c = 0; c < oc; ++c) o[c] += x;
        } else if (oc == 1) {
            float sum = 0;
            for (int c = 0; c < sc; ++c) sum += a[c] + (b[c] - a[c]) * frac;
            o[0] += gain * sum / static_cast<float>(sc);
        } else {
            for (int c = 0; c < oc && c < sc; ++c) o[c] += gain * (a[c] + (b[c] - a[c]) * frac);
        }
        pos += inc;
    }
    return pos;
}
}  // namespace

bool Mixer::MixBuffer(Voice& v, float* mix, size_t frames) {
    const float gain = v.volume * groupVolume_[v.group] * master_;
    const double inc = v.step * v.pitch;
    const int64_t length = v.buffer->Frames();
    // An empty buffer counts as ended even when looping, since wrapping by a length of 0 gives no
    // position.
    if (length <= 0) return false;
    const float* s = v.buffer->samples.data();
    const int sc = v.sourceChannels, oc = channels_;
    size_t done = 0;
    if (sc == 1 && oc == 2) v.pos = AddFrames<1, 2>(s, length, sc, oc, v.loop, v.pos, inc, gain, mix, frames, done);
    else if (sc == 2 && oc == 2) v.pos = AddFrames<2, 2>(s, length, sc, oc, v.loop, v.pos, inc, gain, mix, frames, done);
    else v.pos = AddFrames<0, 0>(s, length, sc, oc, v.loop, v.pos, inc, gain, mix, frames, done);
    return done == frames;
}

bool Mixer::MixVoice(Voice& v, float* mix, size_t frames) {
    if (v.buffer) return MixBuffer(v, mix, frames);
    const float gain = v.volume * groupVolume_[v.group] * master_;
    const double inc = v.step * v.pitch;
    float a[AudioClip::MAX_CHANNELS], b[AudioClip::MAX_CHANNELS];
    for (size_t i = 0; i < frames; ++i) {
        auto f = static_cast<int64_t>(std::floor(v.pos));
        if (!FetchFrame(v, f, a)) {
            // At the end: start over when looping, else the voice is done.
            if (!v.loop) return false;
            if (v.buffer) {
                double length = static_cast<double>(v.buffer->Frames());
                if (length <= 0) return false;
                v.pos = std::fmod(v.pos, length);
            } else {
                // FetchFrame left the end of the stream here, so the overshoot carries over: 480
                // frames and pos 480.25 restart at 0.25.
                int64_t end = v.blockStart + static_cast<int64_t>(v.blockFrames);
                if (end <= 0 || !v.stream->Seek(0)) return false;
                v.pos = std::max(0.0, v.pos - static_cast<double>(end));
                v.blockStart = 0;
                v.blockFrames = 0;
                v.streamEnded = false;
            }
            f = static_cast<int64_t>(std::floor(v.pos));
            if (!FetchFrame(v, f, a)) return false;
        }
        const auto frac = static_cast<float>(v.pos - static_cast<double>(f));
        // On a whole frame no neighbour is needed, which spares the lookup. Past the end, the
        // frame is blended with itself.
        if (frac == 0.0f || !FetchFrame(v, f + 1, b)) std::memcpy(b, a, sizeof(a));
        float* o = mix + i * static_cast<size_t>(channels_);
        for (int c = 0; c < channels_; ++c) o[c] += gain * (a[c] + (b[c] - a[c]) * frac);
        v.pos += inc;
    }
    return true;
}

void Mixer::Render(float* out, size_t frames) {
    std::fill(out, out + frames * static_cast<size_t>(channels_), 0.0f);
    MixerCommand c;
    while (commands_.Pop(c)) {
        Apply(c);
        c = MixerCommand();
    }
    for (auto& v : voices_) {
        if (!v.active) continue;
        if (v.retiring) {
            Retire(v);
            continue;
        }
        // A voice that played its last frame ends now, not when the next render finds nothing.
        float probe[AudioClip::MAX_CHANNELS];
        // A paused voice is neither mixed nor probed, but still reports its position.
        if (!v.paused && (!MixVoice(v, out, frames) ||
                          (!v.loop && !FetchFrame(v, static_cast<int64_t>(std::floor(v.pos)), probe)))) {
            Retire(v);
            continue;
        }
        MixerReport r;
        r.type = MixerReport::Position;
        r.voice = v.id;
        r.position = v.pos * v.clipFramesPerFrame;
        reports_.Push(std::move(r));  // a full ring drops it: the next render reports again
    }
    float peak = 0;
    for (size_t i = 0; i < frames * static_cast<size_t>(channels_); ++i) {
        // Clamped after the voices are summed, so the peak is that of the clamped output and is at
        // most 1.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    if (analyse_.load(std::memory_order_relaxed)) level_.store(peak, std::memory_order_relaxed);
}

}  // namespace engine
