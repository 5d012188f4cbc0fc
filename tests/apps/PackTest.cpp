/*
 * Tests the packing tool by running its command line, mostly inside the test process, on the demo
 * content or a changed copy, then examining what it wrote. Results are checked from two sides: the
 * files themselves, with zlib and OpenSSL used directly for sizes and checksums, and the engine's
 * own loaders, which must open the bundles and find working assets in them. The fixture keeps the
 * output and error text of a run beside its folders, so a test runs the tool first and then reads
 * the streams and the disk. Further tests cover repeatable output, protected installs, extension
 * content, and the messages and clean folders that failures must leave.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "apps/pack/Pack.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "PackTestSupport.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using packtest::kDemo;

// Reads the file as raw bytes, so that bundles can be compared, hashed and inflated.
std::vector<uint8_t> Read(const fs::path& p) {
    std::string s = testsupport::ReadFile(p.string());
    return {s.begin(), s.end()};
}

// Decompresses a zlib stream into a buffer of 1 << 20 = 1048576 bytes. `size` goes in as the
// capacity and comes back as the real length. Damaged input or a result larger than the buffer
// gives an empty vector, so a demo bundle growing past that size would show up here as a mismatch.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z) {
    std::vector<uint8_t> out(1 << 20);
    uLongf size = out.size();
    if (uncompress(out.data(), &size, z.data(), z.size()) != Z_OK) return {};
    out.resize(size);
    return out;
}

// Computes the lower-case hex digest with OpenSSL directly, so the manifest's MD5 is checked
// against a second implementation path. Each byte needs two digits and a terminating zero, hence
// the three-character buffer; 16 digest bytes give 32 characters.
std::string Md5(const std::vector<uint8_t>& d) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(d.data(), d.size(), md, &n, EVP_md5(), nullptr);
    char hex[3];
    std::string s;
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", md[i]);
        s += hex;
    }
    return s;
}

// An authored template of `depth` levels, each object the only child of the one above.
std::string NestedTemplate(int depth) {
    // The innermost object is a plain {} and each further level wraps it once, so depth 1 gives {}
    // and depth 3 gives {"children":[{"children":[{}]}]}.
    std::string text;
    for (int i = 1; i < depth; ++i) text += R"({"children":[)";
    text += "{}";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text;
}

// Tests share this fixture for its temporary folder and for the two streams, which hold the text
// of the tool's run for the checks that follow.
class PackTest : public testsupport::EngineTest {
protected:

    // Runs the command line in-process; returns the exit code and keeps the output.
    int Run(std::vector<std::string> args) {
        return packtest::RunPackCommand(std::move(args), out, err);
    }
    // A copy of the demo content to change.
    fs::path Content() {
        // fs::copy without an overwrite option fails on files that already exist, so a test that
        // calls this more than once must remove the content folder in between.
        fs::path c = temp.Path() / "content";
        fs::copy(kDemo, c, fs::copy_options::recursive);
        return c;
    }
    std::ostringstream out, err;
};

// The names written by the packer must be the ones a loader works out from an asset path. An asset
// name loses its extension; a bundle name is the lower-case path with slashes turned into
// underscores, and with `true` the last path part is dropped, so images of one folder share a
// bundle.
TEST(PackNaming, FollowsTheLoaderRule) {
    EXPECT_EQ(pack::AssetNameOf("UI/Login/bg.png"), "Assets/ABResources/UI/Login/bg");
    // The cut is made at a dot even when it stands in a folder name, so everything after "ver1" is
    // lost, including the file name.
    EXPECT_EQ(pack::AssetNameOf("UI/ver1.2/bg"), "Assets/ABResources/UI/ver1");
    EXPECT_EQ(pack::BundleNameOf("Assets/ABResources/UI/Login/bg", true), "assets_abresources_ui_login");
    EXPECT_EQ(pack::BundleNameOf("Assets/ABResources/UI/Login/bg", false), "assets_abresources_ui_login_bg");
    EXPECT_EQ(pack::BundleNameOf("bg", true), "bg");
    EXPECT_EQ(pack::BundleNameOf("/bg", true), "_bg") << "a slash at position 0 does not make a folder";
}

TEST_F(PackTest, DemoContentGivesInstallFolderServerTreeAndManifest) {
    fs::path install = temp.Path() / "install", server = temp.Path() / "server";
    ASSERT_EQ(Run({kDemo.string(), "--install", install.string(), "--server", server.string(), "--version", "1.0.2.7"}), 0)
        << err.str();
    EXPECT_NE(out.str().find("[8/8] resources"), std::string::npos) << "progress per bundle";

    // Listed in sorted order, because the list is compared by index with the manifest's entries
    // and as a whole with GetAllAssetBundles below.
    const std::vector<std::string> bundles = {"assets_abresources_config_server",
                                              "assets_abresources_jsondata_forbiddenwords",
                                              "assets_abresources_jsondata_holdab",
                                              "assets_abresources_text_welcome",
                                              "assets_abresources_ui_login", "assets_abresources_ui_login_loginpanel",
                                              "code", "resources"};
    for (auto& b : bundles) EXPECT_TRUE(fs::exists(install / "resources" / (b + ".ab"))) << b;
    for (auto f : {"launcher.png", "logo.png", "loginbg.png", "appID.txt", "builder.json"})
        EXPECT_TRUE(fs::exists(install / f)) << f;
    EXPECT_EQ(testsupport::ReadFile((install / "version.txt").string()), "1.0.2.7");
    EXPECT_EQ(testsupport::ReadFile((server / "version.txt").string()), "1.0.2.7");

    // src.json: stored form, one entry per bundle describing the served (compressed) file.
    std::string srcText = testsupport::ReadFile((install / "src.json").string());
    // The two copies match here because the demo run has neither extension content nor patches,
    // the two things that make them differ.
    EXPECT_EQ(srcText, testsupport::ReadFile((server / "src.json").string()));
    EXPECT_TRUE(srcText.starts_with(R"({"assetType":-2,"version":{"m_Series":[1,0,2,7]},"description":"","tag":"","entries":[{"RelativeName":"resources/assets_abresources_config_server","Size":)"));
    EXPECT_TRUE(srcText.ends_with(R"(],"extras":[]})"));
    EXPECT_EQ(srcText.find(' '), std::string::npos);
    auto src = nlohmann::json::parse(srcText);
    ASSERT_EQ(src["entries"].size(), bundles.size());
    for (size_t i = 0; i < bundles.size(); ++i) {
        auto& e = src["entries"][i];
        EXPECT_EQ(e["RelativeName"], "resources/" + bundles[i]);
        // RelativeName carries no extension, so .ab is added to reach the file. Size, MD5 and crc
        // describe the compressed server file, while the install folder holds the uncompressed
        // bundle; inflating the first must therefore give the second.
        auto served = Read(server / (e["RelativeName"].get<std::string>() + ".ab"));
        EXPECT_EQ(e["Size"].get<int64_t>(), static_cast<int64_t>(served.size()));
        EXPECT_EQ(e["MD5"], Md5(served));
        EXPECT_EQ(e["crc"].get<uint64_t>(), crc32(0, served.data(), static_cast<uInt>(served.size())));
        EXPECT_EQ(Inflate(served), Read(install / "resources" / (bundles[i] + ".ab"))) << bundles[i];
    }

    // The engine reads what the tool wrote.
    auto open = [&](const std::string& b) { return AssetBundle::LoadFromFile((install / "resources" / (b + ".ab")).string()); };
    auto* manifest = open("resources")->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The panel uses images from the login folder, so its bundle depends on that folder's image
    // bundle, which itself depends on nothing.
    EXPECT_EQ(manifest->GetAllDependencies("assets_abresources_ui_login_loginpanel"),
              std::vector<std::string>{"assets_abresources_ui_login"});
    EXPECT_TRUE(manifest->GetAllDependencies("assets_abresources_ui_login").empty());
    EXPECT_EQ(manifest->GetAllAssetBundles(), bundles);

    auto* lua = open("code")->LoadAsset<LuaAsset>("Assets/EmmyLua/src/APP");
    ASSERT_NE(lua, nullptr);
    EXPECT_NE(std::string(lua->bytes.begin(), lua->bytes.end()).find("return APP"), std::string::npos);
    auto* hold = open("assets_abresources_jsondata_holdab")->LoadAsset<TextAsset>("Assets/ABResources/JsonData/holdab");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(nlohmann::json::parse(hold->Text())["names"][0], "assets_abresources_ui_login");

    // Opened before the panel is instantiated and kept in use, because the check on Background
    // compares pointers: the panel must refer to the very sprite loaded from this bundle, not to
    // an equal copy.
    AssetBundle* images = open("assets_abresources_ui_login");
    auto* bg = images->LoadAsset<Sprite>("Assets/ABResources/UI/Login/bg");
    ASSERT_NE(bg, nullptr);
    // Packed images can be loaded as a texture as well as a sprite, from names without an
    // extension.
    EXPECT_NE(images->LoadAsset<Texture2D>("Assets/ABResources/UI/Login/button"), nullptr);
    auto* panel = open("assets_abresources_ui_login_loginpanel")->LoadAsset<Template>("Assets/ABResources/UI/Login/LoginPanel");
    ASSERT_NE(panel, nullptr);
    SceneObject* copy = panel->Instantiate();
    EXPECT_EQ(copy->GetName(), "LoginPanel(Clone)");
    ASSERT_NE(copy->Find("Background"), nullptr);
    EXPECT_EQ(copy->Find("Background")->GetComponent<Image>()->GetSprite(), bg);
    // Find takes a path, so this also proves that the parent and child structure survived packing.
    SceneObject* button = copy->Find("Menu/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<Image>()->GetSprite()->GetName(), "button");
    EXPECT_EQ(button->GetComponent<Image>()->GetSprite()->GetBorder(), (Vector4{18, 18, 18, 18}))
        << "the sprite's settings file gives its borders";
}

// Assets compile and bundles are written on several threads: one thread and many give the same
// files, byte for byte, plain and protected.
TEST_F(PackTest, SameContentGivesIdenticalBytes) {
    // The first pass packs plainly and the second with head info "AB". The value is part of the
    // folder names too, so the passes do not mix their output.
    for (std::string headInfo : {"", "AB"}) {
        SCOPED_TRACE("head info \"" + headInfo + "\"");
        fs::path a = temp.Path() / ("a" + headInfo), b = temp.Path() / ("b" + headInfo);
        // An empty value leaves the option out altogether instead of passing an empty argument.
        std::vector<std::string> head = headInfo.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--head-info", headInfo};
        // The two runs differ in thread count and in --quiet; neither may influence a single
        // written byte.
        std::vector<std::string> one = {kDemo.string(), "--install", (a / "i").string(), "--server", (a / "s").string(),
                                        "--version", "1.0.0.1", "--quiet", "--jobs", "1"};
        std::vector<std::string> many = {kDemo.string(), "--install", (b / "i").string(), "--server", (b / "s").string(),
                                         "--version", "1.0.0.1", "--jobs", "8"};
        one.insert(one.end(), head.begin(), head.end());
        many.insert(many.end(), head.begin(), head.end());
        ASSERT_EQ(Run(one), 0) << err.str();
        EXPECT_TRUE(out.str().empty()) << "--quiet prints nothing";
        ASSERT_EQ(Run(many), 0) << err.str();
        size_t files = 0;
        // This loop only finds files that differ from, or are absent in, the second tree. Files
        // that exist only in the second tree are caught by comparing the counts afterwards.
        for (auto& e : fs::recursive_directory_iterator(a)) {
            if (!e.is_regular_file()) continue;
            ++files;
            fs::path other = b / fs::relative(e.path(), a);
            EXPECT_EQ(Read(e.path()), Read(other)) << other;
        }
        size_t otherFiles = 0;
        for (auto& e : fs::recursive_directory_iterator(b)) otherFiles += e.is_regular_file();
        EXPECT_EQ(otherFiles, files);
        // Guards against two empty or nearly empty trees passing as identical.
        EXPECT_GT(files, 10u);
    }
}

// A run that fails after its bundles were written (here: an earlier version that cannot be
// read) leaves no file behind, neither the bundles nor their unfinished copies.
TEST_F(PackTest, FailedRunLeavesNoBundles) {
    // An existing folder without a src.json passes as a path but cannot be read as an earlier
    // version, which makes the run fail.
    fs::path noVersion = temp.Path() / "empty";
    fs::create_directories(noVersion);
    const fs::path install = temp.Path() / "i", server = temp.Path() / "s";
    EXPECT_EQ(Run({kDemo.string(), "--install", install.string(), "--server", server.string(), "--version", "1.0.0.2",
                   "--previous", noVersion.string(), "--quiet"}),
              1);
    EXPECT_NE(err.str().find("no src.json"), std::string::npos) << err.str();
    // Counts regular files only, so empty directories may remain. The existence test is needed
    // because the iterator throws on a folder that was never made.
    size_t left = 0;
    for (const fs::path& root : {install, server})
        if (fs::exists(root))
            for (auto& e : fs::recursive_directory_iterator(root)) left += e.is_regular_file();
    EXPECT_EQ(left, 0u);
}

TEST_F(PackTest, HeadInfoWritesProtectedInstallFolder) {
    // Mixes ASCII with one character that takes three bytes in UTF-8, so a count of characters, 4,
    // differs from the count of bytes, 3 + 3 = 6.
    const std::string head = "hdr头";  // 6 bytes
    fs::path install = temp.Path() / "install";
    ASSERT_EQ(Run({kDemo.string(), "--install", install.string(), "--version", "1.2.3.4", "--head-info", head}), 0) << err.str();
    // With head info, files such as version.txt are stored compressed under a name that starts
    // with the head info and an underscore, and the plain name must not exist beside them.
    EXPECT_FALSE(fs::exists(install / "version.txt"));
    auto inflated = Inflate(Read(install / (head + "_version.txt")));
    EXPECT_EQ(std::string(inflated.begin(), inflated.end()), "1.2.3.4");
    EXPECT_FALSE(Inflate(Read(install / (head + "_src.json"))).empty());
    EXPECT_EQ(Inflate(Read(install / (head + "_logo.png"))), Read(kDemo / "logo.png"));
    // builder.json keeps its plain name and readable form, and it records the head info that the
    // other names are built from.
    EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile((install / "builder.json").string()))["ABHeadInfo"], head);

    auto mapBytes = Inflate(Read(install / (head + "_abcast.json")));
    auto map = nlohmann::json::parse(mapBytes);
    // rfind with position 0 tests for a prefix. The raw text is checked because the order of
    // members is lost once it is parsed.
    EXPECT_EQ(std::string(mapBytes.begin(), mapBytes.end()).rfind(R"({"headInfo":)", 0), 0u);
    EXPECT_EQ(map["headInfo"], head);
    ASSERT_EQ(map["origin"].size(), map["now"].size());
    // origin and now are parallel lists: the stored name of a bundle is at the index of its
    // original name. The search ends at origin.size() if "code" is absent, so the assertion must
    // come before now is indexed.
    size_t code = 0;
    for (; code < map["origin"].size(); ++code)
        if (map["origin"][code] == "code") break;
    ASSERT_LT(code, map["origin"].size());
    fs::path stored = install / "resources" / (map["now"][code].get<std::string>() + ".ab");
    EXPECT_FALSE(fs::exists(install / "resources" / "code.ab"));
    // The length passed is in bytes, 6 here. Opening succeeds under the stored name, yet the
    // bundle still reports its original name, code.
    AssetBundle* b = AssetBundle::LoadFromFile(stored.string(), head.size());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BundleName(), "code");
    EXPECT_NE(b->LoadAsset<LuaAsset>("Assets/EmmyLua/src/APP"), nullptr);
}

TEST_F(PackTest, ExtensionFoldersAreServedAsExtrasAndNotInstalled) {
    fs::path content = Content();
    // The demo logo serves as a valid image for the new files; its picture does not matter, but
    // unreadable data would stop the run.
    const std::string png = testsupport::ReadFile((kDemo / "logo.png").string());
    testsupport::WriteFile((content / "Assets/ABResources/Story/Chapter2/intro.txt").string(), "chapter two");
    testsupport::WriteFile((content / "Assets/ABResources/Story/Chapter2/scene.png").string(), png);
    testsupport::WriteFile((content / "Assets/ABResources/Icons/sword.png").string(), png);
    testsupport::WriteFile((content / "Assets/ABResources/Icons/shield.png").string(), png);
    // This template lies outside the extension folders but uses an image inside one. That is
    // allowed and yields a warning, not a failure, so the run below still returns 0.
    testsupport::WriteFile((content / "Assets/ABResources/UI/Hud.prefab").string(),
                           R"({"components":[{"type":"engine.Image","fields":{"sprite":{"asset":"Icons/sword.png"}}}]})");
    // Covers the forms a list may take: a comment, a blank line, a folder with or without a
    // trailing slash, and the per-asset mark after the path.
    testsupport::WriteFile((content / "extras.txt").string(), "# downloaded while playing\nStory/Chapter2\n\nIcons/  per-asset\n");
    fs::path install = temp.Path() / "install", server = temp.Path() / "server";
    ASSERT_EQ(Run({content.string(), "--install", install.string(), "--server", server.string(), "--version", "1.0.0.2"}), 0)
        << err.str();
    EXPECT_NE(err.str().find("warning: Assets/ABResources/UI/Hud.prefab: refers to extension content (bundle "
                             "assets_abresources_icons_sword)"),
              std::string::npos)
        << err.str();

    // Images of a per-asset folder get a bundle each; the rest of the folders follow the usual rule.
    const std::vector<std::string> extras = {"assets_abresources_icons_shield", "assets_abresources_icons_sword",
                                             "assets_abresources_story_chapter2", "assets_abresources_story_chapter2_intro"};
    // Cuts the leading "resources/" from each RelativeName, which leaves bare bundle names to
    // compare with.
    auto names = [](const nlohmann::json& list) {
        std::vector<std::string> out;
        for (auto& e : list) out.push_back(e["RelativeName"].get<std::string>().substr(std::string("resources/").size()));
        return out;
    };
    auto served = nlohmann::json::parse(testsupport::ReadFile((server / "src.json").string()));
    auto installed = nlohmann::json::parse(testsupport::ReadFile((install / "src.json").string()));
    // scene.png goes into the bundle of its folder, Chapter2, while intro.txt gets its own. Icons
    // is marked per-asset, so its two images make two bundles, four extras in all.
    EXPECT_EQ(names(served["extras"]), extras);
    EXPECT_EQ(installed["entries"], served["entries"]);
    EXPECT_TRUE(installed["extras"].empty()) << "the install folder has no extension content";
    for (auto& b : names(served["entries"])) EXPECT_TRUE(fs::exists(install / "resources" / (b + ".ab"))) << b;
    for (auto& b : extras) {
        EXPECT_FALSE(fs::exists(install / "resources" / (b + ".ab"))) << b;
        EXPECT_TRUE(fs::exists(server / "resources" / (b + ".ab"))) << b;
    }
    auto* manifest = AssetBundle::LoadFromFile((install / "resources/resources.ab").string())
                         ->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The installed dependency manifest names the extension bundle although its file is only on
    // the server, so a loader can learn what has to be fetched first.
    EXPECT_EQ(manifest->GetAllDependencies("assets_abresources_ui_hud"), std::vector<std::string>{"assets_abresources_icons_sword"});

    // A per-asset image bundle holds the texture and the sprite under the asset's own name.
    std::string error;
    // Server files are compressed, so the bundle is inflated in memory and opened from those bytes
    // instead of from its path. The 0 fits a bundle packed without head info.
    auto archive = BundleArchive::FromBytes(Inflate(Read(server / "resources/assets_abresources_icons_sword.ab")), 0, error);
    ASSERT_NE(archive, nullptr) << error;
    AssetBundle* sword = AssetBundle::Open(archive);
    EXPECT_EQ(sword->GetAllAssetNames(), std::vector<std::string>{"Assets/ABResources/Icons/sword"});
    EXPECT_NE(sword->LoadAsset<Sprite>("Assets/ABResources/Icons/sword"), nullptr);
}

// Each case puts one faulty file into a fresh copy of the demo content. The run must return 1,
// name the file and the exact place in its message, and write no install folder.
TEST_F(PackTest, BadContentIsReportedWithFileAndExitCode) {
    struct Case {
        const char* what;
        const char* file;  // relative to the content folder
        std::string content;
        std::string message;  // expected in the error output
    };
    // The table keeps panel.c_str() as a bare pointer, so this string must stay alive and
    // unchanged for as long as the cases are used.
    const std::string panel = "Assets/ABResources/UI/Login/LoginPanel.prefab";
    const std::vector<Case> cases = {
        {"unreadable image", "Assets/ABResources/UI/Login/bg.png", "not a png",
         "error: Assets/ABResources/UI/Login/bg.png: unreadable image"},
        {"unreadable install image", "logo.png", "garbage", "error: logo.png: unreadable image"},
        {"malformed template", panel.c_str(), "{\"name\": ", "error: " + panel + ": not valid JSON"},
        {"missing asset", panel.c_str(),
         R"({"components":[{"type":"engine.Image","fields":{"sprite":{"asset":"UI/Login/nothing.png"}}}]})",
         "error: " + panel + ": object LoginPanel: engine.Image.sprite: asset UI/Login/nothing.png (Sprite) does not exist in the content"},
        {"missing object", "Assets/ABResources/UI/Ref.prefab",
         R"({"components":[{"type":"test.Link","fields":{"target":{"object":"ghost"}}}]})",
         "error: Assets/ABResources/UI/Ref.prefab: object Ref: test.Link.target: refers to object id ghost, which is not in this template"},
        {"behaviour module not in the code", "Assets/ABResources/UI/Badge.prefab",
         R"({"components":[{"type":"Marrowby.LuaBehaviour","fields":{"luaModule":"UI.Nothing"}}]})",
         "error: Assets/ABResources/UI/Badge.prefab: object Badge: Marrowby.LuaBehaviour.luaModule: module UI.Nothing is not in the code bundle"},
        {"injection of a missing object", "Assets/ABResources/UI/Badge.prefab",
         R"({"components":[{"type":"Marrowby.LuaBehaviour","fields":{"injections":{"label":{"object":"ghost"}}}}]})",
         "error: Assets/ABResources/UI/Badge.prefab: object Badge: Marrowby.LuaBehaviour.injections.label: refers to object id ghost, which is not in this template"},
        {"injections not a map", "Assets/ABResources/UI/Badge.prefab",
         R"({"components":[{"type":"Marrowby.LuaBehaviour","fields":{"injections":[]}}]})",
         "error: Assets/ABResources/UI/Badge.prefab: object Badge: Marrowby.LuaBehaviour.injections: expected {\"<name>\": {\"object\": \"<id>\"} or null, ...}"},
        {"line-up of the wrong shape", "Assets/ABResources/UI/Battle.prefab",
         R"({"components":[{"type":"Marrowby.TestBattle","fields":{"heroes":[{"id":1,"hp":3}]}}]})",
         "error: Assets/ABResources/UI/Battle.prefab: object Battle: Marrowby.TestBattle.heroes: unknown unit member \"hp\""},
        {"unknown component", panel.c_str(), R"({"components":[{"type":"game.Nope"}]})",
         "error: " + panel + ": object LoginPanel: unknown component type game.Nope"},
        {"unknown field", panel.c_str(), R"({"components":[{"type":"engine.Image","fields":{"alpha":1}}]})",
         "error: " + panel + ": object LoginPanel: engine.Image.alpha: no such field"},
        {"wrong value", panel.c_str(), R"({"components":[{"type":"engine.Image","fields":{"color":"red"}}]})",
         "error: " + panel + ": object LoginPanel: engine.Image.color: expected [r, g, b, a]"},
        {"typo in member", panel.c_str(), R"({"childs":[]})", "error: " + panel + ": object LoginPanel: unknown member \"childs\""},
        {"duplicate id", panel.c_str(), R"({"id":"a","children":[{"id":"a"}]})",
         "error: " + panel + ": /children[0]: object id a is used twice"},
        {"Lua syntax", "Assets/EmmyLua/src/Broken.lua", "local = 1", "error: Assets/EmmyLua/src/Broken.lua:"},
        {"bundle name collision", "Assets/ABResources/UI/Login.json", "{}",
         "error: Assets/ABResources/UI/Login.json: bundle name assets_abresources_ui_login is also made by the images of its folder"},
        {"per-asset bundle collision", "Assets/ABResources/Text/welcome.json", "{}",
         "error: Assets/ABResources/Text/welcome.txt: bundle name assets_abresources_text_welcome is also made by Assets/ABResources/Text/welcome.json"},
        {"asset name collision", "Assets/ABResources/UI/Login/bg.PNG", testsupport::ReadFile((kDemo / "logo.png").string()),
         "error: Assets/ABResources/UI/Login/bg.png: asset name Assets/ABResources/UI/Login/bg is also made by Assets/ABResources/UI/Login/bg.PNG"},
        {"no extension", "Assets/ABResources/Text/README", "x",
         "error: Assets/ABResources/Text/README: file has no extension"},
        {"broken builder.json", "builder.json", "[1]", "error: builder.json: not a JSON object"},
        {"nested too deep", panel.c_str(), NestedTemplate(engine::MAX_TEMPLATE_DEPTH + 1),
         "error: " + panel + ": objects are nested deeper than 1024 levels"},
        {"extension folder missing", "extras.txt", "Story/Nowhere\n", "error: extras.txt:1: no folder Assets/ABResources/Story/Nowhere"},
        {"extension path escaping", "extras.txt", "# above the assets\n../Assets\n",
         "error: extras.txt:2: \"../Assets\" is not a folder path below Assets/ABResources"},
        {"extension folder twice", "extras.txt", "UI/Login\nUI/Login/ per-asset\n", "error: extras.txt:2: UI/Login is listed twice"},
    };
    // A component with an object field, for the reference cases.
    struct Link : Component {
        // Must match the name given at registration and in the "missing object" template.
        std::string TypeName() const override { return "test.Link"; }
        Handle<SceneObject> target;
    };
    // Has to run before the loop: without it the "missing object" case would stop at an unknown
    // component type and never reach the check of the object id.
    ComponentRegistry::Get().Register<Link>("test.Link").Field(
        "target", FieldType::Object, [](const Link& l) { return FieldValue(l.target); },
        [](Link& l, const FieldValue& v) { l.target = std::get<Handle<SceneObject>>(v); });

    for (auto& c : cases) {
        // Content() cannot copy over existing files, and the fault of the previous case must not
        // remain to cause this one's error.
        fs::remove_all(temp.Path() / "content");
        fs::path content = Content();
        testsupport::WriteFile((content / c.file).string(), c.content);
        fs::path install = temp.Path() / "install";
        // Clears anything an earlier case may have left, so one failing case does not make the
        // later checks on this folder fail too.
        fs::remove_all(install);
        EXPECT_EQ(Run({content.string(), "--install", install.string(), "--version", "1.0.0.1"}), 1) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << "\n" << err.str();
        EXPECT_FALSE(fs::exists(install)) << c.what << ": nothing is written on error";
    }

    // Faults in the arguments themselves: a version part that is not a number and an absent
    // content folder return 1, while leaving out a required option returns 2.
    EXPECT_EQ(Run({kDemo.string(), "--install", (temp.Path() / "i").string(), "--version", "1.0.x.1"}), 1);
    EXPECT_NE(err.str().find("is not a version a.b.c.d"), std::string::npos);
    EXPECT_EQ(Run({(temp.Path() / "none").string(), "--install", (temp.Path() / "i").string(), "--version", "1.0.0.1"}), 1);
    EXPECT_NE(err.str().find("content folder not found"), std::string::npos);
    EXPECT_EQ(Run({kDemo.string(), "--version", "1.0.0.1"}), 2) << "missing --install";
}

// Starts the built program to show that the error reaches the process exit status and the real
// standard error, which in-process runs cannot prove.
TEST_F(PackTest, ExecutableExitsNonZeroOnBadContent) {
    fs::path content = Content();
    testsupport::WriteFile((content / "Assets/ABResources/UI/Login/bg.png").string(), "broken");
    std::string cmd = std::string(MARROWBY_BIN_DIR) + "/marrowby-pack " + content.string() + " --install " +
                      (temp.Path() / "i").string() + " --version 1.0.0.1 2>" + (temp.Path() / "err.txt").string();
    // This is the raw wait status; it is enough to know that it is not zero, since the exact code
    // is checked in the in-process cases.
    int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(testsupport::ReadFile((temp.Path() / "err.txt").string()).find("UI/Login/bg.png: unreadable image"),
              std::string::npos);
}

}  // namespace

// The accepting side of the depth limit: exactly MAX_TEMPLATE_DEPTH levels must pack and load
// again, while one level more is refused in the bad content cases. Together they pin the limit
// from both sides and keep packer and engine in agreement.
TEST_F(PackTest, TemplatesMayNestAsDeepAsTheEngineReads) {
    fs::path content = Content();
    const std::string panel = "Assets/ABResources/UI/Login/LoginPanel";
    // Replaces the demo panel, so the result lands in the panel's usual bundle.
    testsupport::WriteFile((content / (panel + ".prefab")).string(), NestedTemplate(engine::MAX_TEMPLATE_DEPTH));
    fs::path install = temp.Path() / "install";
    ASSERT_EQ(Run({content.string(), "--install", install.string(), "--version", "1.0.0.1"}), 0) << err.str();
    AssetBundle* bundle =
        AssetBundle::LoadFromFile((install / "resources" / "assets_abresources_ui_login_loginpanel.ab").string());
    ASSERT_NE(bundle, nullptr);
    auto* tpl = bundle->LoadAsset<Template>(panel);
    ASSERT_NE(tpl, nullptr);
    // Each level holds one object, so the number of objects loaded equals the depth, and a lost or
    // cut-off level would lower it.
    EXPECT_EQ(tpl->Data().objects.size(), static_cast<size_t>(engine::MAX_TEMPLATE_DEPTH));
}
