#pragma once
// A content server: serves a content-server tree (as marrowby-pack --server writes it) over HTTP
// with cpp-httplib, on a thread pool of its own. Tests and the development server share it;
// tests inject faults per path to exercise the update driver's failure handling:
//   NotFound  answers 404
//   Corrupt   serves the file with one byte changed (a checksum mismatch)
//   Drop      sends half of the file and closes the connection
//   Stall     sends a few bytes, then nothing until ReleaseStalls() or Stop()
//   Hang      sends nothing at all (not even the status line) until ReleaseStalls() or Stop()
//   Endless   a body without end (chunked, no length), until the client goes away
//   Trickle   sends a few bytes, then one more byte per TrickleByte() call, until
//             ReleaseStalls() or Stop()
// Query strings ("?version=...") are recorded and otherwise ignored.
//
// Beside the files it answers one POST, a stand-in of a game's login service for scripts that
// post and read the answer: "/login" with the JSON body {"user": "<name>"} answers 200 with
// {"user": "<name>", "token": "dev-<name>"}; any other body answers 400 with {"error": "<why>"}.
// A "X-Request-Id" request header comes back as a response header.
//
// Live revisions: "GET /live?after=N" answers {"revision": R} with the revision the watching
// content tool wrote last (its marker file in the tree; 0 when there is none) as soon as R > N,
// or after the live wait (25 s) with R as it is: players learn of a new revision at once without
// polling often.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devserver {

class ContentServer {
public:
    enum class Fault { None, NotFound, Corrupt, Drop, Stall, Hang, Endless, Trickle };
    // Largest request body accepted (POST /login's {"user": ...}).
    static constexpr size_t MAX_LOGIN_BODY_BYTES = 64 * 1024;

    explicit ContentServer(std::string root);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on `bind`:`port` (0: any free port) and serves on a thread of its own.
    bool Start(const std::string& bind, int port, std::string& error);
    void Stop();
    int Port() const { return port_; }
    // "http://<bind>:<port>".
    std::string Url() const;

    // The next `count` requests of `path` ("/resources/a.ab"; -1: all) get `fault`.
    void SetFault(const std::string& path, Fault fault, int count = -1);
    void ClearFaults();
    // Lets every stalled transfer end (the connection is closed without the rest).
    void ReleaseStalls();
    // Lets every trickling transfer send one more byte.
    void TrickleByte();
    // How long a /live request without news is held open (tests shorten it).
    void SetLiveWait(double seconds) { liveWaitSeconds_ = seconds; }
    // Requests seen for `path`, and the query text of the last one.
    int Requests(const std::string& path) const;
    std::string LastQuery(const std::string& path) const;

private:
    struct Rule {
        Fault fault = Fault::None;
        int count = -1;
    };
    Fault TakeFault(const std::string& path);
    void Record(const std::string& path, const std::string& query);
    bool WaitWhileStalled();
    // Waits for the trickle byte number `sent` + 1; false when the stalls were released.
    bool WaitForTrickle(uint64_t sent);

    std::string root_;
    std::string bind_ = "127.0.0.1";
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stallsReleased_ = false;
    uint64_t trickleBytes_ = 0;  // TrickleByte() calls so far
    std::map<std::string, Rule> faults_;
    double liveWaitSeconds_ = 25;
    bool stopping_ = false;  // ends the waits of /live
    std::map<std::string, int> requests_;
    std::map<std::string, std::string> queries_;
};

}  // namespace devserver
