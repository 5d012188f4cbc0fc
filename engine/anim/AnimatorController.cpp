/*
 * Turns the JSON text of an animation state machine into checked data and wraps that data in
 * assets that animators can share. Parsing goes through one reader that stops at the first problem
 * and passes a message up through an optional error string. It reads parameters, then clips, then
 * layers, because states look up clips by name and conditions look up parameters. The result is
 * held behind shared pointers to const, so an override controller reuses the state machine and
 * swaps only entries in its own clip list. That list must stay parallel to the clips in the data,
 * since both are read with the same index. The pack step, the run-time decoding and the creation
 * from code all use the same parser, so they accept the same input.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/CurveField.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/BoundedJson.h"

namespace engine {

using nlohmann::json;

// An empty name skips the loop and gives the start value, which reads as -2128831035 once it is
// signed. Upper and lower case give different hashes, as the bytes go in unchanged.
int32_t AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // The bytes are taken as unsigned: a signed char above 127 would be sign-extended and flip the
    // upper 24 bits of the hash in the xor.
    for (unsigned char c : name) {
        h ^= c;
        // The product is meant to overflow. Unsigned arithmetic wraps modulo 2^32, which is why
        // the sum is kept unsigned until the return.
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

namespace {

// Reads one JSON document into controller data, failing with the first problem found.
class Reader {
public:
    // The error string is borrowed and may be null; then a failure is seen only in the returned
    // value.
    explicit Reader(std::string* error) : error_(error) {}

    std::optional<AnimatorControllerData> Read(const json& root) {
        if (!root.is_object()) return Fail("the controller is not a JSON object");
        AnimatorControllerData d;
        // The order matters: Layers resolves clip and parameter names against what the first two
        // calls have put into `d`. The || stops at the first failure, so a later step can't
        // overwrite the message, and the half-filled data is dropped.
        if (!Params(root, d) || !Clips(root, d) || !Layers(root, d)) return std::nullopt;
        return d;
    }

private:
    // Returns nullopt so that Read can report and leave in one statement. Bad does the same for
    // the steps that return bool.
    std::nullopt_t Fail(const std::string& why) {
        if (error_) *error_ = why;
        return std::nullopt;
    }
    bool Bad(const std::string& why) {
        Fail(why);
        return false;
    }

    // Optional member of a type; false (with the error) when present with another type.
    bool Number(const json& o, const char* key, float& out, const std::string& where) {
        // An absent member leaves `out` as it was, so the default in the struct being filled stays
        // in force. Integer, Bool and Text treat an absent optional member the same way.
        auto it = o.find(key);
        if (it == o.end()) return true;
        // The value is tested as a double before it is narrowed. The bound lies just under the
        // largest float (about 3.4e38), so the conversion below can't overflow: 1e39 is a finite
        // double but is refused here.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 3.0e38)
            return Bad(where + ": \"" + key + "\" must be a finite number");
        out = it->get<float>();
        return true;
    }
    bool Integer(const json& o, const char* key, int32_t& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        // A number written with a fraction, such as 3.0, is held as floating point by the JSON
        // library and is refused here even though its value is whole.
        if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
            return Bad(where + ": \"" + key + "\" must be a 32-bit integer");
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    }
    bool Bool(const json& o, const char* key, bool& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_boolean()) return Bad(where + ": \"" + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool Text(const json& o, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = o.find(key);
        if (it == o.end()) return required ? Bad(where + ": \"" + key + "\" is missing") : true;
        if (!it->is_string()) return Bad(where + ": \"" + key + "\" must be a text");
        out = it->get<std::string>();
        // Only a required text must be non-empty. An optional one may be given as "", which then
        // means the same as leaving it out if the field's default is empty.
        if (required && out.empty()) return Bad(where + ": \"" + key + "\" is empty");
        return true;
    }
    // A null result has two meanings that `ok` tells apart: absent (ok stays true, the caller
    // carries on) or not an array (ok is false and the error is set). Callers must test `ok`
    // before the pointer. The pointer refers into the parsed document and is valid only while that
    // lives.
    const json* List(const json& o, const char* key, const std::string& where, bool& ok) {
        ok = true;
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        if (!it->is_array()) {
            ok = Bad(where + ": \"" + key + "\" must be an array");
            return nullptr;
        }
        return &*it;
    }

    bool Params(const json& root, AnimatorControllerData& d) {
        bool ok;
        const json* list = List(root, "parameters", "controller", ok);
        if (!ok) return false;
        if (!list) return true;
        // Uniqueness is checked on hashes rather than names, because animators look parameters up
        // by hash. Two different names with one hash could not be told apart, so they are refused
        // just like a repeated name.
        std::set<int32_t> hashes;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) return Bad(where + " is not an object");
            AnimatorParameter par;
            std::string type;
            if (!Text(p, "name", par.name, where, true) || !Text(p, "type", type, where, true)) return false;
            par.hash = AnimatorStringToHash(par.name);
            if (!hashes.insert(par.hash).second) return Bad(where + ": parameter \"" + par.name + "\" repeats a name (or its hash)");
            if (type == "Float") par.type = AnimatorParameterType::Float;
            else if (type == "Int") par.type = AnimatorParameterType::Int;
            else if (type == "Bool") par.type = AnimatorParameterType::Bool;
            else if (type == "Trigger") par.type = AnimatorParameterType::Trigger;
            else return Bad(where + ": unknown type \"" + type + "\" (Float, Int, Bool or Trigger)");
            // The parameter's type picks both the accepted JSON type and the field that is filled,
            // so the type must be known by now. Trigger shares the boolean with Bool; a default of
            // 1 is fine for Int and Float but fails for Bool and Trigger.
            if (p.contains("default")) {
                bool fine = par.type == AnimatorParameterType::Float ? Number(p, "default", par.defaultFloat, where)
                            : par.type == AnimatorParameterType::Int ? Integer(p, "default", par.defaultInt, where)
                                                                     : Bool(p, "default", par.defaultBool, where);
                if (!fine) return false;
            }
            d.parameters.push_back(std::move(par));
        }
        return true;
    }

    // Checks the whole list before any of it is converted, so `curve` is left alone on failure. An
    // empty list passes.
    bool Keys(const json& keys, AnimationCurve& curve, const std::string& where) {
        if (!keys.is_array()) return Bad(where + ": \"keys\" must be an array of keys");
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            // Time and value are required, the two tangents may be left out. This also guarantees
            // that element 0 exists when the times are compared further down.
            if (!k.is_array() || k.size() < 2 || k.size() > 4)
                return Bad(where + ": key " + std::to_string(i) + " must be [time, value, inTangent, outTangent]");
            for (const json& n : k)
                if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > 3.0e38)
                    return Bad(where + ": key " + std::to_string(i) + " holds a value that is not a finite number");
        }
        // Starts at the second key, so lists of none or one pass. Equal times are refused too:
        // with times 0, 0.5, 0.5 the test fails at i = 2.
        for (size_t i = 1; i < keys.size(); ++i)
            if (!(keys[i][0].get<double>() > keys[i - 1][0].get<double>())) return Bad(where + ": key times must increase");
        curve = CurveFromKeyArrays(keys);
        return true;
    }

    bool Clips(const json& root, AnimatorControllerData& d) {
        bool ok;
        const json* list = List(root, "clips", "controller", ok);
        if (!ok) return false;
        if (!list) return true;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& c = (*list)[i];
            std::string where = "clips[" + std::to_string(i) + "]";
            if (!c.is_object()) return Bad(where + " is not an object");
            // The clip is writable only while it is being filled. Once it is put into the data it
            // is reached through a pointer to const, which lets several controllers share it.
            auto clip = std::make_shared<AnimationClip>();
            if (!Text(c, "name", clip->name, where, true) || !Number(c, "length", clip->length, where) ||
                !Bool(c, "loop", clip->loop, where))
                return false;
            // The comparison is written as a negation so that a NaN would fail it as well. A clip
            // without a "length" keeps the default of 1 s and passes.
            if (!(clip->length >= AnimationClip::MIN_LENGTH) || !std::isfinite(clip->length))
                return Bad(where + ": \"length\" must be at least 0.001 s and finite");
            // States and overrides find clips by name, so a second clip with the same name could
            // never be reached.
            for (const auto& other : d.clips)
                if (other->name == clip->name) return Bad(where + ": clip \"" + clip->name + "\" repeats a name");
            const json* curves = List(c, "curves", where, ok);
            if (!ok) return false;
            // An absent list is a null pointer, and the test in the loop condition turns it into
            // zero rounds. The other loops over optional lists work the same way.
            for (size_t k = 0; curves && k < curves->size(); ++k) {
                const json& cv = (*curves)[k];
                std::string w = where + ".curves[" + std::to_string(k) + "]";
                if (!cv.is_object()) return Bad(w + " is not an object");
                ClipCurve curve;
                if (!Text(cv, "path", curve.path, w, false) || !Text(cv, "property", curve.property, w, true)) return false;
                // Must come before the access below: on a const JSON object, operator[] with a
                // missing key is undefined behaviour rather than a null value.
                if (!cv.contains("keys")) return Bad(w + ": \"keys\" is missing");
                if (!Keys(cv["keys"], curve.curve, w)) return false;
                clip->curves.push_back(std::move(curve));
            }
            const json* events = List(c, "events", where, ok);
            if (!ok) return false;
            for (size_t k = 0; events && k < events->size(); ++k) {
                const json& ev = (*events)[k];
                std::string w = where + ".events[" + std::to_string(k) + "]";
                if (!ev.is_object()) return Bad(w + " is not an object");
                AnimationEvent e;
                if (!Number(ev, "time", e.time, w) || !Text(ev, "function", e.functionName, w, true) ||
                    !Text(ev, "string", e.stringParameter, w, false) || !Number(ev, "float", e.floatParameter, w) ||
                    !Integer(ev, "int", e.intParameter, w))
                    return false;
                // Both ends are allowed: in a clip of 2 s, events at 0 and at 2 pass while 2.1 is
                // refused. The clip's length has to be read before its events for this to work.
                if (e.time < 0 || e.time > clip->length) return Bad(w + ": \"time\" must lie within the clip");
                clip->events.push_back(std::move(e));
            }
            // The file may list events in any order. The stable sort keeps events with equal times
            // in file order, and AddClipEvent relies on the sorted list for its binary search.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            d.clips.push_back(std::move(clip));
        }
        return true;
    }

    // Gives the position in the parameter list, or -1. Conditions store this index instead of the
    // name, so the list must not be reordered after the layers are read.
    int32_t FindParam(const AnimatorControllerData& d, const std::string& name) {
        for (size_t i = 0; i < d.parameters.size(); ++i)
            if (d.parameters[i].name == name) return static_cast<int32_t>(i);
        return -1;
    }

    // `layer` must already hold all its states, since the target name is turned into an index
    // here. Serves both a state's own transitions and the any-state ones; `out` may be partly
    // filled when it fails.
    bool Transition(const json& t, const AnimatorControllerData& d, const AnimatorLayer& layer, const std::string& where,
                    AnimatorTransition& out) {
        if (!t.is_object()) return Bad(where + " is not an object");
        std::string to;
        if (!Text(t, "to", to, where, true) || !Bool(t, "hasExitTime", out.hasExitTime, where) ||
            !Number(t, "exitTime", out.exitTime, where) || !Number(t, "duration", out.duration, where) ||
            !Number(t, "offset", out.offset, where) || !Bool(t, "canTransitionToSelf", out.canTransitionToSelf, where))
            return false;
        // The struct's default target is 0, which is a real state, so it is set to -1 first to
        // make an unknown name detectable.
        out.to = -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == to) out.to = static_cast<int32_t>(i);
        if (out.to < 0) return Bad(where + ": no state \"" + to + "\" in layer \"" + layer.name + "\"");
        if (out.exitTime < 0 || out.duration < 0) return Bad(where + ": exit time and duration must not be negative");
        if (out.offset < 0 || out.offset > 1) return Bad(where + ": \"offset\" must lie within 0..1");
        bool ok;
        const json* conds = List(t, "conditions", where, ok);
        if (!ok) return false;
        for (size_t i = 0; conds && i < conds->size(); ++i) {
            const json& c = (*conds)[i];
            std::string w = where + ".conditions[" + std::to_string(i) + "]";
            if (!c.is_object()) return Bad(w + " is not an object");
            std::string param, mode;
            AnimatorCondition cond;
            if (!Text(c, "parameter", param, w, true) || !Text(c, "mode", mode, w, true) ||
                !Number(c, "threshold", cond.threshold, w))
                return false;
            cond.parameter = FindParam(d, param);
            if (cond.parameter < 0) return Bad(w + ": no parameter \"" + param + "\"");
            AnimatorParameterType type = d.parameters[static_cast<size_t>(cond.parameter)].type;
            // Bool and Trigger are the types that are either on or off; they go with If and IfNot
            // and nothing else.
            bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            if (mode == "If") cond.mode = AnimatorConditionMode::If;
            else if (mode == "IfNot") cond.mode = AnimatorConditionMode::IfNot;
            else if (mode == "Greater") cond.mode = AnimatorConditionMode::Greater;
            else if (mode == "Less") cond.mode = AnimatorConditionMode::Less;
            else if (mode == "Equals") cond.mode = AnimatorConditionMode::Equals;
            else if (mode == "NotEqual") cond.mode = AnimatorConditionMode::NotEqual;
            else return Bad(w + ": unknown mode \"" + mode + "\"");
            bool modeIsFlag = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            bool modeIsEquality = cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual;
            // Two rules in one test. Flag types need flag modes and numbers need comparisons: a
            // Trigger with Greater fails because true != false. Equality is further limited to
            // Int: a Float with Equals gets past the first half (false on both sides) but fails
            // the second. An Int with Less passes both.
            if (flag != modeIsFlag || (modeIsEquality && type != AnimatorParameterType::Int))
                return Bad(w + ": mode \"" + mode + "\" does not fit parameter \"" + param + "\"");
            out.conditions.push_back(cond);
        }
        // With neither of them the transition would have nothing to wait for.
        if (!out.hasExitTime && out.conditions.empty())
            return Bad(where + ": a transition needs an exit time or a condition");
        return true;
    }

    bool Layers(const json& root, AnimatorControllerData& d) {
        bool ok;
        const json* list = List(root, "layers", "controller", ok);
        if (!ok) return false;
        // Unlike parameters and clips, layers may not be left out, and each must have a state.
        // This is what makes the default state index of 0 valid.
        if (!list || list->empty()) return Bad("controller: \"layers\" must list at least one layer");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& l = (*list)[i];
            std::string where = "layers[" + std::to_string(i) + "]";
            if (!l.is_object()) return Bad(where + " is not an object");
            AnimatorLayer layer;
            std::string defaultState;
            if (!Text(l, "name", layer.name, where, true) || !Number(l, "weight", layer.weight, where) ||
                !Text(l, "defaultState", defaultState, where, false))
                return false;
            if (layer.weight < 0 || layer.weight > 1) return Bad(where + ": \"weight\" must lie within 0..1");
            const json* states = List(l, "states", where, ok);
            if (!ok) return false;
            if (!states || states->empty()) return Bad(where + ": \"states\" must list at least one state");
            for (size_t k = 0; k < states->size(); ++k) {
                const json& s = (*states)[k];
                std::string w = where + ".states[" + std::to_string(k) + "]";
                if (!s.is_object()) return Bad(w + " is not an object");
                AnimatorState st;
                if (!Text(s, "name", st.name, w, true) || !Text(s, "clip", st.clip, w, false) || !Number(s, "speed", st.speed, w))
                    return false;
                st.hash = AnimatorStringToHash(st.name);
                // Names must be unique within one layer only, since transitions and the default
                // state are resolved there. Another layer may use the same name.
                for (const auto& other : layer.states)
                    if (other.name == st.name) return Bad(w + ": state \"" + st.name + "\" repeats a name");
                // An empty clip name is allowed and skips the lookup; a name that is given must
                // exist, so a typing error is caught at load.
                if (!st.clip.empty()) {
                    bool found = false;
                    for (const auto& c : d.clips) found = found || c->name == st.clip;
                    if (!found) return Bad(w + ": no clip \"" + st.clip + "\"");
                }
                layer.states.push_back(std::move(st));
            }
            // Without a "defaultState" the first state in the list is used. When one is named, the
            // -1 set below marks it as not found until the search hits.
            layer.defaultState = 0;
            if (!defaultState.empty()) {
                layer.defaultState = -1;
                for (size_t k = 0; k < layer.states.size(); ++k)
                    if (layer.states[k].name == defaultState) layer.defaultState = static_cast<int32_t>(k);
                if (layer.defaultState < 0) return Bad(where + ": no default state \"" + defaultState + "\"");
            }
            // Transitions refer to states by name: read once every state is known.
            for (size_t k = 0; k < states->size(); ++k) {
                std::string w = where + ".states[" + std::to_string(k) + "]";
                // The first pass has already proved that each entry is an object and pushed
                // exactly one state for it, so index k means the same state in the JSON and in
                // `layer.states`.
                const json* ts = List((*states)[k], "transitions", w, ok);
                if (!ok) return false;
                for (size_t n = 0; ts && n < ts->size(); ++n) {
                    AnimatorTransition t;
                    if (!Transition((*ts)[n], d, layer, w + ".transitions[" + std::to_string(n) + "]", t)) return false;
                    // Adds to a state inside the vector that Transition searches. This is fine
                    // because the vector of states itself no longer grows at this point, and
                    // indexes already stored stay right.
                    layer.states[k].transitions.push_back(std::move(t));
                }
            }
            // These are kept on the layer instead of being copied into each state, and pass the
            // same checks as ordinary transitions.
            const json* any = List(l, "anyState", where, ok);
            if (!ok) return false;
            for (size_t n = 0; any && n < any->size(); ++n) {
                AnimatorTransition t;
                if (!Transition((*any)[n], d, layer, where + ".anyState[" + std::to_string(n) + "]", t)) return false;
                layer.anyStateTransitions.push_back(std::move(t));
            }
            d.layers.push_back(std::move(layer));
        }
        return true;
    }

    std::string* error_;
};

}  // namespace

// `error` may be null and is written only on failure, so a caller must judge success by the
// returned optional and not by the string.
std::optional<AnimatorControllerData> ParseAnimatorController(std::span<const uint8_t> bytes, std::string* error) {
    json root = engine::ParseBoundedJson<json>(bytes.begin(), bytes.end());
    // A syntax error arrives as a discarded value and not as an exception, so it has to be tested
    // before the reader looks at the root.
    if (root.is_discarded()) {
        if (error) *error = "the controller is not valid JSON";
        return std::nullopt;
    }
    return Reader(error).Read(root);
}

// Passes an empty clip list on purpose; the constructor it delegates to then fills the list from
// the data.
AnimatorController::AnimatorController(AnimatorControllerData data)
    : AnimatorController(std::make_shared<const AnimatorControllerData>(std::move(data)), {}) {}

AnimatorController::AnimatorController(std::shared_ptr<const AnimatorControllerData> data,
                                       std::vector<std::shared_ptr<const AnimationClip>> clips)
    : data_(std::move(data)), clips_(std::move(clips)) {
    // Keeps the two lists the same length, which FindClip and the override methods need as they
    // index both with one position. The test uses the member `data_`, because the parameter `data`
    // has been moved from by now.
    if (clips_.size() != data_->clips.size()) clips_ = data_->clips;
}

// The text is viewed as bytes in place, not copied. The parsed data owns its strings, so the text
// need not outlive the call.
AnimatorController* AnimatorController::FromJson(std::string_view text, std::string* error) {
    auto data = ParseAnimatorController(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
    if (!data) return nullptr;
    return AssetStore::Add(std::make_unique<AnimatorController>(std::move(*data)));
}

// Searches the original names but returns the clip now at that position. If "walk" was replaced by
// a clip called "run", asking for "walk" returns that clip, while "run" is found only if the data
// has a clip of that name.
std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < data_->clips.size(); ++i)
        if (data_->clips[i]->name == name) return clips_[i];
    return nullptr;
}

// Shares the state machine but copies the list of clip pointers, so replacing a clip here leaves
// the base alone, and a replacement made in the base later does not arrive here. Overrides the
// base has at this moment are taken over.
AnimatorOverrideController::AnimatorOverrideController(AnimatorController& base)
    : AnimatorController(base.data_, base.clips_), base_(&base) {}

AnimatorOverrideController* AnimatorOverrideController::Create(AnimatorController* base) {
    if (!base || base->IsDestroyPending()) return nullptr;
    // Uses new directly because the constructor is private and std::make_unique could not call it.
    return AssetStore::Add(std::unique_ptr<AnimatorOverrideController>(new AnimatorOverrideController(*base)));
}

bool AnimatorOverrideController::SetClip(std::string_view original, std::shared_ptr<const AnimationClip> clip) {
    for (size_t i = 0; i < data_->clips.size(); ++i)
        if (data_->clips[i]->name == original) {
            // Matching goes by the original name, so a clip can be replaced again and again under
            // the same name. Putting back takes the clip from the shared data, not an override
            // that was copied from the base at creation.
            clips_[i] = clip ? std::move(clip) : data_->clips[i];
            return true;
        }
    return false;
}

bool AnimatorOverrideController::AddClipEvent(std::string_view clipName, const AnimationEvent& event) {
    for (size_t i = 0; i < data_->clips.size(); ++i)
        if (data_->clips[i]->name == clipName) {
            // The clip object may be shared with the base and with other controllers, so the event
            // goes into a private copy. Copying from `clips_` and not from the data keeps events
            // added by earlier calls.
            auto copy = std::make_shared<AnimationClip>(*clips_[i]);
            // Finds the first event that is strictly later. With events at 0.2, 0.5, 0.5 and 0.9,
            // a new one at 0.5 goes to position 3, behind its equals, and the list stays sorted
            // for the next call.
            auto at = std::upper_bound(copy->events.begin(), copy->events.end(), event.time,
                                       [](float t, const AnimationEvent& e) { return t < e.time; });
            copy->events.insert(at, event);
            clips_[i] = std::move(copy);
            return true;
        }
    return false;
}

AssetKindInfo AnimatorControllerKind() {
    AssetKindInfo k;
    k.kind = AssetKind::AnimatorController;
    k.name = "AnimatorController";
    k.description = "`AnimatorController`: a state machine with its clips, the checked JSON file (below)";
    k.extensions = {".controller"};
    // Parsing serves only as a check here, so that a broken controller fails when content is
    // packed. The source bytes are stored unchanged, which is why decode has to parse them again.
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        if (!ParseAnimatorController(src.bytes, &error)) return false;
        out.Add(AssetKind::AnimatorController, src.bytes);
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto data = ParseAnimatorController(payload, &error);
        if (!data) return nullptr;
        return std::make_unique<DecodedValue<AnimatorControllerData>>(std::move(*data));
    };
    // The cast relies on decode having made exactly this DecodedValue type, so the two must be
    // changed together. The data is moved out, which leaves the decoded object empty: it can be
    // materialized once.
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        return std::make_unique<AnimatorController>(std::move(static_cast<DecodedValue<AnimatorControllerData>&>(d).value));
    };
    return k;
}

}  // namespace engine
