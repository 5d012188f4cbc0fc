/*
 * Republishes content whenever its folders change. Each publish packs into a private staging
 * folder, copies only the files that differ to the install folder and the optional server tree,
 * and then raises a revision number kept in a marker file there. The order matters: bundles go
 * first, the manifest after them and the marker last, so a new revision is announced only once its
 * files are in place. The watch loop publishes once at the start, then gathers inotify events and
 * publishes again when they have been quiet for the debounce time.
 */
#include "apps/pack/Watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "engine/core/Files.h"
#include "framework/app/LiveReload.h"

namespace pack {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {
// Set by the signal handlers and polled by RunWatch. It lives at file scope because a signal
// handler cannot capture anything.
std::atomic<bool> interrupted{false};

bool Read(const fs::path& p, Bytes& out) {
    std::string why;
    return engine::ReadWholeFile(p.string(), out, why);
}

// Files below `root` as paths relative to it, sorted.
std::vector<std::string> FilesOf(const fs::path& root) {
    // A root that does not exist gives an empty list, as on a first publish into a new target.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root, ec).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// Copies every file of `from` whose bytes differ from its copy in `to`, in the order `rank`
// gives (lowest first), and removes the bundles of `to` that `from` no longer has. Returns the
// files written; a failure joins `errors`.
std::vector<std::string> CopyChanged(const fs::path& from, const fs::path& to, int (*rank)(const std::string&),
                                     std::vector<std::string>& errors) {
    std::vector<std::string> files = FilesOf(from);
    // The stable sort keeps the path order from FilesOf among files of equal rank.
    std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    std::vector<std::string> written;
    for (const std::string& rel : files) {
        Bytes fresh, old;
        if (!Read(from / rel, fresh)) {
            errors.push_back((from / rel).string() + ": cannot read file");
            continue;
        }
        // A copy that is missing or unreadable counts as different and gets written.
        if (Read(to / rel, old) && old == fresh) continue;
        std::string why;
        if (!engine::WriteFileAtomic((to / rel).string(), fresh, why)) {
            errors.push_back((to / rel).string() + ": cannot write file: " + why);
            continue;
        }
        written.push_back(rel);
    }
    // Removal comes after all the writes, so old bundles stay while the manifest that names them
    // is being replaced. `keep` also holds files that could not be read, so a read error never
    // deletes the target's copy. Only .ab files under resources/ are removed; anything else in the
    // target stays.
    const std::set<std::string> keep(files.begin(), files.end());
    std::error_code ec;
    for (const std::string& rel : FilesOf(to))
        if (rel.starts_with("resources/") && rel.ends_with(".ab") && !keep.count(rel)) fs::remove(to / rel, ec);
    return written;
}

// The server's manifest goes after the bundles it names.
int ServerRank(const std::string& rel) { return rel == "src.json" ? 2 : rel.starts_with("resources/") ? 0 : 1; }
// A constant rank leaves the files in plain path order.
int InstallRank(const std::string&) { return 0; }

// Gives 0 when the marker is missing, is not a number or is out of range, and negative values are
// raised to 0. "12" gives 12, "-3" gives 0.
int ReadRevision(const fs::path& server) {
    Bytes bytes;
    if (!Read(server / Marrowby::LiveReload::REVISION_FILE, bytes)) return 0;
    try {
        return std::max(0, std::stoi(std::string(bytes.begin(), bytes.end())));
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

LivePublisher::LivePublisher(PackOptions options, std::vector<std::string> overlays)
    : target_(std::move(options)), overlays_(std::move(overlays)) {
    // The process id and object address keep publishers that exist at the same time, in one
    // process or several, out of each other's staging folder.
    staging_ = (fs::temp_directory_path() / ("marrowby-watch-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<uintptr_t>(this))))
                   .string();
    // Numbering resumes from the server tree's marker, so a restart does not announce a lower
    // revision.
    revision_ = target_.server.empty() ? 0 : ReadRevision(target_.server);
}

LivePublisher::~LivePublisher() {
    std::error_code ec;
    fs::remove_all(staging_, ec);
}

PublishResult LivePublisher::Publish() {
    PublishResult result;
    PackOptions staged = target_;
    if (!overlays_.empty()) {
        // The content as it would ship: the folder, then each overlay copied over it.
        const fs::path merged = fs::path(staging_) / "content";
        std::error_code ec;
        // Starts empty so that a file deleted from the content or an overlay does not survive from
        // the previous publish.
        fs::remove_all(merged, ec);
        std::vector<std::string> layers = {target_.content};
        layers.insert(layers.end(), overlays_.begin(), overlays_.end());
        for (const std::string& layer : layers) {
            fs::create_directories(merged, ec);
            // Later layers overwrite earlier ones: if the content and an overlay both have a.lua,
            // the overlay's is packed.
            fs::copy(layer, merged, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            if (ec) {
                result.pack.errors.push_back(layer + ": cannot copy into the staging folder: " + ec.message());
                return result;
            }
        }
        staged.content = merged.string();
    }
    staged.install = (fs::path(staging_) / "install").string();
    staged.server = target_.server.empty() ? std::string() : (fs::path(staging_) / "server").string();
    result.pack = Pack(staged);
    // Filled in before any early return, so a failed publish still reports the current revision.
    result.revision = revision_;
    // Packing errors end here, before the install folder or server tree has been touched.
    if (!result.pack.errors.empty()) return result;
    auto& errors = result.pack.errors;
    CopyChanged(staged.install, target_.install, InstallRank, errors);
    if (target_.server.empty()) return result;
    result.files = CopyChanged(staged.server, target_.server, ServerRank, errors);
    std::error_code ec;
    const fs::path marker = fs::path(target_.server) / Marrowby::LiveReload::REVISION_FILE;
    // Unchanged files do not raise the revision, except when there is no marker yet: then one is
    // written even if nothing was copied.
    if (!errors.empty() || (result.files.empty() && fs::exists(marker, ec))) return result;
    std::string text = std::to_string(revision_ + 1), why;
    if (!engine::WriteFileAtomic(marker.string(), Bytes(text.begin(), text.end()), why)) {
        errors.push_back(marker.string() + ": cannot write file: " + why);
        return result;
    }
    // Raised only after the marker is written. From revision 4, the marker gets "5" first and
    // revision_ follows, so a failed write leaves it at 4.
    result.revision = ++revision_;
    result.published = true;
    return result;
}

namespace {
// Every folder below `root` (itself too) watched; hidden folders are left out, as the packer
// leaves them out.
void WatchTree(int fd, const fs::path& root, std::map<int, fs::path>& folders) {
    auto add = [&](const fs::path& dir) {
        int wd = inotify_add_watch(fd, dir.c_str(),
                                   IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE | IN_DELETE_SELF);
        // The map turns an event's watch descriptor back into its folder. inotify returns the same
        // descriptor for a folder already watched, so adding it twice keeps one entry.
        if (wd >= 0) folders[wd] = dir;
    };
    add(root);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory()) continue;
        if (it->path().filename().string().starts_with(".")) {
            // Without this the iterator would still descend into the hidden folder and watch its
            // children.
            it.disable_recursion_pending();
            continue;
        }
        add(it->path());
    }
}

// Editors save through hidden or backup files ("._x.lua", ".x.swp", "x.lua~"): not content.
bool Ignored(const std::string& name) { return name.empty() || name[0] == '.' || name.back() == '~'; }
}  // namespace

// Runs until SIGINT, SIGTERM or `*stop` (which may be null) and returns 0, or 1 when inotify
// cannot start. A publish that fails is reported and the loop carries on, so a later change can
// put it right.
int RunWatch(const PackOptions& options, std::ostream& out, std::ostream& err, const std::vector<std::string>& overlays,
             const std::atomic<bool>* stop, int debounceMs) {
    LivePublisher publisher(options, overlays);
    auto report = [&](const PublishResult& r) {
        for (auto& w : r.pack.warnings) err << "warning: " << w << "\n";
        for (auto& e : r.pack.errors) err << "error: " << e << "\n";
        if (!r.pack.errors.empty()) {
            out << "watch: not published (the content does not pack); players keep revision " << r.revision << "\n";
        } else if (r.published) {
            out << "watch: revision " << r.revision << " published (" << r.files.size() << " files changed)\n";
        } else {
            out << "watch: no change to publish (revision " << r.revision << ")\n";
        }
        out.flush();
        err.flush();
    };
    report(publisher.Publish());

    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        err << "error: cannot watch " << options.content << " (inotify unavailable)\n";
        return 1;
    }
    std::map<int, fs::path> folders;
    WatchTree(fd, options.content, folders);
    for (const std::string& layer : overlays) WatchTree(fd, layer, folders);
    out << "watch: watching " << options.content;
    for (const std::string& layer : overlays) out << " + " << layer;
    out << " (" << folders.size() << " folders); stop with Ctrl+C\n";
    out.flush();
    // Cleared before the handlers go in, so a second call in the same process does not end at
    // once.
    interrupted = false;
    auto previous = std::signal(SIGINT, [](int) { interrupted = true; });
    auto previousTerm = std::signal(SIGTERM, [](int) { interrupted = true; });
    bool pending = false;
    auto lastChange = std::chrono::steady_clock::now();
    alignas(inotify_event) char buffer[64 * 1024];
    while (!interrupted && !(stop && *stop)) {
        pollfd p{fd, POLLIN, 0};
        // Waits at most 100 ms, so a stop request or the end of the quiet time is noticed without
        // any file event.
        int ready = ::poll(&p, 1, pending ? std::min(debounceMs, 100) : 100);
        if (ready > 0) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                auto* e = reinterpret_cast<inotify_event*>(buffer + at);
                // Records vary in length: a fixed header, then `len` bytes of null-padded name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                std::string name = e->len ? std::string(e->name) : std::string();
                auto folder = folders.find(e->wd);
                // inotify does not watch subfolders by itself, so a folder created or moved in
                // needs its own watches.
                if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && folder != folders.end() &&
                    !Ignored(name))
                    WatchTree(fd, folder->second / name, folders);
                // The kernel sends IN_IGNORED once a watch is gone, for example after its folder
                // was deleted.
                if (e->mask & IN_IGNORED) folders.erase(e->wd);
                // A newly created file is skipped because its content is still to come;
                // IN_CLOSE_WRITE reports it when the writer closes it. New folders do count.
                if (!e->len || Ignored(name) || (e->mask & IN_CREATE && !(e->mask & IN_ISDIR))) continue;
                pending = true;
                lastChange = std::chrono::steady_clock::now();
            }
        }
        // Each change restarts the wait. With a debounce of 300 ms, changes at 0 and 200 ms lead
        // to one publish at about 500 ms.
        if (pending && std::chrono::steady_clock::now() - lastChange >= std::chrono::milliseconds(debounceMs)) {
            pending = false;
            report(publisher.Publish());
        }
    }
    // Gives the caller back the handlers it had before the watch.
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, previousTerm);
    ::close(fd);
    return 0;
}

}  // namespace pack
