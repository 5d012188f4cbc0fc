#pragma once
// Bundles for resource tests, written with the real bundle writer into the install folder.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Template.h"
#include "engine/core/Folders.h"
#include "framework/boot/QENPath.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"
#include "support/EngineFixture.h"
#include "../../engine/assets/BundleTestSupport.h"

namespace restest {

class ResourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::SRC::abMap.reset();
        Marrowby::SRC::abStartIndex = 0;
        Marrowby::ResourceManager::Clean();
        Marrowby::ResourceManager::UNLOAD_DELAY_TICK_BASE = 600;
        testsupport::WriteFile(temp / "install/version.txt", "1.0.0.1");
    }
    void TearDown() override {
        Marrowby::SRC::Clean();
        Marrowby::ResourceManager::Clean();
        EngineTest::TearDown();
    }

    std::string InstallBundlePath(const std::string& name) const { return temp / ("install/resources/" + name + ".ab"); }

    // Writes a bundle into the install folder (or at `path`), with an optional text header.
    void WriteBundle(const engine::BundleWriter& writer, const std::string& name, const std::string& header = "",
                     const std::string& path = "") {
        std::filesystem::create_directories(temp / "install/resources");
        bundletest::WriteBytes(path.empty() ? InstallBundlePath(name) : path, header, bundletest::Bytes(writer));
    }
    void WriteTextBundle(const std::string& bundle, const std::string& asset, const std::string& text) {
        engine::BundleWriter w(bundle);
        w.Add(asset, engine::AssetKind::Text, text);
        WriteBundle(w, bundle);
    }
    // The "resources" bundle with the dependency manifest (direct lists; closed transitively).
    void WriteManifest(const engine::AssetBundleManifest::DependencyTable& direct) {
        engine::BundleWriter w("resources");
        w.Add("AssetBundleManifest", engine::AssetKind::Manifest,
              engine::AssetBundleManifest::Serialize(engine::AssetBundleManifest::Close(direct)));
        WriteBundle(w, "resources");
    }
    // A template of one object with no components.
    static std::string TemplateJson(const std::string& rootName, bool active = true) {
        engine::TemplateData data;
        engine::TemplateObject root;
        root.name = rootName;
        root.active = active;
        data.objects.push_back(root);
        return engine::SerializeTemplate(data);
    }
    // Runs the boot's environment set-up (versions, manifest, hold list).
    void InitEnv() {
        Marrowby::ResourceManager::Instance();
        bool done = false;
        Marrowby::SRC::InitEnv([&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }, 30));
    }
    static int RefCount(const std::string& bundle) {
        auto* e = Marrowby::SRC::LoadedTable().Find(bundle);
        return e ? (*e)->_refCount : -1;
    }
};

}  // namespace restest
