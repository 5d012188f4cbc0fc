#include "framework/boot/QENDebug.h"

#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"

namespace Marrowby {

std::vector<std::string> QENDebug::words;
std::function<void(const std::string&)> QENDebug::onChange;

void QENDebug::Log(const std::string& word) {
    BuilderHelper* helper = BuilderHelper::Instance();
    if (!helper || !helper->openDebug) return;
    engine::Log::Info(word);
    words.push_back(word);
}

void QENDebug::Clean() {
    words.clear();
    words.shrink_to_fit();
}

}  // namespace Marrowby
