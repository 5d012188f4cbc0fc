// Sprite settings, sprite atlases, materials and object layers go through the content tool and
// come back out of the bundles it writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/pack/Pack.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteImport.h"
#include "engine/assets/Template.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/assets/BundleTestSupport.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Byte channels, so one colour can both fill a PNG and be compared with page pixels after those
// are scaled by 255.
struct Rgb {
    uint8_t r, g, b;
};

// Each test writes source files under content, runs the pack step in process and then loads what
// it wrote under install. Nothing is mocked between the two, so an expected value here covers both
// the writing and the reading side.
class WorldAssetsTest : public testsupport::EngineTest {
protected:
    // Takes a path relative to the content root and creates the folders on the way, so tests can
    // name nested files without preparing them.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(content.Path()) / rel;
        fs::create_directories(p.parent_path());
        testsupport::WriteFile(p.string(), text);
    }
    void WritePng(const std::string& rel, int w, int h, Rgb c) {
        // The image bytes are carried in a string built from an iterator range, so zero bytes
        // inside the PNG do not end it early.
        auto png = bundletest::Png(w, h, c.r, c.g, c.b);
        Write(rel, std::string(png.begin(), png.end()));
    }
    // Problems come back in the result's error list, so a test has to look at that list before it
    // opens a bundle.
    pack::PackResult Pack() {
        pack::PackOptions o;
        o.content = content.Path().string();
        o.install = install.Path().string();
        o.version = "1.0.0.1";
        // The namespace has to be spelled out: inside the class the plain name finds this member,
        // which takes no arguments.
        return pack::Pack(o);
    }
    // Takes the bundle name without folder or extension. A failed load is recorded with EXPECT,
    // because ASSERT cannot be used in a function that returns a value; the null still reaches the
    // caller, which must check it before use.
    AssetBundle* Open(const std::string& bundle) {
        AssetBundle* b = AssetBundle::LoadFromFile((install.Path() / "resources" / (bundle + ".ab")).string());
        EXPECT_NE(b, nullptr) << bundle;
        return b;
    }

    // Kept apart from install so that a test can wipe the sources between runs without touching
    // the output folder.
    testsupport::TempDir content;
    testsupport::TempDir install;
};

// The folder icons.atlas is loaded as "UI/icons", without its suffix, from the same bundle as the
// loose panel image beside it. One name serves two asset types there: the atlas and its page
// texture.
TEST_F(WorldAssetsTest, AtlasFolderPacksItsImagesOntoOnePageWithTheirRectanglesAndSettings) {
    struct Case {
        const char* name;
        int w, h;
        Rgb color;
    };
    // Each image has its own colour and three of the four are not square, so a mixed-up image or
    // swapped width and height shows in the checks below.
    const Case images[] = {
        {"red", 8, 4, {255, 0, 0}}, {"green", 5, 5, {0, 255, 0}}, {"blue", 3, 7, {0, 0, 255}}, {"wide", 20, 2, {9, 99, 199}}};
    for (auto& im : images) WritePng(std::string("Assets/ABResources/UI/icons.atlas/") + im.name + ".png", im.w, im.h, im.color);
    // The border fits the 3x7 image: its first and third numbers take 1 + 1 = 2 of the width, the
    // others 2 + 3 = 5 of the height. Four different roles with unequal numbers also reveal most
    // swaps.
    Write("Assets/ABResources/UI/icons.atlas/blue.png.sprite.json", R"({"border": [1, 2, 1, 3], "pivot": [0, 1]})");
    WritePng("Assets/ABResources/UI/panel.png", 10, 10, {1, 2, 3});
    Write("Assets/ABResources/UI/panel.png.sprite.json", R"({"border": [3, 4, 3, 2]})");
    auto r = Pack();
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not read from
    // an empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];

    AssetBundle* ui = Open("assets_abresources_ui");
    ASSERT_NE(ui, nullptr);
    auto* atlas = ui->LoadAsset<SpriteAtlas>("Assets/ABResources/UI/icons");
    ASSERT_NE(atlas, nullptr);
    Texture2D* page = atlas->GetTexture();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, ui->LoadAsset<Texture2D>("Assets/ABResources/UI/icons")) << "the page is the atlas's own texture entry";
    EXPECT_LE(page->Width(), ATLAS_MAX_SIZE);
    ASSERT_EQ(atlas->SpriteCount(), 4);
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);

    std::vector<Rect> placed;
    for (auto& im : images) {
        SCOPED_TRACE(im.name);
        Sprite* s = atlas->GetSprite(im.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetTexture(), page) << "sprites of one atlas share its page, so they batch";
        Rect rect = s->GetRect();
        EXPECT_EQ(rect.width, im.w);
        EXPECT_EQ(rect.height, im.h);
        // Every pixel of the rectangle (counted from the bottom) is the image's colour, and the
        // padding ring around it is clear.
        for (int y = -1; y <= im.h; ++y)
            for (int x = -1; x <= im.w; ++x) {
                int px = static_cast<int>(rect.x) + x;
                // Sprite rectangles count y from the bottom, while this lookup counts rows from
                // the top, hence the flip. On a page 64 high, a rectangle at y = 2 has its lowest
                // row at 64 - 1 - 2 = 61, and y = -1 gives row 62, the padding below it.
                int row = page->Height() - 1 - (static_cast<int>(rect.y) + y);
                Color c = page->GetPixel(px, row);
                bool inside = x >= 0 && y >= 0 && x < im.w && y < im.h;
                if (inside) {
                    // Channels come back as 0 to 1. A tolerance of half a byte step allows float
                    // rounding but still fails when a channel is off by one.
                    ASSERT_NEAR(c.r * 255, im.color.r, 0.5) << x << "," << y;
                    ASSERT_NEAR(c.g * 255, im.color.g, 0.5) << x << "," << y;
                    ASSERT_NEAR(c.b * 255, im.color.b, 0.5) << x << "," << y;
                    ASSERT_EQ(c.a, 1.0f);
                } else {
                    ASSERT_EQ(c.a, 0.0f) << "padding at " << x << "," << y;
                }
            }
        // Two rectangles are apart when one ends at or before the start of the other on either
        // axis, so shared edges are allowed. Comparing with the earlier ones only still covers
        // each pair once.
        for (const Rect& o : placed)
            EXPECT_TRUE(rect.x + rect.width <= o.x || o.x + o.width <= rect.x || rect.y + rect.height <= o.y ||
                        o.y + o.height <= rect.y)
                << "overlaps another sprite";
        placed.push_back(rect);
    }
    Sprite* blue = atlas->GetSprite("blue");
    EXPECT_EQ(blue->GetBorder(), Vector4(1, 2, 1, 3));
    EXPECT_EQ(blue->GetPivot(), Vector2(0, 1));
    // Red has no settings file, so it shows the defaults: no border and a centred pivot.
    EXPECT_EQ(atlas->GetSprite("red")->GetBorder(), Vector4());
    EXPECT_EQ(atlas->GetSprite("red")->GetPivot(), Vector2(0.5f, 0.5f));

    auto* panel = ui->LoadAsset<Sprite>("Assets/ABResources/UI/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetBorder(), Vector4(3, 4, 3, 2));
    // Outside an atlas the sprite covers its whole image, starting at 0, 0.
    EXPECT_EQ(panel->GetRect(), (Rect{0, 0, 10, 10}));
    // The settings file is no asset of its own.
    EXPECT_FALSE(ui->Contains("Assets/ABResources/UI/panel.png.sprite"));

    // The atlas keeps its sprites and page through a sweep while it is held, and only then.
    ui->Unload(false);
    // Unload(false) drops the bundle but leaves its loaded assets, so from here this reference is
    // what keeps the atlas, and through it the sprites and page, out of the sweep.
    atlas->Retain();
    Assets::UnloadUnusedAssets();
    Step();
    ASSERT_NE(atlas->GetSprite("green"), nullptr);
    EXPECT_NE(atlas->GetTexture(), nullptr);
    // The handle does not keep the sprite alive. It is taken before the release because a plain
    // pointer could not be asked afterwards whether its object still exists.
    Handle<Sprite> green = atlas->GetSprite("green");
    atlas->Release();
    Assets::UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(green.IsAlive());
}

// The image goes into the bundle of its folder, but the material gets a bundle of its own, so its
// texture is a reference across bundles and must appear as a dependency in the manifest.
TEST_F(WorldAssetsTest, MaterialFileComesBackWithItsShaderValuesAndTexture) {
    WritePng("Assets/ABResources/UI/glow.png", 2, 2, {10, 20, 30});
    // The texture path is relative to Assets/ABResources. The values cover a full colour, a colour
    // without alpha, a single number and a pair; a pair is accepted for _Offset, though the
    // refusal test below shows it refused for _Color.
    Write("Assets/ABResources/Materials/glow.mat.json", R"({"shader": "QEN/UI/AdditiveColor", "properties": {
        "_Color": [1, 0.5, 0, 1], "_TintColor": [0, 1, 0], "_Power": 2.5, "_Offset": [1, 2], "_MainTex": "UI/glow.png"}})");
    auto r = Pack();
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];

    AssetBundle* resources = Open("resources");
    ASSERT_NE(resources, nullptr);
    // The manifest is itself an asset, stored in the bundle named "resources".
    auto* manifest = resources->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllDependencies("assets_abresources_materials_glow.mat"),
              std::vector<std::string>{"assets_abresources_ui"});

    // The texture's bundle is opened before the material is loaded, since the reference is
    // resolved against bundles that are already open; the last part of this test shows the result
    // without it.
    AssetBundle* ui = Open("assets_abresources_ui");
    AssetBundle* bundle = Open("assets_abresources_materials_glow.mat");
    ASSERT_TRUE(ui && bundle);
    auto* m = bundle->LoadAsset<Material>("Assets/ABResources/Materials/glow.mat");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ShaderName(), "QEN/UI/AdditiveColor");
    EXPECT_EQ(m->GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    // Three numbers make a colour whose alpha is filled in as 1.
    EXPECT_EQ(m->GetColor("_TintColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(m->GetFloat("_Power"), 2.5f);
    // The two numbers not given are filled with 0.
    EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 0, 0));
    EXPECT_EQ(m->GetTexture("_MainTex"), ui->LoadAsset<Texture2D>("Assets/ABResources/UI/glow"));

    // Without the texture's bundle the material still loads, its texture left unset.
    ui->Unload(true);
    // Unloading with true also destroys the loaded material, so the next load has to build it
    // again and cannot return the one that still had its texture.
    bundle->Unload(true);
    Step();
    testsupport::LogCapture log;
    bundle = Open("assets_abresources_materials_glow.mat");
    m = bundle->LoadAsset<Material>("Assets/ABResources/Materials/glow.mat");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m->GetFloat("_Power"), 2.5f);
}

// The three objects cover a layer given by name, one given by number and one left out.
TEST_F(WorldAssetsTest, TemplateObjectsKeepTheirLayerByNumberOrNameAndTheirTag) {
    // Project layers are named here, number first; the prefab's "Ground" is turned into 8 through
    // this entry.
    Write("builder.json", R"({"layers": {"8": "Ground"}})");
    Write("Assets/ABResources/Actors/hero.prefab", R"({"name": "Hero", "layer": "Ground", "tag": "Player",
        "children": [{"name": "Shadow", "layer": 2}, {"name": "Plain"}]})");
    auto r = Pack();
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    AssetBundle* b = Open("assets_abresources_actors_hero");
    ASSERT_NE(b, nullptr);
    auto* t = b->LoadAsset<Template>("Assets/ABResources/Actors/hero");
    ASSERT_NE(t, nullptr);
    SceneObject* hero = t->Instantiate();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetLayer(), 8);
    EXPECT_EQ(hero->GetTag(), "Player");
    EXPECT_EQ(hero->FindChild("Shadow")->GetLayer(), 2);
    // An object without a layer gets 0 and not its parent's 8, and the parent's tag is not passed
    // down either.
    EXPECT_EQ(hero->FindChild("Plain")->GetLayer(), 0);
    EXPECT_EQ(hero->FindChild("Plain")->GetTag(), "Untagged");
    // Instantiating puts the object into the scene, where it can be found by its tag.
    EXPECT_EQ(Scenes().FindWithTag("Player"), hero);
}

// Each row is a small content folder with one mistake. The expected text starts with the file or
// atlas folder at fault, so the message leads an author to it.
TEST_F(WorldAssetsTest, ContentToolRefusesBadSpriteSettingsAtlasesMaterialsAndLayersNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // text files besides the images
        std::vector<std::pair<std::string, std::pair<int, int>>> images;
        // Compared as a prefix, so the tool may add detail after it.
        std::string error;  // expected text of the first error
    };
    const std::string A = "Assets/ABResources/";
    // Some rows sit right at a limit. A border of 3 + 2 = 5 exceeds a width of 4, and 32 is the
    // first number past the last layer, 31. An image 4095 wide is below the page size of 4096 but
    // is refused, because the clear ring on both sides brings it to 4097. The row with a.png and
    // a.PNG relies on a file system that tells the two names apart. A prefab without a name is
    // reported under its file's name, "object a".
    const Case cases[] = {
        {"unknown settings member", {{A + "UI/a.png.sprite.json", R"({"borders": [1, 1, 1, 1]})"}}, {{A + "UI/a.png", {4, 4}}},
         A + "UI/a.png: sprite settings: unknown member \"borders\" of sprite settings"},
        {"border wider than the image", {{A + "UI/a.png.sprite.json", R"({"border": [3, 0, 2, 0]})"}}, {{A + "UI/a.png", {4, 4}}},
         A + "UI/a.png: sprite settings: sprite border outside its rectangle"},
        {"settings without their image", {{A + "UI/b.png.sprite.json", R"({"pivot": [0, 0]})"}}, {{A + "UI/a.png", {4, 4}}},
         A + "UI/b.png.sprite.json: settings for " + A + "UI/b.png, which does not exist"},
        {"other file in an atlas", {{A + "UI/x.atlas/notes.txt", "hi"}}, {{A + "UI/x.atlas/a.png", {4, 4}}},
         A + "UI/x.atlas: notes.txt: an atlas holds PNG images and their .sprite.json settings only"},
        {"atlas image larger than a page", {}, {{A + "UI/x.atlas/long.png", {4095, 1}}},
         A + "UI/x.atlas: long: image of 4095x1 pixels is larger than an atlas page of 4096x4096"},
        {"two atlas images of one name", {}, {{A + "UI/x.atlas/a.png", {4, 4}}, {A + "UI/x.atlas/a.PNG", {2, 2}}},
         A + "UI/x.atlas: a.png: another image is also named a"},
        {"atlas settings without image", {{A + "UI/x.atlas/b.png.sprite.json", "{}"}}, {{A + "UI/x.atlas/a.png", {4, 4}}},
         A + "UI/x.atlas: b.png.sprite.json: no image b.png for these settings"},
        {"material property of no type", {{A + "M/a.mat.json", R"({"shader": "UI/Grey", "properties": {"_On": true}})"}}, {},
         A + "M/a.mat.json: properties._On: unknown property type"},
        {"material colour of two numbers", {{A + "M/a.mat.json", R"({"shader": "UI/Grey", "properties": {"_Color": [1, 0]}})"}}, {},
         A + "M/a.mat.json: properties._Color: unknown property type"},
        {"material texture not in the content", {{A + "M/a.mat.json", R"({"shader": "UI/Grey", "properties": {"_MainTex": "UI/no.png"}})"}}, {},
         A + "M/a.mat.json: properties._MainTex: texture UI/no.png is not in the content"},
        {"material without shader", {{A + "M/a.mat.json", R"({"properties": {}})"}}, {},
         A + "M/a.mat.json: \"shader\" must name a shader"},
        {"material member unknown", {{A + "M/a.mat.json", R"({"shader": "UI/Grey", "props": {}})"}}, {},
         A + "M/a.mat.json: unknown member \"props\""},
        {"template layer of no name", {{A + "P/a.prefab", R"({"layer": "Nowhere"})"}}, {},
         A + "P/a.prefab: object a: \"layer\" must be a layer number (0 to 31) or the name of a layer"},
        {"template layer out of range", {{A + "P/a.prefab", R"({"layer": 32})"}}, {},
         A + "P/a.prefab: object a: \"layer\" must be a layer number (0 to 31) or the name of a layer"},
        {"project layer over a built-in one", {{"builder.json", R"({"layers": {"5": "Menus"}})"}}, {},
         "builder.json: layers.5: layer 5 is the built-in layer UI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left from the previous row would bring their own errors into this one, so the
        // content folder is emptied and made anew.
        fs::remove_all(content.Path());
        fs::create_directories(content.Path());
        for (auto& [path, text] : c.files) Write(path, text);
        for (auto& [path, size] : c.images) WritePng(path, size.first, size.second, {1, 1, 1});
        auto r = Pack();
        ASSERT_FALSE(r.errors.empty());
        // substr stops at the end of a shorter message instead of throwing, so a mismatch is
        // reported as a normal failure with the full error.
        EXPECT_EQ(r.errors[0].substr(0, c.error.size()), c.error) << r.errors[0];
    }
}

// Each image alone fits a page, so the failure comes from placing them together and not from the
// size check on a single image. Two side by side need 4200 pixels, as do three stacked, while two
// stacked would need only 2800 plus padding.
TEST_F(WorldAssetsTest, AtlasThatDoesNotFitOnePageIsRefused) {
    // Three tall images: at most one fits across a page of 4096, and three rows run past its height.
    for (const char* name : {"a", "b", "c"})
        WritePng(std::string("Assets/ABResources/UI/big.atlas/") + name + ".png", 2100, 1400, {5, 5, 5});
    auto r = Pack();
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0], "Assets/ABResources/UI/big.atlas: the images do not fit one atlas page of 4096x4096 pixels");
}

}  // namespace
