// Skeletons as scripts see them: the data asset, skeletons, animation states and their track
// entries, the world and UI skeleton components and their bone followers.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/ui/SkeletonGraphic.h"

namespace engine::lua {

namespace {
// A copy of one bone's pose, read when asked.
struct BoneInfo {
    // The name and length come from the shared model; the fields below come from the live bone.
    std::string name;
    float length = 0;
    // The local pose, before the parents' transforms are applied.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World values are as fresh as the skeleton's last UpdateWorldTransform. After a change to the
    // local pose they lag behind until it runs again.
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

// The index is not checked here; callers pass one below s.bones.size().
BoneInfo InfoOf(const Skeleton& s, size_t i) {
    // The live bones and the model's bones are parallel arrays: index i means the same bone in
    // both.
    const SkeletonBone& b = s.bones[i];
    const SkeletonBoneData& d = s.Model().bones[i];
    // The values are matched to BoneInfo's fields by position. Nearly all are floats, so a field
    // moved or added there without the same change here could still compile and mix up values.
    return {d.name, d.length, b.x, b.y, b.rotation, b.scaleX, b.scaleY,
            b.worldX, b.worldY, b.WorldRotation(), b.WorldScaleX(), b.WorldScaleY()};
}

// A copy of the event's data, so a script can keep it after the callback has returned.
struct EventInfo {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

using EntryCallback = std::function<void(std::shared_ptr<TrackEntry>)>;
using EventCallback = std::function<void(std::shared_ptr<TrackEntry>, EventInfo)>;

// Adapts a script function to the handler type of the animation code. The callback gets shared
// ownership of the entry, so a script may hold on to it after the call. This needs an entry
// already owned by a shared_ptr, as shared_from_this throws otherwise.
TrackEntryHandler EntryHandler(EntryCallback fn) {
    return [fn = std::move(fn)](TrackEntry& e) { fn(e.shared_from_this()); };
}
TrackEventHandler EventHandler(EventCallback fn) {
    // Works as EntryHandler does, with the event copied into an EventInfo as second argument. Its
    // fields are filled by position too, so their order must follow the struct.
    return [fn = std::move(fn)](TrackEntry& e, const SkeletonEventData& ev) {
        fn(e.shared_from_this(), EventInfo{ev.name, ev.time, ev.intValue, ev.floatValue, ev.stringValue});
    };
}

// The listener methods of entries and states.
template <class T, class B>
void ListenerMethods(Class<T, B>& cls) {
    using Type = TrackEntry::EventType;
    // Serves both TrackEntry and AnimationState, which must therefore offer On, OnEvent and Remove
    // with the same meaning. OnEvent has its own registration because its handler also receives
    // the event. The id a script gets back is its only way to remove a listener here, so it has to
    // keep it if it wants to stop listening.
    cls.Method("OnStart", [](T& t, EntryCallback fn) { return t.On(Type::Start, EntryHandler(std::move(fn))); })
        .Doc("Calls the function when the entry starts; gives the listener's id.", {"listener"})
        .Method("OnEnd", [](T& t, EntryCallback fn) { return t.On(Type::End, EntryHandler(std::move(fn))); })
        .Doc("Calls the function when the entry ends; gives the listener's id.", {"listener"})
        .Method("OnComplete", [](T& t, EntryCallback fn) { return t.On(Type::Complete, EntryHandler(std::move(fn))); })
        .Doc("Calls the function each time the entry's animation completes a loop; gives the listener's id.", {"listener"})
        .Method("OnEvent", [](T& t, EventCallback fn) { return t.OnEvent(EventHandler(std::move(fn))); })
        .Doc("Calls the function for each event of the entry's animation; gives the listener's id.", {"listener"})
        .Method("RemoveListener", [](T& t, int id) { t.Remove(id); })
        .Doc("Removes a listener by its id.", {"id"});
}

// What both skeleton components offer.
template <class C, class Cls>
void SkeletonComponentMembers(Cls& cls) {
    // The skeleton and state are handed out as shared pointers, not copies, so a script's changes
    // act on what the component uses. Initialize with nil counts as false and keeps a skeleton
    // that is already made; replacing it takes an explicit true.
    cls.Property("Skeleton", [](const C& c) { return c.Instance().SharedSkeleton(); })
        .Property("AnimationState", [](const C& c) { return c.Instance().SharedState(); })
        .Property("valid", [](const C& c) { return c.IsValid(); })
        .Method("Initialize", [](C& c, std::optional<bool> overwrite) { return c.Initialize(overwrite.value_or(false)); })
        .Doc("Makes the skeleton if it is not made yet, or afresh with `overwrite`.", {"overwrite"})
        .Method("Update", [](C& c, float seconds) { c.UpdateBy(seconds); })
        .Doc("Advances the animation by `seconds`.", {"seconds"});
}
}  // namespace

// Binds the data asset first, then the copied value types, the live skeleton and animation
// objects, and last the components that own them. A script can let a component drive the animation
// or do it by hand: AnimationState.Update advances time, Apply poses the skeleton, and
// UpdateWorldTransform then derives the world values from that pose.
void BindSkeleton(State& lua) {
    // The asset is read-only for scripts: every member is a getter or a lookup.
    Class<SkeletonData, Asset>(lua, "engine.SkeletonData")
        .Property("atlas", &SkeletonData::GetAtlas)
        .Method("GetAnimationNames", &SkeletonData::AnimationNames)
        .Doc("The animation names, in file order.")
        .Method("HasAnimation", [](const SkeletonData& d, const std::string& name) { return d.HasAnimation(name); })
        .Doc("True when the data has an animation of that name.", {"name"})
        // Seconds of the animation; nil for an unknown name.
        .Method("GetAnimationDuration", [](const SkeletonData& d, const std::string& name) -> std::optional<float> {
            // Gives a pointer to the animation inside the model, or null when the name is unknown.
            const SkeletonAnimationData* a = d.Model()->FindAnimation(name);
            // Nil rather than 0 lets a script tell an unknown name from an animation of zero
            // length.
            if (!a) return std::nullopt;
            return a->duration;
        })
        .Doc("The duration of an animation, or nil.", {"name"})
        .Method("GetBoneNames", [](const SkeletonData& d) {
            std::vector<std::string> names;
            // Follows the model's bone order, which InfoOf shares, so the nth name here belongs to
            // the nth bone of Skeleton.GetBones.
            for (auto& b : d.Model()->bones) names.push_back(b.name);
            return names;
        })
        .Doc("The names of the bones.")
        .Method("GetSkinNames", [](const SkeletonData& d) {
            std::vector<std::string> names;
            // Builds a new list on each call, so a script that edits the result does not touch the
            // model.
            for (auto& s : d.Model()->skins) names.push_back(s.name);
            return names;
        })
        .Doc("The names of the skins.");

    // The fields can be assigned, but that changes only the script's copy: after bone.x = 5 the
    // skeleton's bone stays where it was, and FindBone gives its real x again. Nothing here writes
    // a BoneInfo back.
    Class<BoneInfo>(lua, "engine.SkeletonBone")
        .ByValue()
        .Field("name", &BoneInfo::name)
        .Field("length", &BoneInfo::length)
        .Field("x", &BoneInfo::x)
        .Field("y", &BoneInfo::y)
        .Field("rotation", &BoneInfo::rotation)
        .Field("scaleX", &BoneInfo::scaleX)
        .Field("scaleY", &BoneInfo::scaleY)
        .Field("worldX", &BoneInfo::worldX)
        .Field("worldY", &BoneInfo::worldY)
        .Field("worldRotation", &BoneInfo::worldRotation)
        .Field("worldScaleX", &BoneInfo::worldScaleX)
        .Field("worldScaleY", &BoneInfo::worldScaleY);
    // Likewise a copy; changing it in one listener does not alter the skeleton's event data.
    Class<EventInfo>(lua, "engine.SkeletonEvent")
        .ByValue()
        .Field("name", &EventInfo::name)
        .Field("time", &EventInfo::time)
        .Field("intValue", &EventInfo::intValue)
        .Field("floatValue", &EventInfo::floatValue)
        .Field("stringValue", &EventInfo::stringValue);

    // Not bound by value, unlike the bones: setting flipX or x acts on the live skeleton.
    // SetAttachment turns nil into an empty name, which is how a slot is told to show nothing.
    Class<Skeleton>(lua, "engine.Skeleton")
        .Field("flipX", &Skeleton::flipX)
        .Field("flipY", &Skeleton::flipY)
        .Field("x", &Skeleton::x)
        .Field("y", &Skeleton::y)
        .Property("data", &Skeleton::GetData)
        .Property("skinName", [](const Skeleton& s) { return s.SkinName(); })
        // False for an unknown skin name (then only the default skin shows).
        .Method("SetSkin", [](Skeleton& s, const std::string& name) { return s.SetSkin(name); })
        .Doc("Shows a skin by name; false for an unknown name.", {"name"})
        .Method("SetAttachment", [](Skeleton& s, const std::string& slot, std::optional<std::string> attachment) {
            return s.SetAttachment(slot, attachment.value_or(""));
        })
        .Doc("Shows the named attachment in the slot (nil or \"\" hides it); false when either is unknown.", {"slot", "attachment"})
        .Method("GetAttachment", [](const Skeleton& s, const std::string& slot) -> std::optional<std::string> {
            // A negative index means that no slot has this name.
            int i = s.Model().FindSlot(slot);
            // The sign test has to come first, since -1 cast to size_t would index far outside the
            // slots. An empty name stands for a slot showing nothing, so a script gets nil both
            // for that and for an unknown slot.
            if (i < 0 || s.slots[static_cast<size_t>(i)].attachmentName.empty()) return std::nullopt;
            return s.slots[static_cast<size_t>(i)].attachmentName;
        })
        .Doc("The name of the attachment shown in a slot, or nil.", {"slot"})
        .Method("SetToSetupPose", [](Skeleton& s) { s.SetToSetupPose(); })
        .Doc("Puts bones and slots back to the setup pose.")
        .Method("SetBonesToSetupPose", [](Skeleton& s) { s.SetBonesToSetupPose(); })
        .Doc("Puts the bones back to the setup pose.")
        .Method("SetSlotsToSetupPose", [](Skeleton& s) { s.SetSlotsToSetupPose(); })
        .Doc("Puts the slots back to their setup colours, attachments and draw order.")
        .Method("UpdateWorldTransform", [](Skeleton& s) { s.UpdateWorldTransform(); })
        .Doc("Computes the bones' world transforms from their local ones.")
        .Method("FindBone", [](const Skeleton& s, const std::string& name) -> std::optional<BoneInfo> {
            // Negative for an unknown name, so the test below must precede the cast to size_t.
            int i = s.FindBoneIndex(name);
            if (i < 0) return std::nullopt;
            return InfoOf(s, static_cast<size_t>(i));
        })
        .Doc("A bone by name, or nil.", {"name"})
        .Method("GetBones", [](const Skeleton& s) {
            std::vector<BoneInfo> out;
            // Copies every bone with its name. For a single bone, FindBone makes just one such
            // copy.
            for (size_t i = 0; i < s.bones.size(); ++i) out.push_back(InfoOf(s, i));
            return out;
        })
        .Doc("Every bone, in the skeleton's order.");

    {
        // The class object needs a name because ListenerMethods takes a non-const reference, which
        // a temporary cannot bind to. The block ends its life before the next class and frees the
        // name cls for reuse.
        Class<TrackEntry> cls(lua, "engine.TrackEntry");
        // Members bound as properties have getters only and report what the animation state worked
        // out. Those bound as fields can be written, so a script can tune a playing or queued
        // entry directly.
        cls.Property("animationName", [](const TrackEntry& e) { return e.AnimationName(); })
            .Property("trackIndex", &TrackEntry::TrackIndex)
            .Property("animationEnd", &TrackEntry::AnimationEnd)
            .Property("animationTime", &TrackEntry::AnimationTime)
            .Property("isComplete", &TrackEntry::IsComplete)
            .Property("next", &TrackEntry::Next)
            .Property("mixingFrom", &TrackEntry::MixingFrom)
            .Field("loop", &TrackEntry::loop)
            .Field("delay", &TrackEntry::delay)
            .Field("trackTime", &TrackEntry::trackTime)
            .Field("timeScale", &TrackEntry::timeScale)
            .Field("mixDuration", &TrackEntry::mixDuration)
            .Field("mixTime", &TrackEntry::mixTime)
            .Field("alpha", &TrackEntry::alpha);
        // Adds listeners for this one entry.
        ListenerMethods(cls);
    }
    {
        // An entry returned by SetAnimation or AddAnimation can be given listeners or tuned at
        // once, as in state:SetAnimation(0, "walk", true):OnComplete(f). An unknown name gives
        // none from SetAnimation, so a script unsure of the name should check before chaining.
        Class<AnimationState> cls(lua, "engine.AnimationState");
        // Listeners run during Update, after every track has advanced, and not during Apply.
        // Calling Apply without Update poses the skeleton at the same time again.
        cls.Field("timeScale", &AnimationState::timeScale)
            .Field("defaultMix", &AnimationState::defaultMix)
            .Property("trackCount", &AnimationState::TrackCount)
            .Method("SetAnimation", [](AnimationState& s, int track, const std::string& name, bool loop) {
                return s.SetAnimation(track, name, loop);
            })
            .Doc("Plays an animation on a track now; none (with an error log) for an unknown one.", {"trackIndex", "name", "loop"})
            .Method("AddAnimation", [](AnimationState& s, int track, const std::string& name, bool loop, std::optional<float> delay) {
                // A missing delay becomes 0, which adds no seconds of its own.
                return s.AddAnimation(track, name, loop, delay.value_or(0));
            })
            .Doc("Queues an animation on a track after the current one (and `delay` seconds).", {"trackIndex", "name", "loop", "delay"})
            .Method("GetCurrent", &AnimationState::GetCurrent)
            .Doc("The entry playing on a track, or none.", {"trackIndex"})
            .Method("ClearTrack", &AnimationState::ClearTrack)
            .Doc("Stops a track.", {"trackIndex"})
            .Method("ClearTracks", &AnimationState::ClearTracks)
            .Doc("Stops every track.")
            .Method("SetMix", [](AnimationState& s, const std::string& from, const std::string& to, float d) { s.SetMix(from, to, d); })
            .Doc("Sets the mix duration from one animation to another (both by name).", {"from", "to", "duration"})
            .Method("GetMix", [](const AnimationState& s, const std::string& from, const std::string& to) { return s.GetMix(from, to); })
            .Doc("The mix duration from one animation to another.", {"from", "to"})
            .Method("Update", &AnimationState::Update)
            .Doc("Advances every track by `seconds` times timeScale and then hands out the queued events.", {"seconds"})
            .Method("Apply", [](const AnimationState& s, Skeleton& skeleton) { s.Apply(skeleton); })
            .Doc("Poses a skeleton with the tracks' current animations.", {"skeleton"});
        // The same methods as on an entry, but a state can run several tracks; a listener tells
        // them apart by the trackIndex of the entry it is passed.
        ListenerMethods(cls);
    }

    // Kept in a variable because the shared members are added through a reference and more methods
    // follow.
    auto world = ComponentClass<SkeletonAnimation, RendererComponent>(lua);
    // The component type is spelled out because it appears only inside the function and cannot be
    // deduced from the argument.
    SkeletonComponentMembers<SkeletonAnimation>(world);
    // Overrides are keyed by the original material, so one call covers whatever is drawn with it,
    // while SetAttachmentMaterial singles out one attachment by name. In both, passing none as the
    // new material takes the entry away.
    world.Method("SetMaterialOverride", [](SkeletonAnimation& s, Material* original, Material* replacement) {
            s.SetMaterialOverride(original, replacement);
        })
        .Doc("Draws `replacement` instead of `original` (none removes the override).", {"original", "replacement"})
        .Method("GetMaterialOverride", [](const SkeletonAnimation& s, Material* original) { return s.GetMaterialOverride(original); })
        .Doc("The material drawn instead of `original`, or none.", {"original"})
        .Method("SetAttachmentMaterial", [](SkeletonAnimation& s, const std::string& attachment, Material* m) {
            s.SetAttachmentMaterial(attachment, m);
        })
        .Doc("A material for one attachment by name (none removes it).", {"attachment", "material"});
    // The UI component shares Skeleton, AnimationState, Initialize and Update with the world one,
    // so a script can drive either alike. The material methods above belong to the world component
    // alone.
    auto ui = ComponentClass<SkeletonGraphic, Graphic>(lua);
    SkeletonComponentMembers<SkeletonGraphic>(ui);
    // Follow is for a script that needs the new position at once, for instance after posing the
    // skeleton by hand.
    ComponentClass<BoneFollower>(lua).Method("Follow", &BoneFollower::Follow)
        .Doc("Moves the object to its bone now; false when the bone is not found.");
    // SetBone takes the graphic and the bone name together, since a name means something only
    // within one skeleton. Its result tells a script whether the name was found, before it relies
    // on Follow.
    ComponentClass<BoneFollowerGraphic>(lua)
        .Method("SetBone", [](BoneFollowerGraphic& f, SkeletonGraphic* g, const std::string& bone) { return f.SetBone(g, bone); })
        .Doc("Binds to a skeleton graphic and bone by name; false when the bone is not found.", {"graphic", "bone"})
        .Method("Follow", &BoneFollowerGraphic::Follow)
        .Doc("Moves the object to its bone now; false when the bone is not found.");
}

}  // namespace engine::lua
