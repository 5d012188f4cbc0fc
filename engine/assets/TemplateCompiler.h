#pragma once
// The content tool's compile step of authored templates (.prefab, docs/content.md): checks the
// tree against the ComponentRegistry and the content's assets and adds the compiled Template
// entry. False with `error` ("<where>: <what>") on the first problem.
#include <string>

#include "engine/assets/AssetKindRegistry.h"

namespace engine {

bool CompileTemplate(const PackSource& source, PackContext& content, std::string& error);

}  // namespace engine
