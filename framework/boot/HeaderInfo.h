#pragma once
// The header info of protected install folders. It is recorded when the boot configuration
// registers (the player records it from builder.json before its first scene, so the launcher
// reads the protected form too) and stays in force for the whole run, whatever becomes of the
// configuration object or its script-visible field.
#include <string>

namespace Marrowby {

// The header info in force: install files are prefixed and compressed when it is not empty.
const std::string& HeaderInfoInForce();
void RecordHeaderInfo(const std::string& headInfo);

}  // namespace Marrowby
