/*
 * Reads install files in a chain: Get turns the plain name into the stored one, GetStored starts
 * ReadTask through COROUTINE, and ReadTask waits for the request, inflates the bytes if needed and
 * calls back. The header info in force governs both the name and the inflating.
 */
#include "framework/boot/STREAMINGASSETS.h"

#include "engine/core/Compression.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/HeaderInfo.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/QENDebug.h"

namespace Marrowby {

namespace {
// The parameters are values because the task outlives the call that started it; references could
// dangle after the wait.
engine::Task ReadTask(std::string uri, bool protectedForm, STREAMINGASSETS::Callback onComplete) {
    auto request = engine::WebRequest::Get(uri);
    if (!request->IsDone()) co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    if (request->Error().empty()) {
        QENDebug::Log("Complete: " + uri);
    } else {
        QENDebug::Log(request->Error() + " -> " + uri);
    }
    QENDebug::Log("----------------------------- www 完成回调 ----------------------------");
    std::vector<uint8_t> bytes = request->Error().empty() ? request->Data() : std::vector<uint8_t>{};
    if (protectedForm && !bytes.empty()) {
        std::vector<uint8_t> plain;
        std::string error;
        if (!engine::Compression::Inflate(bytes, STREAMINGASSETS::INFLATE_LIMIT, plain, error)) {
            // Bytes that do not inflate are no file at all: deliver nothing, as for a failed read.
            engine::Log::Warning("install file does not inflate (" + error + "): " + uri);
        }
        bytes = std::move(plain);
    }
    // An empty vector reports failure, so an empty file looks the same to the callback.
    if (onComplete) onComplete(bytes);
}
}  // namespace

std::string STREAMINGASSETS::StoredPath(const std::string& fullName) {
    const std::string& headInfo = HeaderInfoInForce();
    std::string path = fullName;
    if (!headInfo.empty()) {
        // With header info "ab", "x/logo.png" becomes "x/ab_logo.png"; without a slash the prefix
        // goes to the very front.
        size_t slash = path.rfind('/');
        size_t at = slash == std::string::npos ? 0 : slash + 1;
        path.insert(at, headInfo + "_");
    }
    return path;
}

void STREAMINGASSETS::Get(const std::string& fullName, Callback onComplete) {
    GetStored(StoredPath(fullName), std::move(onComplete));
}

void STREAMINGASSETS::GetStored(const std::string& storedPath, Callback onComplete) {
    COROUTINE::Instance()->Active(ReadTask(engine::FileUri(storedPath), !HeaderInfoInForce().empty(), std::move(onComplete)));
}

}  // namespace Marrowby
