// Object trees far deeper than the call stack: every walk over a tree (activation, destroy
// events, deletion, copying, search, the unused-asset sweep, shutdown) must work on them.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Deep enough that a recursive walk overflows an 8 MB stack in any build.
constexpr int kDepth = 200000;

struct Counts {
    int awake = 0, enable = 0, disable = 0, destroy = 0;
};
Counts counts;

class Counter : public Component {
public:
    std::string TypeName() const override { return "test.Counter"; }

private:
    void Awake() override { ++counts.awake; }
    void OnEnable() override { ++counts.enable; }
    void OnDisable() override { ++counts.disable; }
    void OnDestroy() override { ++counts.destroy; }
};

class DeepTreeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        counts = {};
        ComponentRegistry::Get().Register<Counter>("test.Counter");
    }
    // A root and kDepth objects below it, each the only child of the one before; every
    // object one unit right of its parent, each with a Counter. Returns the leaf.
    SceneObject* Chain(SceneObject* root) {
        SceneObject* o = root;
        for (int i = 0; i < kDepth; ++i) {
            o = SceneObject::Create("link", o);
            o->localPosition = {1, 0, 0};
            o->AddComponent<Counter>();
        }
        o->SetName("leaf");
        return o;
    }
};

TEST_F(DeepTreeTest, ChainFromCodeIsActivatedCopiedSweptAndDestroyed) {
    // The leaf shows a sprite of a closed bundle: only the leaf's field keeps it from the sweep.
    bundletest::WriteBytes(temp / "icons.ab", "", [] {
        BundleWriter w("icons");
        bundletest::AddImage(w, "Assets/ABResources/UI/star", 2, 2);
        return bundletest::Bytes(w);
    }());
    AssetBundle* bundle = AssetBundle::LoadFromFile(temp / "icons.ab");
    ASSERT_NE(bundle, nullptr);
    Handle<Sprite> star(bundle->LoadAsset<Sprite>("Assets/ABResources/UI/star"));
    bundle->Unload(false);

    SceneObject* root = SceneObject::Create("root");
    SceneObject* leaf = Chain(root);
    leaf->AddComponent<Image>()->SetSprite(star.Get());
    EXPECT_EQ(counts.enable, kDepth);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    EXPECT_EQ(leaf->GetPosition().x, static_cast<float>(kDepth));
    EXPECT_EQ(leaf->InverseTransformPoint(leaf->GetPosition()), Vector3::Zero());

    root->SetActive(false);
    EXPECT_EQ(counts.disable, kDepth);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_EQ(Scenes().Find("leaf"), nullptr) << "search skips inactive objects";
    root->SetActive(true);
    EXPECT_EQ(counts.enable, 2 * kDepth);
    EXPECT_EQ(Scenes().Find("leaf"), leaf);
    EXPECT_EQ(root->GetComponentInChildren<Image>(), leaf->GetComponent<Image>());

    // Moving the chain under an inactive object deactivates all of it; moving it back, not.
    SceneObject* shelf = SceneObject::Create("shelf");
    shelf->SetActive(false);
    root->SetParent(shelf, false);
    EXPECT_EQ(counts.disable, 2 * kDepth);
    root->SetParent(nullptr, false);
    EXPECT_EQ(counts.enable, 3 * kDepth);

    SceneObject* copy = root->Clone();
    auto* copiedImage = copy->GetComponentInChildren<Image>();
    ASSERT_NE(copiedImage, nullptr);
    EXPECT_NE(copiedImage, leaf->GetComponent<Image>());
    EXPECT_EQ(copiedImage->GetSprite(), star.Get());
    EXPECT_EQ(counts.awake, 2 * kDepth);

    Assets::UnloadUnusedAssets();
    EXPECT_TRUE(star.IsAlive()) << "the sweep reaches the leaves";

    Handle<SceneObject> copiedLeaf(copiedImage->GetSceneObject());
    Destroy(copy);
    Step();
    EXPECT_FALSE(copiedLeaf.IsAlive());
    EXPECT_EQ(counts.destroy, kDepth);

    leaf->GetComponent<Image>()->SetSprite(nullptr);
    Assets::UnloadUnusedAssets();
    EXPECT_FALSE(star.IsAlive()) << "nothing holds the sprite any more";

    // Shutdown deletes the remaining chain with its events.
    Handle<SceneObject> leafHandle(leaf);
    Engine::Reset();
    EXPECT_FALSE(leafHandle.IsAlive());
    EXPECT_EQ(counts.destroy, 2 * kDepth);
}

class DeepScriptTreeTest : public luatest::LuaTest {};

TEST_F(DeepScriptTreeTest, ChainFromScriptIsCopiedSweptAndShutDown) {
    Run(R"(
        root = engine.SceneObject("root")
        local o = root
        for i = 1, 200000 do o = engine.SceneObject("link", o) end
        o.name = "leaf"
        leaf = o
        root:SetActive(false)
        assert(not leaf.activeInHierarchy)
        root:SetActive(true)
        assert(engine.SceneObject.Find("leaf"):GetInstanceID() == leaf:GetInstanceID())
        local copy = root:Clone()
        copy:Destroy()
    )");
    Handle<SceneObject> leaf(Scenes().Find("leaf"));
    ASSERT_TRUE(leaf);
    Step();
    Assets::UnloadUnusedAssets();
    EXPECT_EQ(Scenes().GetActiveScene()->Roots().size(), 1u) << "the copy is gone";
    lua.reset();
    Engine::Reset();
    EXPECT_FALSE(leaf.IsAlive());
}

}  // namespace
