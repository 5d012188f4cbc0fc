#pragma once
// Fuzz harness of the template reader: arbitrary bytes as a template payload. What reads is
// a well-formed tree whose stored form reads back the same, and a live copy of it can be made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "framework/Startup.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline int RunTemplate(const uint8_t* data, size_t size) {
    using namespace engine;
    QuietEngine();
    Marrowby::InitializeFramework();  // the component types content may name
    std::string error;
    std::vector<std::string> warnings;
    auto parsed = ParseTemplate(std::span<const uint8_t>(data, size), &error, &warnings);
    if (!parsed) {
        Expect(!error.empty(), "a refused template says why");
        return 0;
    }
    const auto& objects = parsed->objects;
    Expect(!objects.empty() && objects[0].parent == -1, "a template has a root");
    for (size_t i = 0; i < objects.size(); ++i) {
        Expect(i == 0 || (objects[i].parent >= 0 && static_cast<size_t>(objects[i].parent) < i),
               "every object comes after its parent");
        for (const auto& c : objects[i].components)
            for (const auto& f : c.fields) {
                Expect(f.assetIndex < static_cast<int64_t>(parsed->assets.size()), "asset references are in range");
                Expect(f.objectIndex < static_cast<int64_t>(objects.size()), "object references are in range");
            }
    }

    const std::string stored = SerializeTemplate(*parsed);
    auto again = ParseTemplate(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()),
                               &error, nullptr);
    Expect(again.has_value(), "a written template reads back");
    Expect(SerializeTemplate(*again) == stored, "a written template reads back the same");

    // A copy under an inactive holder: the whole tree and its fields are built, and no life
    // event runs (the components would start the game's systems).
    auto tmpl = std::make_unique<Template>(std::move(*parsed), std::vector<Handle<Asset>>{});
    SceneObject* holder = SceneObject::Create("fuzz holder");
    holder->SetActive(false);
    SceneObject* copy = tmpl->Instantiate(holder);
    Expect(copy != nullptr && copy->GetParent() == holder, "a template gives a copy");
    DestroyImmediate(holder);
    return 0;
}

}  // namespace fuzzing
