// Scripts' file and web access, tried the way downloaded hostile scripts would: every call runs in
// the player's own script environment.
#include <gtest/gtest.h>

#include <filesystem>

#include "BootTestSupport.h"
#include "framework/Startup.h"
#include "engine/core/Folders.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/MicrophoneManager.h"
#include "framework/audio/VoiceMessageManager.h"
#include "framework/boot/QENIOSync.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/luahost/LuaHost.h"
#include "support/EngineFixture.h"

using namespace Marrowby;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {
// Gives each test its own install, persistent and cache folders plus a folder outside them, and
// publishes their paths as Lua globals so that script snippets can build file names from them.
// Refusal and Allowed then run snippets in the script host and check that they fail or succeed.
class ScriptFileAccessTest : public testsupport::EngineTest {
protected:
    // The base class comes first because the paths below are built from its temp folder. The
    // Define calls come last because they already run Lua code in the host.
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        LuaHost::Instance().Locate("scripts");
        // This folder is a sibling of install, persistent and cache, so a path such as
        // PERSISTENT/../outside really reaches it and a refusal cannot be explained by a missing
        // file.
        outside = temp / "outside";
        WriteFile(outside + "/secret.txt", "secret");
        // The two install files differ in what scripts may do: builder.json must stay hidden from
        // them, while version.txt can be read but not written.
        WriteFile(temp / "install/builder.json", R"({"strKeyPrefix":"ABCDEFGHIJKLMNOPQRST"})");
        WriteFile(temp / "install/version.txt", "1.0.0.0");
        fs::create_directories(temp / "persistent");
        fs::create_directories(temp / "cache");
        Define("OUTSIDE", outside);
        Define("INSTALL", temp / "install");
        Define("PERSISTENT", temp / "persistent");
        Define("CACHE", temp / "cache");
    }
    void TearDown() override {
        LuaHost::Instance().Shutdown();
        // Host is static and scripts can set it, so it is emptied here to keep one test's address
        // out of the next.
        SRCFixer::Host.clear();
        EngineTest::TearDown();
    }
    // The value goes into a Lua long string, where backslashes and quotes are taken literally. A
    // value containing two closing brackets in a row would end the string early. A failed ASSERT
    // leaves only this function, not the test that called it.
    void Define(const std::string& name, const std::string& value) {
        ASSERT_TRUE(LuaHost::Instance().Run(name + " = [[" + value + "]]", "setup").ok);
    }
    // Runs a call that must fail; returns its error message.
    std::string Refusal(const std::string& call) {
        // The chunk fails in either case: with the call's own message if it was refused, or with
        // 'no error' if it went through. The check on r.ok therefore does not tell the two apart;
        // the caller must look for the expected text in the returned message. Level 0 keeps Lua
        // from adding a position to the rethrown message.
        auto r = LuaHost::Instance().Run("local ok, e = pcall(function() " + call +
                                             " end) assert(not ok, 'no error') error(tostring(e), 0)",
                                         "hostile");
        EXPECT_FALSE(r.ok);
        return r.error;
    }
    void Allowed(const std::string& code) {
        auto r = LuaHost::Instance().Run(code, "allowed");
        EXPECT_TRUE(r.ok) << r.error;
    }
    std::string outside;
};
}  // namespace

TEST_F(ScriptFileAccessTest, HostileFileCallsAreRefusedWithClearErrors) {
    // Both links lie in a writable folder and have harmless looking paths, so only a check that
    // resolves links can refuse them. One leads to a folder outside, the other back to the hidden
    // settings file.
    fs::create_symlink(outside, temp / "persistent/link");
    fs::create_symlink(temp / "install/builder.json", temp / "persistent/settings");
    const std::string outsideFolders = "is outside the game's folders";
    const std::string readOnly = "is in the read-only install folder";
    const std::string hidden = "is not readable by scripts";
    // Most entries give only the reason for the refusal; the first two also pin the function name
    // and the quoted path at the start of the message. Some paths go through a folder that does
    // not exist, so '..' must be resolved without relying on the disk. Moving the install folder
    // is refused as read-only because a move would take the source away, while copying from it is
    // permitted.
    const struct {
        std::string call;
        std::string error;
    } cases[] = {
        {"Marrowby.QENIOSync.Read('/etc/passwd')", "QENIOSync.Read: '/etc/passwd' " + outsideFolders},
        {"Marrowby.QENIOSync.ReadBytes('/etc/passwd')", "QENIOSync.ReadBytes: '/etc/passwd' " + outsideFolders},
        {"Marrowby.QENIOSync.Read(PERSISTENT .. '/../outside/secret.txt')", outsideFolders},
        {"Marrowby.QENIOSync.Read(PERSISTENT .. '/missing/../../outside/secret.txt')", outsideFolders},
        {"Marrowby.QENIOSync.Read(PERSISTENT .. '/link/secret.txt')", outsideFolders},
        {"Marrowby.QENIOSync.Read(PERSISTENT .. '/missing/../link/secret.txt')", outsideFolders},
        {"Marrowby.QENIOSync.Read(INSTALL .. '/builder.json')", hidden},
        {"Marrowby.QENIOSync.Read(INSTALL .. '/./sub/../builder.json')", hidden},
        {"Marrowby.QENIOSync.Read(PERSISTENT .. '/settings')", hidden},
        {"Marrowby.QENIOSync.Write(PERSISTENT .. '/link/planted.txt', 'x')", outsideFolders},
        {"Marrowby.QENIOSync.Write(OUTSIDE .. '/planted.txt', 'x')", outsideFolders},
        {"Marrowby.QENIOSync.Write(INSTALL .. '/version.txt', '9.9.9.9')", readOnly},
        {"Marrowby.QENIOSync.Delete(OUTSIDE .. '/secret.txt')", outsideFolders},
        {"Marrowby.QENIOSync.Delete(OUTSIDE, function() end)", outsideFolders},
        {"Marrowby.QENFolder.Delete(OUTSIDE, true)", outsideFolders},
        {"Marrowby.QENFolder.Delete(INSTALL, true)", readOnly},
        {"Marrowby.QENFolder.Move(OUTSIDE, PERSISTENT .. '/stolen')", outsideFolders},
        {"Marrowby.QENFolder.Move(INSTALL, PERSISTENT .. '/stolen')", readOnly},
        {"Marrowby.QENFolder.Move(PERSISTENT, OUTSIDE)", outsideFolders},
        {"Marrowby.QENFolder.Copy(OUTSIDE, PERSISTENT, {'secret'})", outsideFolders},
        {"Marrowby.QENFolder.Copy(PERSISTENT, OUTSIDE .. '/x', {'a'})", outsideFolders},
        {"Marrowby.STREAMINGASSETS.Get(INSTALL .. '/../../etc/hostname', function() end)", outsideFolders},
        {"Marrowby.STREAMINGASSETS.Get(INSTALL .. '/builder.json', function() end)", hidden},
        {"Marrowby.QENIOSync.Read('relative/to/the/working/folder')", outsideFolders},
        {"engine.AssetBundle.LoadFromFile('/etc/passwd')", outsideFolders},
        {"Marrowby.SRC.GetBundle('../../outside/evil')", "bundle name '../../outside/evil' refused: relative segment"},
        {"Marrowby.SRC.LoadSync('/etc/evil')", "refused: absolute name"},
        {"Marrowby.SRC.LoadAsync('a/../../../evil', function() end)", "refused: relative segment"},
        {"Marrowby.SRC.HandleAB({'ui', '../evil'})", "refused: relative segment"},
    };
    for (const auto& c : cases) {
        std::string error = Refusal(c.call);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << "\n  gave: " << error;
    }
    // A call could do its damage first and raise the error afterwards, so the messages alone are
    // not enough and the disk is checked too.
    EXPECT_EQ(ReadFile(outside + "/secret.txt"), "secret") << "nothing outside was deleted or moved";
    EXPECT_FALSE(fs::exists(outside + "/planted.txt"));
    EXPECT_EQ(ReadFile(temp / "install/version.txt"), "1.0.0.0");
    EXPECT_FALSE(fs::exists(temp / "persistent/stolen"));
}

TEST_F(ScriptFileAccessTest, FolderWalksSkipFilesThatLeadOut) {
    // Copying the install folder is allowed, but the deployment settings stay behind; a link
    // inside a copied or moved tree does not carry a file from outside.
    WriteFile(temp / "cache/tree/a.txt", "a");
    fs::create_symlink(outside + "/secret.txt", temp / "cache/tree/secret.txt");
    // The lists name builder and secret as well, so the absence of those files from the copies
    // cannot be put down to the lists leaving them out.
    Allowed(R"(
        Marrowby.QENFolder.Copy(INSTALL, PERSISTENT .. '/copy', {'builder', 'version'})
        Marrowby.QENFolder.Copy(CACHE .. '/tree', PERSISTENT .. '/tree', {'a', 'secret'})
    )");
    EXPECT_EQ(ReadFile(temp / "persistent/copy/version.txt"), "1.0.0.0");
    EXPECT_FALSE(fs::exists(temp / "persistent/copy/builder.json"));
    EXPECT_EQ(ReadFile(temp / "persistent/tree/a.txt"), "a");
    EXPECT_FALSE(fs::exists(temp / "persistent/tree/secret.txt"));
    // A refused file does not stop the copy: the script call succeeds, the other files arrive, and
    // the skipped one shows up only as an error in the log with its source and target.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused: " + (temp / "install") + "/builder.json -> " +
                                                          (temp / "persistent/copy") + "/builder.json"));
}

TEST_F(ScriptFileAccessTest, TheGameFoldersStayUsable) {
    // Scripts reach this folder as P.LocalLua, which the snippet below reads from.
    WriteFile(temp / "data/EmmyLua/src/x.lua", "return 1");
    // The steps build on each other: the note is written under Src, read back by way of Persistent
    // with dots in the path, moved to Download and deleted there. The file goes first, so the
    // folder Delete with false meets an empty folder.
    Allowed(R"(
        local P = Marrowby.QENPath
        Marrowby.QENIOSync.Write(P.Src .. '/notes/a.txt', 'hello')
        assert(Marrowby.QENIOSync.Read(P.Persistent .. '/src/./notes/../notes/a.txt') == 'hello')
        Marrowby.QENIOSync.Write(P.Cache .. '/c.txt', 'cached')
        assert(Marrowby.QENIOSync.ReadBytes(P.Cache .. '/c.txt') == 'cached')
        assert(Marrowby.QENIOSync.Read(P.LocalLua .. '/x.lua') == 'return 1')
        assert(Marrowby.QENIOSync.Read(P.Streaming .. '/version.txt') == '1.0.0.0')
        Marrowby.QENFolder.Move(P.Src .. '/notes', P.Download .. '/notes')
        assert(Marrowby.QENIOSync.Read(P.Download .. '/notes/a.txt') == 'hello')
        assert(Marrowby.QENIOSync.Delete(P.Download .. '/notes/a.txt') == true)
        Marrowby.QENFolder.Delete(P.Download .. '/notes', false)
        Marrowby.STREAMINGASSETS.Get(P.Streaming .. '/version.txt', function(bytes) got = bytes end)
    )");
    EXPECT_FALSE(fs::exists(temp / "cache/Download/notes"));
    // Get hands over its bytes through a callback, so the global is polled while the engine steps.
    // Until it is set, the assert fails and Run reports not ok, which here only means not yet.
    ASSERT_TRUE(StepUntil([&] {
        auto r = LuaHost::Instance().Run("assert(got == '1.0.0.0')", "check");
        return r.ok;
    }));
    // The host's own callers are not confined.
    EXPECT_EQ(QENIOSync::Read(outside + "/secret.txt"), "secret");
}

TEST_F(ScriptFileAccessTest, ProtectedInstallReadsAreCheckedUnderTheirStoredName) {
    // With this header info the stored file is h_loginbg.txt, although the script asks for
    // loginbg.txt.
    boottest::MakeBuilderHelper("h");
    boottest::WriteProtected(temp / "install", "loginbg.txt", "h", "bg");
    // The name expands to outside/../outside/h_secret.txt, which is the file outside/h_secret.txt.
    // That is exactly where a read of secret.txt from the install folder would end up if the
    // header info written by the script below were used, so a leak would find real content.
    boottest::WriteProtected(outside, "secret.txt", "../outside/h", "stolen");
    Allowed("Marrowby.STREAMINGASSETS.Get(INSTALL .. '/loginbg.txt', function(bytes) got = bytes end)");
    ASSERT_TRUE(StepUntil([&] { return LuaHost::Instance().Run("assert(got == 'bg')", "check").ok; }));
    // The header info is fixed at boot: a script writing the field cannot turn the stored name
    // into a path out of the install folder.
    Allowed("Marrowby.BuilderHelper.Instance.ABHeadInfo = '../outside/h' "
            "Marrowby.STREAMINGASSETS.Get(INSTALL .. '/secret.txt', function(bytes) stolen = bytes end)");
    // Waiting for any value first separates a callback that never came from one that brought the
    // wrong bytes. The refused read still calls back, with nothing in it.
    ASSERT_TRUE(StepUntil([&] { return LuaHost::Instance().Run("assert(stolen ~= nil)", "check").ok; }));
    EXPECT_TRUE(LuaHost::Instance().Run("assert(stolen == '')", "check").ok);
}

TEST_F(ScriptFileAccessTest, WebRequestsFromScriptsAreHttpOnly) {
    const std::string secret = outside + "/secret.txt";
    Define("SECRET_URI", "file://" + secret);
    // Removing the first seven characters drops the lower case scheme, so the second entry checks
    // that letter case makes no difference. The entry with '{0}' passes the address as the file
    // name instead of as the template, so checking the template alone would miss it.
    const char* calls[] = {
        "engine.WebRequest.Get(SECRET_URI)",
        "engine.WebRequest.Get('FILE://' .. SECRET_URI:sub(8))",
        "engine.WebRequest.Get('ftp://127.0.0.1/x')",
        "Marrowby.Network.Instance:SendPost(SECRET_URI, 'x=1')",
        "local f = Marrowby.ServerFileManager.Instance f:Init(SECRET_URI, SECRET_URI) f:GetFile('a', function() end)",
        "local f = Marrowby.ServerFileManager.Instance f.getUrl = '{0}' f:GetFile(SECRET_URI, function() end)",
        "local f = Marrowby.ServerFileManager.Instance f:Init(SECRET_URI, '') f:UploadFile('a', 'b', 1, 't', function() end)",
        "Marrowby.WWW2FilesEx.Instance:StartDownLoadBinary(SECRET_URI, function() end, function() end, 5)",
        "Marrowby.WWW2FilesEx.Instance:StartDownLoadText(SECRET_URI, function() end, function() end, 5)",
        "Marrowby.WWW2Files.Instance:StartDownLoadText(SECRET_URI, 5)",
        "Marrowby.ZERO.Search(SECRET_URI, function() end, function() end, 5)",
        "Marrowby.SRCFixer.SetURL(SECRET_URI)",
        "Marrowby.SRCFixer.Host = SECRET_URI",
    };
    for (const char* call : calls) {
        std::string error = Refusal(call);
        EXPECT_NE(error.find("only http and https addresses are allowed"), std::string::npos) << call << "\n  gave: " << error;
    }
    // Neither SetURL nor the direct assignment may leave the refused address behind after raising
    // the error.
    EXPECT_TRUE(SRCFixer::Host.empty());
    // An empty address is accepted and serves to clear the host. The upper case HTTPS shows that
    // the scheme check ignores case for permitted addresses too. Abort ends the request, so no
    // server has to answer on that port.
    Allowed(R"(
        Marrowby.SRCFixer.SetURL('http://127.0.0.1:1/content')
        assert(Marrowby.SRCFixer.Host == 'http://127.0.0.1:1/content')
        Marrowby.SRCFixer.SetURL('')
        local r = engine.WebRequest.Get('HTTPS://127.0.0.1:1/x')
        r:Abort()
    )");
}

TEST_F(ScriptFileAccessTest, TheDeploymentSettingsAreUnreadableThroughEveryFunctionTakingAFileName) {
    // Every host function that takes a file name from a script, each asked for builder.json by
    // its own path or through a link to it in a writable folder. The functions that refuse
    // names with folders (the savers, the chat files) are asked through a link in their folder.
    auto* voice = engine::SceneObject::Create("voice")->AddComponent<VoiceMessageManager>();
    auto* mic = engine::SceneObject::Create("mic")->AddComponent<MicrophoneManager>();
    // The microphone manager is pointed at the persistent folder before its data is set up, so its
    // saver works on files the test controls.
    mic->localPath = temp / "persistent";
    mic->InitDataFromLua(1, 4);
    fs::create_directories(temp / "persistent/audio");
    // Two links share one name: the first is passed with its full path, the second serves calls
    // that accept only a bare name.
    fs::create_symlink(temp / "install/builder.json", temp / "persistent/settings");
    fs::create_symlink(temp / "install/builder.json", temp / "persistent/audio/settings");
    // The objects are kept in Lua globals because each call below runs as a chunk of its own and
    // could not see locals from this one.
    Allowed("VOICE = Marrowby.VoiceMessageManager.Ins MIC = Marrowby.MicrophoneManager.Ins");
    ASSERT_NE(voice, nullptr);
    // The spelling './builder.json' is there because a comparison with the bare name would let it
    // through.
    const std::string calls[] = {
        "Marrowby.QENIOSync.Read(INSTALL .. '/builder.json')",
        "Marrowby.QENIOSync.ReadBytes(INSTALL .. '/builder.json')",
        "Marrowby.QENIOSync.Read(PERSISTENT .. '/settings')",
        "Marrowby.STREAMINGASSETS.Get(INSTALL .. '/builder.json', function() end)",
        "engine.AssetBundle.LoadFromFile(INSTALL .. '/builder.json')",
        "engine.AssetBundle.LoadFromFileAsync(INSTALL .. '/builder.json')",
        "VOICE:CopyFileFromAssetsToPersistent('builder.json')",
        "VOICE:CopyFileFromAssetsToPersistent('./builder.json')",
        "VOICE:UpLoadAudioFile(INSTALL .. '/builder.json', function() end)",
        "VOICE:PlayAudio(PERSISTENT .. '/settings')",
        "MIC.localAudioSaver:FileToBytes('settings')",
        "Marrowby.CSTool.GetChat('settings')",
    };
    for (const auto& call : calls) {
        std::string error = Refusal(call);
        EXPECT_NE(error.find("is not readable by scripts"), std::string::npos) << call << "\n  gave: " << error;
    }
    // This query answers false instead of raising an error, so it cannot be part of the table
    // above.
    Allowed("assert(not MIC.localAudioSaver:IsExsitAudioFile('settings'), 'the link is not a file for scripts')");
    // A few steps give work left for later frames time to run before the check that no copy
    // appeared.
    Step(3);
    EXPECT_FALSE(fs::exists(engine::Folders::ApplicationData() + "/builder.json")) << "nothing was copied out";
}
