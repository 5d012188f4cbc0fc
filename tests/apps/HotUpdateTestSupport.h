/*
 * Lets a test play a whole update on one machine: a list of plain files becomes an install
 * manifest and a served tree of compressed bundles, and the game's own updater then runs against
 * that tree. A test sets up both sides and the server, points the two environments at their
 * folders with BootEnv, and then checks and updates. BootEnv reads the version that Install
 * recorded, so Install comes first. Waiting is done by stepping frames. The updater's state is
 * static, so the fixture resets it before and after each test.
 */
#pragma once
// Hot-update tests: an install folder with a manifest, a content-server tree made by hand (or by
// marrowby-pack), the content server of marrowby-devserver serving it on loopback, and helpers
// that run the check and the download while stepping frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/devserver/ContentServer.h"
#include "engine/core/Compression.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Workers.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/QENMD5.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/SRCFixerExt.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/resources/SRC.h"
#include "support/EngineFixture.h"

namespace hottest {

using Marrowby::SRCEntry;
using Marrowby::SRCFixer;
using Marrowby::SRCFixerExt;
using Marrowby::SRCMain;

// One bundle in plain form. The name has no ".ab"; Serve adds it when writing the file, while the
// manifest entry keeps the bare name.
struct ContentFile {
    std::string name;   // entry name, e.g. "resources/ui"
    std::string plain;  // content after inflation
    bool extra = false; // listed in extras
};

// Manifest entries and served files both come from this function. They are compressed separately,
// so equal input has to give equal bytes, or the listed size and hashes would not fit the file on
// the server.
inline std::vector<uint8_t> Served(const std::string& plain) {
    return engine::Compression::Deflate(reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
}

// Size, MD5 and CRC describe the compressed bytes as they travel, not the plain text: content that
// deflates to 40 bytes is listed with size 40, however long it was.
inline SRCEntry EntryOf(const ContentFile& f) {
    auto z = Served(f.plain);
    return SRCEntry(f.name, static_cast<int32_t>(z.size()), Marrowby::QENMD5::From(std::span<const uint8_t>(z), "x2"),
                    Marrowby::Crc32Helper::FileCRC32(z));
}

inline SRCMain ManifestOf(const std::string& version, const std::vector<ContentFile>& files) {
    SRCMain m;
    *m.version = ::Version(version);
    // Each file goes into exactly one of the two lists, in the order given.
    for (const auto& f : files) (f.extra ? m.extras : m.entries)->push_back(EntryOf(f));
    return m;
}

class HotUpdateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SRCFixer::Reset();
        Marrowby::ContentSecurity::SetContentPublicKey(std::string());  // unsigned unless a test says
        Marrowby::ContentSecurity::SetInflateLimit(std::nullopt);
        auto* object = engine::SceneObject::Create("BuilderHelper");
        // The object stays inactive until openDebug is set, so whatever the component does on
        // activation already sees the flag.
        object->SetActive(false);
        helper = object->AddComponent<Marrowby::BuilderHelper>();
        helper->openDebug = true;
        object->SetActive(true);
        serverDir = temp / "server";
    }
    void TearDown() override {
        // The order matters: the server stops first so that no new answers arrive, then frames,
        // the manifest flush and the worker drain let queued work finish. Only then is the state
        // it may touch reset.
        if (server) server->Stop();
        RunFrames(2);
        Marrowby::ManifestDisk::Flush();
        engine::Workers::Drain();
        SRCFixer::Reset();
        Marrowby::ContentSecurity::SetContentPublicKey(std::nullopt);
        EngineTest::TearDown();
    }

    // The install copy: version and manifest (no bundles needed by the update).
    void Install(const std::string& version, const std::vector<ContentFile>& files) {
        testsupport::WriteFile(temp / "install/version.txt", version);
        testsupport::WriteFile(temp / "install/src.json", ManifestOf(version, files).ToJson());
        installVersion = version;
    }
    // The server tree: version.txt, src.json and every file zlib-compressed as "<name>.ab".
    void Serve(const std::string& version, const std::vector<ContentFile>& files, std::optional<SRCMain> manifest = {}) {
        // A manifest passed in replaces the generated one, so a test can serve one that disagrees
        // with the files or with version.txt.
        testsupport::WriteFile(serverDir + "/version.txt", version);
        testsupport::WriteFile(serverDir + "/src.json", (manifest ? *manifest : ManifestOf(version, files)).ToJson());
        for (const auto& f : files) {
            auto z = Served(f.plain);
            // Built from the iterator range because compressed data can contain zero bytes, which
            // would end a C string early.
            testsupport::WriteFile(serverDir + "/" + f.name + ".ab", std::string(z.begin(), z.end()));
        }
        // Holds the plain content of the latest call only; bundles written by an earlier Serve
        // stay on disk.
        serverFiles.clear();
        for (const auto& f : files) serverFiles[f.name] = f.plain;
    }
    void StartServer() {
        server = std::make_unique<devserver::ContentServer>(serverDir);
        std::string error;
        // Port 0 lets the system choose a free port, so the URL can be asked for only after Start
        // has succeeded.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        SRCFixer::SetURL(server->Url());
    }
    // Both environments as the boot leaves them (no local content: local = install version).
    void BootEnv(std::optional<std::string> localVersion = {}) {
        Marrowby::SRC::Source = Marrowby::SRCEnv{Marrowby::QENPath::Streaming(), ::Version(installVersion), nullptr, {}};
        Marrowby::SRC::Local = Marrowby::SRCEnv{Marrowby::QENPath::Src(), ::Version(localVersion.value_or(installVersion)),
                                                nullptr, {}};
    }

    // Steps frames (draining worker jobs first) until `done` holds or 30 s of real time passed.
    template <class Pred>
    bool RunUntil(Pred done, double dt = 1.0 / 60.0) {
        // The limit is real time, while dt is the game time of one frame; a larger dt moves game
        // timers on faster without changing the limit. The condition is tested before stepping, so
        // one that already holds costs no frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            DrainWorkers();
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The last frame may have made the condition true just as the deadline passed.
        return done();
    }
    void RunFrames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            DrainWorkers();
            Step(1, dt);
        }
    }

    // done is set together with whichever answer came; need holds the reported size and stays
    // empty for the other two.
    struct CheckOutcome {
        bool done = false;
        std::optional<int32_t> need;
        bool needNot = false;
        bool fail = false;
    };
    CheckOutcome Check(bool withFail = true) {
        // Shared with the callbacks, which the updater may still hold if the wait times out and
        // this function returns. With withFail false no failure callback is passed, so a failure
        // cannot set done.
        auto out = std::make_shared<CheckOutcome>();
        SRCFixer::NeedRevise([out](int32_t size) { out->done = true, out->need = size; },
                             [out] { out->done = true, out->needNot = true; },
                             withFail ? std::function<void()>([out] { out->done = true, out->fail = true; }) : nullptr);
        EXPECT_TRUE(RunUntil([&] { return out->done; }));
        RunFrames(1);  // let the check's trailing disk steps land
        return *out;
    }
    // Revise and run until onComplete; returns the number of onComplete calls.
    int Update(double dt = 1.0 / 60.0) {
        auto calls = std::make_shared<int>(0);
        // The wait ends at the first call, so a result above 1 means that another came before the
        // loop looked again or during the flush.
        SRCFixer::onComplete = [calls] { ++*calls; };
        SRCFixer::Revise();
        EXPECT_TRUE(RunUntil([&] { return *calls > 0; }, dt));
        // Puts the manifest on disk before the test reads the local folder.
        Marrowby::ManifestDisk::Flush();
        return *calls;
    }

    // Log lines containing `part`.
    size_t LoggedCount(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : log.Lines())
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Logged(const std::string& part) const { return LoggedCount(part) > 0; }
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& l : log.Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::string Local(const std::string& rel) const { return temp / ("persistent/src/" + rel); }
    bool LocalExists(const std::string& rel) const { return std::filesystem::exists(Local(rel)); }
    // LocalBundle("resources/ui") reads persistent/src/resources/ui.ab under the temp folder.
    std::string LocalBundle(const std::string& name) const { return testsupport::ReadFile(Local(name + ".ab")); }

    Marrowby::BuilderHelper* helper = nullptr;
    std::string serverDir;
    std::string installVersion = "1.0.0.1";
    std::map<std::string, std::string> serverFiles;
    std::unique_ptr<devserver::ContentServer> server;
};

}  // namespace hottest
