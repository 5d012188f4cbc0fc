// Asset kinds registered outside the engine's folder go through the content tool and the bundle
// reader like the engine's own; content files of no kind are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/pack/Pack.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "PackTestSupport.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using packtest::kDemo;

// A kind defined here, as a later folder would: an atlas file names one image of the content and
// the loaded atlas holds that image's texture, from the image's own bundle.
class TestAtlas : public Asset {
public:
    static constexpr AssetKind KIND = static_cast<AssetKind>(900);  // the tests' range
    explicit TestAtlas(Texture2D* texture) : texture(texture) {}
    AssetKind Kind() const override { return KIND; }
    // Reports the texture as something the atlas refers to; an empty handle adds nothing.
    void CollectReferences(std::vector<Asset*>& out) const override {
        if (auto* t = texture.Get()) out.push_back(t);
    }
    Handle<Texture2D> texture;
};

// Registers the kind with its four steps. At pack time compile turns the file into a payload; at
// load time decode turns the payload into a dependency, dependencies names it to the loader, and
// materialize builds the atlas from the loaded texture.
void RegisterTestAtlas() {
    // The static local registers the kind once per process, however often this is called, and
    // keeps the result for the assertion below.
    static bool registered = [] {
        AssetKindInfo k;
        k.kind = TestAtlas::KIND;
        k.name = "TestAtlas";
        k.extensions = {".atlas"};
        // File: the image's path below Assets/ABResources. Payload: "<bundle>\n<asset name>".
        k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
            // The whole file is the path, with nothing trimmed, so a trailing newline would become
            // part of the name looked up.
            std::string path(src.bytes.begin(), src.bytes.end());
            auto image = out.FindByPath(path, AssetKind::Texture);
            if (!image) {
                error = "texture " + path + " does not exist in the content";
                return false;
            }
            // Records that the atlas needs the image's bundle. The test reads this back from the
            // manifest as the atlas bundle's one dependency.
            out.UseBundle(image->bundle);
            // For UI/Login/bg.png this is assets_abresources_ui_login, a newline, then
            // Assets/ABResources/UI/Login/bg.
            std::string payload = image->bundle + "\n" + image->name;
            out.Add(TestAtlas::KIND, std::vector<uint8_t>(payload.begin(), payload.end()));
            return true;
        };
        k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
            std::string text(payload.begin(), payload.end());
            // Only the first newline separates: what precedes it is the bundle and all that
            // follows is the asset name. A payload without one is refused.
            size_t cut = text.find('\n');
            if (cut == std::string::npos) {
                error = "malformed atlas";
                return nullptr;
            }
            return std::make_unique<DecodedValue<AssetDependency>>(
                AssetDependency{text.substr(0, cut), text.substr(cut + 1), AssetKind::Texture, true});
        };
        // The static_cast relies on decode returning this DecodedValue type and no other; change
        // the two together.
        k.dependencies = [](const DecodedAsset& d, std::string_view) {
            return std::vector<AssetDependency>{static_cast<const DecodedValue<AssetDependency>&>(d).value};
        };
        k.materialize = [](DecodedAsset&, const MaterializeContext& c, std::string&) -> std::unique_ptr<Asset> {
            // Index 0 is the single entry listed by the dependencies step. Should the asset not be
            // a Texture2D, the dynamic_cast gives the atlas a null texture.
            return std::make_unique<TestAtlas>(dynamic_cast<Texture2D*>(c.dependencies[0]));
        };
        return AssetKinds::Register(std::move(k));
    }();
    // ASSERT_TRUE returns from this helper only, so a failure is recorded but the calling test
    // goes on.
    ASSERT_TRUE(registered);
}

class AssetKindTableTest : public testsupport::EngineTest {
protected:
    // Gives the command's exit value, which the tests expect to be 0 for a finished pack and 1 for
    // a refused one.
    int Run(std::vector<std::string> args) {
        return packtest::RunPackCommand(std::move(args), out, err);
    }
    // Makes a fresh copy of the demo content, wiping an earlier one, so that a test can add or
    // change files without touching the shared demo.
    fs::path Content() {
        fs::path c = temp.Path() / "content";
        fs::remove_all(c);
        fs::copy(kDemo, c, fs::copy_options::recursive);
        return c;
    }
    // The bundle "resources" is read from install/resources/resources.ab.
    AssetBundle* Open(const std::string& bundle) {
        return AssetBundle::LoadFromFile((install / "resources" / (bundle + ".ab")).string());
    }
    // The base class, and with it temp, is constructed first, so this initialiser can use it.
    fs::path install = temp.Path() / "install";
    std::ostringstream out, err;
};

// The names below must match what packing derives from the paths: the atlas has a bundle of its
// own, while the image's bundle is named after its folder.
const char* const kAtlasFile = "Assets/ABResources/UI/Atlases/login.atlas";
const char* const kAtlasName = "Assets/ABResources/UI/Atlases/login";
const char* const kAtlasBundle = "assets_abresources_ui_atlases_login";
const char* const kImages = "assets_abresources_ui_login";

// Takes one atlas through a pack, a load that must fail, a load that works, an asynchronous load
// and a pack that is refused.
TEST_F(AssetKindTableTest, KindRegisteredOutsideTheEnginePacksAndLoads) {
    // Has to come before the pack; otherwise .atlas would be an extension of no kind and the file
    // would be packed as Text.
    RegisterTestAtlas();
    fs::path content = Content();
    testsupport::WriteFile((content / kAtlasFile).string(), "UI/Login/bg.png");
    ASSERT_EQ(Run({content.string(), "--install", install.string(), "--version", "1.0.0.1", "--quiet"}), 0) << err.str();

    auto* manifest = Open("resources")->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllDependencies(kAtlasBundle), std::vector<std::string>{kImages})
        << "the compile step's bundle use reaches the manifest";

    // Its dependency's bundle is not open yet: the atlas fails and says what is missing.
    AssetBundle* atlases = Open(kAtlasBundle);
    ASSERT_NE(atlases, nullptr);
    EXPECT_EQ(atlases->LoadAsset(kAtlasName, TestAtlas::KIND), nullptr);
    // The message names the asset that failed first and then the dependency that stopped it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle " + std::string(kAtlasBundle) + ": cannot load " + kAtlasName +
                                                  ": asset Assets/ABResources/UI/Login/bg (Texture) of bundle " +
                                                  kImages + " is not available"));

    // With this bundle open the same atlas load succeeds. The texture pointer is kept to check
    // that the atlas holds this very object and not a second copy.
    AssetBundle* images = Open(kImages);
    auto* texture = images->LoadAsset<Texture2D>("Assets/ABResources/UI/Login/bg");
    ASSERT_NE(texture, nullptr);
    auto* atlas = atlases->LoadAsset<TestAtlas>(kAtlasName);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture.Get(), texture);
    EXPECT_EQ(atlas->GetName(), "login");
    EXPECT_EQ(AssetKindName(TestAtlas::KIND), "TestAtlas");

    // The asynchronous path decodes on a worker and makes the asset on a later frame.
    atlases->Unload(true);
    // Only the atlas bundle was unloaded and is opened anew; the image bundle stays open, so the
    // dependency can be met.
    atlases = Open(kAtlasBundle);
    auto request = atlases->LoadAssetAsync(kAtlasName, TestAtlas::KIND);
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    // An assertion, because the next line dereferences the asset; a failure prints the request's
    // own error.
    ASSERT_NE(request->GetAsset<TestAtlas>(), nullptr) << request->Error();
    EXPECT_EQ(request->GetAsset<TestAtlas>()->texture.Get(), texture);

    // The compile step's refusal names the file.
    testsupport::WriteFile((content / kAtlasFile).string(), "UI/Login/none.png");
    // A folder of its own keeps this run away from the install whose bundles are still open.
    EXPECT_EQ(Run({content.string(), "--install", (temp.Path() / "again").string(), "--version", "1.0.0.1"}), 1);
    EXPECT_NE(err.str().find(std::string("error: ") + kAtlasFile + ": texture UI/Login/none.png does not exist in the content"),
              std::string::npos)
        << err.str();
}

// Tries the same stray file in both modes: packed as text with a warning by default, refused with
// an error under --strict.
TEST_F(AssetKindTableTest, FilesOfNoKindAreReportedAndRefusedWhenStrict) {
    fs::path content = Content();
    const std::string notes = "Assets/ABResources/Text/notes.md";
    testsupport::WriteFile((content / notes).string(), "# notes");

    ASSERT_EQ(Run({content.string(), "--install", install.string(), "--version", "1.0.0.1", "--quiet"}), 0) << err.str();
    EXPECT_NE(err.str().find("warning: " + notes + ": no asset kind is made from \".md\" files, packed as Text"),
              std::string::npos)
        << err.str();
    // For this file the bundle name is its path in lower case, with underscores for slashes and no
    // extension, while the asset name keeps its case.
    auto* text = Open("assets_abresources_text_notes")->LoadAsset<TextAsset>("Assets/ABResources/Text/notes");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "# notes");

    // Must be a folder no earlier run has written, or the check that nothing was created would
    // fail.
    fs::path strictInstall = temp.Path() / "strict";
    EXPECT_EQ(Run({content.string(), "--install", strictInstall.string(), "--version", "1.0.0.1", "--strict"}), 1);
    EXPECT_NE(err.str().find("error: " + notes + ": no asset kind is made from \".md\" files (--strict refuses them)"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(strictInstall)) << "nothing is written on error";

    // The demo content uses only registered kinds, so it packs under --strict.
    fs::remove(content / notes);
    // The same folder can be used again because the refused run did not create it.
    EXPECT_EQ(Run({content.string(), "--install", strictInstall.string(), "--version", "1.0.0.1", "--strict", "--quiet"}), 0)
        << err.str();
}

}  // namespace
