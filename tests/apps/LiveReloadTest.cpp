// Live reload end to end: the real content tool watching a content folder (its own process),
// the dev server's content server on loopback, and the player in this process stepped frame by
// frame while it follows the server's revisions.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.h"
#include "apps/devserver/ContentServer.h"
#include "apps/player/Player.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture.h"
#include "engine/core/Workers.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/boot/DEFINE.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/app/LiveReload.h"
#include "framework/luahost/LuaHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The game's start script. SEEN and CHANGES are globals so that Walker can write to them and Probe
// can read them. It calls Bump once itself, so the counter stands at 1 when a test begins and the
// first Bump from a test makes it 2. Boot waits for the printed line.
const char* const kApp = R"(
local Counter = require("Counter")
SEEN = {}
CHANGES = {}
engine.Live.OnChanged(function(names)
    for _, n in ipairs(names) do CHANGES[#CHANGES + 1] = n end
end)
PIC = Marrowby.ResourceManager.LoadSprite("UI/pic")
Marrowby.LuaBehaviour.Add(engine.SceneObject("Walker"), "Walker")
Counter.Bump()
print("test game ready")
return {}
)";

// The string Bump returns shows which code is running, and count shows whether state survived.
// Each version starts its own table at 0, so a reload that simply swapped tables would be visible
// as a count that fell back.
std::string CounterModule(const std::string& version) {
    return "local M = {count = 0}\nfunction M.Bump() M.count = M.count + 1 return \"" + version + "\" end\nreturn M\n";
}

// update writes the step in every frame, so SEEN.step changes only after a frame has run the new
// function. OnReload counts its calls, which lets a test tell one call from two.
std::string WalkerModule(const std::string& step, bool withReload) {
    std::string code = "function update() SEEN.step = \"" + step + "\" end\n";
    if (withReload) code += "function OnReload() SEEN.reloads = (SEEN.reloads or 0) + 1 end\n";
    return code;
}

// Makes a square of one opaque colour. The tests use channel values of 0 and 255, which read back
// as exactly 0.0 and 1.0 and can be compared without a tolerance.
std::vector<uint8_t> Png(uint8_t r, uint8_t g, uint8_t b, int side = 4) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::vector<uint8_t> png;
    engine::EncodePng(side, side, rgba, png);
    return png;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // Written beside and renamed, as editors save: the watcher sees one finished file.
    fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
    // For pic.png the temporary name is .pic.png.tmp. It lies in the same folder because a rename
    // replaces the target in one step only within one file system.
    FILE* f = std::fopen(temp.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    fs::rename(temp, path);
}

void WriteText(const fs::path& path, const std::string& text) { WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end())); }

// The data runs from content through the watcher process into install and server; http serves the
// server folder and live follows it. StartWatcher has to come before Boot, which starts the player
// from the packed install folder. Files meant for the first pack must be written before
// StartWatcher.
class LiveReloadTest : public testsupport::EngineTest {
protected:
    fs::path content, install, server;
    pid_t watcher = 0;
    std::string watchLog;
    std::unique_ptr<devserver::ContentServer> http;
    std::unique_ptr<Marrowby::LiveReload> live;

    void SetUp() override {
        EngineTest::SetUp();
        // An earlier protected boot in this process leaves its bundle-name map behind.
        Marrowby::SRC::abMap.reset();
        Marrowby::SRC::abStartIndex = 0;
        content = temp.Path() / "content";
        install = temp.Path() / "install";
        server = temp.Path() / "server";
        // The template supplies the rest of the game, including the MainScreen prefab that the
        // tests edit; the files written below are added to it.
        fs::copy(std::string(MARROWBY_TEST_DATA) + "/../templates/minimal", content, fs::copy_options::recursive);
        WriteText(content / "Assets/EmmyLua/src/APP.lua", kApp);
        WriteText(content / "Assets/EmmyLua/src/Counter.lua", CounterModule("v1"));
        WriteText(content / "Assets/EmmyLua/src/Walker.lua", WalkerModule("walk-v1", false));
        WriteBytes(content / "Assets/ABResources/UI/pic.png", Png(255, 0, 0));
        watchLog = (temp.Path() / "watch.log").string();
    }

    void TearDown() override {
        // live goes first because it talks to the server stopped below. The watcher has to end
        // before the base fixture is torn down, since it works in this test's temp folders.
        // Listeners are static and would otherwise reach the next test.
        live.reset();
        StopWatcher();
        if (http) http->Stop();
        Marrowby::LiveReload::ClearListeners();
        EngineTest::TearDown();
    }

    void StartWatcher() {
        std::string exe = std::string(MARROWBY_BIN_DIR) + "/marrowby-pack";
        std::vector<std::string> args = {exe,        "--watch",    content.string(), "--install", install.string(),
                                         "--server", server.string(), "--version",   "1.0.0.1"};
        // posix_spawn wants a null-terminated array of mutable pointers. They point into the
        // strings of args, so args must not change from here on.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output is opened onto the log first, then standard error is made a copy of it,
        // so both streams end up in one file. Truncating gives each watcher a fresh log, and
        // counts of its lines start at zero.
        posix_spawn_file_actions_addopen(&actions, 1, watchLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn returns the error number itself and 0 on success; the child's id is stored
        // in watcher.
        ASSERT_EQ(posix_spawn(&watcher, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Boot reads the install folder next and relies on the first pack being there once this
        // line has appeared.
        ASSERT_TRUE(WaitForWatchLog("watch: watching")) << testsupport::ReadFile(watchLog);
    }

    void StopWatcher() {
        // Zero means that no watcher runs. Passing it on would be harmful, since kill with process
        // id 0 signals the caller's whole process group.
        if (watcher <= 0) return;
        kill(watcher, SIGTERM);
        int status = 0;
        // Polls for up to about five seconds instead of blocking, so a tool that ignores the
        // signal cannot hang the test. The waitpid call that returns the id also reaps the child.
        for (int i = 0; i < 5000 && waitpid(watcher, &status, WNOHANG) != watcher; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        watcher = 0;
    }

    // Counts matches in the whole log since the watcher started, so a caller waiting for a
    // repeated message passes the running total: the second refused save waits for 2, not 1.
    bool WaitForWatchLog(const std::string& text, size_t times = 1) {
        for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
            std::string log = testsupport::ReadFile(watchLog);
            size_t n = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
            if (n >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Steps the player's frames (with the live reload between them) until `done` holds; the
    // network runs in real time, so the wait is bounded in real time as well.
    template <class Pred>
    bool Run(Pred done, double seconds = 20) {
        // A condition that never holds turns this into a timed wait that keeps the game running;
        // the tests use it that way with 0.1 and 0.5 seconds.
        for (auto until = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < until;) {
            if (done()) return true;
            DrainWorkers();
            Step();
            // live is null until Boot has created it.
            if (live) live->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    // Boots the game from the install folder the watcher wrote and follows the server.
    void Boot() {
        http = std::make_unique<devserver::ContentServer>(server.string());
        // When there is no newer revision, the server holds a poll open for this many seconds
        // before it answers.
        http->SetLiveWait(1);
        std::string error;
        ASSERT_TRUE(http->Start("127.0.0.1", 0, error)) << error;
        Marrowby::Player::Options options;
        options.install = install.string();
        options.persistent = (temp.Path() / "data/persistent").string();
        Marrowby::Player::BuildStartScenes(options);
        // The URL contains the port picked by Start, so this cannot come earlier.
        live = std::make_unique<Marrowby::LiveReload>(http->Url());
        ASSERT_TRUE(Run([&] { return log.Contains("test game ready"); })) << Dump();
        // The two numbers could also be equal before the first answer, hence the test for at least
        // 1. After this the applied revision is settled, and SaveAndApply can wait for it to rise.
        ASSERT_TRUE(Run([&] { return live->AnnouncedRevision() >= 1 && live->AppliedRevision() == live->AnnouncedRevision(); }));
    }

    // The text a Lua expression evaluates to in the running game.
    std::string Probe(const std::string& expression) {
        // Clearing the log makes the first probe line the answer to this call. It also drops
        // everything logged before, so a test has to check for other log lines before it probes.
        log.Clear();
        auto r = Marrowby::LuaHost::Instance().Run("print('probe=' .. tostring(" + expression + "))", "probe");
        EXPECT_TRUE(r.ok) << r.error;
        // The prefix is six characters long: "probe=v1" gives "v1". The expression really runs, so
        // probing Bump() also raises the counter.
        for (auto& line : log.Lines())
            if (line.text.starts_with("probe=")) return line.text.substr(6);
        return "(no answer)";
    }

    // Saves a change and steps frames until the player applied the revision it makes; returns
    // the wall time from the save to the applied revision.
    double SaveAndApply(const std::function<void()>& save) {
        // Read before the save; read afterwards, it could already be the new revision and the wait
        // would never end.
        int before = live->AppliedRevision();
        auto saved = Clock::now();
        save();
        EXPECT_TRUE(Run([&] { return live->AppliedRevision() > before; })) << Dump();
        return std::chrono::duration<double>(Clock::now() - saved).count();
    }

    bool HasLineStarting(const std::string& prefix) const {
        for (auto& line : log.Lines())
            if (line.text.starts_with(prefix)) return true;
        return false;
    }

    // gtest evaluates a streamed message only when the check fails, so passing checks do not pay
    // for reading the log. The player's part begins at the last Probe, which cleared the earlier
    // lines.
    std::string Dump() const {
        std::string out = "watch tool:\n" + testsupport::ReadFile(watchLog) + "\nplayer:\n";
        for (auto& line : log.Lines()) out += line.text + "\n";
        return out;
    }

    // Gives null when the picture has no loaded entry or the entry holds no sprite. The tests
    // compare the returned pointer to see whether a reload kept the same object.
    engine::Texture2D* PictureTexture() {
        auto* entry = Marrowby::ResourceManager::FindLoaded("Assets/ABResources/UI/pic", engine::AssetKind::Sprite);
        auto* sprite = entry ? dynamic_cast<engine::Sprite*>(entry->_asset.Get()) : nullptr;
        return sprite ? sprite->GetTexture() : nullptr;
    }
};

}  // namespace

TEST_F(LiveReloadTest, SavedModuleImageAndTemplateReachTheRunningGame) {
    StartWatcher();
    Boot();
    EXPECT_EQ(Probe("require('Counter').Bump()"), "v1");
    // One call came from the start script and one from the probe above.
    EXPECT_EQ(Probe("require('Counter').count"), "2");
    // Walker writes the value in its update, so frames have to pass before it is there.
    ASSERT_TRUE(Run([&] { return Probe("SEEN.step") == "walk-v1"; }));
    engine::Texture2D* texture = PictureTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixel(0, 0).r, 1.0f);

    // A module's function: the table in package.loaded keeps its identity and its state.
    ASSERT_TRUE(Marrowby::LuaHost::Instance().Run("HELD = require('Counter')", "probe").ok);
    double luaSeconds = SaveAndApply([&] { WriteText(content / "Assets/EmmyLua/src/Counter.lua", CounterModule("v2")); });
    // Boot settled on revision 1, so the first save makes 2. This has to stand before the next
    // Probe, which clears the log.
    EXPECT_TRUE(HasLineStarting("live: revision 2 applied in ")) << Dump();
    EXPECT_EQ(Probe("HELD.Bump()"), "v2");
    // The count was 2 before the save and the new Bump made it 3, so the 0 in the saved file did
    // not overwrite the live value.
    EXPECT_EQ(Probe("HELD.count"), "3");
    EXPECT_EQ(Probe("HELD == require('Counter')"), "true");
    // Listeners get the module's path in the content folder without the .lua ending.
    EXPECT_EQ(Probe("CHANGES[#CHANGES]"), "Assets/EmmyLua/src/Counter");
    std::printf("[ live     ] saved Lua module live in the player after %.0f ms\n", luaSeconds * 1000);

    // A behaviour's module: new update function, OnReload called.
    SaveAndApply([&] { WriteText(content / "Assets/EmmyLua/src/Walker.lua", WalkerModule("walk-v2", true)); });
    EXPECT_EQ(Probe("SEEN.reloads"), "1");
    ASSERT_TRUE(Run([&] { return Probe("SEEN.step") == "walk-v2"; }));

    // An image's pixels: the same texture object shows the new picture.
    double imageSeconds = SaveAndApply([&] { WriteBytes(content / "Assets/ABResources/UI/pic.png", Png(0, 0, 255, 1024)); });
    // The pointer was taken before the save. The same object has grown from 4 to 1024 pixels a
    // side, so whoever holds it sees the new picture.
    EXPECT_EQ(PictureTexture(), texture);
    EXPECT_EQ(texture->Width(), 1024);
    EXPECT_EQ(texture->GetPixel(0, 0).r, 0.0f);
    EXPECT_EQ(texture->GetPixel(0, 0).b, 1.0f);
    std::printf("[ live     ] saved 1024x1024 image live in the player after %.0f ms\n", imageSeconds * 1000);

    // A template: the next instantiation uses the new one.
    const fs::path prefab = content / "Assets/ABResources/UI/MainScreen.prefab";
    std::string text = testsupport::ReadFile(prefab.string());
    ASSERT_NE(text.find("My first game"), std::string::npos);
    // "My first game" is 13 characters long. The replacement works on a copy, while the position
    // is looked up in the unchanged text.
    SaveAndApply([&] { WriteText(prefab, std::string(text).replace(text.find("My first game"), 13, "Changed title")); });
    EXPECT_EQ(Probe("Marrowby.PrefabManager.Load('UI/MainScreen', nil, true):Find('Title'):GetComponent('Text').text"),
              "Changed title");
}

TEST_F(LiveReloadTest, RepackedAtlasMovesItsSpritesInPlaceAndDownloadsAreRecorded) {
    // The folder of images is packed as one atlas, which the game loads by the folder's name. Both
    // images are written before the watcher starts so that the first pack has them.
    const fs::path atlasFolder = content / "Assets/ABResources/UI/icons.atlas";
    WriteBytes(atlasFolder / "a.png", Png(255, 0, 0));
    WriteBytes(atlasFolder / "b.png", Png(0, 255, 0));
    StartWatcher();
    Boot();
    auto* atlas = Marrowby::ResourceManager::Load<engine::SpriteAtlas>("UI/icons.atlas", "", true);
    ASSERT_NE(atlas, nullptr) << Dump();
    engine::Sprite* icon = atlas->GetSprite("b");
    ASSERT_NE(icon, nullptr);
    // An image on a canvas shows the sprite.
    auto* canvas = engine::SceneObject::Create("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* holder = engine::SceneObject::Create("icon");
    holder->SetParent(canvas);
    auto* image = holder->AddComponent<engine::Image>();
    image->SetSprite(icon);
    // Gives the canvas some frames to build the image's mesh before its coordinates are measured.
    Run([] { return false; }, 0.1);
    // The smallest u of the mesh is the sprite's left edge on its page. The search starts at 1, so
    // an empty mesh gives 1.
    auto uvLeft = [&] {
        float u = 1;
        for (auto& v : image->GetMesh().vertices) u = std::min(u, v.uv.x);
        return u;
    };
    // Both are copies, because the reload changes the sprite and the mesh in place and the old
    // values would be gone.
    const engine::Rect before = icon->GetRect();
    const float uvBefore = uvLeft();

    // The atlas repacked with a larger first image: the second one moves on a larger page.
    SaveAndApply([&] { WriteBytes(atlasFolder / "a.png", Png(0, 0, 255, 16)); });
    EXPECT_EQ(atlas->GetSprite("b"), icon) << "the same sprite object";
    EXPECT_EQ(Marrowby::ResourceManager::Load<engine::SpriteAtlas>("UI/icons.atlas", "", true), atlas);
    const engine::Rect after = icon->GetRect();
    EXPECT_TRUE(after.x != before.x || after.y != before.y) << "still at " << after.x << "," << after.y;
    // Only a.png grew, so b keeps its width of 4 while its position changes.
    EXPECT_EQ(after.width, 4);
    engine::Texture2D* page = icon->GetTexture();
    ASSERT_NE(page, nullptr);
    // The pixel read below lies one in from the sprite's lower left corner. Row y + 1 from the
    // bottom is row height - 2 - y from the top: on a page 32 high with y = 8 that is row 22.
    EXPECT_GE(page->Width(), 16);
    // (Rectangles count rows from the bottom, the pixels from the top.)
    EXPECT_EQ(page->GetPixel(static_cast<int>(after.x) + 1, page->Height() - 2 - static_cast<int>(after.y)).g, 1.0f)
        << "the sprite's new place shows it";
    Run([] { return false; }, 0.1);
    // The left edge in texture coordinates is x divided by the page width, so x = 16 on a page 32
    // wide would give 0.5.
    EXPECT_FLOAT_EQ(uvLeft(), after.x / static_cast<float>(page->Width())) << "the image's mesh follows the new rectangle";
    EXPECT_NE(uvLeft(), uvBefore);

    // The downloaded copy's manifest lists what the live reload fetched: the server's entries,
    // so the next boot's update has nothing to fetch again.
    Marrowby::ManifestDisk::Flush();
    const std::string localText = testsupport::ReadFile(Marrowby::SRC::Local.folder + "/" + Marrowby::DEFINE::SRCJSON);
    ASSERT_FALSE(localText.empty()) << "no manifest written in " << Marrowby::SRC::Local.folder;
    auto local = Marrowby::SRCMain::FromJson(localText);
    auto served = Marrowby::SRCMain::FromJson(testsupport::ReadFile((server / Marrowby::DEFINE::SRCJSON).string()));
    // Goes through the server's list, so an entry missing from the local manifest fails the test,
    // while an additional local one would not.
    for (const auto& entry : *served.entries) {
        SCOPED_TRACE(entry.RelativeName);
        auto at = std::find_if(local.entries->begin(), local.entries->end(),
                               [&](const Marrowby::SRCEntry& e) { return e.RelativeName == entry.RelativeName; });
        ASSERT_NE(at, local.entries->end());
        EXPECT_TRUE(at->SameFile(entry));
    }
}

TEST_F(LiveReloadTest, BrokenSavesAreReportedAndChangeNothing) {
    StartWatcher();
    Boot();
    ASSERT_EQ(Probe("require('Counter').Bump()"), "v1");
    // Nothing in this test may move the player past this revision.
    const int revision = live->AppliedRevision();

    struct Case {
        const char* what;
        fs::path file;
        std::string text;
        std::string report;  // what the tool prints
    };
    const std::string prefab = testsupport::ReadFile((content / "Assets/ABResources/UI/MainScreen.prefab").string());
    std::string wrongField = prefab;
    wrongField.replace(wrongField.find("\"text\": \"My first game\""), 24, "\"noSuchField\": 1");
    const Case cases[] = {
        {"a Lua syntax error", content / "Assets/EmmyLua/src/Counter.lua", "local M = {}\nfunction M.Bump(\nreturn M\n",
         "Assets/EmmyLua/src/Counter.lua:3:"},
        {"a template with a wrong field", content / "Assets/ABResources/UI/MainScreen.prefab", wrongField,
         "Assets/ABResources/UI/MainScreen.prefab:"},
    };
    // Each case adds one refusal and, after the file is put back, one "no change" line, so the
    // same running total serves both waits.
    size_t reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = testsupport::ReadFile(c.file.string());
        WriteText(c.file, c.text);
        ++reports;
        ASSERT_TRUE(WaitForWatchLog("watch: not published", reports)) << Dump();
        EXPECT_NE(testsupport::ReadFile(watchLog).find(c.report), std::string::npos) << Dump();
        // The player stays on the last good revision and keeps running its code.
        Run([] { return false; }, 0.5);
        EXPECT_EQ(live->AppliedRevision(), revision);
        // The marker in the server tree must not move either, or the player would be told of a
        // revision that was never packed.
        EXPECT_EQ(testsupport::ReadFile((server / Marrowby::LiveReload::REVISION_FILE).string()), std::to_string(revision));
        EXPECT_EQ(Probe("require('Counter').Bump()"), "v1");
        // Putting the old text back makes the content equal to what was last published. The tool
        // packs again and finds nothing new, and the next case starts from a good state.
        WriteText(c.file, before);
        ASSERT_TRUE(WaitForWatchLog("no change to publish", reports)) << Dump();
    }
}

TEST_F(LiveReloadTest, ModuleThatFailsToRunKeepsItsOldTable) {
    StartWatcher();
    Boot();
    ASSERT_EQ(Probe("require('Counter').Bump()"), "v1");
    // It compiles (so it is published) but raises when run.
    SaveAndApply([&] {
        WriteText(content / "Assets/EmmyLua/src/Counter.lua", "local M = {}\nerror('broken on purpose')\nreturn M\n");
    });
    // The revision counts as applied although one of its modules raised an error, which is why
    // SaveAndApply returns here.
    EXPECT_TRUE(HasLineStarting("live: module Counter kept its old table: Assets/EmmyLua/src/Counter.lua:2: broken on purpose"))
        << Dump();
    EXPECT_EQ(Probe("require('Counter').Bump()"), "v1");
    // The start script and the two probes made three calls, all on the old table.
    EXPECT_EQ(Probe("require('Counter').count"), "3");
}

TEST_F(LiveReloadTest, ModuleWithReloadHookCarriesItsOwnState) {
    StartWatcher();
    Boot();
    ASSERT_EQ(Probe("require('Counter').Bump()"), "v1");
    // __reload(old) decides: it is called with the live table, then every new field is copied.
    SaveAndApply([&] {
        WriteText(content / "Assets/EmmyLua/src/Counter.lua",
                  "local M = {count = 100}\nfunction M.__reload(old) M.count = M.count + old.count end\n"
                  "function M.Bump() M.count = M.count + 1 return 'v3' end\nreturn M\n");
    });
    // The live count was 2 after the start script and one probe, and the hook added it to the new
    // table's 100. Without a hook the live value would have stayed, as in the first test.
    EXPECT_EQ(Probe("require('Counter').count"), "102");
    EXPECT_EQ(Probe("require('Counter').Bump()"), "v3");
    EXPECT_EQ(Probe("require('Counter').count"), "103");
}

TEST_F(LiveReloadTest, ServerHoldsTheLongPollUntilANewRevision) {
    fs::create_directories(server);
    // No watcher or player takes part here; the test writes the revision marker by hand.
    WriteText(server / Marrowby::LiveReload::REVISION_FILE, "4");
    devserver::ContentServer content(server.string());
    content.SetLiveWait(0.3);
    std::string error;
    ASSERT_TRUE(content.Start("127.0.0.1", 0, error)) << error;
    // Returns the body and the seconds the request took. The read timeout of 30 seconds is longer
    // than any hold set in this test, so the client does not give up first.
    auto get = [&](const std::string& query) {
        auto started = Clock::now();
        httplib::Client client("127.0.0.1", content.Port());
        client.set_read_timeout(30, 0);
        auto answer = client.Get("/live" + query);
        std::string body = answer ? answer->body : std::string("(no answer)");
        return std::pair{body, std::chrono::duration<double>(Clock::now() - started).count()};
    };
    // The caller is behind, so the answer comes at once; staying under 0.25 seconds shows that the
    // 0.3 second hold was not used.
    auto [now, quick] = get("?after=3");
    EXPECT_EQ(now, "{\"revision\":4}");
    EXPECT_LT(quick, 0.25);
    // The caller already has revision 4, so the request is held for the full time and then
    // answered with the same number.
    auto [same, held] = get("?after=4");
    EXPECT_EQ(same, "{\"revision\":4}");
    EXPECT_GE(held, 0.3);
    // The delay gives the request below time to arrive and wait before the marker changes.
    std::thread publish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WriteText(server / Marrowby::LiveReload::REVISION_FILE, "5");
    });
    content.SetLiveWait(10);
    auto [next, waited] = get("?after=4");
    publish.join();
    EXPECT_EQ(next, "{\"revision\":5}");
    // The hold is now 10 seconds, so an answer in under 5 was caused by the new marker and not by
    // the hold running out.
    EXPECT_LT(waited, 5.0);
    content.Stop();
}

TEST(LiveReleaseBuild, RefusesLive) {
    testsupport::LogCapture log;
    testsupport::TempDir temp;
    struct Case {
        const char* builder;  // nullptr: no builder.json
        bool allowed;
    };
    // Only an explicit true refuses live reload; a missing file, a missing field and false all
    // allow it.
    const Case cases[] = {{nullptr, true}, {"{}", true}, {"{\"release\": false}", true}, {"{\"release\": true}", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.builder ? c.builder : "(none)");
        // Starts each case with an empty folder, so that a builder.json from the case before
        // cannot decide this one.
        fs::remove_all(temp.Path() / "install");
        fs::create_directories(temp.Path() / "install");
        if (c.builder) testsupport::WriteFile(temp / "install/builder.json", c.builder);
        Marrowby::Player::Options options;
        options.install = temp / "install";
        options.live = std::string("http://127.0.0.1:1");
        EXPECT_EQ(Marrowby::Player::CheckDevelopmentOptions(options), c.allowed);
        // Without a live address even the release build passes: the check refuses the option, not
        // the build.
        options.live.clear();
        EXPECT_TRUE(Marrowby::Player::CheckDevelopmentOptions(options));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "--live refused: builder.json marks this build as release"));
}
