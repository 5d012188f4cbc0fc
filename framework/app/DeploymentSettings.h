#pragma once
// Hands the deployment settings of builder.json to the subsystems that need them, once, when the
// boot starts. Settings are never logged (a missing or malformed one is named, its value never).
//
//   "strKeyPrefix"        20 printable ASCII characters: masking-key derivation shared with the game server
//   "rgbIV"               8 bytes (16 hex digits, or an array of numbers): IV of the DES functions
//   "packetInflateLimit"  number  largest inflated size of a compressed packet body, in bytes
//   "contentPublicKey"    text    key that signs the served content (see ContentSecurity.h)
//   "contentInflateLimit" number  largest inflated size of one served content file, in bytes
//   "rpcBufferLimit"      number  largest send/receive buffer a script may ask of the RPC client
//   "imagePixelLimit"     number  most pixels a decoded image may have (width times height)
//   "scriptMemoryLimit"   number  most bytes the Lua environment may hold (default 1 GiB)
//   "scriptTimeout"       number  longest one call into Lua may run, in seconds (default 5)
//   "layers"              object  the project's layer names by number ({"8": "Ground"}; engine/core/Layers.h)
//   "sortingLayers"       list    the project's sorting layers in drawing order (["Back", "Default", "Front"])
//   download limits       see framework/hotupdate/DownloadLimits.h
//   speech service        "speechApiKey", "speechSecretKey", hosts: see framework/audio/Base.h
//   voice messaging       "voiceAppId", "voiceAuthKey", ...: see framework/audio/UserConfig.h
//
// The header info of protected install folders is fixed the same way (framework/boot/HeaderInfo.h).
#include <cstddef>
#include <string>

namespace Marrowby {

class BuilderHelper;

// Length of a masking-key prefix the game server shares.
inline constexpr size_t STR_KEY_PREFIX_LENGTH = 20;

void ApplyDeploymentSettings(const BuilderHelper& helper);

}  // namespace Marrowby
