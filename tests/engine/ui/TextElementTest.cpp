// Text elements: when their mesh is rebuilt, what mesh modifiers see, how layout groups and
// fitters size them, and texts made from packed templates and from scripts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Counts the mesh builds of the graphic on its object (modifiers run after each) and applies
// an optional edit.
class MeshProbe : public Component, public MeshModifier {
public:
    std::string TypeName() const override { return "test.MeshProbe"; }
    // The count goes up before the edit runs, and it is never reset here: a test sets `builds` to
    // 0 before the frame it wants to measure.
    void ModifyMesh(Mesh& mesh) override {
        ++builds;
        if (edit) edit(mesh);
    }
    int builds = 0;
    std::function<void(Mesh&)> edit;
};

class TextElementTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
        ASSERT_NE(font, nullptr) << error;
        canvas = uitest::MakeCanvas("Canvas");
    }
    // The font is set explicitly and the size is 20. Tests rely on that size, both for setting the
    // same value again and for finding the atlas this text draws from.
    Text* MakeText(Rect r, const std::string& content) {
        auto* o = SceneObject::Create("text", canvas->GetSceneObject());
        uitest::Place(o, r);
        auto* text = o->AddComponent<Text>();
        text->SetFont(font);
        text->SetFontSize(20);
        text->SetText(content);
        return text;
    }
    Font* font = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(TextElementTest, RebuildsOnlyWhatChanged) {
    Text* text = MakeText({0, 0, 200, 60}, "Hello");
    // The probe is added before the first step, so the initial build is counted and the expected
    // value is exactly 1.
    auto* probe = text->GetSceneObject()->AddComponent<MeshProbe>();
    Step();
    ASSERT_EQ(probe->builds, 1);
    ASSERT_EQ(text->CachedTextGenerator().CharacterCount(), 5);
    auto* rt = text->GetRectTransform();
    struct Case {
        const char* what;
        std::function<void()> act;
        int builds;
    };
    // The cases run in order on one text and their changes add up. The repeated text and size must
    // come before the new ones, since they have to equal what MakeText set, and the checks after
    // the loop read the final state: "Hello there", green, size 24.
    const Case cases[] = {
        {"idle frame", [] {}, 0},
        {"the same text again", [&] { text->SetText("Hello"); }, 0},
        {"the same size again", [&] { text->SetFontSize(20); }, 0},
        {"a new text", [&] { text->SetText("Hello there"); }, 1},
        {"a new colour", [&] { text->SetColor({0, 1, 0, 1}); }, 1},
        {"a new alignment", [&] { text->SetAlignment(TextAnchor::LowerRight); }, 1},
        {"a wider rectangle", [&] { rt->SetSizeDelta({240, 60}); }, 1},
        {"a new font size", [&] { text->SetFontSize(24); }, 1},
        {"a moved object (the canvas moves the mesh, the text keeps it)",
         [&] { rt->SetAnchoredPosition({10, 10}); }, 0},
    };
    for (const Case& c : cases) {
        probe->builds = 0;
        // The layout count is never reset, so it is read before the change and the difference is
        // compared. Reading it here also catches a layout done inside the setter and not in the
        // step.
        uint64_t layouts = text->LayoutCount();
        c.act();
        Step();
        EXPECT_EQ(probe->builds, c.builds) << c.what;
        EXPECT_EQ(text->LayoutCount() - layouts, static_cast<uint64_t>(c.builds)) << c.what;
    }
    EXPECT_EQ(text->CachedTextGenerator().FontSizeUsed(), 24);
    const Mesh& mesh = text->GetMesh();
    // "Hello there" has 11 characters including the space, which gets its four vertices too,
    // making 44.
    ASSERT_EQ(mesh.vertices.size(), 4u * 11);
    // The colour is stored in the vertices, which is why a new colour needs a rebuild although no
    // glyph moves.
    EXPECT_EQ(mesh.vertices[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(text->MainTexture(), text->CachedTextGenerator().Texture());
    EXPECT_NE(text->MainTexture(), nullptr);
}

TEST_F(TextElementTest, AGrownGlyphAtlasRefillsTheMesh) {
    Text* text = MakeText({0, 0, 200, 60}, "Hi");
    auto* probe = text->GetSceneObject()->AddComponent<MeshProbe>();
    Step();
    ASSERT_EQ(probe->builds, 1);
    // A corner of the "H" quad serves as the witness: its texture coordinate must change once the
    // atlas has been laid out anew.
    const Vector2 uvBefore = text->GetMesh().vertices[2].uv;
    // Atlases are looked up by font and size, so the 20 here must match the size in MakeText and
    // in the settings below; with another size the test would watch an atlas the text does not
    // use.
    GlyphAtlas& atlas = GlyphAtlas::For(font, 20);
    const uint64_t generation = atlas.Generation();

    // Another text of the same font and size places enough glyphs to grow the shared atlas.
    std::string many;
    // Builds the UTF-8 of 400 consecutive code points by hand. Each lies between U+0800 and U+FFFF
    // and so takes three bytes: 0x4E00 gives E4 from the top 4 bits, B8 from the middle 6 and 80
    // from the low 6.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    TextGenerator other;
    TextGenerationSettings s;
    s.font = font;
    s.fontSize = 20;
    // No rectangle size is set, so both directions overflow and lack of room does not keep
    // characters from being placed.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(other.Populate(many, s));
    // The rest depends on this: if the atlas had not grown, a rebuild would have no cause and the
    // checks below would say nothing about stale coordinates.
    ASSERT_NE(atlas.Generation(), generation) << "the atlas grew";

    probe->builds = 0;
    // Nothing has touched `text` itself since its last build, so the rebuild can only come from
    // noticing the atlas's change.
    Step();
    EXPECT_EQ(probe->builds, 1) << "the stale mesh is built again";
    EXPECT_NE(text->GetMesh().vertices[2].uv, uvBefore) << "with the glyph's new place";
    probe->builds = 0;
    // A further step must stay idle; a text that kept treating its mesh as stale would rebuild on
    // each frame.
    Step();
    EXPECT_EQ(probe->builds, 0);
}

TEST_F(TextElementTest, MeshModifiersEditTheBuiltCharacters) {
    // The units are counted over the raw string: a is 0, <b> takes 1 to 3, b is 4, </b> takes 5 to
    // 8 and c is 9. That makes 10 units, with the vertices of c at 36 to 39.
    Text* text = MakeText({0, 0, 200, 60}, "a<b>b</b>c");
    auto* probe = text->GetSceneObject()->AddComponent<MeshProbe>();
    // Moves the quad of unit 9 ("c", after the markup) 50 to the right.
    probe->edit = [](Mesh& mesh) {
        for (size_t v = 36; v < 40; ++v) mesh.vertices[v].position.x += 50;
    };
    Step();
    // The generator's vertices are the reference: the edit applies to the graphic's mesh and
    // leaves them alone, so the two may differ in the shifted quad and nowhere else.
    const auto& laid = text->CachedTextGenerator().Vertices();
    const Mesh& mesh = text->GetMesh();
    ASSERT_EQ(laid.size(), 4u * 10) << "four vertices per unit, markup included";
    ASSERT_EQ(mesh.vertices.size(), laid.size());
    EXPECT_TRUE(texttest::Draws(laid, 9));
    for (size_t v = 0; v < laid.size(); ++v)
        EXPECT_EQ(mesh.vertices[v].position.x, laid[v].position.x + (v >= 36 ? 50 : 0)) << "vertex " << v;
}

namespace {
class TextLayoutSizeTest : public layouttest::LayoutTest {
protected:
    // Neither font nor rectangle is set: the default font draws the text, and its size is left to
    // the layout component under test.
    Text* AddText(const std::string& content) {
        auto* o = SceneObject::Create("text", panelObject);
        auto* text = o->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText(content);
        return text;
    }
};
}  // namespace

TEST_F(TextLayoutSizeTest, VerticalGroupStacksTextsByPreferredHeight) {
    panel->SetSizeDelta({120, 300});
    auto* column = panelObject->AddComponent<VerticalLayoutGroup>();
    // The group sets the children's widths as well as their heights, and a wrapped text's
    // preferred height depends on its width: the long body has to be measured at 120 units, not on
    // one line.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    // Without this the spare height of the 300-unit panel would be shared out among the children,
    // and their boxes would no longer match their preferred heights.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(4);
    Text* title = AddText("Title");
    Text* body = AddText("one two three four five six seven eight nine ten");
    Frame();
    auto* titleRect = title->GetRectTransform();
    auto* bodyRect = body->GetRectTransform();
    ASSERT_EQ(titleRect->GetRect().width, 120);
    // The preferred heights are read after the frame, when the texts have their final width of 120
    // and the wrapping is settled.
    const float titleHeight = title->PreferredHeight(), bodyHeight = body->PreferredHeight();
    EXPECT_GT(titleHeight, 15);
    EXPECT_GT(bodyHeight, 2.5f * titleHeight) << "the body wraps at the column's width into several lines";
    layouttest::ExpectBox({0, 0, 120, titleHeight}, InPanel(titleRect), "title");
    layouttest::ExpectBox({0, titleHeight + 4, 120, bodyHeight}, InPanel(bodyRect), "body");

    // A longer title is laid out again on the next frame without being asked.
    title->SetText("Title one two three four five six");
    Frame();
    // The longer title no longer fits on one line at 120 units, so it grows to at least two. The
    // body must then start below the new height plus the spacing of 4, although the body itself
    // was not changed.
    EXPECT_GT(InPanel(titleRect).height, 1.5f * titleHeight);
    EXPECT_NEAR(InPanel(bodyRect).top, title->PreferredHeight() + 4, 1e-3f);
}

TEST_F(TextLayoutSizeTest, ContentSizeFitterWrapsAText) {
    Text* text = AddText("Hi");
    auto* fitter = text->GetSceneObject()->AddComponent<ContentSizeFitter>();
    // With the width fitted too, the rectangle follows the text instead of wrapping it, so a line
    // breaks just where the string holds a newline.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    // The rectangle is held by value, so these sizes stay available for comparison after the
    // second frame resizes the object.
    Rect small = text->GetRectTransform()->GetRect();
    EXPECT_GT(small.width, 10);
    EXPECT_EQ(small.width, text->PreferredWidth());
    EXPECT_EQ(small.height, text->PreferredHeight());

    text->SetText("Hi there\nand a second line");
    Frame();
    Rect big = text->GetRectTransform()->GetRect();
    // The width follows the longer line, "and a second line", against the two letters of "Hi"; the
    // height must show two lines, with 1.8 leaving some slack for line spacing.
    EXPECT_GT(big.width, 3 * small.width);
    EXPECT_GT(big.height, 1.8f * small.height);
    EXPECT_EQ(big.width, text->PreferredWidth());
}

TEST_F(TextElementTest, PackedTemplatesMakeTexts) {
    auto field = [](const char* name, FieldType type, FieldValue v) {
        TemplateField f;
        f.name = name;
        f.type = type;
        f.value = std::move(v);
        return f;
    };
    // The template takes the whole way a shipped one would: it is serialized, written into a
    // bundle file, loaded from disk and instantiated. Enum values travel by name, integers as
    // int64_t and floats as double, so the checks below also cover the conversion back to the
    // text's own types.
    TemplateData d;
    TemplateObject root;
    root.name = "Label";
    root.components.push_back({"engine.RectTransform", true, {field("sizeDelta", FieldType::Vector2, Vector2{300, 80})}});
    root.components.push_back({"engine.Text", true,
                               {field("text", FieldType::String, std::string("Name: 小明")),
                                field("fontSize", FieldType::Int, int64_t{18}),
                                field("alignment", FieldType::Enum, std::string("LowerRight")),
                                field("horizontalOverflow", FieldType::Enum, std::string("Overflow")),
                                field("fontStyle", FieldType::Enum, std::string("Bold")),
                                field("lineSpacing", FieldType::Float, 1.5),
                                field("richText", FieldType::Bool, false),
                                field("color", FieldType::Color, Color{1, 0, 0, 1})}});
    root.components.push_back({"engine.Shadow", true,
                               {field("effectDistance", FieldType::Vector2, Vector2{2, -2})}});
    d.objects = {root};
    BundleWriter w("assets_abresources_ui_label");
    w.Add("Assets/ABResources/UI/Label", AssetKind::Template, SerializeTemplate(d));
    bundletest::WriteBytes(temp / "label.ab", "", bundletest::Bytes(w));
    AssetBundle* bundle = AssetBundle::LoadFromFile(temp / "label.ab");
    ASSERT_NE(bundle, nullptr);
    // The path must be the one the asset was added under; the bundle has a name of its own, which
    // is not used for the lookup.
    auto* tpl = bundle->LoadAsset<Template>("Assets/ABResources/UI/Label");
    ASSERT_NE(tpl, nullptr);
    SceneObject* label = tpl->Instantiate(canvas->GetSceneObject());
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Name: 小明");
    EXPECT_EQ(text->GetFontSize(), 18);
    EXPECT_EQ(text->GetAlignment(), TextAnchor::LowerRight);
    EXPECT_EQ(text->GetHorizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->GetLineSpacing(), 1.5f);
    EXPECT_FALSE(text->GetRichText());
    EXPECT_EQ(text->GetFont(), nullptr) << "no font named: the default font draws it";
    Step();
    // Characters are counted, not bytes: "Name: " gives 6 and the two Chinese characters 2,
    // although the string is 12 bytes long in UTF-8.
    EXPECT_EQ(text->CachedTextGenerator().CharacterCount(), 8);
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 1);
    // Eight characters with four vertices make 32, and the shadow's copy brings that to 64.
    EXPECT_EQ(text->GetMesh().vertices.size(), 2u * 4 * 8) << "the shadow doubles the vertices";

    // A copy of the instance is a text with the same settings.
    SceneObject* copy = label->Clone(canvas->GetSceneObject());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<Text>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Text>()->GetText(), "Name: 小明");
    EXPECT_EQ(copy->GetComponent<Text>()->GetAlignment(), TextAnchor::LowerRight);
}

namespace {
class TextElementBindingTest : public luatest::LuaTest {};
}  // namespace

TEST_F(TextElementBindingTest, ScriptsSetTextsAndReadTheirLayout) {
    // `label`, `shadow` and `outline` are globals on purpose: the Eval calls below run as separate
    // scripts and could not see locals such as `canvas` or `o`.
    Run(R"(
        local canvas = engine.SceneObject("Canvas")
        canvas:AddComponent("Canvas")
        canvas:AddComponent("CanvasScaler").scaleFactor = 2
        local o = engine.SceneObject("label", canvas)
        local rect = o:AddComponent("RectTransform")
        rect.sizeDelta = engine.Vector2(100, 200)
        label = o:AddComponent("engine.Text")
        label.text = "one two three four five six"
        label.fontSize = 20
        label.alignment = engine.TextAnchor.MiddleCenter
        label.horizontalOverflow = engine.HorizontalWrapMode.Wrap
        label.color = engine.Color(1, 1, 0, 1)
        label.supportRichText = false
        shadow = o:AddComponent("engine.Shadow")
        shadow.effectDistance = engine.Vector2(1, -2)
        outline = o:AddComponent("Outline")
    )");
    // The script only sets properties; the step lays the text out before its line count and
    // extents are read.
    Step();
    EXPECT_EQ(Eval<std::string>("label.text"), "one two three four five six");
    // The script wrote `supportRichText` and this reads `richText`: both names reach the same
    // setting.
    EXPECT_FALSE(Eval<bool>("label.richText"));
    EXPECT_TRUE(Eval<bool>("label.alignment == engine.TextAnchor.MiddleCenter"));
    EXPECT_GT(Eval<int64_t>("label.lineCount"), 1) << "wrapped at 100 units";
    // The six words have 22 letters and the five spaces between them bring the count to 27, so the
    // spaces at which lines wrap are counted too.
    EXPECT_EQ(Eval<int64_t>("label.characterCount"), 27);
    EXPECT_EQ(Eval<int64_t>("#label.lines"), Eval<int64_t>("label.lineCount"));
    // The preferred width ignores the 100-unit rectangle, whereas the preferred height below is
    // that of the wrapped lines, which is why it agrees with the laid-out extents.
    EXPECT_GT(Eval<double>("label.preferredWidth"), 100) << "the unwrapped width";
    EXPECT_GT(Eval<double>("label.preferredHeight"), 40);
    EXPECT_NEAR(Eval<double>("label.preferredHeight"), Eval<double>("label.extents.height"), 1);
    EXPECT_EQ(Eval<double>("shadow.effectDistance.y"), -2);
    // The script never sets the outline's colour, so this reads the default, which is half
    // transparent.
    EXPECT_EQ(Eval<double>("outline.effectColor.a"), 0.5);
    // The size is reported in canvas units: it stays 20 although the canvas scales by 2.
    EXPECT_EQ(Eval<int64_t>("label.fontSizeUsedForBestFit"), 20);
    EXPECT_EQ(Eval<double>("label.pixelsPerUnit"), 2) << "the canvas's scale";
    // An object outside any canvas has no scale to take over and falls back to 1.
    EXPECT_EQ(Eval<double>("engine.SceneObject('loose'):AddComponent('engine.Text').pixelsPerUnit"), 1);
}
