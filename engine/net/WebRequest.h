#pragma once
// Web requests, polled by the frame loop. "file://" URIs are read on a worker thread (the way
// phones read the install folder); other schemes go to the HTTP driver.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class WebRequest : public AsyncOperation {
public:
    // Creates and sends a GET request.
    static std::shared_ptr<WebRequest> Get(std::string uri);

    const std::string& Uri() const { return uri_; }
    // Empty while running and after success.
    const std::string& Error() const { return error_; }
    long ResponseCode() const { return responseCode_; }
    const std::vector<uint8_t>& Data() const { return data_; }
    uint64_t DownloadedBytes() const { return downloadedBytes_; }

protected:
    bool Poll() override;

private:
    std::string uri_;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> data_;
    uint64_t downloadedBytes_ = 0;
    std::shared_ptr<FileReadOperation> fileRead_;
};

// "file://" URI of a path (made absolute, characters outside the unreserved set percent-encoded).
std::string FileUri(const std::string& path);
// Path of a "file://" URI; empty when `uri` is not one.
std::string PathOfFileUri(const std::string& uri);

}  // namespace engine
