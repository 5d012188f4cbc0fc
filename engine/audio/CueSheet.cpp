/*
 * Turns the bytes of a packed sheet into named cues and plays them through the mixer, keeping a
 * record per play so that a handle can be asked about it later. Add parses a sheet and stores it
 * by name; AtomSource::Play looks up sheet and cue, has ClipOf decode or open the sound, makes
 * room in the voice pool and stores a PlaybackRecord. Handles carry an id instead of a voice and
 * look it up in the shared records map. A sheet must be registered before the Play that names it,
 * while an unknown pool id just means no limit.
 */
#include "engine/audio/CueSheet.h"

#include <algorithm>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr char MAGIC[4] = {'M', 'C', 'U', 'E'};
constexpr uint8_t FLAG_LOOP = 1;

// Cursor over the sheet's bytes. As long as Need comes before a read, at_ stays within the size
// and the subtraction in Need cannot wrap. Comparing with the bytes left, not with at_ + n, also
// keeps a huge length from overflowing a sum.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool Need(size_t n) const { return b_.size() - at_ >= n; }
    // Lowest byte first: 0x34 0x12 read as two bytes gives 0x1234. It checks nothing itself, so
    // Need must have passed, and more than 4 bytes do not fit the result.
    uint32_t U(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b_[at_++]) << (8 * i);
        return v;
    }
    // The length prefix and the text are checked separately. After a false the cursor may already
    // stand past the prefix, so the caller has to give up and not retry.
    bool Text(int lengthBytes, std::string& out) {
        if (!Need(static_cast<size_t>(lengthBytes))) return false;
        uint32_t n = U(lengthBytes);
        if (!Need(n)) return false;
        out.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out) {
        if (!Need(4)) return false;
        uint32_t n = U(4);
        if (!Need(n)) return false;
        out.assign(b_.begin() + static_cast<long>(at_), b_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == b_.size(); }
    size_t at_ = 0;

private:
    std::span<const uint8_t> b_;
};

void PutU(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::map<std::string, std::unique_ptr<CueSheet>>& Sheets() {
    static std::map<std::string, std::unique_ptr<CueSheet>> sheets;
    static bool hooked = false;
    if (!hooked) {
        // Set before the hook is added, and the hook itself calls this function again, so the
        // registration happens once.
        hooked = true;
        Engine::AddResetHook([] { Sheets().clear(); });
    }
    return sheets;
}

// Playbacks by id. Records of ended playbacks are dropped, oldest first, beyond MAX_RECORDS;
// a dropped id reads as PlayEnd.
struct PlaybackRecord {
    uint32_t voice = 0;  // 0: the play failed
    // Frames per second of the clip. The default of 1 keeps the division in GetTime defined for a
    // play that failed.
    double frequency = 1;
    bool stopped = false;
    // 0 when no pool limits the playback; Create refuses that id, so such a record never counts
    // against a pool.
    uint32_t pool = 0;
    int priority = 0;  // the source's voicePriority when it started
};
constexpr size_t MAX_RECORDS = 1024;
std::map<uint32_t, PlaybackRecord> records;
uint32_t nextPlayback = 1;

std::map<uint32_t, AtomVoicePool>& Pools() {
    static std::map<uint32_t, AtomVoicePool> pools;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { Pools().clear(); });
    }
    return pools;
}

// A voice the mixer no longer has a state for has ended by itself; a stopped one counts as dead at
// once, whatever the mixer still says.
bool Live(const PlaybackRecord& r) { return r.voice && !r.stopped && Audio::State(r.voice); }

// Frees a voice of `pool` for a new playback: stops the oldest playbacks while all are busy.
void MakeRoom(const AtomVoicePool& pool);

// Walks from the lowest id and erases dead records until the limit is met. Live ones are skipped,
// because their handles still need the voice, so the map can stay above the limit while more than
// that many play.
void Prune() {
    for (auto it = records.begin(); records.size() > MAX_RECORDS && it != records.end();) {
        it = Live(it->second) ? std::next(it) : records.erase(it);
    }
}

void MakeRoom(const AtomVoicePool& pool) {
    std::vector<std::pair<int, uint32_t>> busy;  // (priority, id); ids grow, so a lower id is older
    for (auto& [id, r] : records)
        if (r.pool == pool.id && Live(r)) busy.emplace_back(r.priority, id);
    if (busy.size() < static_cast<size_t>(pool.maxVoices)) return;
    // The lowest priority goes first, the oldest first within one priority.
    std::sort(busy.begin(), busy.end());
    // One more than the overshoot, since the new playback needs a voice too: with 8 voices and 8
    // busy, 1 is stopped. As maxVoices is at least 1, this never exceeds busy.size().
    const size_t excess = busy.size() - static_cast<size_t>(pool.maxVoices) + 1;
    // Stopping through the handle marks the record, so the displaced playback reads Stop and not
    // PlayEnd.
    for (size_t i = 0; i < excess; ++i) AtomPlayback{busy[i].second}.Stop();
}
}  // namespace

namespace AtomVoicePools {

bool Create(const AtomVoicePool& pool) {
    auto& pools = Pools();
    std::string why = pool.id == 0 ? "id 0 is no pool"
                      : pools.count(pool.id) ? "id in use"
                      : pool.maxVoices < 1 ? "a pool needs a voice"
                                           : "";
    if (!why.empty()) {
        Log::Error("voice pool " + std::to_string(pool.id) + " not made: " + why);
        return false;
    }
    pools[pool.id] = pool;
    return true;
}

const AtomVoicePool* Find(uint32_t id) {
    auto& pools = Pools();
    auto it = pools.find(id);
    return it == pools.end() ? nullptr : &it->second;
}

bool AttachTimeStretch(uint32_t id) {
    auto& pools = Pools();
    auto it = pools.find(id);
    if (it == pools.end()) return false;
    it->second.timeStretch = true;
    return true;
}

}  // namespace AtomVoicePools

// All or nothing: the first field that does not fit ends the parse with a reason, and the
// half-built sheet is dropped.
std::unique_ptr<CueSheet> CueSheet::Parse(const std::string& name, std::span<const uint8_t> bytes, std::string& error) {
    Reader r(bytes);
    // The fixed header is 12 bytes: magic, version and cue count, 4 each. The size is tested first
    // so that the comparison never reads past a shorter input.
    if (!r.Need(12) || !std::equal(MAGIC, MAGIC + 4, bytes.begin())) {
        error = "not a cue sheet";
        return nullptr;
    }
    r.at_ = 4;
    uint32_t version = r.U(4);
    if (version != VERSION) {
        error = "cue sheet version " + std::to_string(version) + " (" + std::to_string(VERSION) + " is read)";
        return nullptr;
    }
    // Serves as a loop bound and reserves no memory, so a count far too large just fails at the
    // first cue that is cut short.
    uint32_t count = r.U(4);
    auto sheet = std::make_unique<CueSheet>();
    sheet->name_ = name;
    for (uint32_t i = 0; i < count; ++i) {
        Cue cue;
        if (!r.Text(2, cue.name) || !r.Text(2, cue.category) || !r.Need(1)) {
            error = "cue " + std::to_string(i) + " cut short";
            return nullptr;
        }
        cue.loop = (r.U(1) & FLAG_LOOP) != 0;
        if (!r.Bytes(cue.sound)) {
            error = "sound of cue \"" + cue.name + "\" cut short";
            return nullptr;
        }
        // Names must be unique because FindCue returns the first match; a second cue of that name
        // could never be reached.
        if (sheet->FindCue(cue.name)) {
            error = "cue \"" + cue.name + "\" appears twice";
            return nullptr;
        }
        sheet->cues_.push_back(std::move(cue));
    }
    if (!r.AtEnd()) {
        error = "bytes after the last cue";
        return nullptr;
    }
    // From here on cues_ no longer grows, so a cue's index also finds its clip handle.
    sheet->clips_.resize(sheet->cues_.size());
    return sheet;
}

// Mirrors Parse field by field: name and category with 2-byte lengths, a flag byte, then the sound
// with a 4-byte length. A cue named "a" with no category and 10 bytes of sound takes
// 2+1+2+0+1+4+10 = 20 bytes.
std::vector<uint8_t> CueSheet::Write(const std::vector<Cue>& cues) {
    std::vector<uint8_t> out(MAGIC, MAGIC + 4);
    PutU(out, VERSION, 4);
    PutU(out, static_cast<uint32_t>(cues.size()), 4);
    for (const Cue& c : cues) {
        PutU(out, static_cast<uint32_t>(c.name.size()), 2);
        out.insert(out.end(), c.name.begin(), c.name.end());
        PutU(out, static_cast<uint32_t>(c.category.size()), 2);
        out.insert(out.end(), c.category.begin(), c.category.end());
        out.push_back(c.loop ? FLAG_LOOP : 0);
        PutU(out, static_cast<uint32_t>(c.sound.size()), 4);
        out.insert(out.end(), c.sound.begin(), c.sound.end());
    }
    return out;
}

std::vector<std::string> CueSheet::CueNames() const {
    std::vector<std::string> out;
    for (auto& c : cues_) out.push_back(c.name);
    return out;
}

const Cue* CueSheet::FindCue(const std::string& cue) const {
    for (auto& c : cues_)
        if (c.name == cue) return &c;
    return nullptr;
}

// The cue must be a reference into this sheet, as FindCue gives, because its address yields the
// index. A copy of a cue does not work here.
AudioClip* CueSheet::ClipOf(const Cue& cue, std::string& error) {
    auto index = static_cast<size_t>(&cue - cues_.data());
    if (index >= cues_.size()) return nullptr;
    if (AudioClip* clip = clips_[index].Get()) return clip;
    AudioClip* clip = nullptr;
    std::string clipName = name_ + "/" + cue.name;
    if (SniffSoundFormat(cue.sound) == SoundFormat::OggVorbis) {
        if (auto stream = StreamedVorbisClip(clipName, cue.sound, error)) clip = AssetStore::Add(std::move(stream));
    } else {
        PcmBuffer pcm;
        if (DecodeSound(cue.sound, pcm, error)) clip = AudioClip::FromPcm(clipName, std::move(pcm));
    }
    // A failure stores an empty handle, so the next play tries again and reports its error anew.
    clips_[index] = clip;
    return clip;
}

namespace CueSheets {

bool Add(const std::string& name, std::span<const uint8_t> bytes) {
    std::string error;
    auto sheet = CueSheet::Parse(name, bytes, error);
    if (!sheet) {
        Log::Error("cue sheet \"" + name + "\" not registered: " + error);
        return false;
    }
    // Replacing a name destroys the old sheet, and with it pointers obtained earlier from Find or
    // FindCue.
    Sheets()[name] = std::move(sheet);
    return true;
}

CueSheet* Find(const std::string& name) {
    auto& sheets = Sheets();
    auto it = sheets.find(name);
    return it == sheets.end() ? nullptr : it->second.get();
}

void Remove(const std::string& name) { Sheets().erase(name); }

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [name, sheet] : Sheets()) out.push_back(name);
    return out;
}

}  // namespace CueSheets

const char* AtomStatusName(AtomStatus status) {
    switch (status) {
        case AtomStatus::Stop: return "Stop";
        case AtomStatus::Prep: return "Prep";
        case AtomStatus::Playing: return "Playing";
        case AtomStatus::PlayEnd: return "PlayEnd";
        case AtomStatus::Error: return "Error";
    }
    // Reached by a value outside the enum, such as one cast from an integer.
    return "Stop";
}

// The order of the tests matters: a failed play keeps reading Error even after Stop, and a stopped
// one reads Stop without asking the mixer. An id with no record was either pruned (below
// nextPlayback, so PlayEnd) or never given out.
AtomStatus AtomPlayback::GetStatus() const {
    if (id == 0) return AtomStatus::Stop;
    auto it = records.find(id);
    if (it == records.end()) return id < nextPlayback ? AtomStatus::PlayEnd : AtomStatus::Stop;
    const PlaybackRecord& r = it->second;
    if (!r.voice) return AtomStatus::Error;
    if (r.stopped) return AtomStatus::Stop;
    auto state = Audio::State(r.voice);
    if (!state) return AtomStatus::PlayEnd;
    return state->started ? AtomStatus::Playing : AtomStatus::Prep;
}

// Calling it again does nothing. On a playback that ended by itself it still sets the flag, so its
// status changes from PlayEnd to Stop.
void AtomPlayback::Stop() const {
    auto it = records.find(id);
    if (it == records.end() || it->second.stopped) return;
    it->second.stopped = true;
    Audio::Stop(it->second.voice);
}

void AtomPlayback::Pause(bool paused) const {
    auto it = records.find(id);
    if (it != records.end() && !it->second.stopped) Audio::SetPaused(it->second.voice, paused);
}

float AtomPlayback::GetTime() const {
    auto it = records.find(id);
    if (it == records.end() || it->second.stopped) return 0;
    auto state = Audio::State(it->second.voice);
    // Frames over frames per second: position 22050 at 44100 Hz is 0.5 s.
    return state ? static_cast<float>(state->position / it->second.frequency) : 0.0f;
}

AtomSource::~AtomSource() { Stop(); }

void AtomSource::SetVolume(float volume) {
    // NaN is the one value unequal to itself; it becomes silence here, as clamp would let it
    // through.
    volume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (uint32_t p : playbacks_) {
        auto it = records.find(p);
        if (it != records.end() && !it->second.stopped) Audio::SetVolume(it->second.voice, volume_);
    }
}

AtomPlayback AtomSource::Play() {
    // Ended playbacks are forgotten by the source (their handles still read PlayEnd).
    std::erase_if(playbacks_, [](uint32_t p) {
        AtomStatus s = AtomPlayback{p}.GetStatus();
        return s == AtomStatus::PlayEnd || s == AtomStatus::Stop || s == AtomStatus::Error;
    });
    AtomPlayback playback{nextPlayback++};
    // After the counter wraps, 0 is skipped because it marks the default handle.
    if (nextPlayback == 0) nextPlayback = 1;
    PlaybackRecord record;
    std::string error;
    CueSheet* sheet = CueSheets::Find(cueSheet);
    const Cue* cue = sheet ? sheet->FindCue(cueName) : nullptr;
    AudioClip* clip = cue ? sheet->ClipOf(*cue, error) : nullptr;
    if (!sheet) error = "cue sheet \"" + cueSheet + "\" is not registered";
    else if (!cue) error = "cue sheet \"" + cueSheet + "\" has no cue \"" + cueName + "\"";
    const AtomVoicePool* pool = voicePoolId > 0 ? AtomVoicePools::Find(static_cast<uint32_t>(voicePoolId)) : nullptr;
    // Room is made once the clip exists, so a missing cue or a sound that does not decode never
    // costs another playback its voice.
    if (clip) {
        if (pool) {
            MakeRoom(*pool);
            record.pool = pool->id;
            record.priority = voicePriority;
        }
        VoiceStart start;
        start.volume = volume_;
        start.loop = loop_ || cue->loop;
        // A source paused earlier starts new playbacks paused too; they wait for Pause(false).
        start.paused = paused_;
        start.group = cue->category;
        record.voice = Audio::Play(*clip, start);
        record.frequency = clip->Frequency();
        if (!record.voice) error = "cue \"" + cueName + "\" of \"" + cueSheet + "\" cannot be played";
    }
    if (!error.empty()) Log::Warning("AtomSource: " + error);
    // Failures are recorded as well, with voice 0, which is how the returned handle comes to read
    // Error.
    records[playback.id] = record;
    playbacks_.push_back(playback.id);
    Prune();
    return playback;
}

void AtomSource::Stop() {
    for (uint32_t p : playbacks_) AtomPlayback{p}.Stop();
}

void AtomSource::Pause(bool paused) {
    paused_ = paused;
    for (uint32_t p : playbacks_) AtomPlayback{p}.Pause(paused);
}

// One playing voice settles the answer at once; the rest is ranked after the loop. With one ended
// and one failed playback the result is PlayEnd.
AtomStatus AtomSource::GetStatus() const {
    bool prep = false, ended = false, failed = false;
    for (uint32_t p : playbacks_) {
        switch (AtomPlayback{p}.GetStatus()) {
            case AtomStatus::Playing: return AtomStatus::Playing;
            case AtomStatus::Prep: prep = true; break;
            case AtomStatus::PlayEnd: ended = true; break;
            case AtomStatus::Error: failed = true; break;
            default: break;
        }
    }
    if (prep) return AtomStatus::Prep;
    if (ended) return AtomStatus::PlayEnd;
    if (failed) return AtomStatus::Error;
    return AtomStatus::Stop;
}

void AtomSource::Start() {
    if (playOnStart) Play();
}

// The destructor stops again, which is harmless because stopped records are passed over.
void AtomSource::OnDestroy() { Stop(); }

}  // namespace engine
