#pragma once
// Web requests, polled by the frame loop. "file://" URIs are read on a worker thread (the way
// phones read the install folder); "http://" and "https://" go to the HTTP driver: one libcurl
// multi handle shared by every request, run by a thread of its own, so transfers move between
// frames and never block the frame loop. A request's outcome becomes visible on the main thread
// only, in the frame-loop poll after its transfer ended. Other schemes fail with an error.
//
// A WebRequestQueue runs its requests a fixed number at a time ("lanes"): when a transfer of the
// queue ends well, the driver starts the next queued one on that lane at once, inside the same
// pump, over the connection the last one left open.
//
// Every HTTP response body is bounded: by the request's own limit, else by the process-wide
// default (SetDefaultBodyLimit). A body that passes its limit (or announces a length beyond
// it) ends the transfer at once with an error and keeps no bytes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct HttpTransfer;
struct HttpLanes;
class WebRequestQueue;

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
        // Called on the HTTP driver thread the moment the transfer ends well (no error, status
        // below 400), with the body, before the request completes on the main thread: for work
        // that must not wait for a frame. It must not touch engine objects. The body then
        // belongs to the hook and the request's Data() stays empty.
        std::function<void(std::vector<uint8_t>&& body)> onBody;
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
    // Bytes received so far (read while the transfer runs too).
    uint64_t DownloadedBytes() const;
    // The announced body length, or -1 when the server did not say.
    int64_t ExpectedBytes() const;
    // True once the transfer has begun: at once for a plain request, when a lane takes it for a
    // queued one.
    bool Started() const;
    // The lane of its queue the transfer ran on (-1 before it started, and outside a queue).
    int Lane() const;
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
    friend class WebRequestQueue;
    WebRequest() = default;
    // Prepares the transfer of an HTTP request; `queue` none: it is handed to the driver at once.
    static std::shared_ptr<WebRequest> StartHttp(std::shared_ptr<WebRequest> req, const Options& options,
                                                 std::vector<uint8_t> body, std::vector<FormPart> form, Headers headers,
                                                 const std::shared_ptr<HttpLanes>& queue = nullptr, bool front = false,
                                                 int lane = -1);
    static Options WithTimeout(int timeoutSeconds);
    // Takes the outcome of an ended transfer (main thread).
    void TakeOutcome();

    std::string method_ = "GET";
    std::string uri_;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> data_;
    uint64_t downloadedBytes_ = 0;
    Headers responseHeaders_;
    std::shared_ptr<FileReadOperation> fileRead_;
    // The HTTP transfer, shared with the driver thread until it ends; none for files and after
    // the outcome was taken.
    std::shared_ptr<HttpTransfer> transfer_;
    bool finished_ = false;
    bool started_ = false;
    int lane_ = -1;
};

// A queue of GET requests that the HTTP driver runs at most `lanes` at a time (see the file
// comment). A lane whose transfer failed (an error, an HTTP error status, an abort) takes
// nothing more until its owner says what comes next: a retry on that lane (GetOnLane), the
// queue's next request (Release), or nothing (Close). Main thread only.
class WebRequestQueue {
public:
    explicit WebRequestQueue(int lanes);
    // Queued requests not yet started are dropped (they complete with "Request aborted" when
    // polled); running transfers go on until their requests are dropped or aborted.
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    // Queues a GET at the back (or the front) of the queue.
    std::shared_ptr<WebRequest> Get(std::string uri, const WebRequest::Options& options, bool front = false);
    // A GET for lane `lane` only; it starts when that lane has no transfer running.
    std::shared_ptr<WebRequest> GetOnLane(int lane, std::string uri, const WebRequest::Options& options);
    // The lane takes queued requests again after a failure.
    void Release(int lane);
    // The lane takes nothing more.
    void Close(int lane);
    int Lanes() const { return lanes_; }

private:
    std::shared_ptr<WebRequest> Make(std::string uri, const WebRequest::Options& options, bool front, int lane);
    int lanes_;
    std::shared_ptr<HttpLanes> state_;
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
