// Materials (of renderers and UI graphics), layers, tags and sprite renderers as scripts use them.
#include "engine/assets/SpriteAtlas.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/lua/Stack.h"

using namespace engine;

namespace {

class WorldBindingTest : public luatest::LuaTest {};

// The copy is taken after m is filled, then changed on its own: m must keep the shader UI/Grey and
// _Power 2 while the copy holds UI/Default and 5. The colour and texture are written through
// m.color and m.mainTexture but read back from the copy by property name, so one check covers both
// the copying and the mapping of the shortcuts to _Color and _MainTex.
TEST_F(WorldBindingTest, MaterialsCopyTheirValuesAndShortcutsReachTheUsualProperties) {
    Run(R"(
        m = engine.Material("UI/Grey")
        m:SetFloat("_Power", 2)
        m:SetVector("_Offset", engine.Vector4(1, 2, 3, 4))
        m.color = engine.Color(1, 0, 0, 1)
        tex = engine.Texture2D(2, 2)
        m.mainTexture = tex
        copy = engine.Material(m)
        copy:SetFloat("_Power", 5)
        copy.shader = "UI/Default"
    )");
    EXPECT_EQ(Eval<std::string>("m.shader"), "UI/Grey");
    EXPECT_EQ(Eval<std::string>("copy.shader"), "UI/Default");
    EXPECT_EQ(Eval<float>("m:GetFloat('_Power')"), 2);
    EXPECT_EQ(Eval<float>("copy:GetFloat('_Power')"), 5);
    EXPECT_EQ(Eval<float>("copy:GetVector('_Offset').w"), 4);
    EXPECT_EQ(Eval<float>("copy:GetColor('_Color').r"), 1);
    EXPECT_TRUE(Eval<bool>("copy.mainTexture == tex and copy:GetTexture('_MainTex') == tex"));
    EXPECT_FALSE(Eval<bool>("copy:HasProperty('_Nothing')"));
}

// The checks are Lua asserts inside one chunk, so a failing one surfaces as an error of Run.
// DestroyImmediate is used because the very next line of the same chunk already expects the
// material to read as nil. The last two assignments show that nil also takes away a material that
// still lives.
TEST_F(WorldBindingTest, AUIGraphicsMaterialIsReachableAndForgetsADestroyedOne) {
    Run(R"(
        img = engine.SceneObject("img"):AddComponent("engine.Image")
        assert(img.material == nil, 'none: the default UI material')
        m = engine.Material("UI/Grey")
        img.material = m
        assert(img.material == m and img.material.shader == "UI/Grey")
        engine.Object.DestroyImmediate(m)
        assert(img.material == nil, 'a destroyed material is forgotten')
        img.material = engine.Material("UI/Default")
        img.material = nil
        assert(img.material == nil)
    )");
}

// The atlas is built with b before a, yet GetSprites()[1], the first entry of a Lua table, must be
// a: the list does not come in the constructor's order. An unknown name gives nil instead of an
// error.
TEST_F(WorldBindingTest, AtlasGivesItsSpritesByName) {
    Texture2D* page = Texture2D::Create(4, 2);
    Sprite* a = Sprite::Create(page, {0, 0, 2, 2}, {0.5f, 0.5f});
    a->SetName("a");
    Sprite* b = Sprite::Create(page, {2, 0, 2, 2}, {0, 0}, {1, 0, 0, 1});
    b->SetName("b");
    SpriteAtlas* atlas = AssetStore::Add(std::make_unique<SpriteAtlas>(page, std::vector<Handle<Sprite>>{b, a}));
    // No script call hands out this atlas, so it is pushed by hand; lua_setglobal pops it again
    // and leaves the stack as it was.
    lua::Stack<SpriteAtlas*>::Push(lua->L(), atlas);
    lua_setglobal(lua->L(), "atlas");
    EXPECT_EQ(Eval<int>("atlas.spriteCount"), 2);
    EXPECT_TRUE(Eval<bool>("atlas:GetSprite('b').texture == atlas.texture and atlas:GetSprite('c') == nil"));
    EXPECT_EQ(Eval<std::string>("atlas:GetSprites()[1].name"), "a");
    EXPECT_EQ(Eval<float>("atlas:GetSprite('b').border.w"), 1);
}

TEST_F(WorldBindingTest, SpritesFromScriptsGetTheChecksOfContent) {
    Run("tex = engine.Texture2D(8, 4)");
    EXPECT_TRUE(Eval<bool>("engine.Sprite.Create(tex, engine.Rect(0, 0, 8, 4)) ~= nil"));
    // In Lua 0/0 is NaN. The rectangle at x 4 with width 8 ends at 12 on a texture 8 wide, while
    // the full 8 x 4 one above is accepted, so touching the edge is allowed. The border takes 2 +
    // 1 = 3 units across a rectangle only 2 wide.
    const std::pair<const char*, const char*> refused[] = {
        {"engine.Sprite.Create(tex, engine.Rect(0/0, 0, 1, 1))", "not a finite number"},
        {"engine.Sprite.Create(tex, engine.Rect(0, 0, 2, 2), engine.Vector2(0/0, 0))", "not a finite number"},
        {"engine.Sprite.Create(tex, engine.Rect(4, 0, 8, 4))", "outside its texture"},
        {"engine.Sprite.Create(tex, engine.Rect(-1, 0, 2, 2))", "outside its texture"},
        {"engine.Sprite.Create(tex, engine.Rect(0, 0, 2, 2), nil, engine.Vector4(2, 0, 1, 0))", "border outside its rectangle"},
        {"engine.Sprite.Create(nil, engine.Rect(0, 0, 2, 2))", "no texture"},
    };
    for (const auto& [call, message] : refused)
        EXPECT_NE(Error(call).find(message), std::string::npos) << call << ": " << Error(call);
}

TEST_F(WorldBindingTest, LayersTagsAndLookUps) {
    Run(R"(
        o = engine.SceneObject("hero")
        o.tag = "Player"
        o.layer = engine.LayerMask.NameToLayer("Water")
        r = o:AddComponent("SpriteRenderer")
        r.sortingOrder = 3
        r.flipX = true
        block = engine.MaterialPropertyBlock()
        block:SetColor("_Color", engine.Color(0, 1, 0, 1))
        r:SetPropertyBlock(block)
        back = engine.MaterialPropertyBlock()
        r:GetPropertyBlock(back)
    )");
    // A mask has one bit per layer: Default is bit 0 and UI bit 5, so 1 + 32 = 33.
    EXPECT_EQ(Eval<int>("engine.LayerMask.GetMask({'Default', 'UI'})"), 33);
    EXPECT_EQ(Eval<std::string>("engine.LayerMask.LayerToName(o.layer)"), "Water");
    EXPECT_TRUE(Eval<bool>("engine.SceneObject.FindWithTag('Player') == o and o:CompareTag('Player')"));
    EXPECT_TRUE(Eval<bool>("engine.Object.FindObjectsOfType('SpriteRenderer')[1] == r"));
    EXPECT_EQ(Eval<int>("r.sortingOrder"), 3);
    EXPECT_EQ(Eval<std::string>("r.sortingLayerName"), "Default");
    // The colour is read from back, a second block that GetPropertyBlock filled, so it has
    // travelled through the renderer and not just stayed in the block the script wrote.
    EXPECT_TRUE(Eval<bool>("r.flipX and r:HasPropertyBlock() and back:GetColor('_Color').g == 1"));
    EXPECT_EQ(Eval<std::string>("r.material.shader"), "UI/Default");
    // Reading r.material hands out the shared material itself, not a copy made for this renderer.
    EXPECT_TRUE(Eval<bool>("r.sharedMaterial == r.material"));
    EXPECT_NE(Error("o.layer = 32").find("layer 32 is not a layer number (0 to 31)"), std::string::npos);
    EXPECT_NE(Error("o.tag = ''").find("a tag cannot be empty"), std::string::npos);
}

}  // namespace

namespace {

// Bursts of 6 are due at 0 and 0.25 s. One step of 0.125 s gives 6 particles, and two more reach
// 0.375 s and give 12. The rate is a constant 0, so the bursts alone account for the counts.
TEST_F(WorldBindingTest, ParticleSystemsTakeTheirCurvesAsTablesAndReportTheirState) {
    Run(R"(
        fx = engine.SceneObject("fx")
        ps = fx:AddComponent("ParticleSystem")
        ps:Stop(true)
        ps.useAutoRandomSeed = false
        ps.rateOverTime = {mode = engine.ParticleSystem.CurveMode.Constant, constant = 0}
        ps.startSpeed = {mode = engine.ParticleSystem.CurveMode.TwoConstants, constantMin = 2, constantMax = 4}
        ps.bursts = {{time = 0, count = 6, cycleCount = 2, repeatInterval = 0.25}}
        ps.shapeType = engine.ParticleSystem.ShapeType.Box
        ps.renderer.sortingOrder = 4
        speed = ps.startSpeed
        speed.constantMax = 5
        before = ps.startSpeed.constantMax
        ps.startSpeed = speed
        ps:Play()
    )");
    // Changing speed.constantMax touches only the script's table; the system sees 5 once the whole
    // table is assigned back.
    EXPECT_EQ(Eval<float>("before"), 4) << "a read curve is a copy";
    EXPECT_EQ(Eval<float>("ps.startSpeed.constantMax"), 5);
    EXPECT_EQ(Eval<int>("ps.sortingOrder"), 4);
    EXPECT_TRUE(Eval<bool>("ps.isPlaying and ps.isEmitting and not ps.isStopped"));
    Step(1, 0.125);
    EXPECT_EQ(Eval<int>("ps.particleCount"), 6);
    Step(2, 0.125);
    EXPECT_EQ(Eval<int>("ps.particleCount"), 12);
    Run("ps:Stop(true)");
    EXPECT_EQ(Eval<int>("ps.particleCount"), 0);
    EXPECT_TRUE(Eval<bool>("ps.isStopped"));
    EXPECT_NE(Error("ps.bursts = {{time = 0, amount = 3}}"), "") << "an unknown field of a burst is refused";
}

}  // namespace
