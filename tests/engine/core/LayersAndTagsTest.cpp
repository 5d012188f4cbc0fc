// Layer and sorting-layer names, tags on scene objects, and the look-ups by tag and by type.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

class LayersAndTagsTest : public testsupport::EngineTest {};

TEST_F(LayersAndTagsTest, BuiltInAndProjectLayersByNameAndNumber) {
    const std::pair<int, const char*> builtIns[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (auto& [layer, name] : builtIns) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer);
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    // 3, 6 and 31 are valid numbers without a name; -1 and 32 lie outside the range. Both kinds
    // give an empty string rather than an error.
    for (int unnamed : {3, 6, 31, -1, 32}) EXPECT_EQ(LayerMask::LayerToName(unnamed), "") << unnamed;
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    // Unnamed layers report an empty name, but the way back must not find one of them: an empty
    // name matches no layer.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);

    std::string error;
    ASSERT_TRUE(LayerMask::Configure(json{{"8", "Ground"}, {"31", "Top"}}, error)) << error;
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    // Default is bit 0, UI bit 5 and Top bit 31: 0x1 + 0x20 + 0x80000000 = 0x80000021. The unknown
    // name adds no bit. The cast is needed because bit 31 is the sign bit of the signed mask.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Top", "Nowhere"}), static_cast<int32_t>(0x80000021u));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Top"}), 31));
    // Even the mask with everything in it does not contain layer 32. Shifting a 32-bit value by 32
    // is undefined in C++, so the range has to be checked before the bit.
    EXPECT_FALSE(LayerMask::Contains(EVERYTHING_MASK, 32));

    // A bad table changes nothing, whichever member is bad.
    struct Bad {
        json layers;
        std::string error;
    };
    // A default nlohmann object iterates its keys in string order, so "10" comes before "9". That
    // is why the duplicate name is reported for layer 9 as already taken by layer 10. In that case
    // a valid entry has been read before the bad one, and it must not take effect either.
    const Bad bad[] = {
        {json{{"9", "Sky"}, {"4", "Sea"}}, "layers.4: layer 4 is the built-in layer Water"},
        {json{{"9", "Sky"}, {"32", "Deep"}}, "layers.32: layer 32 is not a layer number (0 to 31)"},
        {json{{"9", "Sky"}, {"10", "Sky"}}, "layers.9: layer name Sky is already layer 10"},
        {json{{"x", "Sky"}}, "layers.x: a layer number (0 to 31) with a name"},
        {json{{"9", ""}}, "layers.9: a layer number (0 to 31) with a name"},
        {json::array(), "layers must be an object of layer numbers and names"},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.layers.dump());
        EXPECT_FALSE(LayerMask::Configure(b.layers, error));
        EXPECT_EQ(error, b.error);
        // Ground from the earlier good table must survive each refused one, and Sky must not
        // appear from a table that was only partly valid.
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
        EXPECT_EQ(LayerMask::NameToLayer("Sky"), -1);
    }
    // An engine reset goes back to the built-in layers.
    Engine::Reset();
    // The layer table is global state, so names set by one project or test last until the engine
    // is reset.
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

// An id names a sorting layer and its value gives the drawing order. The two are separate: Default
// keeps id 0 even when Back is listed before it, and only the values reflect the list.
TEST_F(LayersAndTagsTest, SortingLayersKeepDefaultAsZeroAndOrderByTheirPlace) {
    std::string error;
    ASSERT_TRUE(SortingLayers::Configure(json::array({"Back", "Default", "Front"}), error)) << error;
    EXPECT_EQ(SortingLayers::NameToID("Default"), 0);
    int back = SortingLayers::NameToID("Back");
    int front = SortingLayers::NameToID("Front");
    EXPECT_NE(back, 0);
    EXPECT_NE(front, back);
    EXPECT_EQ(SortingLayers::IDToName(front), "Front");
    EXPECT_LT(SortingLayers::GetLayerValueFromID(back), SortingLayers::GetLayerValueFromID(0));
    EXPECT_LT(SortingLayers::GetLayerValueFromID(0), SortingLayers::GetLayerValueFromID(front));
    // Unknown names and ids fall back to Default.
    EXPECT_EQ(SortingLayers::NameToID("Nowhere"), 0);
    EXPECT_EQ(SortingLayers::IDToName(99), "");
    EXPECT_FALSE(SortingLayers::IsValid(99));
    // An unknown id sorts like Default, although it is not valid and has no name.
    EXPECT_EQ(SortingLayers::GetLayerValueFromID(99), SortingLayers::GetLayerValueFromID(0));

    // Left out of the list, Default comes first.
    ASSERT_TRUE(SortingLayers::Configure(json::array({"Sky"}), error));
    // With only Sky listed, Default is put in front, so the values are 0 for Default and 1 for
    // Sky.
    EXPECT_EQ(SortingLayers::GetLayerValueFromID(0), 0);
    EXPECT_EQ(SortingLayers::GetLayerValueFromID(SortingLayers::NameToID("Sky")), 1);
    // A repeated name, an empty name, an entry that is not a string, and a value that is not an
    // array.
    for (const json& bad : {json::array({"A", "A"}), json::array({""}), json::array({1}), json("A")}) {
        EXPECT_FALSE(SortingLayers::Configure(bad, error)) << bad.dump();
        EXPECT_TRUE(SortingLayers::IsValid(SortingLayers::NameToID("Sky"))) << "unchanged after " << bad.dump();
    }
}

TEST_F(LayersAndTagsTest, FindByTagAndByTypeSeeActiveObjectsInHierarchyOrder) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* a1 = SceneObject::Create("a1", a);
    SceneObject* b = SceneObject::Create("b");
    SceneObject* hidden = SceneObject::Create("hidden", b);
    SceneObject* survivor = SceneObject::Create("survivor");
    // The survivor is expected last in the searches below, after the objects a, a1 and b.
    Scenes().DontDestroyOnLoad(survivor);
    for (SceneObject* o : {a1, b, hidden, survivor}) o->SetTag("Enemy");
    // Keeps its tag but drops out of the tag searches, which see active objects only.
    hidden->SetActive(false);

    EXPECT_EQ(a->GetTag(), "Untagged");
    EXPECT_TRUE(b->CompareTag("Enemy"));
    EXPECT_EQ(Scenes().FindWithTag("Enemy"), a1);
    // Children come right after their parent, so a1 under a precedes b.
    EXPECT_EQ(Scenes().FindGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{a1, b, survivor}));
    EXPECT_EQ(Scenes().FindWithTag("Boss"), nullptr);

    Image* onA = a->AddComponent<Image>();
    Image* onHidden = hidden->AddComponent<Image>();
    Image* disabled = survivor->AddComponent<Image>();
    disabled->SetEnabled(false);
    // Types are found by full or short name. Without the flag, the image on the inactive object
    // and the disabled image are both left out; passing true brings both back.
    EXPECT_EQ(Scenes().FindObjectsOfType("engine.Image"), (std::vector<Component*>{onA}));
    EXPECT_EQ(Scenes().FindObjectsOfType("Image", true), (std::vector<Component*>{onA, onHidden, disabled}));
    EXPECT_EQ(Scenes().FindObjectsOfType<Image>(true), (std::vector<Image*>{onA, onHidden, disabled}));
    Destroy(onA);
    // No frame has run since Destroy, yet the component is already gone from the results: look-ups
    // skip it as soon as it is marked.
    EXPECT_EQ(Scenes().FindObjectsOfType<Image>(true), (std::vector<Image*>{onHidden, disabled}));

    // Layers: 0..31 only; copies keep layer and tag.
    EXPECT_FALSE(b->SetLayer(32));
    EXPECT_FALSE(b->SetLayer(-1));
    EXPECT_TRUE(b->SetLayer(9));
    SceneObject* copy = b->Clone();
    EXPECT_EQ(copy->GetLayer(), 9);
    EXPECT_EQ(copy->GetTag(), "Enemy");
    // The child is inactive in the original, and the copy's child can still be reached by name
    // through its parent.
    EXPECT_EQ(copy->FindChild("hidden")->GetTag(), "Enemy");
}

}  // namespace
