#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Hex.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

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

// One HTTP transfer: the easy handle and everything libcurl reads or writes while the transfer
// runs. The driver thread owns it from its start to its end; the main thread reads the outcome
// once `done` is set, and the progress counters at any time.
struct HttpTransfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<uint8_t> body;  // POST body (libcurl reads it in place)
    std::function<void(std::vector<uint8_t>&&)> onBody;
    uint64_t maxBodyBytes = WebRequest::DEFAULT_BODY_LIMIT;
    // What Setup makes the easy handle from (set on the main thread before the hand-over).
    std::string uri;
    bool post = false;
    double timeoutSeconds = 0;
    uint32_t lowSpeedBytesPerSecond = 0;
    uint32_t lowSpeedSeconds = 0;
    WebRequest::Headers headers;
    std::vector<WebRequest::FormPart> form;

    // Written by the driver thread while running; read by the main thread after `done`.
    bool bodyTooLarge = false;
    long statusOfHeaders = 0;  // status line of the response whose header fields are arriving
    std::vector<uint8_t> data;
    WebRequest::Headers responseHeaders;
    std::string error;
    long responseCode = 0;

    std::atomic<uint64_t> received{0};
    std::atomic<int64_t> expected{-1};
    std::atomic<int> lane{-1};  // set before `started`
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    int64_t traceStartUs = -1;  // driver thread: when the transfer started, while a trace records
    std::atomic<bool> cancelled{false};

    // Queue and lane this transfer is bound to (GetOnLane); -1: any lane.
    std::shared_ptr<HttpLanes> queue;
    int wantedLane = -1;

    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
        curl_mime_free(mime);
    }

    static size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
        return static_cast<HttpTransfer*>(user)->AppendBody(reinterpret_cast<const uint8_t*>(ptr), size * count);
    }
    static size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        t->AppendHeaderLine(std::string(ptr, size * count));
        // A final answer that announces a body beyond the limit ends before any of it arrives.
        return t->bodyTooLarge || t->cancelled.load(std::memory_order_relaxed) ? 0 : size * count;
    }
    size_t AppendBody(const uint8_t* bytes, size_t size) {
        if (cancelled.load(std::memory_order_relaxed)) return 0;
        uint64_t have = data.size();
        if (size > maxBodyBytes || have > maxBodyBytes - size) {
            // Returning less than given makes libcurl end the transfer with a write error.
            bodyTooLarge = true;
            return 0;
        }
        // The announced length sizes the buffer once (it is within the body limit).
        int64_t announced = expected.load(std::memory_order_relaxed);
        if (data.empty() && announced > 0) data.reserve(static_cast<size_t>(std::min<int64_t>(announced, 64 << 20)));
        data.insert(data.end(), bytes, bytes + size);
        received.store(data.size(), std::memory_order_relaxed);
        return size;
    }
    void AppendHeaderLine(std::string line);
    void Setup();
    // The transfer's outcome from libcurl's result (driver thread).
    void Finish(CURLcode code) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
        if (bodyTooLarge) {
            error = "response body exceeds the limit of " + std::to_string(maxBodyBytes) + " bytes";
            data.clear();
            data.shrink_to_fit();
        } else if (code != CURLE_OK) {
            error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        } else if (responseCode >= 400) {
            error = "HTTP error " + std::to_string(responseCode);
        }
    }
};

void HttpTransfer::AppendHeaderLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or an interim answer): forget the previous fields.
        responseHeaders.clear();
        expected.store(-1, std::memory_order_relaxed);
        size_t sp = line.find(' ');
        statusOfHeaders = sp == std::string::npos ? 0 : std::strtol(line.c_str() + sp + 1, nullptr, 10);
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
            expected.store(n, std::memory_order_relaxed);
            // Interim answers and redirects carry no body that is kept.
            bool bodyKept = statusOfHeaders >= 200 && !(statusOfHeaders >= 300 && statusOfHeaders < 400);
            if (bodyKept && static_cast<uint64_t>(n) > maxBodyBytes) bodyTooLarge = true;
        }
    }
    responseHeaders[name] = value;
}

// Driver thread, before the transfer's start: the easy handle and its options. Made here rather
// than when the request is made, so queueing many transfers costs the main thread little.
void HttpTransfer::Setup() {
    easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Larger reads: fewer system calls and callbacks for big bodies on fast links.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, HttpTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HttpTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (timeoutSeconds > 0 && std::isfinite(timeoutSeconds)) {
        double ms = std::ceil(std::min(timeoutSeconds * 1000.0, 1e12));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(ms)));
    }
    if (lowSpeedBytesPerSecond > 0 && lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(lowSpeedBytesPerSecond));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedSeconds));
    }

    curl_slist* list = nullptr;
    for (auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    list = curl_slist_append(list, "Expect:");
    headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (!form.empty()) {
        curl_mime* parts = curl_mime_init(easy);
        mime = parts;
        for (auto& part : form) {
            curl_mimepart* p = curl_mime_addpart(parts);
            curl_mime_name(p, part.name.c_str());
            // libcurl copies the data and the texts.
            if (part.fileName.empty()) {
                curl_mime_data(p, part.value.data(), part.value.size());
            } else {
                curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
                curl_mime_filename(p, part.fileName.c_str());
                curl_mime_type(p, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
            }
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, parts);
    } else if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    form.clear();
}

// The lanes of one WebRequestQueue, guarded by the driver's mutex.
struct HttpLanes {
    enum class Lane { Free, Busy, Held, Closed };
    std::vector<Lane> lanes;
    std::vector<bool> closeAfter;  // closed when its running transfer ends
    std::deque<std::shared_ptr<HttpTransfer>> queued;   // any lane, in order
    std::vector<std::shared_ptr<HttpTransfer>> bound;  // for one lane each
    bool dropped = false;                              // the queue object is gone
    bool dirty = false;                                // listed in the driver's dirtyQueues
};

// The one libcurl multi handle of the process and the thread that runs it. Requests hand their
// transfers over through `inbox`; the thread adds them, runs the transfers, and on each end
// marks the transfer done and starts what the ended transfer's queue has next, before it waits
// for sockets again. It lives for the whole process.
struct HttpDriver {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> inbox;     // to start now
    std::vector<std::shared_ptr<HttpTransfer>> cancels;   // to remove (aborted or dropped)
    std::vector<std::shared_ptr<HttpLanes>> dirtyQueues;  // to look at for free lanes
    std::map<CURL*, std::shared_ptr<HttpTransfer>> running;  // driver thread only

    static HttpDriver& Get() {
        static HttpDriver* driver = [] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            auto* d = new HttpDriver();
            d->multi = curl_multi_init();
            std::thread([d] { d->Run(); }).detach();
            return d;
        }();
        return *driver;
    }

    void Wake() { curl_multi_wakeup(multi); }
    void Submit(std::shared_ptr<HttpTransfer> t) {
        {
            std::lock_guard lock(mutex);
            inbox.push_back(std::move(t));
        }
        Wake();
    }
    void Cancel(std::shared_ptr<HttpTransfer> t) {
        t->cancelled.store(true);
        {
            std::lock_guard lock(mutex);
            cancels.push_back(std::move(t));
        }
        Wake();
    }
    // A queue already waiting to be looked at needs no second entry nor wake-up: a run that
    // queues a hundred transfers in one frame wakes the driver once.
    void Touch(std::shared_ptr<HttpLanes> q) {
        {
            std::lock_guard lock(mutex);
            if (q->dirty) return;
            q->dirty = true;
            dirtyQueues.push_back(std::move(q));
        }
        Wake();
    }

    // Driver thread, mutex held: starts a transfer on `lane` of its queue (or outside any).
    void StartLocked(const std::shared_ptr<HttpTransfer>& t, int lane) {
        if (!t->easy) t->Setup();
        t->lane.store(lane, std::memory_order_relaxed);
        t->started.store(true, std::memory_order_release);
        t->traceStartUs = Trace::Active() ? Trace::NowUs() : -1;
        running.emplace(t->easy, t);
        curl_multi_add_handle(multi, t->easy);
    }
    // Driver thread, mutex held: gives every free lane of `q` its next transfer.
    void FillLocked(HttpLanes& q) {
        for (size_t k = 0; k < q.lanes.size(); ++k) {
            if (q.lanes[k] == HttpLanes::Lane::Busy || q.lanes[k] == HttpLanes::Lane::Closed) continue;
            // A transfer bound to this lane comes first, whether the lane is free or held.
            auto b = std::find_if(q.bound.begin(), q.bound.end(), [&](auto& t) { return t->wantedLane == static_cast<int>(k); });
            if (b != q.bound.end()) {
                auto t = *b;
                q.bound.erase(b);
                if (t->cancelled.load()) {
                    --k;  // look at this lane again
                    continue;
                }
                q.lanes[k] = HttpLanes::Lane::Busy;
                StartLocked(t, static_cast<int>(k));
                continue;
            }
            if (q.lanes[k] != HttpLanes::Lane::Free) continue;
            while (!q.queued.empty() && q.queued.front()->cancelled.load()) q.queued.pop_front();
            if (q.queued.empty()) continue;
            auto t = std::move(q.queued.front());
            q.queued.pop_front();
            q.lanes[k] = HttpLanes::Lane::Busy;
            StartLocked(t, static_cast<int>(k));
        }
    }

    // Driver thread: ends a transfer; its lane takes the next one at once after a good end.
    void EndLocked(const std::shared_ptr<HttpTransfer>& t, bool good) {
        running.erase(t->easy);
        curl_multi_remove_handle(multi, t->easy);
        // Freed here rather than on the main thread, which only takes the outcome.
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        curl_slist_free_all(t->headerList);
        t->headerList = nullptr;
        curl_mime_free(t->mime);
        t->mime = nullptr;
        if (t->queue) {
            int lane = t->lane.load(std::memory_order_relaxed);
            auto& q = *t->queue;
            if (lane >= 0 && static_cast<size_t>(lane) < q.lanes.size() && q.lanes[lane] == HttpLanes::Lane::Busy) {
                if (q.dropped || q.closeAfter[lane]) {
                    q.lanes[lane] = HttpLanes::Lane::Closed;
                } else {
                    q.lanes[lane] = good ? HttpLanes::Lane::Free : HttpLanes::Lane::Held;
                }
            }
            FillLocked(q);
        }
        if (t->traceStartUs >= 0)
            Trace::SpanOnLane("HTTP", "http", (t->post ? "POST " : "GET ") + t->uri, t->traceStartUs,
                              Trace::NowUs() - t->traceStartUs);
        t->done.store(true, std::memory_order_release);
    }

    void TakeCommandsLocked() {
        for (auto& t : cancels) {
            if (running.count(t->easy)) {
                t->error = "Request aborted";
                EndLocked(t, false);
            }
        }
        cancels.clear();
        for (auto& t : inbox)
            if (!t->cancelled.load()) StartLocked(t, -1);
        inbox.clear();
        for (auto& q : dirtyQueues) {
            q->dirty = false;
            FillLocked(*q);
        }
        dirtyQueues.clear();
    }

    void Run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                TakeCommandsLocked();
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            bool ended = false;
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                std::lock_guard lock(mutex);
                auto it = running.find(msg->easy_handle);
                if (it == running.end()) continue;
                auto t = it->second;
                t->Finish(msg->data.result);
                if (t->error.empty() && t->onBody && !t->cancelled.load()) {
                    std::vector<uint8_t> body = std::move(t->data);
                    t->data.clear();
                    t->onBody(std::move(body));
                }
                EndLocked(t, t->error.empty());
                ended = true;
            }
            // Transfers started for ended ones begin within this pump.
            if (ended) continue;
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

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

namespace {
std::atomic<uint64_t> defaultBodyLimit{WebRequest::DEFAULT_BODY_LIMIT};
}

void WebRequest::SetDefaultBodyLimit(uint64_t bytes) { defaultBodyLimit.store(bytes); }
uint64_t WebRequest::DefaultBodyLimit() { return defaultBodyLimit.load(); }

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
    return StartHttp(req, options, {}, {}, {});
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
    return StartHttp(req, WithTimeout(timeoutSeconds), std::move(body), {}, std::move(headers));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string uri, std::vector<FormPart> parts, Headers headers,
                                                 int timeoutSeconds) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->method_ = "POST";
    req->uri_ = std::move(uri);
    // libcurl writes the multipart type with its boundary; a second one would break the body.
    std::erase_if(headers, [](const auto& h) { return Lower(h.first) == "content-type"; });
    return StartHttp(req, WithTimeout(timeoutSeconds), {}, std::move(parts), std::move(headers));
}

std::shared_ptr<WebRequest> WebRequest::StartHttp(std::shared_ptr<WebRequest> req, const Options& options,
                                                  std::vector<uint8_t> body, std::vector<FormPart> form, Headers headers,
                                                  const std::shared_ptr<HttpLanes>& queue, bool front, int lane) {
    req->Register();
    if (!IsHttpUri(req->uri_)) {
        req->error_ = "unsupported URI scheme: " + req->uri_;
        req->finished_ = true;
        return req;
    }
    HttpDriver& driver = HttpDriver::Get();
    auto t = std::make_shared<HttpTransfer>();
    t->maxBodyBytes = options.maxBodyBytes.value_or(DefaultBodyLimit());
    t->body = std::move(body);
    t->onBody = options.onBody;
    t->uri = req->uri_;
    t->post = req->method_ == "POST";
    t->timeoutSeconds = options.timeoutSeconds;
    t->lowSpeedBytesPerSecond = options.lowSpeedBytesPerSecond;
    t->lowSpeedSeconds = options.lowSpeedSeconds;
    t->headers = std::move(headers);
    t->form = std::move(form);
    req->transfer_ = t;
    if (!queue) {
        req->started_ = true;
        driver.Submit(std::move(t));
        return req;
    }
    t->queue = queue;
    t->wantedLane = lane;
    {
        std::lock_guard lock(driver.mutex);
        if (t->wantedLane >= 0) {
            queue->bound.push_back(t);
        } else if (front) {
            queue->queued.push_front(t);
        } else {
            queue->queued.push_back(t);
        }
    }
    driver.Touch(queue);
    return req;
}

void WebRequest::TakeOutcome() {
    auto t = std::move(transfer_);
    error_ = std::move(t->error);
    responseCode_ = t->responseCode;
    data_ = std::move(t->data);
    downloadedBytes_ = t->received.load(std::memory_order_relaxed);
    responseHeaders_ = std::move(t->responseHeaders);
    started_ = true;
    lane_ = t->lane.load(std::memory_order_relaxed);
    finished_ = true;
}

WebRequest::~WebRequest() {
    if (transfer_ && !transfer_->done.load(std::memory_order_acquire)) HttpDriver::Get().Cancel(std::move(transfer_));
}

void WebRequest::Abort() {
    if (IsDone() || finished_) return;
    fileRead_.reset();
    if (transfer_) {
        if (transfer_->started.load(std::memory_order_acquire)) started_ = true, lane_ = transfer_->lane.load();
        if (!transfer_->done.load(std::memory_order_acquire)) HttpDriver::Get().Cancel(transfer_);
        transfer_.reset();
    }
    data_.clear();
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

uint64_t WebRequest::DownloadedBytes() const {
    return transfer_ ? transfer_->received.load(std::memory_order_relaxed) : downloadedBytes_;
}

int64_t WebRequest::ExpectedBytes() const {
    if (transfer_) return transfer_->expected.load(std::memory_order_relaxed);
    auto it = responseHeaders_.find("content-length");
    if (it == responseHeaders_.end()) return -1;
    char* end = nullptr;
    long long n = std::strtoll(it->second.c_str(), &end, 10);
    return end != it->second.c_str() && n >= 0 ? n : -1;
}

bool WebRequest::Started() const {
    return transfer_ ? transfer_->started.load(std::memory_order_acquire) : started_ || finished_ || fileRead_;
}

int WebRequest::Lane() const {
    if (transfer_ && transfer_->started.load(std::memory_order_acquire)) return transfer_->lane.load(std::memory_order_relaxed);
    return lane_;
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
    if (transfer_) {
        int64_t expected = transfer_->expected.load(std::memory_order_relaxed);
        if (expected > 0)
            SetProgress(std::min(1.0f, static_cast<float>(transfer_->received.load(std::memory_order_relaxed)) / expected));
        if (transfer_->done.load(std::memory_order_acquire)) {
            TakeOutcome();
        } else if (transfer_->cancelled.load() && !transfer_->started.load(std::memory_order_acquire)) {
            // Dropped with its queue before a lane took it.
            transfer_.reset();
            error_ = "Request aborted";
            finished_ = true;
        }
    }
    return finished_;
}

WebRequestQueue::WebRequestQueue(int lanes) : lanes_(std::max(1, lanes)), state_(std::make_shared<HttpLanes>()) {
    state_->lanes.assign(static_cast<size_t>(lanes_), HttpLanes::Lane::Free);
    state_->closeAfter.assign(static_cast<size_t>(lanes_), false);
}

WebRequestQueue::~WebRequestQueue() {
    HttpDriver& driver = HttpDriver::Get();
    std::lock_guard lock(driver.mutex);
    state_->dropped = true;
    for (auto& t : state_->queued) t->cancelled.store(true);
    for (auto& t : state_->bound) t->cancelled.store(true);
    state_->queued.clear();
    state_->bound.clear();
    for (auto& l : state_->lanes) l = HttpLanes::Lane::Closed;
}

std::shared_ptr<WebRequest> WebRequestQueue::Make(std::string uri, const WebRequest::Options& options, bool front, int lane) {
    auto req = std::shared_ptr<WebRequest>(new WebRequest());
    req->uri_ = std::move(uri);
    return WebRequest::StartHttp(req, options, {}, {}, {}, state_, front, lane);
}

std::shared_ptr<WebRequest> WebRequestQueue::Get(std::string uri, const WebRequest::Options& options, bool front) {
    return Make(std::move(uri), options, front, -1);
}

std::shared_ptr<WebRequest> WebRequestQueue::GetOnLane(int lane, std::string uri, const WebRequest::Options& options) {
    return Make(std::move(uri), options, false, std::clamp(lane, 0, lanes_ - 1));
}

void WebRequestQueue::Release(int lane) {
    if (lane < 0 || lane >= lanes_) return;
    HttpDriver& driver = HttpDriver::Get();
    {
        std::lock_guard lock(driver.mutex);
        if (state_->lanes[static_cast<size_t>(lane)] == HttpLanes::Lane::Held) state_->lanes[static_cast<size_t>(lane)] = HttpLanes::Lane::Free;
    }
    driver.Touch(state_);
}

void WebRequestQueue::Close(int lane) {
    if (lane < 0 || lane >= lanes_) return;
    HttpDriver& driver = HttpDriver::Get();
    std::lock_guard lock(driver.mutex);
    // A transfer still running on it ends as it would; the lane then stays closed.
    auto& state = state_->lanes[static_cast<size_t>(lane)];
    if (state == HttpLanes::Lane::Busy) {
        state_->closeAfter[static_cast<size_t>(lane)] = true;
    } else {
        state = HttpLanes::Lane::Closed;
    }
}

}  // namespace engine
