#pragma once
// Story component tests: a fresh engine with the framework's types, templates compiled from
// their authored form and copied into the scene, the clock stepped in frames of exact length.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/Startup.h"
#include "support/EngineFixture.h"

namespace storytest {

// Frames of 1/8 s keep the float members exact.
inline constexpr double kFrame = 0.125;

class Entries : public engine::PackContext {
public:
    void Add(engine::AssetKind kind, std::vector<uint8_t> payload) override {
        if (kind == engine::AssetKind::Template) templatePayload = std::move(payload);
    }
    void UseBundle(const std::string&) override {}
    // Every path is an asset of the test bundle, named by its path.
    std::optional<engine::ContentAsset> FindByPath(std::string_view path, engine::AssetKind kind) const override {
        return engine::ContentAsset{"test", std::string(path), kind};
    }
    std::vector<uint8_t> templatePayload;
};

class StoryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
    }
    // Compiles `json` (an authored template) and puts a copy of it under `parent`; its asset
    // references ({"asset": "<path>"}) resolve to `assets` by path.
    engine::SceneObject* Instance(const std::string& json, engine::SceneObject* parent = nullptr,
                                  const std::vector<std::pair<std::string, engine::Asset*>>& assets = {}) {
        const std::string file = "Test/test.prefab", name = "test", bundle = "test";
        const std::vector<uint8_t> bytes(json.begin(), json.end());
        engine::PackSource src{file, name, bundle, bytes};
        Entries out;
        std::string error;
        EXPECT_TRUE(engine::CompileTemplate(src, out, error)) << error;
        auto data = engine::ParseTemplate(out.templatePayload, &error, nullptr);
        EXPECT_TRUE(data.has_value()) << error;
        if (!data) return nullptr;
        std::vector<engine::Handle<engine::Asset>> resolved;
        for (const auto& ref : data->assets) {
            engine::Asset* found = nullptr;
            for (const auto& [path, asset] : assets)
                if (path == ref.name) found = asset;
            resolved.emplace_back(found);
        }
        auto* t = engine::AssetStore::Add(std::make_unique<engine::Template>(std::move(*data), std::move(resolved)));
        return t->Instantiate(parent);
    }
    // Frames of unscaled time only: the game's clock stands still.
    void StepUnscaled(int frames, double dt = kFrame) {
        engine::Time::SetTimeScale(0);
        Step(frames, dt);
    }
};

}  // namespace storytest
