// Clips, sources, the mixer's groups, the microphone and cue sheets as scripts see them.
// See docs/lua-api.md.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/MoviePlayer.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"

namespace engine::lua {

// Exposes sound and movie playback to Lua: raw sample clips and their sources, mixer settings,
// recording, cue sheets with their voice pools and playbacks, and the movie player. Scripts work
// with lists, optional arguments and 64-bit integers, so the adapters convert between those and
// the narrower C++ types. Range checks sit in front of casts and allocations. Status values leave
// as integers that match the enum tables registered alongside them.
void BindAudio(State& lua) {
    // A clip's size is counted in frames, one sample for each channel, while GetData and SetData
    // exchange flat lists of single values. A stereo clip of 1000 frames therefore holds 2000
    // values, and an offset of 10 skips 20 of them.
    Class<AudioClip, Asset>(lua, "engine.AudioClip")
        .Function("Create", [](const std::string& name, int lengthSamples, int channels, int frequency) {
            // Negative arguments count as 0, since converting them directly to unsigned would give
            // an enormous size. Widening before multiplying keeps the product exact: even with
            // both arguments at the largest int, the byte count stays just below 2 to the 64th.
            // One second of stereo at 48000 Hz comes to 48000 * 2 * 4 = 384000 bytes.
            uint64_t bytes = uint64_t(std::max(lengthSamples, 0)) * uint64_t(std::max(channels, 0)) * sizeof(float);
            // The memory is charged before the clip is created, so if charging throws, no clip has
            // been made yet.
            HostMemoryCharge charge = ChargeHostMemory(bytes, "engine.AudioClip.Create");
            AudioClip* clip = AudioClip::Create(name, lengthSamples, channels, frequency);
            // Moving the charge into the clip ties it to the clip's lifetime. Left in the local
            // variable, it would end when this function returns, while the samples still exist.
            clip->scriptCharge = std::move(charge);
            return clip;
        })
        .Doc("A silent clip of `lengthSamples` frames, owned by the asset store.", {"name", "lengthSamples", "channels", "frequency"})
        .Property("samples", [](const AudioClip& c) { return int64_t(c.Samples()); })
        .Property("channels", [](const AudioClip& c) { return int64_t(c.Channels()); })
        .Property("frequency", [](const AudioClip& c) { return int64_t(c.Frequency()); })
        .Property("length", &AudioClip::Length)
        .Property("isStreamed", &AudioClip::IsStreamed)
        // Scripts get and set values as lists: GetData(count, offsetSamples) -> values or nil.
        .Method("GetData", [](const AudioClip& c, int count, std::optional<int> offset) -> std::optional<std::vector<float>> {
            // This bounds the list allocated below, so a script cannot ask for more values than
            // the whole clip holds. For 1000 stereo frames, 2000 passes and 2001 throws. The
            // offset plays no part here: a count that fits the clip but runs past its end from the
            // given offset is left to GetData.
            if (count < 0 || int64_t(count) > int64_t(c.Samples()) * c.Channels())
                throw std::invalid_argument("AudioClip.GetData: count " + std::to_string(count) + " outside the clip");
            std::vector<float> values(static_cast<size_t>(count));
            // A range that does not fit gives nil rather than an error, unlike a bad count.
            // Scripts have to test for nil before using the list.
            if (!c.GetData(values, offset.value_or(0))) return std::nullopt;
            return values;
        })
        .Doc("Reads `count` values from frame `offset` on (channels interleaved); nil when out of range.", {"count", "offset"})
        .Method("SetData", [](AudioClip& c, const std::vector<float>& values, std::optional<int> offset) {
            // The number of values written is the length of the list, so there is no separate
            // count. The result must be checked, because a range that does not fit is reported by
            // false and not by an error.
            return c.SetData(values, offset.value_or(0));
        })
        .Doc("Writes values from frame `offset` on (channels interleaved); false when out of range.", {"values", "offset"});

    // Time and timeSamples are two views of the playing position, and both can be set. The sample
    // position is widened to 64 bits when read but taken as an int when written.
    ComponentClass<AudioSource>(lua)
        .Method("Play", &AudioSource::Play)
        .Doc("Plays the clip from the start (or from the time set while stopped).")
        .Method("PlayOneShot", [](AudioSource& s, AudioClip* clip, std::optional<float> scale) {
            // Without a scale the clip plays at 1.0, which leaves its volume unchanged.
            s.PlayOneShot(clip, scale.value_or(1.0f));
        })
        .Doc("Plays `clip` once over whatever plays, at volume times `scale`.", {"clip", "volumeScale"})
        .Method("Stop", &AudioSource::Stop)
        .Doc("Stops the clip.")
        .Method("Pause", &AudioSource::Pause)
        .Doc("Pauses the clip.")
        .Method("UnPause", &AudioSource::UnPause)
        .Doc("Plays a paused clip on.")
        .Property("isPlaying", &AudioSource::IsPlaying)
        .Property("time", &AudioSource::GetTime, &AudioSource::SetTime)
        .Property("timeSamples", [](const AudioSource& s) { return int64_t(s.GetTimeSamples()); },
                  [](AudioSource& s, int v) { s.SetTimeSamples(v); });

    // Group volumes need a group name, so they are a pair of functions, while values of the whole
    // mixer are properties. Those given a second accessor, masterVolume and levelAnalysis, can be
    // set; groups, outputLevel and outputSampleRate have only a getter.
    Namespace(lua, "engine.Audio")
        .Function("SetGroupVolume", &Audio::SetGroupVolume)
        .Doc("Sets the volume of a mixer group (0..1).", {"group", "volume"})
        .Function("GetGroupVolume", &Audio::GroupVolume)
        .Doc("The volume of a mixer group.", {"group"})
        .StaticProperty("groups", &Audio::GroupNames)
        .StaticProperty("masterVolume", &Audio::MasterVolume, &Audio::SetMasterVolume)
        .StaticProperty("levelAnalysis", &Audio::LevelAnalysis, &Audio::SetLevelAnalysis)
        .StaticProperty("outputLevel", &Audio::OutputLevel)
        .StaticProperty("outputSampleRate", [] { return int64_t(Audio::Rate()); });

    // Recordings are identified by device name, so the string given to Start is also the one to
    // pass to End, IsRecording and GetPosition. A position of 0 can mean either the first frame or
    // no recording at all; IsRecording tells them apart.
    Namespace(lua, "engine.Microphone")
        .StaticProperty("devices", &Microphone::Devices)
        .Function("Start", [](const std::string& device, bool loop, int lengthSec, int frequency) {
            return Microphone::Start(device, loop, lengthSec, frequency);
        })
        .Doc("Starts recording a device into a new clip (ending a recording of that device first).", {"device", "loop", "lengthSec", "frequency"})
        .Function("End", &Microphone::End)
        .Doc("Stops recording the device.", {"device"})
        .Function("IsRecording", &Microphone::IsRecording)
        .Doc("True while the device records.", {"device"})
        .Function("GetPosition", [](const std::string& device) { return int64_t(Microphone::GetPosition(device)); })
        .Doc("The frame of the clip the next sample goes to (0 when not recording).", {"device"});

    Namespace(lua, "engine.CueSheets")
        .Function("Add", [](const std::string& name, const std::vector<uint8_t>& bytes) { return CueSheets::Add(name, bytes); })
        .Doc("Registers a cue sheet's bytes under `name`; false when they do not read.", {"name", "bytes"})
        .Function("Contains", [](const std::string& name) { return CueSheets::Find(name) != nullptr; })
        .Doc("True when a cue sheet of that name is registered.", {"name"})
        .Function("CueNames", [](const std::string& name) {
            // An unknown name gives an empty list instead of an error. A registered sheet without
            // cues looks the same, so use Contains when the difference matters.
            CueSheet* sheet = CueSheets::Find(name);
            return sheet ? sheet->CueNames() : std::vector<std::string>{};
        })
        .Doc("The cue names of a registered sheet (empty when none).", {"name"})
        .Function("Remove", &CueSheets::Remove)
        .Doc("Removes a registered sheet.", {"name"})
        .StaticProperty("names", &CueSheets::Names);

    using S = AtomStatus;
    // These constants are cast from the same enum as the status properties of AtomPlayback and
    // AtomSource, which return integers. Scripts can compare the two directly. A new enum value
    // needs an entry here before scripts can name it.
    Namespace(lua, "engine").Enum("AtomStatus", {{"Stop", lua_Integer(S::Stop)},
                                                 {"Prep", lua_Integer(S::Prep)},
                                                 {"Playing", lua_Integer(S::Playing)},
                                                 {"PlayEnd", lua_Integer(S::PlayEnd)},
                                                 {"Error", lua_Integer(S::Error)}});
    Namespace(lua, "engine.AtomVoicePools")
        .Function("Create", [](int64_t id, int maxVoices, int maxChannels, int maxSamplingRate, bool streaming) {
            // Ids arrive as 64-bit integers, and this check must precede the cast to 32 bits.
            // Otherwise 4294967297 would wrap round to 1 and address another pool. The accepted
            // range is 1 to 4294967295, and Contains and AttachTimeStretch apply the same limits.
            if (id < 1 || id > UINT32_MAX) return false;
            return AtomVoicePools::Create({static_cast<uint32_t>(id), maxVoices, maxChannels, maxSamplingRate, streaming, false});
        })
        .Doc("Adds a voice pool with its limits; false for a bad id or an existing one.", {"id", "maxVoices", "maxChannels", "maxSamplingRate", "streaming"})
        .Function("Contains", [](int64_t id) { return id > 0 && id <= UINT32_MAX && AtomVoicePools::Find(uint32_t(id)); })
        .Doc("True when a pool of that id exists.", {"id"})
        .Function("AttachTimeStretch", [](int64_t id) { return id > 0 && id <= UINT32_MAX && AtomVoicePools::AttachTimeStretch(uint32_t(id)); })
        .Doc("Attaches the time-stretch effect to a pool (false when there is none of that id).", {"id"});
    // Playing an AtomSource gives one of these, which controls that single playback. Stop and
    // Pause on the source itself act on all its playbacks.
    Class<AtomPlayback>(lua, "engine.AtomPlayback")
        .ByValue()
        .Property("status", [](const AtomPlayback& p) { return int64_t(p.GetStatus()); })
        .Property("time", &AtomPlayback::GetTime)
        .Method("Stop", &AtomPlayback::Stop)
        .Doc("Stops the playback.")
        .Method("Pause", &AtomPlayback::Pause)
        .Doc("Pauses or resumes the playback.", {"paused"});
    // Pause takes a flag and serves for resuming as well, whereas AudioSource above has separate
    // Pause and UnPause methods.
    ComponentClass<AtomSource>(lua)
        .Method("Play", &AtomSource::Play)
        .Doc("Plays the source's cue; gives its playback.")
        .Method("Stop", &AtomSource::Stop)
        .Doc("Stops every playback of the source.")
        .Method("Pause", &AtomSource::Pause)
        .Doc("Pauses or resumes every playback of the source.", {"paused"})
        .Property("isPaused", &AtomSource::IsPaused)
        .Property("status", [](const AtomSource& s) { return int64_t(s.GetStatus()); });

    using M = MovieStatus;
    Namespace(lua, "engine").Enum("MovieStatus", {{"Stop", lua_Integer(M::Stop)},
                                                  {"Ready", lua_Integer(M::Ready)},
                                                  {"Playing", lua_Integer(M::Playing)},
                                                  {"PlayEnd", lua_Integer(M::PlayEnd)}});
    ComponentClass<MoviePlayer>(lua)
        .Method("SetData", [](MoviePlayer& m, const std::vector<uint8_t>& data, std::optional<int64_t> length) {
            // A missing length defaults to the full size of the data. The length property further
            // down is read from the size of the player's stored data, not from this argument.
            m.SetData(data, length.value_or(static_cast<int64_t>(data.size())));
        })
        .Doc("Sets the movie's data (and its length in bytes).", {"data", "length"})
        .Method("Play", &MoviePlayer::Play)
        .Doc("Plays the movie.")
        .Method("Stop", &MoviePlayer::Stop)
        .Doc("Stops the movie.")
        .Property("status", [](const MoviePlayer& m) { return int64_t(m.GetStatus()); })
        .Property("time", &MoviePlayer::GetTime)
        .Property("length", [](const MoviePlayer& m) { return int64_t(m.Data().size()); });
}

}  // namespace engine::lua
