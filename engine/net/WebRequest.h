#pragma once
// Web requests, polled by the frame loop. "file://" URIs are read on a worker thread (the way
// phones read the install folder); "http://" and "https://" go to the HTTP driver: one libcurl
// multi handle shared by every request, advanced once per frame from the requests' Poll, so no
// transfer ever blocks the frame loop. Other schemes fail with an error.
//
// Every HTTP response body is bounded: by the request's own limit, else by the process-wide
// default (SetDefaultBodyLimit). A body that passes its limit (or announces a length beyond
// it) ends the transfer at once with an error and keeps no bytes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class WebRequest : public AsyncOperation {
public:
    // One part of a multipart/form-data body: a text field, or a file with a name and a type.
    struct FormPart {
        std::string name;
        std::string value;               // text fields
        std::vector<uint8_t> data;       // files
        std::string fileName;            // non-empty: the part is a file
        std::string contentType;         // files; empty means "application/octet-stream"
        static FormPart Field(std::string name, std::string value);
        static FormPart File(std::string name, std::string fileName, std::vector<uint8_t> data,
                             std::string contentType = "application/octet-stream");
    };
    using Headers = std::map<std::string, std::string>;

    // Limits of one HTTP transfer.
    struct Options {
        double timeoutSeconds = 0;             // whole transfer; <= 0: none
        std::optional<uint64_t> maxBodyBytes;  // none: DefaultBodyLimit()
        // The transfer fails when it moves fewer than `lowSpeedBytesPerSecond` bytes per second
        // on average over `lowSpeedSeconds` seconds (either 0: no such limit).
        uint32_t lowSpeedBytesPerSecond = 0;
        uint32_t lowSpeedSeconds = 0;
    };
    static constexpr uint64_t DEFAULT_BODY_LIMIT = 256ull * 1024 * 1024;

    // Creates and sends a GET request; `timeoutSeconds` <= 0 means no time-out.
    static std::shared_ptr<WebRequest> Get(std::string uri, int timeoutSeconds = 0);
    static std::shared_ptr<WebRequest> Get(std::string uri, const Options& options);
    // POST of raw bytes with extra request header fields.
    static std::shared_ptr<WebRequest> Post(std::string uri, std::vector<uint8_t> body, Headers headers = {},
                                            int timeoutSeconds = 0);
    // POST of a multipart/form-data body (RFC 7578), parts in the given order, with extra request
    // header fields (a "Content-Type" among them is ignored: the body's boundary decides it).
    static std::shared_ptr<WebRequest> PostForm(std::string uri, std::vector<FormPart> parts, Headers headers = {},
                                                int timeoutSeconds = 0);
    ~WebRequest() override;

    const std::string& Method() const { return method_; }
    const std::string& Uri() const { return uri_; }
    // Empty while running and after success; a transport failure's text, or "HTTP error <code>"
    // for a response status of 400 or above.
    const std::string& Error() const { return error_; }
    bool IsSuccess() const { return IsDone() && error_.empty(); }
    long ResponseCode() const { return responseCode_; }
    const std::vector<uint8_t>& Data() const { return data_; }
    std::string Text() const { return std::string(data_.begin(), data_.end()); }
    uint64_t DownloadedBytes() const { return downloadedBytes_; }
    // The announced body length, or -1 when the server did not say.
    int64_t ExpectedBytes() const { return expectedBytes_; }
    // Response header fields of the final response, names in lower case.
    const Headers& ResponseHeaders() const { return responseHeaders_; }
    // A response header field by name (any case); empty when absent.
    std::string GetResponseHeader(const std::string& name) const;
    // Stops a running request; it completes on the next frame with the error "Request aborted".
    void Abort();
    // Calls `callback` with this request from a per-frame task, on the frame it completes (the
    // next frame when it already has). The task keeps the request alive until then.
    void OnCompleted(std::function<void(std::shared_ptr<WebRequest>)> callback);

    // Body limit of requests that set none (DEFAULT_BODY_LIMIT until set).
    static void SetDefaultBodyLimit(uint64_t bytes);
    static uint64_t DefaultBodyLimit();

protected:
    bool Poll() override;

private:
    friend struct HttpDriver;
    WebRequest() = default;
    static std::shared_ptr<WebRequest> StartHttp(std::shared_ptr<WebRequest> req, const Options& options);
    static Options WithTimeout(int timeoutSeconds);
    void Finish(int curlCode);
    static size_t OnBody(char* ptr, size_t size, size_t count, void* user);
    static size_t OnHeader(char* ptr, size_t size, size_t count, void* user);
    size_t AppendBody(const uint8_t* data, size_t size);
    void AppendHeaderLine(std::string line);

    std::string method_ = "GET";
    std::string uri_;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> data_;
    uint64_t downloadedBytes_ = 0;
    int64_t expectedBytes_ = -1;
    uint64_t maxBodyBytes_ = DEFAULT_BODY_LIMIT;
    bool bodyTooLarge_ = false;
    long statusOfHeaders_ = 0;  // status line of the response whose header fields are arriving
    Headers requestHeaders_;
    Headers responseHeaders_;
    std::vector<uint8_t> body_;
    std::vector<FormPart> form_;
    std::shared_ptr<FileReadOperation> fileRead_;
    void* easy_ = nullptr;        // CURL*
    void* headerList_ = nullptr;  // curl_slist*
    void* mime_ = nullptr;        // curl_mime*
    char errorBuffer_[256] = {};
    bool finished_ = false;
};

// The parts of a form post, in the order they are added.
class WebForm {
public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName,
                       std::string contentType = "application/octet-stream");
    const std::vector<WebRequest::FormPart>& Parts() const { return parts_; }

private:
    std::vector<WebRequest::FormPart> parts_;
};

// Percent-encodes every byte outside the unreserved set (letters, digits, "-", "_", ".", "~"),
// and "/" too unless `keepSlashes`.
std::string PercentEncode(const std::string& text, bool keepSlashes = false);
// "file://" URI of a path (made absolute, characters outside the unreserved set percent-encoded).
std::string FileUri(const std::string& path);
// Path of a "file://" URI; empty when `uri` is not one.
std::string PathOfFileUri(const std::string& uri);
// Whether `uri` is an http or https address (scheme compared without case).
bool IsHttpUri(const std::string& uri);

}  // namespace engine
