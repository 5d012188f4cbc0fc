#pragma once
// marrowby-pack --watch: packs a content folder, then repacks it on every saved change and
// publishes each good result as a new development revision of the content-server tree, which
// players running with --live pick up (framework/app/LiveReload.h).
#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

#include "apps/pack/Pack.h"

namespace pack {

struct PublishResult {
    PackResult pack;                  // errors: nothing was published
    bool published = false;           // a new revision was written
    int revision = 0;                 // the revision in force afterwards
    std::vector<std::string> files;   // files of the server tree replaced (src.json last)
};

// Packs into a staging folder of its own, then copies only the files whose bytes changed into
// the install folder and the server tree, the server's src.json after the bundles and the
// revision marker last: a player never sees a manifest naming bundles not yet in place, and a
// pack that fails publishes nothing.
class LivePublisher {
public:
    // `overlays`: folders laid over the content folder in order (their files replace its files of
    // the same path), as a game's update content lies over its shipped content.
    explicit LivePublisher(PackOptions options, std::vector<std::string> overlays = {});
    ~LivePublisher();
    LivePublisher(const LivePublisher&) = delete;
    LivePublisher& operator=(const LivePublisher&) = delete;

    PublishResult Publish();
    int Revision() const { return revision_; }

private:
    PackOptions target_;
    std::vector<std::string> overlays_;
    std::string staging_;
    int revision_ = 0;
};

// Watches `options.content` and the overlays (inotify, every folder below them) and publishes after each burst of
// changes has been quiet for `debounceMs`. Runs until `stop` becomes true (checked at least every
// 100 ms) or the process is interrupted. Returns the exit code.
int RunWatch(const PackOptions& options, std::ostream& out, std::ostream& err, const std::vector<std::string>& overlays = {},
             const std::atomic<bool>* stop = nullptr, int debounceMs = 150);

}  // namespace pack
