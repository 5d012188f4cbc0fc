#pragma once
// Hands the deployment settings of builder.json to the subsystems that need them, once, when the
// boot starts. Settings are never logged.
//
//   "strKeyPrefix"       text   masking-key derivation shared with the game server
//   "rgbIV"              8 bytes (16 hex digits, or an array of numbers): IV of the DES functions
//   "packetInflateLimit" number  largest inflated size of a compressed packet body, in bytes
//   "scriptMemoryLimit"  number  most bytes the Lua environment may hold (default 1 GiB)
//   "scriptTimeout"      number  longest one call into Lua may run, in seconds (default 5)
namespace Marrowby {

class BuilderHelper;

void ApplyDeploymentSettings(const BuilderHelper& helper);

}  // namespace Marrowby
