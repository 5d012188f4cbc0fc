// Skill timelines from a timeline file: action clips handed to the scripts' callback (short
// clips lengthened), effect clips showing the effect template for the length of the timeline,
// and judgement clips that do nothing.
#include "TestPaths.h"
#include "framework/battle/SkillTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TimelineDirector.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "../resources/ResourceTestSupport.h"

using engine::SceneObject;
using engine::TimelineDirector;
using namespace Marrowby;

namespace {

// The text replaced is 19 characters long, and its first occurrence is the one changed. If the
// fixture no longer held exactly this spelling, find would give npos and replace would throw
// std::out_of_range.
std::string SkillTimeline(bool playOneShot = true) {
    std::string text = testsupport::ReadFile(std::string(MARROWBY_TEST_DATA) + "/framework/battle/fixtures/skill.timeline.json");
    if (!playOneShot) text.replace(text.find("\"playOneShot\": true"), 19, "\"playOneShot\": false");
    return text;
}

// Supplies the effect as a real bundle: a template with one named root, stored under the bundle
// name the resource manager derives from the asset path. The bundle is written before InitEnv, so
// it is in place when the environment starts.
class SkillTimelineTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        InitializeFramework();
        WriteManifest({});
        engine::TemplateData data;
        engine::TemplateObject root;
        root.name = "AGIUP_BEGIN";
        data.objects.push_back(root);
        const std::string asset = "Assets/ABResources/Prefabs/Effects/AGIUP_BEGIN";
        const std::string bundle = ResourceManager::GetBundleName(asset, false);
        engine::BundleWriter w(bundle);
        w.Add(asset, engine::AssetKind::Template, engine::SerializeTemplate(data));
        WriteBundle(w, bundle);
        InitEnv();
    }
    // Manual update mode and no play on awake leave the time entirely to At, so frames stepped by
    // a test don't move the timeline. The null check is an EXPECT because gtest's ASSERT macros
    // can't be used in a function that returns a value.
    TimelineDirector* Director(const std::string& json) {
        std::string error;
        engine::TimelineAsset* asset = engine::TimelineAsset::FromJson(json, &error);
        EXPECT_NE(asset, nullptr) << error;
        auto* d = SceneObject::Create("skill")->AddComponent<TimelineDirector>();
        d->playOnAwake = false;
        d->timeUpdateMode = engine::DirectorUpdateMode::Manual;
        d->SetAsset(asset);
        d->Play();
        return d;
    }
    void At(TimelineDirector* d, double t) {
        d->SetTime(t);
        d->Evaluate();
    }
    // Counts the effect instances by the template's root name, leaving out those already marked
    // for destruction.
    static size_t Effects() {
        size_t n = 0;
        for (SceneObject* o : engine::Scenes().GetActiveScene()->GetRootObjects())
            if (o->GetName() == "AGIUP_BEGIN" && !o->IsDestroyPending()) ++n;
        return n;
    }
};

TEST_F(SkillTimelineTest, ActionClipsReachTheCallbackAndShortOnesPlayATenthOfASecond) {
    std::vector<std::string> actions;
    SkillPlayer::Instance().onAction = [&](const std::string& s) { actions.push_back(s); };
    TimelineDirector* d = Director(SkillTimeline());
    const engine::TimelineTrack* track = d->GetAsset()->FindTrack("actions");
    ASSERT_NE(track, nullptr);
    // Both durations are read after loading and Play. The first clip has been raised to the
    // minimum of 0.1 s, while the second, at 0.25 s, is long enough to stay as it is.
    EXPECT_DOUBLE_EQ(track->clips[0].duration, 0.1);
    EXPECT_DOUBLE_EQ(track->clips[1].duration, 0.25);
    At(d, 0.2);
    EXPECT_TRUE(actions.empty());
    At(d, 0.3);  // inside the lengthened clip only
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], "{\"launch\": \"bolt\"}");
    At(d, 0.6);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1], "{\"hit\": 1}");

    // Without a callback the actions pass silently; a fresh engine drops the callback.
    engine::Engine::Reset();
    EXPECT_FALSE(SkillPlayer::Instance().onAction);
}

TEST_F(SkillTimelineTest, ActionsWithoutCallbackPassSilently) {
    SkillPlayer::Instance().onAction = nullptr;
    TimelineDirector* d = Director(SkillTimeline());
    // Cleared after the director has been set up, so the loop below judges just the lines written
    // while the two action clips are passed.
    log.Clear();
    At(d, 0.3);
    At(d, 0.6);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(SkillTimelineTest, TheEffectShowsFromTheClipsStartUntilTheTimelineStops) {
    for (bool oneShot : {true, false}) {
        TimelineDirector* d = Director(SkillTimeline(oneShot));
        At(d, 0.1);
        EXPECT_EQ(Effects(), 0u);
        // From here the start message is counted: once for entering the clip at 0.3 and once for
        // the evaluation after the resume, which gives the 2 expected below.
        log.Clear();
        At(d, 0.3);
        EXPECT_EQ(Effects(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前的TimeLine序列帧开始播放。。。。。。"));
        // Paused and resumed inside the clip: the same effect shows again.
        d->Pause();
        d->Resume();
        At(d, 0.35);
        EXPECT_EQ(log.Count("当前的TimeLine序列帧开始播放。。。。。。"), 2u) << "played again";
        EXPECT_EQ(Effects(), 1u) << "no second instance";
        d->Stop();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前的TimeLine序列帧播放完毕。。。。。。"));
        // Destruction is deferred to a frame, so one has to run after Stop. With playOneShot true
        // the instance is gone then; with false it outlives the timeline.
        Step();
        EXPECT_EQ(Effects(), oneShot ? 0u : 1u) << (oneShot ? "destroyed" : "kept with playOneShot false");
        // Clears the director and any effect that was kept, so that another pass would again start
        // from a count of 0.
        engine::Destroy(d->GetSceneObject());
        for (SceneObject* o : engine::Scenes().GetActiveScene()->GetRootObjects())
            if (o->GetName() == "AGIUP_BEGIN") engine::Destroy(o);
        Step();
    }
}

TEST_F(SkillTimelineTest, ScriptsHearActionsThroughTheSkillPlayer) {
    engine::lua::State lua;
    auto run = lua.Run(R"(
        heard = {}
        Marrowby.SkillPlayer.Instance.onAction = function(s) heard[#heard + 1] = s end
        Marrowby.SkillPlayer.Instance:Online()
    )", "skills");
    ASSERT_TRUE(run.ok) << run.error;
    TimelineDirector* d = Director(SkillTimeline());
    At(d, 0.3);
    run = lua.Run("assert(#heard == 1 and heard[1] == '{\"launch\": \"bolt\"}', tostring(heard[1]))", "check");
    EXPECT_TRUE(run.ok) << run.error;
    // The callback wraps a function of the local Lua state, so it is dropped while that state
    // still exists.
    SkillPlayer::Instance().onAction = nullptr;
}

}  // namespace
