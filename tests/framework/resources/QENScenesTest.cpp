/*
 * Checks scene switching by name and the progress figure of a scene load. Activating a name
 * creates its scene if needed and makes it the active one, and the scene left behind is unloaded
 * over later frames, so the tests step before looking for its end. Scenes are compared by name,
 * and handles show which objects outlived a switch.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "framework/resources/QENScenes.h"
#include "support/EngineFixture.h"

using namespace Marrowby;

namespace {
class QENScenesTest : public testsupport::EngineTest {};

// An operation that holds the progress it was given and does not finish, since Poll stays false.
class FixedProgress : public engine::AsyncOperation {
public:
    explicit FixedProgress(float p) { SetProgress(p); }

protected:
    bool Poll() override { return false; }
};
}  // namespace

TEST_F(QENScenesTest, SwitchingCreatesActivatesAndUnloadsThePrevious) {
    QENScenes::Online();
    QENScenes::Active("A");
    QENScenes::Active("A");
    EXPECT_EQ(log.Count("Current Scene: A"), 1u) << "the same name twice creates one scene";
    // Created while A is active, so it belongs to A and must die with it.
    engine::Handle<engine::SceneObject> inA(engine::SceneObject::Create("inA"));
    QENScenes::Active("B");
    EXPECT_EQ(engine::Scenes().GetActiveScene()->GetName(), "B");
    auto* inB = engine::SceneObject::Create("inB");
    EXPECT_EQ(inB->GetScene()->GetName(), "B");
    EXPECT_TRUE(StepUntil([&] { return engine::Scenes().GetSceneByName("A") == nullptr; }, 5)) << "A is unloaded";
    EXPECT_FALSE(inA.IsAlive());
    QENScenes::Delete("B");
    Step(3);
    EXPECT_NE(engine::Scenes().GetSceneByName("B"), nullptr) << "the last scene stays";
}

TEST_F(QENScenesTest, SwitchingBackInTheSameFrameKeepsTheScene) {
    QENScenes::Online();
    QENScenes::Active("A");
    engine::Handle<engine::SceneObject> before(engine::SceneObject::Create("beforeSwitch"));
    QENScenes::Active("B");
    QENScenes::Active("A");  // one handler, before A's unload ran
    engine::Handle<engine::SceneObject> after(engine::SceneObject::Create("afterSwitch"));
    Step(3);
    engine::Scene* active = engine::Scenes().GetActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetName(), "A");
    EXPECT_TRUE(before.IsAlive());
    EXPECT_TRUE(after.IsAlive());
    EXPECT_EQ(after->GetScene(), active);
    EXPECT_EQ(engine::Scenes().GetSceneByName("B"), nullptr) << "the container left last is unloaded";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "a scene named A is already loaded"));

    // Going on from there still unloads what is left.
    QENScenes::Active("C");
    Step(3);
    EXPECT_FALSE(after.IsAlive());
    EXPECT_EQ(engine::Scenes().GetActiveScene()->GetName(), "C");
}

TEST_F(QENScenesTest, SceneLoaderWeighsScriptAndLoadProgress) {
    SceneLoader loader;
    loader.SetProgress(1);
    // Script progress carries 0.7 of the total and the load the other 0.3: a full script part
    // alone gives 0.7, and a load at one half gives 0.7 + 0.3 * 0.5 = 0.85.
    EXPECT_FLOAT_EQ(loader.GetProgress(), 0.7f);
    EXPECT_FALSE(loader.IsDone());
    loader.SetAsyncOperation(std::make_shared<FixedProgress>(0.5f));
    EXPECT_FLOAT_EQ(loader.GetProgress(), 0.85f);
    auto op = engine::Scenes().LoadSceneAsync("next");
    // Replaces the fixed operation, which could not complete, with a real load that can.
    loader.SetAsyncOperation(op);
    EXPECT_TRUE(StepUntil([&] { return loader.IsDone(); }, 5));
    EXPECT_FLOAT_EQ(loader.GetProgress(), 1.0f);
}
