#pragma once
// Helpers for boot tests: an install folder in the temp folder and a registered BuilderHelper.
#include <string>

#include "engine/core/Compression.h"
#include "engine/core/SceneObject.h"
#include "framework/boot/BuilderHelper.h"
#include "support/EngineFixture.h"

namespace boottest {

// Adds a BuilderHelper with the given header info and registers it.
inline Marrowby::BuilderHelper* MakeBuilderHelper(const std::string& headInfo = "", bool openDebug = false) {
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<Marrowby::BuilderHelper>();
    helper->ABHeadInfo = headInfo;
    helper->openDebug = openDebug;
    object->SetActive(true);
    return helper;
}

// Writes an install file in the protected form: prefixed name, zlib stream.
inline void WriteProtected(const std::string& folder, const std::string& name, const std::string& headInfo,
                           const std::string& content) {
    auto packed = engine::Compression::Deflate(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    testsupport::WriteFile(folder + "/" + headInfo + "_" + name, std::string(packed.begin(), packed.end()));
}

}  // namespace boottest
