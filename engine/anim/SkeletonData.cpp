/*
 * Turns skeleton JSON into a checked SkeletonModel and joins that with a sprite atlas to make a
 * SkeletonData asset. Parsing runs through bones, slots, skins and animations in that order,
 * because later stages resolve names to indices in what earlier ones stored. The first fault
 * throws Refused, which ParseSkeletonJson turns into an error text and a null result. Make then
 * copies the model, finds a sprite for each attachment and computes the quads of region
 * attachments. The asset kind at the end uses the same parser both when packing a source file and
 * when decoding the packed one.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/BoundedJson.h"

namespace engine {

float SkeletonCurve::Apply(float t) const {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    // Tested before the type, so a stepped curve holds 0 up to the end and gives 1 once t reaches
    // it.
    if (t >= 1) return 1;
    switch (type) {
        case Type::Linear: return t;
        case Type::Stepped: return 0;
        case Type::Bezier: break;
    }
    // x(s) is increasing (control x in 0..1): find s with x(s) = t by bisection, return y(s).
    auto bez = [](float p1, float p2, float s) {
        // A cubic Bezier from 0 to 1: the term of the first end point is zero and drops out, and
        // the last one is s cubed.
        const float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    float lo = 0, hi = 1, s = t;
    // Each round halves the interval, so 24 rounds leave a width of about 6e-8, close to float
    // precision. With control points (1/3, 0) and (2/3, 1), x(s) equals s, so t = 0.25 finds s =
    // 0.25 and the result is about 0.156.
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) * 0.5f;
        if (bez(cx1, cx2, s) < t) lo = s;
        else hi = s;
    }
    // Control y values are not limited to 0..1, so the result may overshoot that range.
    return bez(cy1, cy2, s);
}

int SkeletonSkinData::Find(int slot, std::string_view name) const {
    // Looks in this skin alone; falling back to another skin is up to the caller, who gets -1 when
    // the pair is absent.
    auto it = attachments.find({slot, std::string(name)});
    return it == attachments.end() ? -1 : it->second;
}

namespace {
template <class V>
int FindByName(const std::vector<V>& items, std::string_view name) {
    // A linear scan that returns the first match. The parser refuses duplicate names of bones,
    // slots and skins, so for those the match is the only one.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SkeletonModel::FindBone(std::string_view name) const { return FindByName(bones, name); }
int SkeletonModel::FindSlot(std::string_view name) const { return FindByName(slots, name); }
int SkeletonModel::FindSkin(std::string_view name) const { return FindByName(skins, name); }
const SkeletonAnimationData* SkeletonModel::FindAnimation(std::string_view name) const {
    int i = FindByName(animations, name);
    // Points into the model's own vector, so it is valid only while the model lives and its
    // animations are not changed. A holder must keep the model too, as TrackEntry does.
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

namespace {
using Json = nlohmann::ordered_json;

// Parse failures carry their reason up to ParseSkeletonJson.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Does not return, so the parsing code can go on as if the check had passed. It must be called
// beneath the try block in ParseSkeletonJson, or the exception escapes to the caller.
[[noreturn]] void Refuse(const std::string& why) { throw Refused(why); }

// A missing key takes the fallback, but a key of the wrong type is refused rather than replaced by
// it.
float Number(const Json& obj, const char* key, float fallback, const std::string& where) {
    if (!obj.contains(key)) return fallback;
    const Json& v = obj[key];
    if (!v.is_number()) Refuse(where + ": " + key + " is not a number");
    double d = v.get<double>();
    // The limit lies just below the largest float (about 3.4e38), so narrowing the double cannot
    // overflow to infinity.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Refuse(where + ": " + key + " is not a finite number");
    return static_cast<float>(d);
}

// Does not check `i`: callers compare the array's size first or loop up to it.
float NumberAt(const Json& arr, size_t i, const std::string& where) {
    const Json& v = arr[i];
    if (!v.is_number()) Refuse(where + ": element " + std::to_string(i) + " is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Refuse(where + ": element " + std::to_string(i) + " is not finite");
    return static_cast<float>(d);
}

// Being required means the key is present; an empty text still passes. An optional key that is
// missing reads as empty, which callers take as "not given".
std::string Text(const Json& obj, const char* key, const std::string& where, bool required) {
    if (!obj.contains(key)) {
        if (required) Refuse(where + ": " + key + " is missing");
        return {};
    }
    if (!obj[key].is_string()) Refuse(where + ": " + key + " is not a text");
    return obj[key].get<std::string>();
}

const Json& Member(const Json& obj, const char* key, Json::value_t type, const std::string& where) {
    // Static because the function returns a reference: an absent member needs an empty value that
    // outlives the call. Callers can then loop over the result without asking whether the key was
    // there.
    static const Json kEmptyArray = Json::array(), kEmptyObject = Json::object();
    if (!obj.contains(key)) return type == Json::value_t::array ? kEmptyArray : kEmptyObject;
    const Json& v = obj[key];
    if (v.type() != type) Refuse(where + ": " + key + (type == Json::value_t::array ? " is not an array" : " is not an object"));
    return v;
}

const Json& Object(const Json& v, const std::string& where) {
    if (!v.is_object()) Refuse(where + " is not an object");
    return v;
}

// Absent means opaque white, which leaves a multiplied colour unchanged. Components must be finite
// but are not clamped to 0..1.
Color ColorOf(const Json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) return {1, 1, 1, 1};
    const Json& v = obj[key];
    if (!v.is_array() || v.size() != 4) Refuse(where + ": " + key + " is not [r, g, b, a]");
    return {NumberAt(v, 0, where), NumberAt(v, 1, where), NumberAt(v, 2, where), NumberAt(v, 3, where)};
}

SkeletonCurve CurveOf(const Json& key, const std::string& where) {
    SkeletonCurve c;
    if (!key.contains("curve")) return c;
    const Json& v = key["curve"];
    // Comparing with a text is simply false for other JSON types, so an array falls through to the
    // Bezier branch and a wrong type reaches the refusal.
    if (v == "linear") return c;
    if (v == "stepped") {
        c.type = SkeletonCurve::Type::Stepped;
        return c;
    }
    if (!v.is_array() || v.size() != 4) Refuse(where + ": curve is not \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    c.type = SkeletonCurve::Type::Bezier;
    c.cx1 = NumberAt(v, 0, where);
    c.cy1 = NumberAt(v, 1, where);
    c.cx2 = NumberAt(v, 2, where);
    c.cy2 = NumberAt(v, 3, where);
    // Control times within 0..1 keep x(s) increasing, which the bisection in SkeletonCurve::Apply
    // relies on. The y values stay free so that curves can overshoot.
    if (c.cx1 < 0 || c.cx1 > 1 || c.cx2 < 0 || c.cx2 > 1) Refuse(where + ": curve control times lie outside 0..1");
    return c;
}

// The time of a key; keys of one timeline must not go back in time.
float KeyTime(const Json& key, float& last, const std::string& where) {
    // A key without a time counts as 0, so it can only stand before the first key with a later
    // time. Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.4 is refused. Callers start
    // `last` at 0 for each timeline and read the timeline's end from it afterwards.
    float t = Number(key, "time", 0, where);
    if (t < 0) Refuse(where + ": time is negative");
    if (t < last) Refuse(where + ": keys are not in time order");
    last = t;
    return t;
}

void ParseBones(const Json& root, SkeletonModel& m) {
    const Json& bones = Member(root, "bones", Json::value_t::array, "skeleton");
    if (bones.empty()) Refuse("skeleton: bones is empty");
    std::vector<std::string> parents;
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string where = "bone " + std::to_string(i);
        const Json& b = Object(bones[i], where);
        SkeletonBoneData bone;
        bone.name = Text(b, "name", where, true);
        where = "bone " + bone.name;
        // Checked before the bone is stored, so it cannot find itself.
        if (m.FindBone(bone.name) >= 0) Refuse(where + ": another bone has that name");
        bone.length = Number(b, "length", 0, where);
        bone.x = Number(b, "x", 0, where);
        bone.y = Number(b, "y", 0, where);
        bone.rotation = Number(b, "rotation", 0, where);
        bone.scaleX = Number(b, "scaleX", 1, where);
        bone.scaleY = Number(b, "scaleY", 1, where);
        // Only the name is kept for now, since the parent may not have been read yet.
        parents.push_back(Text(b, "parent", where, false));
        m.bones.push_back(std::move(bone));
    }
    // Resolve every parent first, so a cycle is reported as one rather than as an order fault.
    std::vector<int> parent(bones.size(), -1);
    for (size_t i = 0; i < parents.size(); ++i) {
        // A bone without a parent keeps -1 and is a root; more than one root is accepted.
        if (parents[i].empty()) continue;
        parent[i] = m.FindBone(parents[i]);
        if (parent[i] < 0) Refuse("bone " + m.bones[i].name + ": unknown parent " + parents[i]);
    }
    for (size_t i = 0; i < parent.size(); ++i) {
        int at = static_cast<int>(i);
        for (size_t steps = 0; at >= 0; ++steps) {
            // A path up to a root visits no bone twice, so taking more steps than there are bones
            // proves a cycle. With two bones naming each other, the walk is refused at the fourth
            // check, when steps is 3. A bone that is its own parent is caught here as well.
            if (steps > parent.size()) Refuse("bone " + m.bones[i].name + ": its parents form a cycle");
            at = parent[static_cast<size_t>(at)];
        }
    }
    for (size_t i = 0; i < parent.size(); ++i) {
        // Keeps the invariant that a parent's index is below its child's, so one forward pass over
        // the bones meets every parent before its children.
        if (parent[i] >= static_cast<int>(i))
            Refuse("bone " + m.bones[i].name + ": parent " + parents[i] + " is declared after it");
        m.bones[i].parent = parent[i];
    }
}

void ParseSlots(const Json& root, SkeletonModel& m) {
    const Json& slots = Member(root, "slots", Json::value_t::array, "skeleton");
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string where = "slot " + std::to_string(i);
        const Json& s = Object(slots[i], where);
        SkeletonSlotData slot;
        slot.name = Text(s, "name", where, true);
        where = "slot " + slot.name;
        if (m.FindSlot(slot.name) >= 0) Refuse(where + ": another slot has that name");
        std::string bone = Text(s, "bone", where, true);
        // Bones must already be parsed: the slot stores an index, not the name.
        slot.bone = m.FindBone(bone);
        if (slot.bone < 0) Refuse(where + ": unknown bone " + bone);
        // Stays a name because the skins are not read yet; ParseSkins checks it once they are.
        slot.attachment = Text(s, "attachment", where, false);
        slot.color = ColorOf(s, "color", where);
        m.slots.push_back(std::move(slot));
    }
}

SkeletonAttachmentData ParseAttachment(const std::string& name, const Json& a, const std::string& where) {
    SkeletonAttachmentData at;
    at.name = name;
    std::string type = Text(a, "type", where, false);
    // Without a sprite key the attachment's own name is used to look up the sprite in the atlas.
    at.sprite = a.contains("sprite") ? Text(a, "sprite", where, true) : name;
    at.color = ColorOf(a, "color", where);
    if (type.empty() || type == "region") {
        at.type = SkeletonAttachmentData::Type::Region;
        at.x = Number(a, "x", 0, where);
        at.y = Number(a, "y", 0, where);
        at.rotation = Number(a, "rotation", 0, where);
        at.scaleX = Number(a, "scaleX", 1, where);
        at.scaleY = Number(a, "scaleY", 1, where);
        // A size of 0 stands for the sprite's own size, which is known only when
        // SkeletonData::Make has the atlas. A region therefore leaves here without vertices, uvs
        // or triangles, and Make fills them in.
        at.width = Number(a, "width", 0, where);
        at.height = Number(a, "height", 0, where);
        return at;
    }
    if (type != "mesh") Refuse(where + ": type is not \"region\" or \"mesh\"");
    at.type = SkeletonAttachmentData::Type::Mesh;
    const Json& vertices = Member(a, "vertices", Json::value_t::array, where);
    const Json& uvs = Member(a, "uvs", Json::value_t::array, where);
    const Json& triangles = Member(a, "triangles", Json::value_t::array, where);
    if (vertices.size() < 6 || vertices.size() % 2) Refuse(where + ": vertices is not a list of at least 3 x, y pairs");
    // Both lists are flat x, y pairs read with the same vertex index, so they must match in
    // length.
    if (uvs.size() != vertices.size()) Refuse(where + ": uvs and vertices differ in length");
    if (triangles.empty() || triangles.size() % 3) Refuse(where + ": triangles is not a list of index triples");
    for (size_t i = 0; i < vertices.size(); ++i) at.vertices.push_back(NumberAt(vertices, i, where + " vertices"));
    for (size_t i = 0; i < uvs.size(); ++i) at.uvs.push_back(NumberAt(uvs, i, where + " uvs"));
    // Two numbers make a vertex: 8 numbers give 4 vertices and allow the indices 0 to 3.
    const size_t count = vertices.size() / 2;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Json& t = triangles[i];
        // The range is tested at 64 bits, before the narrowing below, so a huge index cannot wrap
        // round into a valid one.
        if (!t.is_number_integer() || t.get<int64_t>() < 0 || t.get<int64_t>() >= static_cast<int64_t>(count))
            Refuse(where + ": triangle index " + std::to_string(i) + " is not a vertex index");
        at.triangles.push_back(static_cast<uint32_t>(t.get<int64_t>()));
    }
    return at;
}

void ParseSkins(const Json& root, SkeletonModel& m) {
    const Json& skins = Member(root, "skins", Json::value_t::array, "skeleton");
    for (size_t i = 0; i < skins.size(); ++i) {
        std::string where = "skin " + std::to_string(i);
        const Json& s = Object(skins[i], where);
        SkeletonSkinData skin;
        skin.name = Text(s, "name", where, true);
        where = "skin " + skin.name;
        if (m.FindSkin(skin.name) >= 0) Refuse(where + ": another skin has that name");
        for (auto& [slotName, list] : Member(s, "attachments", Json::value_t::object, where).items()) {
            int slot = m.FindSlot(slotName);
            if (slot < 0) Refuse(where + ": unknown slot " + slotName);
            for (auto& [name, a] : Object(list, where + " slot " + slotName).items()) {
                std::string at = where + " attachment " + name;
                // Attachments of all skins share one list, and a skin only maps slot and name to a
                // place in it. The index is taken before the push, so it is that of the attachment
                // added next: if the first skin holds two, the second skin starts at 2.
                skin.attachments[{slot, name}] = static_cast<int>(m.attachments.size());
                m.attachments.push_back(ParseAttachment(name, Object(a, at), at));
            }
        }
        m.skins.push_back(std::move(skin));
    }
    // Left at -1 when no skin is called "default", which is accepted as long as no slot names a
    // setup attachment.
    m.defaultSkin = m.FindSkin("default");
    // A setup attachment must exist in the default skin (the only skin the setup pose knows).
    for (size_t i = 0; i < m.slots.size(); ++i) {
        const std::string& a = m.slots[i].attachment;
        if (a.empty()) continue;
        if (m.defaultSkin < 0 || m.skins[static_cast<size_t>(m.defaultSkin)].Find(static_cast<int>(i), a) < 0)
            Refuse("slot " + m.slots[i].name + ": attachment " + a + " is not in the default skin");
    }
}

void ParseAnimation(const std::string& name, const Json& a, SkeletonModel& m) {
    SkeletonAnimationData anim;
    anim.name = name;
    const std::string where = "animation " + name;
    // Collects the latest key time over all timelines, for the duration at the end.
    float end = 0;
    for (auto& [boneName, timelines] : Member(a, "bones", Json::value_t::object, where).items()) {
        int bone = m.FindBone(boneName);
        if (bone < 0) Refuse(where + ": unknown bone " + boneName);
        for (auto& [kindName, keys] : Object(timelines, where + " bone " + boneName).items()) {
            SkeletonBoneTimeline t;
            t.bone = bone;
            if (kindName == "rotate") t.kind = SkeletonBoneTimeline::Kind::Rotate;
            else if (kindName == "translate") t.kind = SkeletonBoneTimeline::Kind::Translate;
            else if (kindName == "scale") t.kind = SkeletonBoneTimeline::Kind::Scale;
            else Refuse(where + " bone " + boneName + ": " + kindName + " is not rotate, translate or scale");
            const std::string at = where + " bone " + boneName + " " + kindName;
            if (!keys.is_array() || keys.empty()) Refuse(at + " is not a list of keys");
            float last = 0;
            // The neutral value for a component left out: no offset for a translation, no change
            // for a scale. A scale key with only x = 2 thus reads as (2, 1).
            const float base = t.kind == SkeletonBoneTimeline::Kind::Scale ? 1.0f : 0.0f;
            for (const Json& k : keys) {
                Object(k, at + " key");
                SkeletonFloatKey key;
                key.time = KeyTime(k, last, at);
                if (t.kind == SkeletonBoneTimeline::Kind::Rotate) {
                    // A rotation uses the first component alone.
                    key.v[0] = Number(k, "angle", 0, at);
                } else {
                    key.v[0] = Number(k, "x", base, at);
                    key.v[1] = Number(k, "y", base, at);
                }
                key.curve = CurveOf(k, at);
                t.keys.push_back(key);
            }
            // The keys are in time order, so `last` is this timeline's final time.
            end = std::max(end, last);
            anim.bones.push_back(std::move(t));
        }
    }
    for (auto& [slotName, timelines] : Member(a, "slots", Json::value_t::object, where).items()) {
        int slot = m.FindSlot(slotName);
        if (slot < 0) Refuse(where + ": unknown slot " + slotName);
        for (auto& [kindName, keys] : Object(timelines, where + " slot " + slotName).items()) {
            const std::string at = where + " slot " + slotName + " " + kindName;
            if (!keys.is_array() || keys.empty()) Refuse(at + " is not a list of keys");
            float last = 0;
            if (kindName == "attachment") {
                SkeletonAttachmentTimeline t;
                t.slot = slot;
                for (const Json& k : keys) {
                    Object(k, at + " key");
                    SkeletonAttachmentKey key;
                    key.time = KeyTime(k, last, at);
                    // A key without a name stores an empty one, meaning that the slot shows
                    // nothing from then on. Attachment keys have no curve, as there is nothing to
                    // blend between two names.
                    key.name = Text(k, "name", at, false);
                    t.keys.push_back(std::move(key));
                }
                anim.attachments.push_back(std::move(t));
            } else if (kindName == "color") {
                SkeletonColorTimeline t;
                t.slot = slot;
                for (const Json& k : keys) {
                    Object(k, at + " key");
                    SkeletonColorKey key;
                    key.time = KeyTime(k, last, at);
                    key.color = ColorOf(k, "color", at);
                    key.curve = CurveOf(k, at);
                    t.keys.push_back(key);
                }
                anim.colors.push_back(std::move(t));
            } else {
                Refuse(at + ": not attachment or color");
            }
            end = std::max(end, last);
        }
    }
    // Draw order and events are one timeline each for the whole animation, so each starts its own
    // time check from 0.
    float last = 0;
    for (const Json& k : Member(a, "drawOrder", Json::value_t::array, where)) {
        const std::string at = where + " drawOrder";
        Object(k, at + " key");
        SkeletonDrawOrderKey key;
        key.time = KeyTime(k, last, at);
        std::set<int> seen;
        for (const Json& n : Member(k, "order", Json::value_t::array, at)) {
            if (!n.is_string()) Refuse(at + ": order holds a name that is not a text");
            int slot = m.FindSlot(n.get<std::string>());
            if (slot < 0) Refuse(at + ": unknown slot " + n.get<std::string>());
            if (!seen.insert(slot).second) Refuse(at + ": slot " + n.get<std::string>() + " appears twice");
            key.order.push_back(slot);
        }
        // With duplicates already refused, a matching count proves that the order is a permutation
        // of all slots. For three slots, [2, 0, 1] passes and [2, 0] does not; an empty order is
        // let through.
        if (!key.order.empty() && key.order.size() != m.slots.size()) Refuse(at + ": order does not name every slot");
        anim.drawOrder.push_back(std::move(key));
    }
    end = std::max(end, last);
    last = 0;
    for (const Json& k : Member(a, "events", Json::value_t::array, where)) {
        const std::string at = where + " events";
        Object(k, at + " key");
        SkeletonEventData e;
        e.time = KeyTime(k, last, at);
        e.name = Text(k, "name", at, true);
        // Clamped before the cast, because converting a float outside the range of int is
        // undefined. The cast drops any fraction, so 2.7 becomes 2.
        e.intValue = static_cast<int>(std::clamp(Number(k, "int", 0, at), -2.0e9f, 2.0e9f));
        e.floatValue = Number(k, "float", 0, at);
        e.stringValue = Text(k, "string", at, false);
        anim.events.push_back(std::move(e));
    }
    end = std::max(end, last);
    // A stated duration can lengthen the animation but not cut off keys: with the last key at 1.2,
    // a duration of 2 gives 2 and a duration of 1 gives 1.2.
    anim.duration = std::max(end, Number(a, "duration", 0, where));
    if (anim.duration < 0) Refuse(where + ": duration is negative");
    m.animations.push_back(std::move(anim));
}

std::shared_ptr<SkeletonModel> Parse(const Json& root) {
    if (!root.is_object()) Refuse("skeleton: the file is not a JSON object");
    auto m = std::make_shared<SkeletonModel>();
    m->atlasPath = Text(root, "atlas", "skeleton", true);
    // Compiling adds this reference, so a source file may lack it. When present, both texts are
    // required, though the bundle may be empty to mean the file's own bundle.
    if (root.contains("atlasRef")) {
        const Json& ref = Object(root["atlasRef"], "skeleton atlasRef");
        m->atlasBundle = Text(ref, "bundle", "skeleton atlasRef", true);
        m->atlasName = Text(ref, "name", "skeleton atlasRef", true);
    }
    // The order matters: slots look up bones, skins look up slots, and animations look up both
    // bones and slots.
    ParseBones(root, *m);
    ParseSlots(root, *m);
    ParseSkins(root, *m);
    // The ordered JSON type keeps the file's order, so animations are stored as they are listed
    // there.
    for (auto& [name, a] : Member(root, "animations", Json::value_t::object, "skeleton").items())
        ParseAnimation(name, Object(a, "animation " + name), *m);
    return m;
}
}  // namespace

std::shared_ptr<SkeletonModel> ParseSkeletonJson(std::string_view text, std::string& error) {
    Json root = engine::ParseBoundedJson<Json>(text.begin(), text.end());
    if (root.is_discarded()) {
        error = "skeleton: not valid JSON";
        return nullptr;
    }
    // Only refusals become an error text; an exception of another type passes through to the
    // caller. The error is left untouched on success, so the returned pointer is what tells the
    // outcome.
    try {
        return Parse(root);
    } catch (const Refused& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<SkeletonModel> ParseSkeletonJson(std::span<const uint8_t> bytes, std::string& error) {
    // The bytes are viewed as text without a copy, so they must stay valid during the call.
    return ParseSkeletonJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

void SkeletonData::CollectReferences(std::vector<Asset*>& out) const {
    if (SpriteAtlas* a = atlas_.Get()) out.push_back(a);
}

std::unique_ptr<SkeletonData> SkeletonData::Make(std::shared_ptr<const SkeletonModel> model, SpriteAtlas* atlas,
                                                 std::string& error) {
    if (!model || !atlas) {
        error = "skeleton data needs a model and an atlas";
        return nullptr;
    }
    // Works on a copy because the caller's model is shared and const, while region geometry
    // depends on the atlas. One parsed model can thus be joined with different atlases.
    auto filled = std::make_shared<SkeletonModel>(*model);
    auto d = std::unique_ptr<SkeletonData>(new SkeletonData());
    for (SkeletonAttachmentData& a : filled->attachments) {
        Sprite* sprite = atlas->GetSprite(a.sprite);
        if (!sprite) {
            error = "attachment " + a.name + ": the atlas has no sprite " + a.sprite;
            return nullptr;
        }
        // Added for every attachment, meshes included and before the skip below, so that sprites
        // and attachments keep the same indices for AttachmentSprite.
        d->sprites_.emplace_back(sprite);
        if (a.type != SkeletonAttachmentData::Type::Region) continue;
        const Rect r = sprite->GetRect();
        // A given size wins over the sprite's, and the scale applies to either: no width, a sprite
        // 64 wide and scaleX 0.5 give 32.
        const float w = (a.width > 0 ? a.width : r.width) * a.scaleX;
        const float h = (a.height > 0 ? a.height : r.height) * a.scaleY;
        const float rad = a.rotation * std::numbers::pi_v<float> / 180;
        const float cs = std::cos(rad), sn = std::sin(rad);
        a.vertices.clear();
        // Centred on the attachment's origin, going from bottom left up and round to bottom right.
        // The uvs below follow the same order, so the two must change together.
        const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (auto& c : corners) {
            const float lx = c[0] * w, ly = c[1] * h;
            // The corner is already scaled; here it is rotated and then moved. For a 40 by 20
            // region at (10, 0) turned by 90 degrees, the corner (-20, -10) lands at (20, -20).
            a.vertices.push_back(a.x + lx * cs - ly * sn);
            a.vertices.push_back(a.y + lx * sn + ly * cs);
        }
        // These span the whole sprite from 0 to 1; they are not positions on the atlas page.
        a.uvs = {0, 0, 0, 1, 1, 1, 1, 0};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        a.triangles = {0, 1, 2, 2, 3, 0};
    }
    d->model_ = std::move(filled);
    d->atlas_ = atlas;
    return d;
}

SkeletonData* SkeletonData::Create(std::shared_ptr<const SkeletonModel> model, SpriteAtlas* atlas, std::string& error) {
    auto d = Make(std::move(model), atlas, error);
    // The store takes over ownership and the caller gets a plain pointer. Make skips this step,
    // which is why the loader's materialize callback below uses it directly.
    return d ? AssetStore::Add(std::move(d)) : nullptr;
}

Sprite* SkeletonData::AttachmentSprite(int attachment) const {
    // Covers -1, the index of a slot that shows nothing, as well as an index past the end.
    if (attachment < 0 || static_cast<size_t>(attachment) >= sprites_.size()) return nullptr;
    return sprites_[static_cast<size_t>(attachment)].Get();
}

std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> names;
    for (auto& a : model_->animations) names.push_back(a.name);
    return names;
}

// The content tool checks the source, resolves the atlas path to its packed entry and stores
// the file with that reference; loading needs the atlas first.
AssetKindInfo SkeletonDataKind() {
    using Model = std::shared_ptr<SkeletonModel>;
    AssetKindInfo k;
    k.kind = AssetKind::SkeletonData;
    k.name = "SkeletonData";
    k.description = "`SkeletonData`: bones, slots, skins and animations of a 2D skeleton drawing from one "
                    "SpriteAtlas, the checked skeleton JSON (below) with its atlas resolved";
    k.extensions = {".skel.json"};
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        std::string why;
        auto model = ParseSkeletonJson(src.bytes, why);
        if (!model) {
            error = why;
            return false;
        }
        auto atlas = out.FindByPath(model->atlasPath, AssetKind::SpriteAtlas);
        if (!atlas) {
            error = "no atlas " + model->atlasPath + " in the content folder";
            return false;
        }
        // Parsed a second time because the model does not keep the JSON tree, and the packed file
        // is that tree plus the reference. The text has already passed the checked parser at this
        // point.
        Json root = Json::parse(src.bytes.begin(), src.bytes.end());
        // An atlas of the same bundle is named by entry alone (the loader's same-bundle path).
        root["atlasRef"] = {{"bundle", atlas->bundle == src.bundle ? std::string() : atlas->bundle}, {"name", atlas->name}};
        // Only an atlas from another bundle makes this bundle depend on one.
        if (atlas->bundle != src.bundle) out.UseBundle(atlas->bundle);
        std::string text = root.dump();
        out.Add(AssetKind::SkeletonData, std::vector<uint8_t>(text.begin(), text.end()));
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto model = ParseSkeletonJson(payload, error);
        if (!model) return nullptr;
        // The parser accepts a file without the reference, since sources have none, but a packed
        // file needs it to name its dependency.
        if (model->atlasName.empty()) {
            error = "skeleton data without its packed atlas reference";
            return nullptr;
        }
        return std::make_unique<DecodedValue<Model>>(std::move(model));
    };
    k.dependencies = [](const DecodedAsset& d, std::string_view) {
        const Model& m = static_cast<const DecodedValue<Model>&>(d).value;
        // The single entry here is what materialize later reads as dependencies[0].
        return std::vector<AssetDependency>{{m->atlasBundle, m->atlasName, AssetKind::SpriteAtlas, true}};
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        auto* atlas = dynamic_cast<SpriteAtlas*>(c.dependencies[0]);
        if (!atlas) return nullptr;
        // Moves the model out of the decoded value, so a decoded value can be materialized only
        // once.
        return SkeletonData::Make(std::move(static_cast<DecodedValue<Model>&>(d).value), atlas, error);
    };
    return k;
}

}  // namespace engine
