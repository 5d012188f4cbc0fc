#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "engine/core/Hex.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

std::string PercentEncode(const std::string& text, bool keepSlashes) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlashes && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex::Encode(&c, 1, true);
        }
    }
    return out;
}

std::string FileUri(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return "file://" + PercentEncode(ec ? path : abs.lexically_normal().string(), true);
}

std::string PathOfFileUri(const std::string& uri) {
    const std::string prefix = "file://";
    if (uri.compare(0, prefix.size(), prefix) != 0) return {};
    std::string out;
    for (size_t i = prefix.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && Hex::DigitValue(uri[i + 1]) >= 0 && Hex::DigitValue(uri[i + 2]) >= 0) {
            out += static_cast<char>(Hex::DigitValue(uri[i + 1]) * 16 + Hex::DigitValue(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool IsHttpUri(const std::string& uri) {
    std::string l = Lower(uri.substr(0, 8));
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

// The one libcurl multi handle of the process. It is advanced at most once per frame, by the
// first request polled in that frame; finished transfers are marked on their request, which
// completes in its own Poll. It lives for the whole process (requests still alive at an engine
// reset detach themselves from it in their destructor).
struct HttpDriver {
    CURLM* multi = nullptr;
    int64_t pumpedFrame = -1;

    static HttpDriver& Get() {
        static HttpDriver* driver = [] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            auto* d = new HttpDriver();
            d->multi = curl_multi_init();
            return d;
        }();
        return *driver;
    }

    void Pump() {
        int64_t frame = Time::FrameCount();
        if (frame == pumpedFrame) return;
        pumpedFrame = frame;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebRequest* req = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&req));
            if (req) req->Finish(static_cast<int>(msg->data.result));
        }
    }
};

size_t WebRequest::OnBody(char* ptr, size_t size, size_t count, void* user) {
    auto* req = static_cast<WebRequest*>(user);
    return req->AppendBody(reinterpret_cast<const uint8_t*>(ptr), size * count);
}

size_t WebRequest::OnHeader(char* ptr, size_t size, size_t count, void* user) {
    auto* req = static_cast<WebRequest*>(user);
    req->AppendHeaderLine(std::string(ptr, size * count));
    // A final answer that announces a body beyond the limit ends before any of it arrives.
    return req->bodyTooLarge_ ? 0 : size * count;
}

namespace {
std::atomic<uint64_t> defaultBodyLimit{WebRequest::DEFAULT_BODY_LIMIT};
}

void WebRequest::SetDefaultBodyLimit(uint64_t bytes) { defaultBodyLimit.store(bytes); }
uint64_t WebRequest::DefaultBodyLimit() { return defaultBodyLimit.load(); }

size_t WebRequest::AppendBody(const uint8_t* data, size_t size) {
    if (size > maxBodyBytes_ || downloadedBytes_ > maxBodyBytes_ - size) {
        // Returning less than given makes libcurl end the transfer with a write error.
        bodyTooLarge_ = true;
        return 0;
    }
    // The announced length sizes the buffer once (it is within the body limit).
    if (data_.empty() && expectedBytes_ > 0) data_.reserve(static_cast<size_t>(std::min<int64_t>(expectedBytes_, 64 << 20)));
    data_.insert(data_.end(), data, data + size);
    downloadedBytes_ += size;
    if (expectedBytes_ > 0) SetProgress(std::min(1.0f, static_cast<float>(downloadedBytes_) / expectedBytes_));
    return size;
}

void WebRequest::AppendHeaderLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or an interim answer): forget the previous fields.
        responseHeaders_.clear();
        expectedBytes_ = -1;
        size_t sp = line.find(' ');
        statusOfHeaders_ = sp == std::string::npos ? 0 : std::strtol(line.c_str() + sp + 1, nullptr, 10);
        return;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string name = Lower(line.substr(0, colon));
    size_t v = line.find_first_not_of(" \t", colon + 1);
    std::string value = v == std::string::npos ? std::string() : line.substr(v);
    if (name == "content-length") {
        char* end = nullptr;
        long long n = std::strtoll(value.c_str(), &end, 10);
        if (end != value.c_str() && n >= 0) {
            expectedBytes_ = n;
            // Interim answers and redirects carry no body that is kept.
            bool bodyKept = statusOfHeaders_ >= 200 && !(statusOfHeaders_ >= 300 && statusOfHeaders_ < 400);
            if (bodyKept && static_cast<uint64_t>(n) > maxBodyBytes_) bodyTooLarge_ = true;
        }
    }
    responseHeaders_[name] = value;
}

WebRequest::FormPart WebRequest::FormPart::Field(std::string name, std::string value) {
    FormPart p;
    p.name = std::move(name);
    p.value = std::move(value);
    return p;
}

WebRequest::FormPart WebRequest::FormPart::File(std::string name, std::string fileName, std::vector<uint8_t> data,
                                                std::string contentType) {
    FormPart p;
    p.name = std::move(name);
    p.fileName = std::move(fileName);
    p.data = std::move(data);
    p.contentType = std::move(contentType);
    return p;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri, int timeoutSeconds) {
    return Get(std::move(uri), WithTimeout(timeoutSeconds));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri, const Options& options) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->uri_ = std::move(uri);
    std::string path = PathOfFileUri(req->uri_);
    if (!path.empty()) {
        // Local files (the install folder) are read whole; the limits apply to HTTP transfers.
        req->fileRead_ = FileReadOperation::Start(path);
        req->Register();
        return req;
    }
    return StartHttp(req, options);
}

WebRequest::Options WebRequest::WithTimeout(int timeoutSeconds) {
    Options options;
    options.timeoutSeconds = timeoutSeconds;
    return options;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string uri, std::vector<uint8_t> body, Headers headers,
                                             int timeoutSeconds) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->method_ = "POST";
    req->uri_ = std::move(uri);
    req->body_ = std::move(body);
    req->requestHeaders_ = std::move(headers);
    return StartHttp(req, WithTimeout(timeoutSeconds));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string uri, std::vector<FormPart> parts, Headers headers,
                                                 int timeoutSeconds) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->method_ = "POST";
    req->uri_ = std::move(uri);
    req->form_ = std::move(parts);
    // libcurl writes the multipart type with its boundary; a second one would break the body.
    std::erase_if(headers, [](const auto& h) { return Lower(h.first) == "content-type"; });
    req->requestHeaders_ = std::move(headers);
    return StartHttp(req, WithTimeout(timeoutSeconds));
}

std::shared_ptr<WebRequest> WebRequest::StartHttp(std::shared_ptr<WebRequest> req, const Options& options) {
    req->Register();
    req->maxBodyBytes_ = options.maxBodyBytes.value_or(DefaultBodyLimit());
    if (!IsHttpUri(req->uri_)) {
        req->error_ = "unsupported URI scheme: " + req->uri_;
        req->finished_ = true;
        return req;
    }
    HttpDriver& driver = HttpDriver::Get();
    CURL* easy = curl_easy_init();
    req->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, req->uri_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, req.get());
    if (options.timeoutSeconds > 0 && std::isfinite(options.timeoutSeconds)) {
        double ms = std::ceil(std::min(options.timeoutSeconds * 1000.0, 1e12));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(ms)));
    }
    if (options.lowSpeedBytesPerSecond > 0 && options.lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.lowSpeedBytesPerSecond));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedSeconds));
    }

    curl_slist* list = nullptr;
    for (auto& [name, value] : req->requestHeaders_) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    list = curl_slist_append(list, "Expect:");
    req->headerList_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (!req->form_.empty()) {
        curl_mime* mime = curl_mime_init(easy);
        req->mime_ = mime;
        for (auto& part : req->form_) {
            curl_mimepart* p = curl_mime_addpart(mime);
            curl_mime_name(p, part.name.c_str());
            if (part.fileName.empty()) {
                curl_mime_data(p, part.value.data(), part.value.size());
            } else {
                curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
                curl_mime_filename(p, part.fileName.c_str());
                curl_mime_type(p, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
            }
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    } else if (req->method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(req->body_.data()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->body_.size()));
    }
    curl_multi_add_handle(driver.multi, easy);
    return req;
}

void WebRequest::Finish(int curlCode) {
    auto* easy = static_cast<CURL*>(easy_);
    if (!easy) return;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    if (bodyTooLarge_) {
        error_ = "response body exceeds the limit of " + std::to_string(maxBodyBytes_) + " bytes";
        data_.clear();
        data_.shrink_to_fit();
    } else if (curlCode != CURLE_OK) {
        error_ = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    } else if (responseCode_ >= 400) {
        error_ = "HTTP error " + std::to_string(responseCode_);
    }
    finished_ = true;
    curl_multi_remove_handle(HttpDriver::Get().multi, easy);
    curl_easy_cleanup(easy);
    easy_ = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    headerList_ = nullptr;
    curl_mime_free(static_cast<curl_mime*>(mime_));
    mime_ = nullptr;
}

WebRequest::~WebRequest() {
    if (easy_) {
        curl_multi_remove_handle(HttpDriver::Get().multi, static_cast<CURL*>(easy_));
        curl_easy_cleanup(static_cast<CURL*>(easy_));
    }
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    curl_mime_free(static_cast<curl_mime*>(mime_));
}

void WebRequest::Abort() {
    if (IsDone() || finished_) return;
    if (fileRead_) {
        fileRead_.reset();
    }
    Finish(CURLE_OK);
    error_ = "Request aborted";
    finished_ = true;
}

void WebRequest::OnCompleted(std::function<void(std::shared_ptr<WebRequest>)> callback) {
    auto self = std::static_pointer_cast<WebRequest>(shared_from_this());
    StartTask([](std::shared_ptr<WebRequest> req, std::function<void(std::shared_ptr<WebRequest>)> cb) -> Task {
        if (req->IsDone()) co_await NextFrame{};
        else co_await std::shared_ptr<AsyncOperation>(req);
        if (cb) cb(req);
    }(std::move(self), std::move(callback)));
}

void WebForm::AddField(std::string name, std::string value) {
    parts_.push_back(WebRequest::FormPart::Field(std::move(name), std::move(value)));
}

void WebForm::AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName, std::string contentType) {
    parts_.push_back(WebRequest::FormPart::File(std::move(name), std::move(fileName), std::move(data), std::move(contentType)));
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    auto it = responseHeaders_.find(Lower(name));
    return it == responseHeaders_.end() ? std::string() : it->second;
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
    if (!finished_) HttpDriver::Get().Pump();
    return finished_;
}

}  // namespace engine
