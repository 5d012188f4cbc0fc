// Mixing 32 looping voices at 48 kHz stereo: the mixer (commands, pitch interpolation, groups,
// reports) against a plain sum of the same 32 buffers. Each iteration mixes one second of
// audio, so "audio_s_per_cpu_s" is how many seconds of sound one core mixes per second; its
// inverse is the share of one core the mixer needs in real time (goal: under 2%).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

constexpr int RATE = 48000;
constexpr int VOICES = 32;
constexpr size_t BLOCK = 1024;

std::shared_ptr<const engine::PcmBuffer> Tone(int i) {
    auto pcm = std::make_shared<engine::PcmBuffer>();
    pcm->channels = i % 2 ? 2 : 1;
    pcm->frequency = RATE;
    pcm->samples.resize(static_cast<size_t>(RATE / 2) * static_cast<size_t>(pcm->channels));
    for (size_t k = 0; k < pcm->samples.size(); ++k)
        pcm->samples[k] = 0.02f * static_cast<float>(std::sin(0.01 * static_cast<double>(k) * (i + 1)));
    return pcm;
}

void MixerOf32Voices(benchmark::State& state) {
    engine::Mixer mixer(RATE, 2);
    for (int i = 0; i < VOICES; ++i) {
        engine::MixerCommand c;
        c.type = engine::MixerCommand::Start;
        c.voice = static_cast<uint32_t>(i + 1);
        c.buffer = Tone(i);
        c.value = 0.8f;
        c.loop = true;
        c.group = i % 3;
        c.pitch = state.range(0) ? 1.0f + 0.01f * static_cast<float>(i) : 1.0f;  // off-rate voices interpolate
        mixer.Send(std::move(c));
    }
    std::vector<float> out(BLOCK * 2);
    engine::MixerReport report;
    for (auto _ : state) {
        for (size_t done = 0; done < RATE; done += BLOCK) {
            mixer.Render(out.data(), std::min(BLOCK, RATE - done));
            while (mixer.Receive(report)) {}
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MixerOf32Voices)->Arg(0)->Arg(1)->ArgName("pitched")->Unit(benchmark::kMillisecond);

// Baseline: the same voices summed sample by sample with a gain and a clamp, nothing else.
void PlainSumOf32Buffers(benchmark::State& state) {
    std::vector<std::shared_ptr<const engine::PcmBuffer>> tones;
    for (int i = 0; i < VOICES; ++i) tones.push_back(Tone(i));
    std::vector<size_t> pos(VOICES, 0);
    std::vector<float> out(BLOCK * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < RATE; done += BLOCK) {
            size_t frames = std::min(BLOCK, RATE - done);
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < VOICES; ++v) {
                const auto& t = *tones[static_cast<size_t>(v)];
                const auto ch = static_cast<size_t>(t.channels);
                const size_t length = t.samples.size() / ch;
                for (size_t f = 0; f < frames; ++f) {
                    const float* s = &t.samples[pos[static_cast<size_t>(v)] * ch];
                    out[2 * f] += 0.8f * s[0];
                    out[2 * f + 1] += 0.8f * s[ch - 1];
                    if (++pos[static_cast<size_t>(v)] == length) pos[static_cast<size_t>(v)] = 0;
                }
            }
            for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainSumOf32Buffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
