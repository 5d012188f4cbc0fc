#include "framework/hotupdate/SRCFixer.h"

namespace Marrowby {

bool SRCFixer::extraPackageDownloadedOver = false;

}  // namespace Marrowby
