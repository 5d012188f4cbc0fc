#pragma once
// Live reload for development: the player follows a content server that a watching content
// tool publishes revisions to (marrowby-pack --watch), and applies each new revision while the
// game runs, without a restart.
//
// Between frames it long-polls "{url}/live?after=N" (the server answers when a revision newer
// than N exists, or after a while with the current one). The first revision it hears of is the
// one the game runs (it booted from the tool's install folder, or its own update fetched the
// server's content). For each later one it fetches the server manifest and every bundle whose
// entry differs from the content in use, with the checks of the update driver
// (CRC, the digest and the manifest's signature when content is signed, the inflate limit, an
// atomic write into the downloaded copy), then applies them at once on the main thread:
// - Lua modules already required are run again; the new table's functions and new fields go
//   into the table in package.loaded (existing values stay, so state survives). A module whose
//   new table has "__reload(old)" decides itself: it is called with the live table, then every
//   field of the new table is copied into it. A chunk that fails to load or run keeps the old
//   table; the error names file and line. Behaviours running a changed module take its new code
//   and get "OnReload".
// - Textures of open bundles take the new pixels in place (same objects); other assets are made
//   anew at their next load.
// - Listeners (engine.Live.OnChanged) get the changed asset names.
// - The downloaded copy's manifest (src.json beside the downloaded bundles) takes the entries
//   of the files fetched, through the update's ordered atomic writes, so the next boot's update
//   does not fetch them again; only files that passed the checks and were written are recorded.
// One log line per revision: "live: revision N applied in X ms (M modules, K assets)".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class WebRequest;
}

namespace Marrowby {

struct FileJob;
struct SRCEntry;

class LiveReload {
public:
    // The development revision the content tool writes last into the server tree.
    static constexpr const char* REVISION_FILE = "live-revision.txt";
    // How long the server holds a long poll open without news.
    static constexpr int WAIT_SECONDS = 25;

    explicit LiveReload(std::string url);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // Once per frame, between frames (main thread): never waits for the network or the disk.
    void Step();

    // The last revision applied (0: none yet) and the revision the server announced last.
    int AppliedRevision() const { return applied_; }
    int AnnouncedRevision() const { return announced_; }

    // Script listeners of applied revisions; called with the changed asset names.
    using Listener = std::function<void(std::vector<std::string>)>;
    static void OnChanged(Listener listener);
    static void ClearListeners();

private:
    enum class Phase { Waiting, Polling, Manifest, Fetching, Applying };
    struct Fetch {
        std::string name;  // the manifest entry: "resources/<bundle>"
        std::shared_ptr<const SRCEntry> entry;  // the new manifest's entry of the file
        std::shared_ptr<engine::WebRequest> request;
        std::shared_ptr<FileJob> job;
    };
    void StartPoll();
    void OnAnswer();
    void OnManifest();
    void FollowFetches();
    void Apply();
    void RecordDownloads();
    void Fail(const std::string& why);
    bool Ready() const;

    std::string url_;
    Phase phase_ = Phase::Waiting;
    double retryAt_ = 0;  // real time of the next poll after a failure
    int applied_ = 0;
    int announced_ = 0;
    bool following_ = false;  // the first revision was taken as the one in use
    std::map<std::string, std::string> inUse_;  // entry name -> MD5 of the content in use
    std::shared_ptr<engine::WebRequest> poll_;
    std::shared_ptr<engine::WebRequest> manifest_;
    std::shared_ptr<engine::WebRequest> signature_;
    std::map<std::string, std::string> next_;  // the new manifest's entries
    std::vector<Fetch> fetches_;
    double startedAt_ = 0;  // real time the revision's fetch began
};

}  // namespace Marrowby
