#pragma once
#include "engine/lua/State.h"

namespace Marrowby {
// Marrowby.SDKCommand, SDKManager, SDKLoginCmd, ShareHelper, TakePhoto, TestWebView and the
// platform members of Marrowby.CSTool.
void BindPlatform(engine::lua::State& lua);
}  // namespace Marrowby
