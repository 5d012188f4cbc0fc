// Rich text with inline sprites on a real font: tag conversion, the placeholders' corners read
// from the text mesh, the sprite layer following one frame later, and both drawn off-screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/text/TextTestSupport.h"
#include "engine/ui/RenderPasses.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/Startup.h"
#include "framework/text/CSTool.h"
#include "framework/text/TextUnits.h"
#include "engine/lua/Lua.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/EmojiFont.h"
#include "framework/ui/Pool.h"

using namespace engine;
using namespace Marrowby;

namespace {

// An atlas 0 of one 4x4 picture in `color`: "smile" (width 1), "wide" (1.5), "a", a sprite
// with a line break in its name, "dup" twice (widths 2 then 3) and "blank" without frames.
SpriteAsset* MakeAtlas(Color color, int32_t id = 0) {
    Texture2D* texture = Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
    SpriteInfor frame;
    frame.Rect = {0, 0, 4, 4};
    frame.DrawTexCoord = {0, 0, 1, 1};
    // Corners in the order bottom-left, top-left, top-right, bottom-right, the same order as a
    // tag's Pos, so index k means one corner in both.
    frame.Uv = {Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    SpriteAssetData data;
    data.Id = id;
    // Adds a group of one frame, or of none. The width is a multiple of the font size: 1.5 at size
    // 20 reserves 30.
    auto group = [&](std::string tag, float width, bool frames = true) {
        SpriteInforGroup g;
        g.Tag = std::move(tag);
        g.Width = width;
        if (frames) g.ListSpriteInfor.push_back(frame);
        data.ListSpriteGroup.push_back(g);
    };
    group("smile", 1);
    group("wide", 1.5f);
    group("a", 1);
    group("x\ny", 1);
    // Same name twice with different widths, so the conversion table can tell that the first group
    // wins.
    group("dup", 2);
    group("dup", 3);
    // A known name with nothing to draw: its tag must be left as written.
    group("blank", 1, false);
    // The store takes ownership of the asset; the tests hold a plain pointer to it.
    return AssetStore::Add(std::make_unique<SpriteAsset>(std::move(data), texture));
}

// A text and its sprite layer side by side on `canvas`, both filling `r` (pivot at the
// bottom-left corner, so the layer's local space is the text's).
struct RichText {
    EmojiFont* text = nullptr;
    SpriteGraphic* layer = nullptr;
};
RichText MakeRichText(Canvas* canvas, Font* font, SpriteAsset* atlas, Rect r, int fontSize = 24) {
    auto* o = SceneObject::Create("text", canvas->GetSceneObject());
    // The text stays inactive until its layer, font and size are set. A text that becomes active
    // without a layer logs an error and leaves its tags as written.
    o->SetActive(false);
    uitest::Place(o, r);
    auto* layerObject = SceneObject::Create("sprites", canvas->GetSceneObject());
    uitest::Place(layerObject, r);
    RichText rt;
    rt.layer = layerObject->AddComponent<SpriteGraphic>();
    rt.layer->m_spriteAsset = atlas;
    rt.text = o->AddComponent<EmojiFont>();
    rt.text->m_spriteGraphic = rt.layer;
    rt.text->SetFont(font);
    rt.text->SetFontSize(fontSize);
    // Activation comes last: the component then finds its layer and the atlas on it.
    o->SetActive(true);
    return rt;
}

class EmojiFontTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
        ASSERT_NE(font, nullptr) << error;
        canvas = uitest::MakeCanvas("Canvas");
        // Plain green, with id 0, the atlas that a tag without a number refers to.
        atlas = MakeAtlas({0, 1, 0, 1});
    }
    RichText Make(Rect r = {0, 0, 400, 60}, int fontSize = 24) { return MakeRichText(canvas, font, atlas, r, fontSize); }

    Font* font = nullptr;
    Canvas* canvas = nullptr;
    SpriteAsset* atlas = nullptr;
};

TEST_F(EmojiFontTest, PlaceholderReservesASquareBoxAtItsTag) {
    RichText rt = Make();
    // The tag names no atlas and so uses atlas 0. GetText gives the text with the placeholder that
    // is laid out, RawText the text as it was set.
    rt.text->SetText("Hi [<smile>]!");
    EXPECT_EQ(rt.text->GetText(), "Hi <quad size=24 width=1 />!");
    EXPECT_EQ(rt.text->RawText(), "Hi [<smile>]!");
    Step();
    ASSERT_EQ(rt.text->SpriteInfo().size(), 1u);
    const SpriteTagInfo& tag = *rt.text->SpriteInfo()[0];
    // Index is the placeholder's first vertex. Each character of the converted text counts four
    // vertices, the space included, so the three characters of "Hi " give 3 * 4 = 12.
    EXPECT_EQ(tag.Index, 12);
    EXPECT_EQ(tag.Id, 0);
    EXPECT_EQ(tag.Tag, "smile");
    // Font size times the group's width across, and the font size in height: 24 * 1 by 24.
    EXPECT_EQ(tag.Size, (Vector2{24, 24}));
    const Mesh& mesh = rt.text->GetMesh();
    // The checks below read up to vertex 15, the end of the placeholder's quad.
    ASSERT_GE(mesh.vertices.size(), 16u);
    // Corners bottom-left, top-left, top-right, bottom-right of a 24 x 24 box.
    Vector3 bl = tag.Pos[0], tr = tag.Pos[2];
    EXPECT_NEAR(tr.x - bl.x, 24, 0.01);
    EXPECT_NEAR(tr.y - bl.y, 24, 0.01);
    EXPECT_NEAR(tag.Pos[1].x, bl.x, 0.01);
    EXPECT_NEAR(tag.Pos[3].y, bl.y, 0.01);
    // "Hi " lies before the box, "!" after it.
    float hiRight = std::max(mesh.vertices[4].position.x, mesh.vertices[7].position.x);
    float bangLeft = mesh.vertices[mesh.vertices.size() - 4].position.x;
    // The tag's corners are in world space and the mesh is in the text's local space, so they are
    // converted before they are compared.
    Vector3 boxLeft = rt.text->GetSceneObject()->InverseTransformPoint(bl);
    Vector3 boxRight = rt.text->GetSceneObject()->InverseTransformPoint(tr);
    EXPECT_LE(hiRight, boxLeft.x + 0.01);
    EXPECT_GE(bangLeft, boxRight.x - 1);
    // The placeholder's quad samples nothing.
    for (int k = 12; k < 16; ++k) EXPECT_EQ(mesh.vertices[k].uv, (Vector2{0, 0}));
}

TEST_F(EmojiFontTest, ConversionTable) {
    struct Record {
        // Four times the number of converted characters before the placeholder, its own markup
        // counted for later ones. In the table, "中", the 24 characters of the first placeholder
        // and "文" make 26, so the second starts at 4 * 26 = 104.
        int32_t index;
        std::string tag;
        Vector2 size;
    };
    struct Case {
        const char* raw;
        int fontSize;
        std::string display;
        std::vector<Record> records;
    };
    const std::string q24 = "<quad size=24 width=1 />";
    // No number, a lone "-" and any run of zeros mean atlas 0, and what follows the first colon
    // does not affect the sprite. A tag stays as written when its name or atlas is unknown, its
    // group has no frames, or its brackets are incomplete; it then takes no record but still
    // counts its characters, 10 * 4 = 40 in the last row.
    const Case cases[] = {
        {"[-<smile>]", 24, q24, {{0, "smile", {24, 24}}}},
        {"[0<smile:2>]", 24, q24, {{0, "smile", {24, 24}}}},
        {"[00000000000000000000000<smile>]", 24, q24, {{0, "smile", {24, 24}}}},
        {"[<a:b:c>]", 24, q24, {{0, "a", {24, 24}}}},
        {"[<wide>]", 20, "<quad size=20 width=1.5 />", {{0, "wide", {30, 20}}}},
        {"[<dup>]", 10, "<quad size=10 width=2 />", {{0, "dup", {20, 10}}}},
        {"[<x\ny>]", 24, q24, {{0, "x\ny", {24, 24}}}},
        {"[<nosuch>]", 24, "[<nosuch>]", {}},
        {"[7<smile>]", 24, "[7<smile>]", {}},
        {"[-2<smile>]", 24, "[-2<smile>]", {}},
        {"[<blank>]", 24, "[<blank>]", {}},
        {"[<smile>", 24, "[<smile>", {}},
        {"[<>]", 24, "[<>]", {}},
        {"中[<smile>]文[<wide>]", 24, "中" + q24 + "文<quad size=24 width=1.5 />",
         {{4, "smile", {24, 24}}, {4 * 26, "wide", {36, 24}}}},
        {"[<nosuch>][<smile>]", 24, "[<nosuch>]" + q24, {{40, "smile", {24, 24}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        RichText rt = Make({0, 0, 400, 60}, c.fontSize);
        rt.text->SetText(c.raw);
        EXPECT_EQ(rt.text->GetText(), c.display);
        ASSERT_EQ(rt.text->SpriteInfo().size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(rt.text->SpriteInfo()[i]->Index, c.records[i].index);
            EXPECT_EQ(rt.text->SpriteInfo()[i]->Tag, c.records[i].tag);
            EXPECT_EQ(rt.text->SpriteInfo()[i]->Size, c.records[i].size);
        }
        // Text and layer both go, so the next case starts on an empty canvas.
        DestroyImmediate(rt.text->GetSceneObject());
        DestroyImmediate(rt.layer->GetSceneObject());
    }
}

TEST_F(EmojiFontTest, TextChangesConvertOnceAndAnOutOfRangeAtlasLeavesEverythingAsItWas) {
    RichText rt = Make();
    rt.text->SetText("a[<smile>]");
    Step(2);
    ASSERT_EQ(rt.layer->GetMesh().vertices.size(), 4u);
    // The count before the repeated SetText; an equal count afterwards means that no layout was
    // done.
    uint64_t layouts = rt.text->LayoutCount();
    rt.text->SetText("a[<smile>]");
    Step(2);
    EXPECT_EQ(rt.text->LayoutCount(), layouts) << "the same raw text is not converted or laid out again";

    // SetSize keeps the placeholders of the last conversion.
    rt.text->SetSize(30);
    EXPECT_EQ(rt.text->GetText(), "a<quad size=24 width=1 />");

    // The first bad text has a valid tag before the one that is out of range. A record taken for
    // it must be back in the pool after the throw, or this count would rise.
    int32_t active = Pool<SpriteTagInfo>::Instance().CountActive();
    // One above the largest and one below the smallest 32-bit integer, then a number far too long.
    for (const char* bad : {"b[<smile>][2147483648<smile>]", "[-2147483649<x>]", "[99999999999999999999999999<smile>]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rt.text->SetText(bad), std::runtime_error);
        // The throw leaves the display text, raw text and records of the last good text in place,
        // and the sprite is still drawn two frames later.
        EXPECT_EQ(rt.text->GetText(), "a<quad size=24 width=1 />");
        EXPECT_EQ(rt.text->RawText(), "a[<smile>]");
        ASSERT_EQ(rt.text->SpriteInfo().size(), 1u);
        EXPECT_EQ(Pool<SpriteTagInfo>::Instance().CountActive(), active) << "no record is left taken";
    }
    Step(2);
    EXPECT_EQ(rt.layer->GetMesh().vertices.size(), 4u) << "the sprite stays";
    // The two limits themselves are in range, so nothing is thrown; their tags stay text because
    // no such atlas exists.
    rt.text->SetText("[-2147483648<smile>][2147483647<smile>]");
    EXPECT_EQ(rt.text->SpriteInfo().size(), 0u) << "the extremes parse (no atlas has them)";
}

TEST_F(EmojiFontTest, SpritesFollowTheTextByOneFrame) {
    RichText rt = Make();
    rt.text->SetText("Hi [<smile>]!");
    Step();  // frame N: the text mesh is built and the corners captured
    ASSERT_EQ(rt.text->SpriteInfo().size(), 1u);
    const SpriteTagInfo& tag = *rt.text->SpriteInfo()[0];
    // Differing opposite corners show that the positions have been read from the mesh and are no
    // longer both at their initial value.
    EXPECT_NE(tag.Pos[0], tag.Pos[2]);
    EXPECT_TRUE(rt.layer->GetMesh().vertices.empty()) << "the layer has not merged yet";
    Step();  // frame N + 1: the layer merges and is rebuilt
    const Mesh& sprites = rt.layer->GetMesh();
    ASSERT_EQ(sprites.vertices.size(), 4u);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    ASSERT_EQ(sprites.triangles, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
    for (int k = 0; k < 4; ++k) {
        // The corners are kept in world space, so the layer turns them into its own local space
        // before it draws them.
        Vector3 expected = rt.layer->GetSceneObject()->InverseTransformPoint(tag.Pos[k]);
        EXPECT_NEAR(sprites.vertices[k].position.x, expected.x, 0.01) << k;
        EXPECT_NEAR(sprites.vertices[k].position.y, expected.y, 0.01) << k;
        EXPECT_EQ(sprites.vertices[k].uv, tag.UVs[k]);
    }

    // An empty text clears the sprites a frame later.
    rt.text->SetText("");
    EXPECT_TRUE(rt.text->SpriteInfo().empty());
    // The records are gone at once, but the layer still shows the old sprite after this frame and
    // drops it in the next.
    Step();
    EXPECT_EQ(rt.layer->GetMesh().vertices.size(), 4u);
    Step();
    EXPECT_TRUE(rt.layer->GetMesh().vertices.empty());
}

TEST_F(EmojiFontTest, DisablingHidesTheSpritesAndEnablingShowsThemWithoutAConversion) {
    RichText rt = Make();
    rt.text->SetText("[<smile>] and [<wide>]");
    Step(2);
    // Two sprites of four vertices each.
    ASSERT_EQ(rt.layer->GetMesh().vertices.size(), 8u);
    // The number of records the pool has ever made. It must not grow when the text is enabled
    // again, which shows that the existing records are reused.
    int32_t taken = Pool<SpriteTagInfo>::Instance().CountAll();
    rt.text->SetEnabled(false);
    // One frame is enough here and after enabling, where a changed text takes two.
    Step();
    EXPECT_TRUE(rt.layer->GetMesh().vertices.empty());
    rt.text->SetEnabled(true);
    Step();
    EXPECT_EQ(rt.layer->GetMesh().vertices.size(), 8u);
    EXPECT_EQ(Pool<SpriteTagInfo>::Instance().CountAll(), taken);
}

TEST_F(EmojiFontTest, APlaceholderCutAwayByTheLayoutDrawsNothing) {
    // Two lines of 24 in a box 30 high: the second line, with the sprite, is truncated.
    RichText rt = Make({0, 0, 400, 30});
    rt.text->SetText("first\n[<smile>]");
    Step(2);
    ASSERT_EQ(rt.text->SpriteInfo().size(), 1u);
    // "first" and its line break are six characters, so the placeholder would need vertices 24 to
    // 27. The truncated mesh ends before them, and without corners the record must not produce a
    // sprite.
    EXPECT_LT(rt.text->GetMesh().vertices.size(), static_cast<size_t>(rt.text->SpriteInfo()[0]->Index + 4));
    EXPECT_TRUE(rt.layer->GetMesh().vertices.empty());
    // Growing the box brings the line and its sprite back.
    uitest::Place(rt.text->GetSceneObject(), {0, 0, 400, 80});
    Step(2);
    EXPECT_EQ(rt.layer->GetMesh().vertices.size(), 4u);
}

TEST_F(EmojiFontTest, WithoutASpriteLayerTagsStayAsWritten) {
    auto* o = SceneObject::Create("text", canvas->GetSceneObject());
    // The object is already active, so the component looks for its layer as it is added and logs
    // the error at once.
    auto* text = o->AddComponent<EmojiFont>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, EmojiFont::NO_SPRITE_GRAPHIC_ERROR));
    text->SetText("[<smile>]");
    Step();
    EXPECT_EQ(text->GetText(), "[<smile>]");
}

TEST_F(EmojiFontTest, TagsSetBeforeTheFirstFrameAreConvertedOnceTheAtlasIsKnown) {
    auto* o = SceneObject::Create("text", canvas->GetSceneObject());
    // Inactive, so the text is set before the component has looked at its layer. The raw text is
    // kept and converted on activation.
    o->SetActive(false);
    auto* layer = SceneObject::Create("sprites", canvas->GetSceneObject())->AddComponent<SpriteGraphic>();
    layer->m_spriteAsset = atlas;
    auto* text = o->AddComponent<EmojiFont>();
    text->SetFont(font);
    text->SetText("x[<smile>]");  // no atlas indexed yet
    EXPECT_EQ(text->GetText(), "x[<smile>]");
    text->m_spriteGraphic = layer;
    o->SetActive(true);
    Step(2);
    // No font size was set, so the placeholder shows the component's default of 14.
    EXPECT_EQ(text->GetText(), "x<quad size=14 width=1 />");
    EXPECT_EQ(layer->GetMesh().vertices.size(), 4u);
}

TEST_F(EmojiFontTest, PreferredSizesAreCappedByTheRectangleUnlessItOverflows) {
    RichText rt = Make({0, 0, 40, 20});
    rt.text->SetText("a long line of text [<smile>] that wraps");
    // The qualified calls go past EmojiFont's own versions to the uncapped sizes of the base
    // class.
    const float width = rt.text->engine::Text::PreferredWidth();
    const float height = rt.text->engine::Text::PreferredHeight();
    // The text must exceed the 40 x 20 rectangle both ways, or the cap below would prove nothing.
    ASSERT_GT(width, 40);
    ASSERT_GT(height, 20);
    EXPECT_EQ(rt.text->PreferredWidth(), 40);
    EXPECT_EQ(rt.text->PreferredHeight(), 20);
    rt.text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    rt.text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(rt.text->PreferredWidth(), width);
    // The base height is read again because it depends on wrapping: without wrapping the text no
    // longer needs the lines that the saved value counted.
    EXPECT_EQ(rt.text->PreferredHeight(), rt.text->engine::Text::PreferredHeight());
    uitest::Place(rt.text->GetSceneObject(), {0, 0, 4000, 2000});
    rt.text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    EXPECT_EQ(rt.text->PreferredWidth(), width) << "smaller than the rectangle";
}

TEST_F(EmojiFontTest, ScriptsSetTheTextAndReadItsSprites) {
    Marrowby::InitializeFramework();  // the framework's modules, for good (later tests use them too)
    RichText rt = Make();
    {
        lua::State state(lua::Options::Sandboxed());
        // Hands the component to the script as the global `line`.
        lua::Stack<EmojiFont*>::Push(state.L(), rt.text);
        lua_setglobal(state.L(), "line");
        // Lua counts from 1, so tags[1] is the first record and ListSpriteGroup[2] is "wide". The
        // out-of-range atlas number reaches the script as an ordinary Lua error, and the raw text
        // and its one record survive it as they do in C++.
        auto run = state.Run(R"(
            line.text = 'a[<smile>]b'
            assert(line.text == 'a<quad size=24 width=1 />b', line.text)
            assert(line.rawText == 'a[<smile>]b')
            local tags = line.spriteInfo
            assert(#tags == 1 and tags[1].Index == 4 and tags[1].Tag == 'smile' and tags[1].Size.x == 24)
            local ok, err = pcall(function() line.text = 'c[99999999999<smile>]' end)
            assert(not ok and tostring(err):find('32%-bit range'), tostring(err))
            assert(line.rawText == 'a[<smile>]b' and #line.spriteInfo == 1)
            line:SetSize(30)
            assert(line.fontSize == 30 and line.text == 'a<quad size=24 width=1 />b')
            local atlas = line.m_spriteGraphic.m_spriteAsset
            assert(atlas.Id == 0 and atlas.ListSpriteGroup[2].Width == 1.5)
            assert(#atlas.ListSpriteGroup[1].ListSpriteInfor[1].Uv == 4)
        )", "rich text");
        EXPECT_TRUE(run.ok) << run.error;
        // The mesh record of a text, built and dropped by hand, and merged by the next frame.
        Step();
        // The text itself is the key under which the layer keeps the record. It is merged in the
        // next frame, hence the step before the script looks at it.
        run = state.Run(R"(
            line:UpdateTextInfo(line, 0, line.spriteInfo, true)
        )", "rich text");
        EXPECT_TRUE(run.ok) << run.error;
        Step();
        // The merged record carries positions and texture coordinates only; its colours and
        // triangles stay empty. Passing nil for the sprites takes the record out again. In the
        // last call the object is passed explicitly and the nil stands for the key, which must
        // raise.
        run = state.Run(R"(
            local mesh = line.m_spriteGraphic.MeshInfo
            assert(mesh and #mesh.Vertices == 4 and #mesh.UVs == 4, 'one sprite merged')
            assert(#mesh.Colors == 0 and #mesh.Triangles == 0 and mesh.visable)
            line:UpdateTextInfo(line, 0, nil, true)
            assert(not pcall(line.UpdateTextInfo, line, nil, 0, nil, true), 'a key is needed')
        )", "rich text");
        EXPECT_TRUE(run.ok) << run.error;
        Step();
        run = state.Run(R"(
            line.text = nil  -- an absent text: emptied like ''
            assert(line.text == '' and line.rawText == '' and #line.spriteInfo == 0)
        )", "rich text");
        EXPECT_TRUE(run.ok) << run.error;
        Step();
        // The layer may have no record or an empty one; both mean that nothing is drawn.
        run = state.Run(R"(
            local mesh = line.m_spriteGraphic.MeshInfo
            assert(mesh == nil or #mesh.Vertices == 0, 'no sprite left')
        )", "rich text");
        EXPECT_TRUE(run.ok) << run.error;
    }
}

// The tag scan gives the pattern's own matches, on long and crafted texts too.
TEST(FindInputTagsTest, FindsThePatternsMatchesInOnePass) {
    // Both ways must agree on empty names, empty arguments, brackets nested in names, a "-" after
    // digits, line breaks and missing ends.
    const std::u16string cases[] = {
        u"Hi [<smile>]!", u"[<a:b:c>]", u"[-<x>][0<y:1>]", u"[<>]", u"[<>]>]", u"[<a:>]", u"[<:>]",
        u"[[<a>]", u"[-[<a>]", u"[12-<a>]", u"[<a\nb>]", u"[<[<x>]>]", u"[<x>]]", u"<x>]", u"[<x>",
        u"[<[<[<[<", u"a[<b>]c[<d:e>]f", u"[<x:>]>]", u"[1<2>][-3<4:5:6>]",
    };
    // One list serves all the calls: FindInputTags replaces its contents, so the searches without
    // a match must leave it empty.
    std::vector<CSTool::InputTag> tags;
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(TextUnits::ToUtf8(text));
        CSTool::FindInputTags(text, tags);
        std::vector<TextPattern::Match> expected = CSTool::inputTagRegex().FindAll(text);
        ASSERT_EQ(tags.size(), expected.size());
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(tags[i].whole.begin, expected[i].begin);
            EXPECT_EQ(tags[i].whole.end, expected[i].end);
        }
    }
    // Ranges are half open and count UTF-16 units: "-12" is 1 to 4, "na" is 5 to 7. The name ends
    // at the first colon, and the argument runs from 8 with the second colon inside it.
    CSTool::FindInputTags(u"[-12<na:me:arg>]", tags);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].atlas.begin, 1u);
    EXPECT_EQ(tags[0].atlas.end, 4u);
    EXPECT_EQ(tags[0].name.begin, 5u);
    EXPECT_EQ(tags[0].name.end, 7u);
    EXPECT_EQ(tags[0].argument.begin, 8u);
    CSTool::FindInputTags(u"[<name>]", tags);
    ASSERT_EQ(tags.size(), 1u);
    // A tag without a colon has no argument, which is told apart from an empty one by npos.
    EXPECT_EQ(tags[0].argument.begin, TextPattern::npos);

    // A long run of tag starts: with no end the scan finds nothing, with one end at the very
    // back one tag covers it all (the pattern alone would search to the end from every start).
    std::u16string run;
    for (int i = 0; i < 200000; ++i) run += u"[<";
    CSTool::FindInputTags(run, tags);
    EXPECT_TRUE(tags.empty());
    // The tag opens at the first "[<", and the other 199999 starts become part of its name. Its
    // end is the whole run plus the two closing characters.
    CSTool::FindInputTags(run + u">]", tags);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].whole.end, run.size() + 2);
    std::u16string digits = u"[" + std::u16string(100000, u'7') + u"<";
    // The first "[" with its digits and "<" opens the tag, and the second run of digits falls into
    // the name, so the match begins at 0 and not at the later start.
    CSTool::FindInputTags(digits + digits + u"x>]", tags);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].whole.begin, 0u);
}

// Off-screen: the text's ink inside its rectangle and the sprite's colour at its placeholder.
class EmojiFontRenderTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The screen takes the render target's size before the canvas is made, so a canvas unit is
        // one pixel in the checks below.
        Screen::SetSize(W, H);
        std::string error;
        font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
        ASSERT_NE(font, nullptr) << error;
        canvas = uitest::MakeCanvas("Canvas");
    }
    void TearDown() override {
        // The screen size is static and would carry over into later tests.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderTest::TearDown();
    }
    // Advances the engine by one step, draws it off-screen and returns the pixels. Because it
    // steps, each call also brings the sprite layer one frame further.
    std::vector<uint8_t> Frame() {
        Step();
        std::vector<RenderPass> passes;
        CollectRenderPasses(passes, W, H);
        renderer->BeginFrame();
        renderer->Render(passes);
        renderer->EndFrame();
        EXPECT_EQ(renderer->LastError(), "");
        return renderer->ReadPixels();
    }
    Font* font = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EmojiFontRenderTest, TextInkInItsRectangleAndTheSpriteAtItsPlaceholder) {
    const Rect r{4, 20, 56, 24};
    RichText rt = MakeRichText(canvas, font, MakeAtlas({0, 1, 0, 1}), r, 16);
    rt.text->SetColor({1, 0, 0, 1});
    rt.text->SetAlignment(TextAnchor::MiddleLeft);
    rt.text->SetText("Hi[<smile>]H");
    // This first frame builds the text mesh and captures the corners; its pixels do not show the
    // sprite yet.
    Frame();
    auto px = Frame();  // the sprite is drawn one frame after its text
    const SpriteTagInfo& tag = *rt.text->SpriteInfo()[0];
    Vector3 bl = rt.text->GetSceneObject()->InverseTransformPoint(tag.Pos[0]);
    Vector3 tr = rt.text->GetSceneObject()->InverseTransformPoint(tag.Pos[2]);
    // The pivot is at the bottom-left corner, so a local position plus the rectangle's origin
    // gives the pixel.
    const int boxX0 = static_cast<int>(r.x + bl.x), boxX1 = static_cast<int>(r.x + tr.x);
    const int boxY0 = static_cast<int>(r.y + bl.y), boxY1 = static_cast<int>(r.y + tr.y);
    // Font size 16 times width 1.
    ASSERT_EQ(boxX1 - boxX0, 16);
    // The sprite fills its box in its picture's green.
    for (int y = boxY0 + 2; y < boxY1 - 2; ++y)
        for (int x = boxX0 + 2; x < boxX1 - 2; ++x) ASSERT_TRUE(rendertest::Near(At(px, x, y), {0, 255, 0, 255}, 12)) << x << "," << y;
    // Red ink on both sides of it, all inside the text's rectangle.
    int redLeft = 0, redRight = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            rendertest::Rgba c = At(px, x, y);
            // The sprite is pure green, so its pixels fail this test and are not counted as ink.
            if (c.r < 60) continue;
            bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            // Ink is counted over the whole image, so a glyph drawn off its rectangle is noticed
            // wherever it lands.
            if (!inside) ++outside;
            if (x < boxX0) ++redLeft;
            if (x >= boxX1) ++redRight;
        }
    EXPECT_GT(redLeft, 10);
    EXPECT_GT(redRight, 5);
    EXPECT_EQ(outside, 0);
}

}  // namespace
