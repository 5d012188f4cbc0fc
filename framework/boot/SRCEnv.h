#pragma once
// One content environment: the install copy or the downloaded copy.
#include <memory>
#include <string>

#include "framework/boot/Version.h"

namespace Marrowby {

struct SRCMain;

struct SRCEnv {
    std::string folder;
    ::Version version;
    std::shared_ptr<SRCMain> src;  // filled by the update driver
    std::string srcTxt;
};

}  // namespace Marrowby
