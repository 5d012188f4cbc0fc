// Font files of the content folder become font assets with their settings file: packed, loaded
// through the bundle reader and used with their fallbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "PackTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/text/Font.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// System fonts at fixed paths. Where one is not installed, copy_file throws and the test fails.
// The .ttc is a collection, which is what allows a face other than 0 to be chosen below.
const char* const kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAssetTest : public testsupport::EngineTest {
protected:
    // Builds the content folder anew on each call, so settings or broken fonts written for one
    // case cannot affect the next. It also means that a test must write its extra files after this
    // call.
    fs::path Content() {
        fs::path c = temp.Path() / "content";
        fs::remove_all(c);
        fs::copy(packtest::kDemo, c, fs::copy_options::recursive);
        fs::create_directories(c / "Assets/ABResources/Fonts");
        fs::copy_file(kLatin, c / "Assets/ABResources/Fonts/latin.ttf");
        fs::copy_file(kCjk, c / "Assets/ABResources/Fonts/cjk.ttc");
        return c;
    }
    // Returns the exit code of the pack command, 0 for success; the messages go to out and err,
    // which the tests print when a check fails.
    int Run(const fs::path& content, const fs::path& install) {
        return packtest::RunPackCommand({content.string(), "--install", install.string(), "--version", "1.0.0.1", "--quiet"},
                                        out, err);
    }
    AssetBundle* Open(const fs::path& install, const std::string& bundle) {
        return AssetBundle::LoadFromFile((install / "resources" / (bundle + ".ab")).string());
    }
    std::ostringstream out, err;
};

TEST_F(FontAssetTest, PacksFontsWithTheirFallbacksAndLoadsThem) {
    fs::path content = Content();
    // The settings file lies beside its font and is named after the full file name plus
    // .font.json, so latin.ttf has latin.ttf.font.json.
    testsupport::WriteFile((content / "Assets/ABResources/Fonts/latin.ttf.font.json").string(),
                           R"({"fallbacks": ["Assets/ABResources/Fonts/cjk.ttc"]})");
    testsupport::WriteFile((content / "Assets/ABResources/Fonts/cjk.ttc.font.json").string(), R"({"face": 1})");
    const fs::path install = temp.Path() / "install";
    ASSERT_EQ(Run(content, install), 0) << err.str();
    EXPECT_FALSE(fs::exists(install / "resources" / "assets_abresources_fonts_latin.ttf.font.ab"))
        << "the settings file is not an asset of its own";

    auto* manifest = Open(install, "resources")->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The fallback named in the settings becomes a bundle dependency, which tells a loader to open
    // the cjk bundle along with the latin one.
    EXPECT_EQ(manifest->GetAllDependencies("assets_abresources_fonts_latin"),
              std::vector<std::string>{"assets_abresources_fonts_cjk"});

    // Both bundles are open before the latin font is loaded, since its fallback lies in the other
    // bundle.
    AssetBundle* cjkBundle = Open(install, "assets_abresources_fonts_cjk");
    AssetBundle* latinBundle = Open(install, "assets_abresources_fonts_latin");
    ASSERT_NE(cjkBundle, nullptr);
    ASSERT_NE(latinBundle, nullptr);
    auto* latin = latinBundle->LoadAsset<Font>("Assets/ABResources/Fonts/latin");
    ASSERT_NE(latin, nullptr);
    auto* cjk = cjkBundle->LoadAsset<Font>("Assets/ABResources/Fonts/cjk");
    ASSERT_NE(cjk, nullptr);
    EXPECT_EQ(latin->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(cjk->FaceIndex(), 1) << "the settings file's face of the collection";
    // Compares pointers: the fallback has to be the same object that loading from the cjk bundle
    // returns, not a second copy of the font.
    ASSERT_EQ(latin->Fallbacks(), std::vector<Font*>{cjk});
    // DejaVu Sans has no glyph for this character, so the search moves on to the fallback. For 'A'
    // the font itself has one, and the fallback must not be used.
    EXPECT_EQ(latin->FontFor(U'中'), cjk);
    EXPECT_EQ(latin->FontFor(U'A'), latin);
}

TEST_F(FontAssetTest, RefusesBadFontsAndSettings) {
    // One refused input: file is relative to Assets/ABResources, and error is the message expected
    // after the "error: " prefix.
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        std::string error;
    };
    // Faces are counted from 0, so face 3 does not exist in latin.ttf, and a font without settings
    // is tried with face 0, as broken.otf shows. The second case names the font by its short path,
    // without Assets/ABResources/, and is still recognised as the font itself.
    const std::vector<Case> cases = {
        {"unknown fallback", "Fonts/latin.ttf.font.json", R"({"fallbacks": ["Fonts/none.ttf"]})",
         "Assets/ABResources/Fonts/latin.ttf: font settings: fallback Fonts/none.ttf is not a font of the content folder"},
        {"own fallback", "Fonts/latin.ttf.font.json", R"({"fallbacks": ["Fonts/latin.ttf"]})",
         "Assets/ABResources/Fonts/latin.ttf: font settings: a font cannot be its own fallback"},
        {"missing face", "Fonts/latin.ttf.font.json", R"({"face": 3})",
         "Assets/ABResources/Fonts/latin.ttf: not a scalable font file, or no face 3 in it"},
        {"settings not an object", "Fonts/latin.ttf.font.json", "[1]",
         "Assets/ABResources/Fonts/latin.ttf: font settings: not a JSON object"},
        {"not a font", "Fonts/broken.otf", "not a font at all",
         "Assets/ABResources/Fonts/broken.otf: not a scalable font file, or no face 0 in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path content = Content();
        testsupport::WriteFile((content / "Assets/ABResources" / c.file).string(), c.content);
        // A single bad font makes the whole command fail with 1, though the rest of the demo
        // content is fine.
        EXPECT_EQ(Run(content, temp.Path() / "refused"), 1);
        // Searches within the output instead of comparing all of it, so other messages may stand
        // around the expected one.
        EXPECT_NE(err.str().find("error: " + c.error), std::string::npos) << err.str();
    }
}

}  // namespace
