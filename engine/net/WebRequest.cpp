#include "engine/net/WebRequest.h"

#include <filesystem>

namespace engine {

namespace {
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string FileUri(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    std::string p = ec ? path : abs.lexically_normal().string();
    std::string out = "file://";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : p) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string PathOfFileUri(const std::string& uri) {
    const std::string prefix = "file://";
    if (uri.compare(0, prefix.size(), prefix) != 0) return {};
    std::string out;
    for (size_t i = prefix.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 && HexValue(uri[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->uri_ = std::move(uri);
    std::string path = PathOfFileUri(req->uri_);
    if (!path.empty()) req->fileRead_ = FileReadOperation::Start(path);
    req->Register();
    return req;
}

bool WebRequest::Poll() {
    if (fileRead_) {
        if (!fileRead_->IsDone()) return false;
        if (!fileRead_->Error().empty()) {
            error_ = fileRead_->Error();
        } else {
            data_ = fileRead_->TakeBytes();
            downloadedBytes_ = data_.size();
            responseCode_ = 200;
        }
        fileRead_.reset();
        return true;
    }
    error_ = "unsupported URI scheme: " + uri_;
    return true;
}

}  // namespace engine
