/*
 * Turns timeline JSON into checked TimelineData and keeps the table of track types that the check
 * relies on. ParseTimeline parses the text and hands the root to Reader, which walks tracks, clips
 * and field values and stops at the first problem with a message saying where it is. Timelines
 * made by code, the content tool's compile step and the decoding of packed assets share this path,
 * so the same rules hold for them. A track type must be registered before a timeline using it is
 * read: its field list drives the check, and its functions build the clip records and adjust the
 * track.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

void RegisterEngineTrackTypes();  // TimelineTracks.cpp

double TimelineClip::Weight(double time) const {
    if (time < start || time > End()) return 0;
    double w = 1;
    if (easeIn > 0) w = std::min(w, (time - start) / easeIn);
    if (easeOut > 0) w = std::min(w, (End() - time) / easeOut);
    return std::clamp(w, 0.0, 1.0);
}

namespace {

// A function-local static exists as soon as anyone asks for it, whatever the start-up order of the
// program's files. Map nodes stay put when other types are added, so pointers handed out by Find
// remain valid, and std::less<> allows a lookup by string_view without building a string.
std::map<std::string, TrackType, std::less<>>& Types() {
    static std::map<std::string, TrackType, std::less<>> types;
    static bool builtIn = false;
    if (!builtIn) {
        builtIn = true;  // first: registering calls back in here
        RegisterEngineTrackTypes();
    }
    return types;
}

// Reads one JSON document into timeline data, failing with the first problem found.
class Reader {
public:
    explicit Reader(std::string* error) : error_(error) {}

    std::optional<TimelineData> Read(const json& root) {
        if (!root.is_object()) return Fail("the timeline is not a JSON object");
        if (!Known(root, {"duration", "tracks"}, "the timeline")) return std::nullopt;
        TimelineData d;
        // Stands for "not authored". Time refuses negative numbers, so no authored value can be
        // mistaken for it, and an authored 0 is kept as 0.
        double authored = -1;
        if (root.contains("duration") && !Time(root, "duration", "the timeline", authored)) return std::nullopt;
        if (root.contains("tracks")) {
            const json& tracks = root["tracks"];
            if (!tracks.is_array()) return Fail("\"tracks\" is not a list");
            std::set<std::string, std::less<>> names;
            for (size_t i = 0; i < tracks.size(); ++i) {
                TimelineTrack t;
                if (!Track(tracks[i], i, t)) return std::nullopt;
                if (!names.insert(t.name).second) return Fail("two tracks named \"" + t.name + "\"");
                d.tracks.push_back(std::move(t));
            }
        }
        // Track has already run the family's prepare, so these ends include its adjustments. Clips
        // ending at 3 and 5 give 5, but an authored duration of 4 wins even though a clip reaches
        // past it. Without clips the result is 0.
        double end = 0;
        for (const auto& t : d.tracks)
            for (const auto& c : t.clips) end = std::max(end, c.End());
        d.duration = authored >= 0 ? authored : end;
        return d;
    }

private:
    // Returns nullopt so that Read can return the call directly; the bool methods write
    // "Fail(...), false" to record the message and give their own result in one statement. Callers
    // return right after it, which keeps the first message from being overwritten.
    std::nullopt_t Fail(const std::string& why) {
        if (error_) *error_ = why;
        return std::nullopt;
    }

    // A misspelt key is refused here instead of silently leaving its default in place.
    bool Known(const json& o, std::initializer_list<std::string_view> keys, const std::string& where) {
        for (const auto& [k, v] : o.items())
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
                Fail(where + ": unknown member \"" + k + "\"");
                return false;
            }
        return true;
    }

    // A time in seconds: a finite number, not negative.
    bool Time(const json& o, const char* key, const std::string& where, double& out) {
        // The const operator[] of nlohmann::json requires the key to exist, so callers test
        // contains() before calling this.
        const json& v = o[key];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            Fail(where + ": \"" + key + "\" is not a finite number");
            return false;
        }
        out = v.get<double>();
        if (out < 0) {
            Fail(where + ": \"" + key + "\" is negative");
            return false;
        }
        return true;
    }

    // Name and type are settled before the clips, because the name goes into the later messages
    // and the type says which clip fields exist.
    bool Track(const json& j, size_t index, TimelineTrack& t) {
        std::string where = "track " + std::to_string(index);
        if (!j.is_object()) return Fail(where + " is not a JSON object"), false;
        if (!Known(j, {"name", "type", "muted", "clips"}, where)) return false;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return Fail(where + ": \"name\" is not a non-empty text"), false;
        t.name = j["name"].get<std::string>();
        where += " (\"" + t.name + "\")";
        if (!j.contains("type") || !j["type"].is_string()) return Fail(where + ": \"type\" is not a text"), false;
        t.type = j["type"].get<std::string>();
        // The entry lives in the type table, so the pointer stays good while the clips below are
        // read against it.
        const TrackType* type = TrackTypes::Find(t.type);
        if (!type) return Fail(where + ": unknown track type \"" + t.type + "\""), false;
        if (j.contains("muted")) {
            if (!j["muted"].is_boolean()) return Fail(where + ": \"muted\" is not true or false"), false;
            t.muted = j["muted"].get<bool>();
        }
        if (j.contains("clips")) {
            const json& clips = j["clips"];
            if (!clips.is_array()) return Fail(where + ": \"clips\" is not a list"), false;
            for (size_t i = 0; i < clips.size(); ++i) {
                TimelineClip c;
                if (!Clip(clips[i], where + ", clip " + std::to_string(i), *type, c)) return false;
                t.clips.push_back(std::move(c));
            }
        }
        // Sorted only after reading, so clip numbers in error messages are positions in the JSON.
        // The stable sort keeps clips with equal starts in their authored order.
        std::stable_sort(t.clips.begin(), t.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        // Runs on the sorted, fully read clips. Nothing sorts or checks them again afterwards, so
        // a prepare that changes start times or eases has to keep the order and the limits itself.
        if (type->family.prepare) type->family.prepare(t);
        return true;
    }

    bool Clip(const json& j, const std::string& where, const TrackType& type, TimelineClip& c) {
        if (!j.is_object()) return Fail(where + " is not a JSON object"), false;
        if (!Known(j, {"name", "start", "duration", "easeIn", "easeOut", "clipIn", "speed", "fields"}, where)) return false;
        if (j.contains("name")) {
            if (!j["name"].is_string()) return Fail(where + ": \"name\" is not a text"), false;
            c.name = j["name"].get<std::string>();
        }
        // Each row points at the member it fills. An optional key that is absent leaves the
        // member's default: 0 for the eases and clipIn, 1 for speed.
        struct TimeKey {
            const char* key;
            double* out;
            bool required;
        } times[] = {{"start", &c.start, true},     {"duration", &c.duration, true}, {"easeIn", &c.easeIn, false},
                     {"easeOut", &c.easeOut, false}, {"clipIn", &c.clipIn, false},    {"speed", &c.speed, false}};
        for (const auto& k : times) {
            if (!j.contains(k.key)) {
                if (k.required) return Fail(where + ": \"" + k.key + "\" is missing"), false;
                continue;
            }
            if (!Time(j, k.key, where, *k.out)) return false;
        }
        // Time has already refused negative and non-finite speeds, so this turns away 0, with
        // which the clip's own time would stand still.
        if (!(c.speed > 0)) return Fail(where + ": \"speed\" is not above 0"), false;
        // Keeps the two ramps from overlapping, so the weight can reach 1. With duration 2, eases
        // of 1.5 and 1 add up to 2.5 and are refused, while 1 and 1 are accepted and peak at the
        // middle.
        if (c.easeIn + c.easeOut > c.duration)
            return Fail(where + ": \"easeIn\" and \"easeOut\" together are longer than the clip"), false;
        if (j.contains("fields")) {
            const json& fields = j["fields"];
            if (!fields.is_object()) return Fail(where + ": \"fields\" is not a JSON object"), false;
            for (const auto& item : fields.items()) {
                const std::string& name = item.key();
                const json& value = item.value();
                auto info = std::find_if(type.clipFields.begin(), type.clipFields.end(),
                                         [&](const FieldInfo& f) { return f.name == name; });
                // The type's field list is the whole vocabulary: a name it lacks fails the
                // timeline, so a renamed record field shows up when old content is read.
                if (info == type.clipFields.end())
                    return Fail(where + ": " + type.clipType + " has no field \"" + name + "\""), false;
                FieldValue v;
                std::string problem;
                if (!Value(value, *info, 0, v, problem))
                    return Fail(where + ": field \"" + name + "\": " + problem), false;
                // Names and values are parallel lists; both must grow together so that equal
                // indexes belong to one field.
                c.values.names.push_back(name);
                c.values.values.push_back(std::move(v));
            }
        }
        // Called even when the clip has no "fields", so that the record exists with its defaults
        // and TimelineClip::Fields finds the type it casts to.
        c.fields = type.makeFields(c.values);
        return true;
    }

    // One authored value of a clip field: plain values, enumerations, lists and records of them.
    // References to scene objects and assets have no meaning inside a timeline asset.
    bool Value(const json& j, const FieldInfo& info, int depth, FieldValue& out, std::string& problem) {
        // The clip field itself is depth 0 and each list or record around a value adds one. This
        // bounds the recursion for deeply nested input; a depth equal to the limit is still
        // accepted.
        if (depth > MAX_RECORD_DEPTH) return problem = "nested too deep", false;
        switch (info.type) {
            case FieldType::Enum: {
                if (!j.is_string()) return problem = "expected a name", false;
                // Enumerations are authored by name, and the number behind the name is what gets
                // stored.
                auto value = info.EnumValue(j.get<std::string>());
                if (!value) return problem = "no value named \"" + j.get<std::string>() + "\"", false;
                out = *value;
                return true;
            }
            case FieldType::List: {
                if (!j.is_array()) return problem = "expected a list", false;
                // An element is checked against a copy of the list's own description with only the
                // type swapped, so enumeration names and record fields stay at hand for the
                // elements.
                FieldInfo item = info;
                item.type = info.elementType;
                FieldList list;
                for (const auto& e : j) {
                    FieldValue v;
                    // The element's message passes up unchanged, and out is left unassigned
                    // because the list is stored only once it is complete.
                    if (!Value(e, item, depth + 1, v, problem)) return false;
                    list.push_back(std::move(v));
                }
                out = std::move(list);
                return true;
            }
            case FieldType::Record: {
                if (!j.is_object()) return problem = "expected a JSON object", false;
                FieldRecord record;
                for (const auto& [name, value] : j.items()) {
                    const FieldInfo* sub = info.FindRecordField(name);
                    // Record members follow the same rule as clip fields: unknown names fail, and
                    // members left out are simply absent from the record.
                    if (!sub) return problem = info.recordType + " has no field \"" + name + "\"", false;
                    FieldValue v;
                    if (!Value(value, *sub, depth + 1, v, problem)) return false;
                    record.names.push_back(name);
                    record.values.push_back(std::move(v));
                }
                out = std::move(record);
                return true;
            }
            case FieldType::Asset:
            case FieldType::Object:
            case FieldType::ObjectMap:
            case FieldType::Component:
                return problem = std::string("a ") + FieldTypeName(info.type) + " field cannot be authored in a timeline", false;
            default:
                return FieldValueFromJson(j, info.type, out, &problem);
        }
    }

    std::string* error_;
};

}  // namespace

// makeFields must be set, since reading any clip calls it and an empty std::function throws.
// TrackTypes::Register fills it in.
void TrackTypes::Add(TrackType type) {
    auto& types = Types();
    // Copied out first: the key and the type are both moved into the call below, and the type must
    // keep its own name.
    std::string name = type.name;
    types.insert_or_assign(std::move(name), std::move(type));
}

// Gives null for an unknown name. Replacing a type assigns into the same map node, so a pointer
// obtained earlier then shows the new contents.
const TrackType* TrackTypes::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

std::vector<std::string> TrackTypes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

std::optional<TimelineData> ParseTimeline(std::span<const uint8_t> bytes, std::string* error) {
    json root = engine::ParseBoundedJson<json>(bytes.begin(), bytes.end());
    // A parse failure arrives as a discarded value, which has to be caught before Reader so that
    // it is reported as bad JSON and not as a wrong root type.
    if (root.is_discarded()) {
        if (error) *error = "the timeline is not valid JSON";
        return std::nullopt;
    }
    return Reader(error).Read(root);
}

TimelineAsset* TimelineAsset::FromJson(std::string_view text, std::string* error) {
    // Collected locally because the log needs the reason even when the caller passes no error
    // pointer.
    std::string why;
    auto data = ParseTimeline(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &why);
    if (!data) {
        Log::Error("Timeline refused: " + why);
        if (error) *error = why;
        return nullptr;
    }
    // The store owns the asset; the caller gets a plain pointer and must not delete it.
    return AssetStore::Add(std::make_unique<TimelineAsset>(std::move(*data)));
}

// Names are unique within a timeline, so the first match is the only one. The pointer reaches into
// the shared data and is good for as long as that data is held.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
    for (const auto& t : data_->tracks)
        if (t.name == name) return &t;
    return nullptr;
}

AssetKindInfo TimelineKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Timeline;
    k.name = "Timeline";
    k.description = "`TimelineAsset`: tracks of clips, the checked JSON file (below)";
    k.extensions = {".timeline.json"};
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        // The parsed result is thrown away: this run is only the check, and the source bytes are
        // packed as they are. The tool therefore needs the same track types registered as the
        // program that loads the pack.
        if (!ParseTimeline(src.bytes, &error)) return false;
        out.Add(AssetKind::Timeline, src.bytes);
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        // The payload is still JSON, so it is read and checked in full again, and clip records are
        // built with the types registered at this moment.
        auto data = ParseTimeline(payload, &error);
        if (!data) return nullptr;
        return std::make_unique<DecodedValue<TimelineData>>(std::move(*data));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        // The cast relies on decode having made exactly this DecodedValue. The data is moved out,
        // so a decoded asset can be materialized only once.
        return std::make_unique<TimelineAsset>(std::move(static_cast<DecodedValue<TimelineData>&>(d).value));
    };
    return k;
}

}  // namespace engine
