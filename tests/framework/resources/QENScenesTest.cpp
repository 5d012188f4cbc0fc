#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "framework/resources/QENScenes.h"
#include "support/EngineFixture.h"

using namespace Marrowby;

namespace {
class QENScenesTest : public testsupport::EngineTest {};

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

TEST_F(QENScenesTest, SceneLoaderWeighsScriptAndLoadProgress) {
    SceneLoader loader;
    loader.SetProgress(1);
    EXPECT_FLOAT_EQ(loader.GetProgress(), 0.7f);
    EXPECT_FALSE(loader.IsDone());
    loader.SetAsyncOperation(std::make_shared<FixedProgress>(0.5f));
    EXPECT_FLOAT_EQ(loader.GetProgress(), 0.85f);
    auto op = engine::Scenes().LoadSceneAsync("next");
    loader.SetAsyncOperation(op);
    EXPECT_TRUE(StepUntil([&] { return loader.IsDone(); }, 5));
    EXPECT_FLOAT_EQ(loader.GetProgress(), 1.0f);
}
