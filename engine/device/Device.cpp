/*
 * Gives the game a persistent random id, a network reachability answer and a way to open web
 * addresses. The id is read from a file or created there, then cached; reachability is worked out
 * from an interface list asked for on each call; an address is checked, then logged or handed to a
 * spawned program whose exit is polled for later. The cached id, the opening mode, the opener and
 * the interface source share one state, which an engine reset returns to its defaults.
 */
#include "engine/device/Device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

namespace Device {

namespace {

struct DeviceState {
    std::optional<std::string> identifier;
    UrlOpening opening = UrlOpening::Log;
    std::string opener = "xdg-open";
    std::function<std::vector<NetworkInterface>()> interfaces;
};

DeviceState& State() {
    static DeviceState state;
    // A fresh engine may run with other folders: the id is read again from the new data folder.
    static bool hooked = (Engine::AddResetHook([] { state = DeviceState{}; }), true);
    (void)hooked;
    return state;
}

constexpr size_t ID_LENGTH = 32;

bool IsIdentifier(const std::string& text) {
    if (text.size() != ID_LENGTH) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewIdentifier() {
    std::random_device random;  // the kernel's random source on Linux
    static const char digits[] = "0123456789abcdef";
    std::string id;
    while (id.size() < ID_LENGTH) {
        unsigned value = random();
        // Each draw supplies eight hex digits, four bits at a time from the low end, so four draws
        // fill the 32.
        for (int i = 0; i < 8 && id.size() < ID_LENGTH; ++i, value >>= 4) id += digits[value & 15];
    }
    return id;
}

// The id stored at `path`, or none when the file is missing or holds something else.
std::optional<std::string> ReadIdentifier(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Room for the digits, a newline and one byte more: a file with 32 digits, a newline and
    // further text fills all 34 bytes and is refused, instead of passing on its first part.
    char buffer[ID_LENGTH + 2] = {};
    in.read(buffer, sizeof buffer);
    std::string text(buffer, static_cast<size_t>(in.gcount()));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!IsIdentifier(text)) return std::nullopt;
    return text;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal can interrupt the call before anything is written, so it is tried again; after
        // a short write the loop continues from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes the folder entry itself, since fsync on the file need not secure its new name. A failure
// is ignored: the id is already in place.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Stores `id` at `path` unless a valid id is there already; returns the id that holds.
std::string StoreIdentifier(const fs::path& path, const std::string& id) {
    fs::path folder = path.parent_path();
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, the open below fails and
    // reports it.
    fs::create_directories(folder, ec);
    // The temporary file sits in the same folder because link and rename can't cross file systems.
    // The process number and the id keep its name apart from another process's.
    fs::path temp = folder / (path.filename().string() + "." + std::to_string(::getpid()) + "." + id + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    bool written = WriteAll(fd, id + "\n") && ::fsync(fd) == 0;
    // Saved at once, because close and remove may change errno.
    int writeError = errno;
    ::close(fd);
    if (!written) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(writeError));
    }
    // link() refuses to replace: whoever links first decides the id, and the others read it.
    std::string result = id;
    if (::link(temp.c_str(), path.c_str()) != 0) {
        int linkError = errno;
        if (linkError == EEXIST) {
            // A valid id already there wins over the new one. Otherwise the file is damaged, and
            // rename, which does replace, puts the new one in its place.
            if (auto existing = ReadIdentifier(path)) {
                result = *existing;
            } else if (::rename(temp.c_str(), path.c_str()) != 0) {
                int renameError = errno;
                fs::remove(temp, ec);
                throw std::runtime_error("cannot replace " + path.string() + ": " + std::strerror(renameError));
            }
        } else if (::rename(temp.c_str(), path.c_str()) != 0) {  // a file system without hard links
            int renameError = errno;
            fs::remove(temp, ec);
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(renameError));
        }
    }
    // After link the file has two names and this drops the spare one; after rename the temporary
    // name is gone already, and remove doesn't treat that as an error.
    fs::remove(temp, ec);
    SyncFolder(folder);
    return result;
}

// Reaps an opener program from the frame loop so it never lingers as a zombie.
class OpenerExit : public AsyncOperation {
public:
    OpenerExit(pid_t pid, std::string url) : pid_(pid), url_(std::move(url)) {}
    bool Poll() override {
        int status = 0;
        // WNOHANG keeps the frame loop from blocking: 0 means the program still runs. An error
        // (-1) also returns true, without a warning.
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return false;
        if (r == pid_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                : "signal " + std::to_string(WTERMSIG(status));
            Log::Warning("OpenURL: the opener failed for " + url_ + " (" + how + ")");
        }
        return true;
    }

private:
    pid_t pid_;
    std::string url_;
};

}  // namespace

// The reference points into the shared state, so it holds only until an engine reset clears that.
const std::string& UniqueIdentifier() {
    auto& state = State();
    if (state.identifier) return *state.identifier;
    const std::string& data = Folders::ApplicationData();
    // Made up front, so that the paths without a folder or with a failed write have an id to fall
    // back on.
    std::string id = NewIdentifier();
    if (data.empty()) {
        Log::Error("device identity: no application data folder; the id holds for this run only");
    } else {
        fs::path path = fs::path(data) / IDENTITY_FILE;
        if (auto existing = ReadIdentifier(path)) {
            id = *existing;
        } else {
            try {
                // May return another process's id, if that one was linked first.
                id = StoreIdentifier(path, id);
            } catch (const std::exception& e) {
                Log::Error(std::string("device identity: ") + e.what() + "; the id holds for this run only");
            }
        }
    }
    state.identifier = std::move(id);
    return *state.identifier;
}

NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    for (const auto& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        Log::Warning(std::string("network interfaces unavailable: ") + std::strerror(errno));
        return {};
    }
    // Frees the list on every way out, including an exception while the map grows.
    std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);
    // getifaddrs gives one entry per address (and one for the link itself): merge by name.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        // Flags add up over the entries: the link entry of eth0 has no IP address, its IPv4 entry
        // then sets hasAddress, and one interface comes out.
        i.up = i.up || (a->ifa_flags & IFF_UP);
        i.running = i.running || (a->ifa_flags & IFF_RUNNING);
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr can be null for an entry without an address.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) i.hasAddress = true;
    }
    std::vector<NetworkInterface> out;
    for (auto& [name, i] : byName) out.push_back(std::move(i));
    return out;
}

NetworkReachability InternetReachability() {
    const auto& source = State().interfaces;
    return ReachabilityOf(source ? source() : ListNetworkInterfaces());
}

void SetNetworkInterfaceSource(std::function<std::vector<NetworkInterface>()> source) {
    State().interfaces = std::move(source);
}

bool IsOpenableUrl(std::string_view url, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return refuse("the address holds a control character");
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return refuse("the address has no scheme");
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme != "http" && scheme != "https")
        return refuse("only http and https addresses are opened, not '" + scheme + "'");
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return refuse("the address is not absolute (no '//' after the scheme)");
    std::string_view host = rest.substr(2);
    // The host part ends at the first '/', '?' or '#', and only then is a user part cut off, so an
    // '@' in the path is not taken for one. "user@:80" leaves ":80", which is refused because only
    // a port remains.
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (host.empty() || host.front() == ':') return refuse("the address has no host");
    return true;
}

void SetUrlOpening(UrlOpening mode) { State().opening = mode; }
UrlOpening GetUrlOpening() { return State().opening; }
void SetUrlOpenerProgram(std::string program) { State().opener = std::move(program); }

bool OpenURL(const std::string& url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        Log::Error("OpenURL refused " + url + ": " + why);
        return false;
    }
    auto& state = State();
    if (state.opening == UrlOpening::Log) {
        Log::Info("OpenURL (no display): " + url);
        return true;
    }
    // argv takes pointers to writable characters, so both strings are copied.
    std::string program = state.opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error code is returned directly, not through errno. Success says only that the program
    // was launched; a bad exit shows up later as a warning from Poll.
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("OpenURL: cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    Engine::Get().RegisterOperation(std::make_shared<OpenerExit>(pid, url));
    return true;
}

}  // namespace Device
}  // namespace engine
