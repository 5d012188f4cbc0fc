#pragma once
// A small skeleton for the skeleton tests: an atlas of four solid 2x2 sprites (red, green, blue,
// white) and skeleton data made from JSON against it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/assets/SpriteAtlas.h"

namespace testsupport {

inline engine::SpriteAtlas* SolidAtlas() {
    using namespace engine;
    Texture2D* page = Texture2D::Create(8, 2);
    page->sampling.filter = FilterMode::Point;
    struct Part {
        const char* name;
        Color color;
        int column;
    };
    // In name order, as atlases keep their sprites.
    const Part parts[4] = {{"blue", {0, 0, 1, 1}, 2}, {"green", {0, 1, 0, 1}, 1}, {"red", {1, 0, 0, 1}, 0}, {"white", {1, 1, 1, 1}, 3}};
    std::vector<Handle<Sprite>> sprites;
    for (const Part& p : parts) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) page->SetPixel(p.column * 2 + x, y, p.color);
        Sprite* s = Sprite::Create(page, {static_cast<float>(p.column * 2), 0, 2, 2}, {0.5f, 0.5f});
        s->SetName(p.name);
        sprites.emplace_back(s);
    }
    return AssetStore::Add(std::make_unique<SpriteAtlas>(page, std::move(sprites)));
}

// Skeleton data from `json` on a fresh SolidAtlas; fails the test when the JSON is refused.
inline engine::SkeletonData* MakeSkeletonData(const std::string& json) {
    std::string error;
    auto model = engine::ParseSkeletonJson(json, error);
    EXPECT_TRUE(model) << error;
    if (!model) return nullptr;
    engine::SkeletonData* data = engine::SkeletonData::Create(model, SolidAtlas(), error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Two bones (the arm 10 units along the root's x axis), a 4x4 body and a 2x2 hand, a "blue"
// skin, and animations for the pose, queue, event and skin tests.
inline const char* kFigureJson = R"({
  "atlas": "Test/figure.atlas",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 5}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "hand", "bone": "arm", "attachment": "hand"}],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"sprite": "red", "width": 4, "height": 4}},
      "hand": {"hand": {"sprite": "green", "width": 2, "height": 2}}}},
    {"name": "blue", "attachments": {"body": {"body": {"sprite": "blue", "width": 4, "height": 4}}}}
  ],
  "animations": {
    "turn": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "hold0": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}]}}},
    "hold90": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 90}]}}},
    "steps": {"duration": 1, "events": [{"time": 0.25, "name": "left"}, {"time": 0.75, "name": "right", "int": 2}]},
    "swap": {"slots": {"body": {"attachment": [{"time": 0.5, "name": ""}]}}}
  }
})";

}  // namespace testsupport
