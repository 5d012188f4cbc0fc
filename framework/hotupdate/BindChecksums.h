#pragma once
// Script interface of the checksums: Marrowby.Crc32Helper and Marrowby.QENMD5.
#include "engine/lua/State.h"

namespace Marrowby {

void BindChecksums(engine::lua::State& lua);

}  // namespace Marrowby
