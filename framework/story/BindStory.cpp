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

void BindTypeWriters(engine::lua::State& lua) {
    engine::lua::ComponentClass<TypeWriter>(lua)
        .Property("onTypeOver", [](const TypeWriter& t) { return t.onTypeOver; },
                  [](TypeWriter& t, Callback cb) { t.onTypeOver = std::move(cb); })
        .Method("PlayString", [](TypeWriter& t, const std::string& nameStr, const std::string& str,
                                 std::optional<float> ignoreTouchTime) {
            t.PlayString(nameStr, str, ignoreTouchTime.value_or(0));
        })
        .Method("Show", &TypeWriter::Show)
        .Method("SetAutoPlay", &TypeWriter::SetAutoPlay)
        .Method("SetPlayOverAction", [](TypeWriter& t, Callback cb) { t.SetPlayOverAction(std::move(cb)); })
        .Method("AddTypeOver", [](TypeWriter& t, Callback cb) { t.AddTypeOver(std::move(cb)); })
        .Method("SetEndAction", [](TypeWriter& t, Callback cb) { t.SetEndAction(std::move(cb)); });
    engine::lua::ComponentClass<VTypeWriter>(lua)
        .Method("PlayString", [](VTypeWriter& v, const std::string& talkStr, engine::Sprite* bgSprite,
                                 engine::Vector3 setLocalPos) { v.PlayString(talkStr, bgSprite, setLocalPos); })
        .Method("PlayEnd", &VTypeWriter::PlayEnd)
        .Method("SetEndAction", [](VTypeWriter& v, Callback cb) { v.SetEndAction(std::move(cb)); })
        .Method("TransToVerticalText", &VTypeWriter::TransToVerticalText);
}

void BindPrelude(engine::lua::State& lua) {
    engine::lua::ComponentClass<PreludeSentence>(lua);
    engine::lua::ComponentClass<PreludeStory>(lua)
        .Method("AddSentence", &PreludeStory::AddSentence)
        .Method("PlaySenetence", &PreludeStory::PlaySenetence)
        .Method("Clear", &PreludeStory::Clear)
        .Method("Show", &PreludeStory::Show)
        .Method("Hide", &PreludeStory::Hide)
        .Method("SetDecorate", &PreludeStory::SetDecorate);
    engine::lua::ComponentClass<TitleAnimEvent>(lua)
        .Property("animController", [](const TitleAnimEvent& t) { return t.animController.Get(); })
        .Property("outDo", [](const TitleAnimEvent& t) { return t.outDo; },
                  [](TitleAnimEvent& t, Callback cb) { t.outDo = std::move(cb); })
        .Method("PlayTitle", [](TitleAnimEvent& t, const std::string& title, float waitSecond, Callback outDo) {
            t.PlayTitle(title, waitSecond, std::move(outDo));
        })
        .Method("OnTitleInComplete", &TitleAnimEvent::OnTitleInComplete)
        .Method("OnTitleOutComplete", &TitleAnimEvent::OnTitleOutComplete);
    engine::lua::ComponentClass<BranchSelection>(lua)
        .Method("SetMsg", [](BranchSelection& b, int32_t index, const std::string& msg, Callback action) {
            b.SetMsg(index, msg, std::move(action));
        })
        .Method("SetCountdown", &BranchSelection::SetCountdown)
        .Method("Hide", &BranchSelection::Hide)
        .Method("Clear", &BranchSelection::Clear);
}

void BindTimelines(engine::lua::State& lua) {
    engine::lua::Namespace(lua, "Marrowby.StoryPlayableBehaviour")
        .StaticProperty(
            "PlayLuaEvent", [] { return StoryPlayableBehaviour::PlayLuaEvent; },
            [](std::function<void(std::string, float, std::string, std::optional<engine::AnimationCurve>)> fn) {
                if (!fn) {
                    StoryPlayableBehaviour::PlayLuaEvent = nullptr;
                    return;
                }
                StoryPlayableBehaviour::PlayLuaEvent = [fn = std::move(fn)](const std::string& action, float duration,
                                                                            const std::string& ctx,
                                                                            const std::optional<engine::AnimationCurve>& curve) {
                    fn(action, duration, ctx, curve);
                };
            });
    engine::lua::ComponentClass<LuaEventRelay>(lua)
        .Property("TriggerEvent", [](const LuaEventRelay& r) { return r.TriggerEvent; },
                  [](LuaEventRelay& r, std::shared_ptr<engine::UIEventIntInt> e) {
                      if (!e) throw std::runtime_error("LuaEventRelay.TriggerEvent cannot be set to nil");
                      r.TriggerEvent = std::move(e);
                  })
        .Method("Relay", &LuaEventRelay::Relay);
    engine::lua::ComponentClass<TimelinePlayer>(lua)
        .Method("SetScale", &TimelinePlayer::SetScale)
        .Method("SetAddTime", &TimelinePlayer::SetAddTime)
        .Method("AddEvent", &TimelinePlayer::AddEvent)
        .Method("ClearEvent", &TimelinePlayer::ClearEvent)
        .Method("Pause", &TimelinePlayer::Pause)
        .Method("Resume", &TimelinePlayer::Resume);
    engine::lua::ComponentClass<DirectorDriver>(lua);
    engine::lua::ComponentClass<DirectorDriver2>(lua)
        .Property("time", &DirectorDriver2::GetTime, &DirectorDriver2::SetTime)
        .Property("playableAsset", &DirectorDriver2::GetPlayableAsset, &DirectorDriver2::SetPlayableAsset)
        .Method("AddNormalize", &DirectorDriver2::AddNormalize)
        .Method("Play", &DirectorDriver2::Play)
        .Method("Resume", &DirectorDriver2::Resume)
        .Method("Pause", &DirectorDriver2::Pause);
    engine::lua::ComponentClass<AnimatorEx>(lua)
        .Property("Anima", [](AnimatorEx& a) { return a.Anima(); })
        .Property("AnimaOverride", [](AnimatorEx& a) { return a.AnimaOverride(); })
        .Method("AddEvent", [](AnimatorEx&, const std::string&, Callback) {})
        .Method("DeleteEvent", &AnimatorEx::DeleteEvent)
        .Method("OnEventTrigget", &AnimatorEx::OnEventTrigget);
    engine::lua::Namespace(lua, "Marrowby.TimerExtensions")
        .Function("AttachTimer", [](engine::Component* behaviour, float duration, Callback onComplete,
                                    std::function<void(float)> onUpdate, std::optional<bool> isLooped,
                                    std::optional<bool> useRealTime) {
            return TimerExtensions::AttachTimer(behaviour, duration, std::move(onComplete), std::move(onUpdate),
                                                isLooped.value_or(false), useRealTime.value_or(false));
        });
}
}  // namespace

void BindStory(engine::lua::State& lua) {
    BindTypeWriters(lua);
    BindPrelude(lua);
    BindTimelines(lua);
    BindCompanion(lua);
}

}  // namespace Marrowby
