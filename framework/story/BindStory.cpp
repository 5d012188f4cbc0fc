/*
 * Makes the story components usable from Lua by registering their methods, properties and help
 * texts. BindStory is the entry point and runs the file-local binders, then the companion's. Plain
 * member pointers serve where the C++ signature already fits; lambdas stand where arguments need
 * defaults, callbacks are moved into the component, or a setter has to check its value. Callbacks
 * cross the border as std::function values, and the component that receives one holds it from then
 * on.
 */
#include "framework/story/BindStory.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/story/AnimatorEx.h"
#include "framework/story/BranchSelection.h"
#include "framework/story/EventTrigger.h"
#include "framework/story/PreludeStory.h"
#include "framework/story/StoryPlayable.h"
#include "framework/story/TimelinePlayer.h"
#include "framework/story/TitleAnimEvent.h"
#include "framework/story/TypeWriter.h"
#include "framework/story/VTypeWriter.h"

namespace Marrowby {

namespace {
using Callback = std::function<void()>;

// Registers the horizontal and the vertical text writer, which are separate classes with their own
// PlayString signatures.
void BindTypeWriters(engine::lua::State& lua) {
    // The onTypeOver property overwrites the callback held there, whereas AddTypeOver goes through
    // the class's own method. A script that must keep an existing callback should not assign the
    // property.
    engine::lua::ComponentClass<TypeWriter>(lua)
        .Property("onTypeOver", [](const TypeWriter& t) { return t.onTypeOver; },
                  [](TypeWriter& t, Callback cb) { t.onTypeOver = std::move(cb); })
        .Method("PlayString", [](TypeWriter& t, const std::string& nameStr, const std::string& str,
                                 std::optional<float> ignoreTouchTime) {
            // An omitted ignoreTouchTime becomes 0, so a script's PlayString("Ann", "Hello")
            // arrives as PlayString("Ann", "Hello", 0).
            t.PlayString(nameStr, str, ignoreTouchTime.value_or(0));
        })
        .Doc("Types a speaker's name and line (touches ignored for `ignoreTouchTime` seconds).", {"name", "text", "ignoreTouchTime"})
        .Method("Show", &TypeWriter::Show)
        .Doc("Shows or hides the writer.", {"visible"})
        .Method("SetAutoPlay", &TypeWriter::SetAutoPlay)
        .Doc("Plays on by itself after `waitTime` seconds when `openAuto`.", {"openAuto", "waitTime"})
        .Method("SetPlayOverAction", [](TypeWriter& t, Callback cb) { t.SetPlayOverAction(std::move(cb)); })
        .Doc("Sets the function called when a line is done.", {"callback"})
        .Method("AddTypeOver", [](TypeWriter& t, Callback cb) { t.AddTypeOver(std::move(cb)); })
        .Doc("Adds a function called when typing ends.", {"callback"})
        .Method("SetEndAction", [](TypeWriter& t, Callback cb) { t.SetEndAction(std::move(cb)); })
        .Doc("Sets the function called at the end.", {"callback"});
    // This PlayString has no optional arguments: text, background and local position are forwarded
    // as they arrive.
    engine::lua::ComponentClass<VTypeWriter>(lua)
        .Method("PlayString", [](VTypeWriter& v, const std::string& talkStr, engine::Sprite* bgSprite,
                                 engine::Vector3 setLocalPos) { v.PlayString(talkStr, bgSprite, setLocalPos); })
        .Doc("Types a line vertically on a background at a position.", {"text", "background", "localPosition"})
        .Method("PlayEnd", &VTypeWriter::PlayEnd)
        .Doc("Ends the line.")
        .Method("SetEndAction", [](VTypeWriter& v, Callback cb) { v.SetEndAction(std::move(cb)); })
        .Doc("Sets the function called at the end.", {"callback"})
        .Method("TransToVerticalText", &VTypeWriter::TransToVerticalText)
        .Doc("The text laid out for vertical writing.", {"inputText", "isLeft"});
}

// Registers the classes for the prelude, the title and the branch choices.
void BindPrelude(engine::lua::State& lua) {
    // Registered without methods or properties of its own, so the sentence type is known to the
    // script layer while scripts drive sentences through PreludeStory.
    engine::lua::ComponentClass<PreludeSentence>(lua);
    // The quoted names are the script interface. Renaming one, PlaySenetence included, breaks the
    // scripts that call it, even when the C++ member is renamed along with it.
    engine::lua::ComponentClass<PreludeStory>(lua)
        .Method("AddSentence", &PreludeStory::AddSentence)
        .Doc("Adds a sentence of a template path.", {"str"})
        .Method("PlaySenetence", &PreludeStory::PlaySenetence)
        .Doc("Plays sentence `index` with its text.", {"index", "text"})
        .Method("Clear", &PreludeStory::Clear)
        .Doc("Removes every sentence.")
        .Method("Show", &PreludeStory::Show)
        .Doc("Shows the prelude.")
        .Method("Hide", &PreludeStory::Hide)
        .Doc("Hides the prelude.")
        .Method("SetDecorate", &PreludeStory::SetDecorate)
        .Doc("Places a decoration at a layer and position.", {"target", "layer", "x", "y", "z"});
    // animController can be read but is given no setter. The outDo callback can come in two ways,
    // by assigning the property or as the third argument of PlayTitle.
    engine::lua::ComponentClass<TitleAnimEvent>(lua)
        .Property("animController", [](const TitleAnimEvent& t) { return t.animController.Get(); })
        .Property("outDo", [](const TitleAnimEvent& t) { return t.outDo; },
                  [](TitleAnimEvent& t, Callback cb) { t.outDo = std::move(cb); })
        .Method("PlayTitle", [](TitleAnimEvent& t, const std::string& title, float waitSecond, Callback outDo) {
            // The callback is a by-value parameter, so moving it hands the function over without
            // another copy.
            t.PlayTitle(title, waitSecond, std::move(outDo));
        })
        .Doc("Shows a title for `waitSecond` seconds, then calls `outDo`.", {"title", "waitSecond", "outDo"})
        .Method("OnTitleInComplete", &TitleAnimEvent::OnTitleInComplete)
        .Doc("Called when the title's entry ends.")
        .Method("OnTitleOutComplete", &TitleAnimEvent::OnTitleOutComplete)
        .Doc("Called when the title's exit ends.");
    // Slot numbers pass through unchanged and start at 0, unlike the usual Lua index: SetMsg(1,
    // ...) in a script fills the second choice, and the fourth is index 3.
    engine::lua::ComponentClass<BranchSelection>(lua)
        .Method("SetMsg", [](BranchSelection& b, int32_t index, const std::string& msg, Callback action) {
            b.SetMsg(index, msg, std::move(action));
        })
        .Doc("Sets a choice's text and its action (a slot outside 0..3 is logged and ignored).", {"index", "msg", "action"})
        .Method("SetCountdown", &BranchSelection::SetCountdown)
        .Doc("Opens or closes the countdown; at its end choice `endResultIndex` is taken.", {"isOpen", "waitSecond", "endResultIndex"})
        .Method("Hide", &BranchSelection::Hide)
        .Doc("Hides a choice.", {"index"})
        .Method("Clear", &BranchSelection::Clear)
        .Doc("Hides every choice and stops the countdown.");
}

// Registers the playback classes, the event hook and relay, the animator helper and the timer
// function.
void BindTimelines(engine::lua::State& lua) {
    // PlayLuaEvent is a static member, so it is bound under a namespace table and not on an
    // object. One function serves all playables, and assigning another replaces it for all of
    // them.
    engine::lua::Namespace(lua, "Marrowby.StoryPlayableBehaviour")
        .StaticProperty(
            "PlayLuaEvent", [] { return StoryPlayableBehaviour::PlayLuaEvent; },
            [](std::function<void(std::string, float, std::string, std::optional<engine::AnimationCurve>)> fn) {
                // An empty function has to clear the hook directly. Wrapped in the lambda below,
                // it would give a non-empty hook that passes a null test and then throws
                // std::bad_function_call when called.
                if (!fn) {
                    StoryPlayableBehaviour::PlayLuaEvent = nullptr;
                    return;
                }
                // The hook takes its strings and curve by reference while the script function
                // takes them by value, so this wrapper adapts one to the other and copies them on
                // each call. The closure owns the script function, which therefore lives as long
                // as the hook holds it.
                StoryPlayableBehaviour::PlayLuaEvent = [fn = std::move(fn)](const std::string& action, float duration,
                                                                            const std::string& ctx,
                                                                            const std::optional<engine::AnimationCurve>& curve) {
                    fn(action, duration, ctx, curve);
                };
            });
    // The event is held by shared_ptr, so the value a script reads is the same event object that
    // Relay raises, and listeners added to it are reached. Relay does nothing while the event has
    // no listeners.
    engine::lua::ComponentClass<LuaEventRelay>(lua)
        .Property("TriggerEvent", [](const LuaEventRelay& r) { return r.TriggerEvent; },
                  [](LuaEventRelay& r, std::shared_ptr<engine::UIEventIntInt> e) {
                      // The throw comes before the assignment, so the event already in place and
                      // its listeners are kept.
                      if (!e) throw std::runtime_error("LuaEventRelay.TriggerEvent cannot be set to nil");
                      r.TriggerEvent = std::move(e);
                  })
        .Method("Relay", &LuaEventRelay::Relay)
        .Doc("Raises the event with its id to the script listeners.", {"eventId"});
    // These are direct member pointers with no defaults or checks in the binding, so any limit on
    // a speed, time or frame is kept by TimelinePlayer itself.
    engine::lua::ComponentClass<TimelinePlayer>(lua)
        .Method("SetScale", &TimelinePlayer::SetScale)
        .Doc("Sets the playback speed (non-finite values are refused).", {"scale"})
        .Method("SetAddTime", &TimelinePlayer::SetAddTime)
        .Doc("Adds time to the playhead.", {"addTime"})
        .Method("AddEvent", &TimelinePlayer::AddEvent)
        .Doc("Adds an event at a frame.", {"frame", "eventID"})
        .Method("ClearEvent", &TimelinePlayer::ClearEvent)
        .Doc("Removes every event.")
        .Method("Pause", &TimelinePlayer::Pause)
        .Doc("Pauses the playback.")
        .Method("Resume", &TimelinePlayer::Resume)
        .Doc("Resumes the playback.");
    // Registered as a type only; the playback controls below belong to DirectorDriver2.
    engine::lua::ComponentClass<DirectorDriver>(lua);
    // time and playableAsset go through the accessor methods and not straight to fields, so
    // whatever work those methods do also runs for script reads and writes.
    engine::lua::ComponentClass<DirectorDriver2>(lua)
        .Property("time", &DirectorDriver2::GetTime, &DirectorDriver2::SetTime)
        .Property("playableAsset", &DirectorDriver2::GetPlayableAsset, &DirectorDriver2::SetPlayableAsset)
        .Method("AddNormalize", &DirectorDriver2::AddNormalize)
        .Doc("Moves the playhead by a share of the duration (either sign).", {"duration"})
        .Method("Play", &DirectorDriver2::Play)
        .Doc("Plays the timeline from the start.")
        .Method("Resume", &DirectorDriver2::Resume)
        .Doc("Resumes the timeline.")
        .Method("Pause", &DirectorDriver2::Pause)
        .Doc("Pauses the timeline.");
    // Both getters take a non-const reference because reading them may fill the stored handles.
    // Order matters to scripts: on a component whose mAnimator is unset, AnimaOverride gives none
    // until Anima has been read once.
    engine::lua::ComponentClass<AnimatorEx>(lua)
        .Property("Anima", [](AnimatorEx& a) { return a.Anima(); })
        .Property("AnimaOverride", [](AnimatorEx& a) { return a.AnimaOverride(); })
        .Method("AddEvent", [](AnimatorEx&, const std::string&, Callback) {})
        .Doc("Accepted and ignored (animation events reach scripts elsewhere).", {"eventName", "callback"})
        .Method("DeleteEvent", &AnimatorEx::DeleteEvent)
        .Doc("Removes the event listeners.")
        .Method("OnEventTrigget", &AnimatorEx::OnEventTrigget)
        .Doc("Logs an animation event's name.", {"eventName"});
    // AttachTimer is a free function, so it sits in a namespace table and takes the owning
    // component as its first argument.
    engine::lua::Namespace(lua, "Marrowby.TimerExtensions")
        .Function("AttachTimer", [](engine::Component* behaviour, float duration, Callback onComplete,
                                    std::function<void(float)> onUpdate, std::optional<bool> isLooped,
                                    std::optional<bool> useRealTime) {
            // Flags left out count as false, so a timer loops or uses real time only when the
            // script asks for it.
            return TimerExtensions::AttachTimer(behaviour, duration, std::move(onComplete), std::move(onUpdate),
                                                isLooped.value_or(false), useRealTime.value_or(false));
        })
        .Doc("Starts a timer owned by a behaviour (it ends with it).", {"behaviour", "duration", "onComplete", "onUpdate", "isLooped", "useRealTime"});
}
}  // namespace

// The three binders above are local to this file and are reached only from here, so a further
// group needs its own call in this list.
void BindStory(engine::lua::State& lua) {
    BindTypeWriters(lua);
    BindPrelude(lua);
    BindTimelines(lua);
    BindCompanion(lua);
}

}  // namespace Marrowby
