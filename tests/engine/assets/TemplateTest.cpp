/*
 * Takes templates through their whole life: described in memory, serialized, stored in bundles,
 * loaded, and instantiated as live trees whose references must point inside their own copy. The
 * fixture registers a component with many field types and writes two bundles, one with the artwork
 * and one with the panel that refers to it, so a test decides which to open and in what order.
 * Opening the artwork first lets the panel's references resolve. Other tests feed malformed JSON
 * to the parser, bound the depth of a tree and check which components the compiler accepts for a
 * field.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/assets/BundleTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace bundletest;

namespace {

// A component with one field of every registered field type.
struct Pointer : Component {
    // The same string is passed to Register and written in the template data and JSON below, so a
    // change has to be made in all of them.
    std::string TypeName() const override { return "test.Pointer"; }
    Handle<SceneObject> target;
    Handle<Asset> icon;
    Handle<Image> mark;
    Handle<Graphic> shape;  // declared with a base class: names any graphic
    std::vector<Handle<SceneObject>> chain;
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Color tint;
    // Not registered as a field, so no template and no access by name can fill it; a value here
    // comes from Awake.
    std::string seenInAwake;
    // Records what target holds at this moment, which lets a test tell whether the fields were set
    // before Awake ran.
    void Awake() override { seenInAwake = target ? target->GetName() : "none"; }
};

// Runs in every SetUp and again in the registry test, so within one process the same type is
// registered repeatedly and the registry has to accept that.
void RegisterPointer() {
    ComponentRegistry::Get()
        .Register<Pointer>("test.Pointer")
        .Field("target", FieldType::Object, [](const Pointer& p) { return FieldValue(p.target); },
               [](Pointer& p, const FieldValue& v) { p.target = std::get<Handle<SceneObject>>(v); })
        .Field("icon", FieldType::Asset, [](const Pointer& p) { return FieldValue(p.icon); },
               [](Pointer& p, const FieldValue& v) { p.icon = std::get<Handle<Asset>>(v); }, AssetKind::Texture)
        .Field("count", &Pointer::count)
        .Field("speed", &Pointer::speed)
        .Field("flag", &Pointer::flag)
        .Field("label", &Pointer::label)
        .Field("size", &Pointer::size)
        .Field("offset", &Pointer::offset)
        .Field("tint", &Pointer::tint)
        .Field("mark", &Pointer::mark)
        .Field("shape", &Pointer::shape)
        .Field("chain", &Pointer::chain);
}

// Nothing here checks that v fits the type, so the caller must pass the matching alternative, such
// as an int64_t for Int or a std::string for String.
TemplateField Plain(std::string name, FieldType type, FieldValue v) {
    TemplateField f;
    f.name = std::move(name);
    f.type = type;
    f.value = std::move(v);
    return f;
}
// The index counts into the template's assets for an Asset field and into its objects for any
// other type. The value stays at the type's default, since the index carries the reference.
TemplateField Ref(std::string name, FieldType type, int32_t index) {
    TemplateField f;
    f.name = std::move(name);
    f.type = type;
    f.value = DefaultFieldValue(type);
    (type == FieldType::Asset ? f.assetIndex : f.objectIndex) = index;
    return f;
}

// Names a component by the object that holds it plus the class to look for there. In PanelData
// index 1 is Icon, and its Image meets the request for a Graphic.
TemplateField GraphicRef(std::string name, int32_t index) {
    TemplateField f = Ref(std::move(name), FieldType::Component, index);
    f.componentType = Graphic::kTypeName;
    return f;
}

// Panel (root) -> Icon (Image with a sprite of another bundle), Arrow (Pointer -> Icon).
TemplateData PanelData() {
    TemplateData d;
    // Fields refer to these by position: Icon's sprite uses 0 and Arrow's icon uses 1. Both
    // entries name star and differ in kind alone.
    d.assets = {{"assets_abresources_ui_icons", "Assets/ABResources/UI/Icons/star", AssetKind::Sprite},
                {"assets_abresources_ui_icons", "Assets/ABResources/UI/Icons/star", AssetKind::Texture}};
    TemplateObject root;
    root.name = "Panel";
    root.position = {1, 2, 3};
    TemplateObject icon;
    icon.name = "Icon";
    icon.parent = 0;
    icon.scale = {2, 2, 2};
    icon.components.push_back({"engine.Image", true,
                               {Ref("sprite", FieldType::Asset, 0), Plain("color", FieldType::Color, Color{1, 0, 0, 0.5f})}});
    TemplateObject arrow;
    arrow.name = "Arrow";
    arrow.parent = 0;
    // Holds back Awake until a test activates the object. The false in the component entry below
    // is a separate switch, which leaves the component itself disabled.
    arrow.active = false;
    arrow.rotation = {0, 0, 90};
    arrow.components.push_back({"test.Pointer", false,
                                {Ref("target", FieldType::Object, 1), Ref("icon", FieldType::Asset, 1),
                                 Plain("count", FieldType::Int, int64_t{7}), Plain("speed", FieldType::Float, 1.5),
                                 Plain("flag", FieldType::Bool, true), Plain("label", FieldType::String, std::string("go")),
                                 Plain("size", FieldType::Vector2, Vector2{3, 4}),
                                 Plain("offset", FieldType::Vector3, Vector3{5, 6, 7}),
                                 Plain("tint", FieldType::Color, Color{0.1f, 0.2f, 0.3f, 1}),
                                 GraphicRef("shape", 1)}});
    // The order matters, as parents and object references are positions in this list: root is 0,
    // icon 1 and arrow 2. A parent has to come before its children.
    d.objects = {root, icon, arrow};
    return d;
}

class TemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPointer();
        // Must equal the bundle name in PanelData's asset list: references look for their bundle
        // by this name, not by the file name icons.ab.
        BundleWriter icons("assets_abresources_ui_icons");
        AddImage(icons, "Assets/ABResources/UI/Icons/star", 3, 3);
        WriteBytes(temp / "icons.ab", "", Bytes(icons));
        BundleWriter panel("assets_abresources_ui_panel");
        panel.Add("Assets/ABResources/UI/Panel", AssetKind::Template, SerializeTemplate(PanelData()));
        WriteBytes(temp / "panel.ab", "", Bytes(panel));
    }
};

TEST_F(TemplateTest, InstancesRepointInternalReferencesAndResolveAssets) {
    // Opened ahead of the panel, so the bundle that the template refers to is there when the
    // template loads.
    AssetBundle* icons = AssetBundle::LoadFromFile(temp / "icons.ab");
    AssetBundle* panel = AssetBundle::LoadFromFile(temp / "panel.ab");
    ASSERT_TRUE(icons && panel);
    auto* tpl = panel->LoadAsset<Template>("Assets/ABResources/UI/Panel");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->RootName(), "Panel");
    // Later checks compare with this pointer, which proves that the template reached the very same
    // Sprite object and not an equal one.
    auto* star = icons->LoadAsset<Sprite>("Assets/ABResources/UI/Icons/star");

    auto* parent = SceneObject::Create("Canvas");
    SceneObject* a = tpl->Instantiate(parent);
    SceneObject* b = tpl->Instantiate();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), "Panel(Clone)");
    EXPECT_EQ(a->GetParent(), parent);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(a->localPosition, (Vector3{1, 2, 3}));

    // Two copies are needed: with a single one, a reference shared between copies would go
    // unnoticed.
    for (SceneObject* copy : {a, b}) {
        SceneObject* icon = copy->Find("Icon");
        SceneObject* arrow = copy->Find("Arrow");
        ASSERT_TRUE(icon && arrow);
        EXPECT_EQ(icon->localScale, (Vector3{2, 2, 2}));
        EXPECT_FALSE(arrow->ActiveSelf());
        auto* image = icon->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetSprite(), star) << "asset reference into another open bundle";
        EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 0.5f}));
        auto* p = arrow->GetComponent<Pointer>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->target.Get(), icon) << "object reference points inside this copy";
        // The template's own Texture reference and the texture behind the sprite have to end up as
        // one object.
        EXPECT_EQ(p->icon.Get(), star->GetTexture());
        EXPECT_FALSE(p->IsEnabled());
        EXPECT_EQ(p->count, 7);
        EXPECT_FLOAT_EQ(p->speed, 1.5f);
        EXPECT_TRUE(p->flag);
        EXPECT_EQ(p->label, "go");
        EXPECT_EQ(p->size, (Vector2{3, 4}));
        EXPECT_EQ(p->offset, (Vector3{5, 6, 7}));
        EXPECT_EQ(p->tint, (Color{0.1f, 0.2f, 0.3f, 1}));
        EXPECT_EQ(p->shape.Get(), image) << "a base-class field names the derived component";
    }

    // Activating the arrow runs Awake with the fields already set.
    a->Find("Arrow")->SetActive(true);
    // The component is still disabled here, so this also shows that Awake waits for the object to
    // be active, not for the component to be enabled.
    EXPECT_EQ(a->Find("Arrow")->GetComponent<Pointer>()->seenInAwake, "Icon");

    // A copy of a live copy goes through the registry and re-points references too.
    SceneObject* c = a->Clone();
    auto* cp = c->Find("Arrow")->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->target.Get(), c->Find("Icon"));
    EXPECT_EQ(cp->label, "go");
    EXPECT_EQ(c->Find("Icon")->GetComponent<Image>()->GetSprite(), star);
}

TEST_F(TemplateTest, MissingDependencyLeavesReferenceEmpty) {
    // The artwork bundle exists on disk but is left unopened. Loading the template doesn't open
    // it: the load warns and goes on, and an instance still gets its Image, with an empty sprite.
    AssetBundle* panel = AssetBundle::LoadFromFile(temp / "panel.ab");
    auto* tpl = panel->LoadAsset<Template>("Assets/ABResources/UI/Panel");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "template Assets/ABResources/UI/Panel: asset Assets/ABResources/UI/Icons/star (Sprite) of "
                             "bundle assets_abresources_ui_icons is not available"));
    SceneObject* copy = tpl->Instantiate();
    EXPECT_EQ(copy->Find("Icon")->GetComponent<Image>()->GetSprite(), nullptr);
}

TEST_F(TemplateTest, AsyncLoadResolvesTemplate) {
    ASSERT_NE(AssetBundle::LoadFromFile(temp / "icons.ab"), nullptr);
    AssetBundle* panel = AssetBundle::LoadFromFile(temp / "panel.ab");
    auto req = panel->LoadAssetAsync("Assets/ABResources/UI/Panel", AssetKind::Template);
    ASSERT_TRUE(StepUntil([&] { return req->IsDone(); }));
    auto* tpl = req->GetAsset<Template>();
    ASSERT_NE(tpl, nullptr);
    // Entry 0 is the star sprite. A filled handle shows that references are resolved by the time
    // the request reports that it is done.
    EXPECT_TRUE(tpl->Assets()[0]);
}

TEST_F(TemplateTest, PayloadCodecRejectsMalformedTrees) {
    auto parse = [&](const std::string& text, std::string* error, std::vector<std::string>* warnings = nullptr) {
        return ParseTemplate({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error, warnings);
    };
    std::string error;
    auto round = parse(SerializeTemplate(PanelData()), &error);
    ASSERT_TRUE(round) << error;
    // The two trees are compared through their text, so serializing must also give the same output
    // for the same data.
    EXPECT_EQ(SerializeTemplate(*round), SerializeTemplate(PanelData()));

    // Left open on purpose: each case that uses it adds its objects and then the closing brackets.
    const std::string head = R"({"format":1,"assets":[],"objects":[)";
    // The cases cover a document that is no object, a format of the wrong value, type or range,
    // numbers beyond a float's limit of about 3.4e38, an empty object list, objects that are their
    // own parent, values of the wrong shape, indexes past the end of their list (asset 0 of none,
    // object 5 of one), a component class that doesn't suit its field, and an unknown asset kind.
    for (const std::string& bad : {
             std::string("[]"),
             std::string(R"({"format":2,"assets":[],"objects":[{"name":"a"}]})"),
             std::string(R"({"format":[1],"assets":[],"objects":[{"name":"a"}]})"),
             std::string(R"({"format":"1","assets":[],"objects":[{"name":"a"}]})"),
             std::string(R"({"format":1e300,"assets":[],"objects":[{"name":"a"}]})"),
             head + R"({"name":"a","position":[1e39,0,0]}]})",
             head + R"({"name":"a","components":[{"type":"engine.Image","fields":{"color":[1,1,-1e39,1]}}]}]})",
             head + "]}",
             head + R"({"name":"a","parent":0}]})",
             head + R"({"name":"a"},{"name":"b","parent":1}]})",
             head + R"({"name":"a","position":[1,2]}]})",
             head + R"({"name":"a","components":[{"type":"engine.Image","fields":{"color":"red"}}]}]})",
             head + R"({"name":"a","components":[{"type":"engine.Image","fields":{"sprite":{"asset":0}}}]}]})",
             head + R"({"name":"a","components":[{"type":"test.Pointer","fields":{"target":{"object":5}}}]}]})",
             head + R"({"name":"a","components":[{"type":"test.Pointer","fields":{"mark":{"object":0,"type":"test.Pointer"}}}]}]})",
             head + R"({"name":"a","components":[{"type":"test.Pointer","fields":{"chain":{"object":0}}}]}]})",
             head + R"({"name":"a","components":[{"type":"test.Pointer","fields":{"chain":[{"object":0},{"object":5}]}}]}]})",
             std::string(R"({"format":1,"assets":[{"bundle":"b","name":"n","kind":"Nope"}],"objects":[{"name":"a"}]})"),
         }) {
        // Emptied so that the message of the case before can't pass for this one's.
        error.clear();
        EXPECT_FALSE(parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::vector<std::string> warnings;
    auto lenient = parse(head + R"({"name":"a","components":[{"type":"game.Later"},{"type":"engine.Image","fields":{"nope":1}}]}]})",
                         &error, &warnings);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(warnings.size(), 2u) << "unknown types and fields are dropped with a warning";
    // game.Later is gone, while the Image outlives the loss of its unknown field, so one of the
    // two components is left.
    EXPECT_EQ(lenient->objects[0].components.size(), 1u);
}

TEST(ComponentRegistryTest, FieldAccessByName) {
    RegisterPointer();
    auto& reg = ComponentRegistry::Get();
    // Belongs to no scene object: reading and writing fields by name works on the bare component.
    Pointer p;
    // Integers travel as int64_t though count is an int, so the accessors convert in both
    // directions. Text isn't parsed into a number, and count must still be 3 after the refused
    // calls.
    EXPECT_TRUE(reg.SetField(p, "count", FieldValue(int64_t{3})));
    EXPECT_FALSE(reg.SetField(p, "count", FieldValue(std::string("3")))) << "wrong value type";
    EXPECT_FALSE(reg.SetField(p, "nothing", FieldValue(true)));
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(std::get<int64_t>(*reg.GetField(p, "count")), 3);
    ASSERT_NE(reg.Find("engine.Image"), nullptr);
    EXPECT_EQ(reg.Find("engine.Image")->FindField("sprite")->assetKind, AssetKind::Sprite);
}

}  // namespace

namespace {
// A template whose objects form one chain of `depth` levels, the deepest named "tip".
TemplateData ChainData(int32_t depth) {
    TemplateData d;
    for (int32_t i = 0; i < depth; ++i) {
        TemplateObject o;
        // The deepest object has a name of its own, so the depth error can be matched against the
        // object it reports.
        o.name = i + 1 == depth ? "tip" : "link";
        // The first object gets -1, which marks the root, and each later one hangs under the
        // object just before it: a depth of 3 gives the parents -1, 0 and 1.
        o.parent = i - 1;
        o.components.push_back({"test.Pointer", true, {}});
        d.objects.push_back(std::move(o));
    }
    return d;
}
}  // namespace

TEST_F(TemplateTest, DepthIsBoundedAndInstancesStackFarDeeper) {
    auto parse = [](const std::string& text, std::string* error) {
        return ParseTemplate({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error, nullptr);
    };
    std::string error;
    // Tests both sides of the limit: a chain of exactly the maximum depth parses, and one more
    // level is refused.
    EXPECT_TRUE(parse(SerializeTemplate(ChainData(MAX_TEMPLATE_DEPTH)), &error)) << error;
    EXPECT_FALSE(parse(SerializeTemplate(ChainData(MAX_TEMPLATE_DEPTH + 1)), &error));
    EXPECT_EQ(error, "malformed template: object tip lies deeper than 1024 levels");

    BundleWriter w("chains");
    w.Add("Assets/ABResources/Chain", AssetKind::Template, SerializeTemplate(ChainData(MAX_TEMPLATE_DEPTH)));
    // The writer takes the payload as it is, so the tree that is too deep does reach the file and
    // is refused when it is loaded.
    w.Add("Assets/ABResources/TooDeep", AssetKind::Template, SerializeTemplate(ChainData(MAX_TEMPLATE_DEPTH + 1)));
    WriteBytes(temp / "chains.ab", "", Bytes(w));
    AssetBundle* bundle = AssetBundle::LoadFromFile(temp / "chains.ab");
    ASSERT_NE(bundle, nullptr);
    // The request that must fail is issued first and shares the wait with the good one, so its
    // failure may neither hold up nor spoil the other.
    auto tooDeep = bundle->LoadAssetAsync("Assets/ABResources/TooDeep", AssetKind::Template);
    auto chain = bundle->LoadAssetAsync("Assets/ABResources/Chain", AssetKind::Template);
    ASSERT_TRUE(StepUntil([&] { return tooDeep->IsDone() && chain->IsDone(); }));
    EXPECT_EQ(tooDeep->GetAsset(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle chains: cannot load Assets/ABResources/TooDeep: malformed "
                                              "template: object tip lies deeper than 1024 levels"));
    auto* tpl = chain->GetAsset<Template>();
    ASSERT_NE(tpl, nullptr);

    // Each copy under the tip of the one before: a live tree a hundred templates deep.
    SceneObject* root = tpl->Instantiate();
    SceneObject* tip = root;
    // Each pass walks down the newest copy to its end and hangs the next one there; going on from
    // tip, not from root, keeps the walk to one template's length. With the first copy that makes
    // 101 * 1024 = 103424 levels.
    for (int i = 0; i < 100; ++i) {
        while (tip->ChildCount() > 0) tip = tip->GetChild(0);
        tpl->Instantiate(tip);
    }
    while (tip->ChildCount() > 0) tip = tip->GetChild(0);
    // A handle, because the question whether the object still lives is asked after it is
    // destroyed, when the raw pointer can't be used.
    Handle<SceneObject> deepest(tip);
    ASSERT_TRUE(tip->GetComponent<Pointer>()->IsActiveAndEnabled());
    // Switching the root alone has to reach the component at the very bottom of the tree.
    root->SetActive(false);
    EXPECT_FALSE(tip->GetComponent<Pointer>()->IsActiveAndEnabled());
    Assets::UnloadUnusedAssets();
    Destroy(root);
    // The check waits for a step, so destruction put off until the end of the frame counts as
    // well.
    Step();
    EXPECT_FALSE(deepest.IsAlive());
}

// The content tool's reference check: a field declared with a base class accepts an object
// holding a derived component, and still refuses an object holding none.
TEST_F(TemplateTest, CompilerAcceptsADerivedComponentForABaseClassField) {
    // The least a compile needs from its surroundings: it keeps the payload handed to it and finds
    // no content by path, which is enough because the prefab below refers to no assets.
    struct Sink : PackContext {
        void Add(AssetKind, std::vector<uint8_t> payload) override { added = std::move(payload); }
        void UseBundle(const std::string&) override {}
        std::optional<ContentAsset> FindByPath(std::string_view, AssetKind) const override { return std::nullopt; }
        std::vector<uint8_t> added;
    };
    // The root's shape field names the child by its id, and the argument is the text of the
    // child's component list. The same reference can thus be tried against an object with a
    // derived component and one with none.
    const auto prefab = [](const std::string& targetComponents) {
        return R"({"id": "root", "components": [{"type": "test.Pointer", "fields": {"shape": {"object": "icon"}}}],
                   "children": [{"id": "icon", "components": [)" + targetComponents + "]}]}";
    };
    const std::string file = "UI/t.prefab", name = "t", bundle = "ui";
    struct Case {
        std::string components;
        bool compiles;
    } cases[] = {{R"({"type": "engine.Image"})", true}, {"", false}};
    for (const Case& c : cases) {
        const std::string json = prefab(c.components);
        const std::vector<uint8_t> bytes(json.begin(), json.end());
        Sink sink;
        std::string error;
        // An Image satisfies the field because it is a Graphic. With the empty list the object is
        // still found but holds nothing to point at, and the error has to name the class it lacks.
        EXPECT_EQ(CompileTemplate(PackSource{file, name, bundle, bytes}, sink, error), c.compiles) << c.components << ": " << error;
        if (!c.compiles) {
            EXPECT_NE(error.find("has no engine.Graphic"), std::string::npos) << error;
        }
    }
}
