#pragma once
// The device the game runs on: its stable identity, whether a network is reachable, and the
// system's way of opening a web address.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
const char* NetworkReachabilityName(NetworkReachability reachability);

namespace Device {

// The identity file in the application data folder.
inline constexpr const char* IDENTITY_FILE = "device-id.txt";

// A random id (32 lower-case hex digits) made on the first call ever and kept in IDENTITY_FILE,
// so every later run reports the same one. The file is written beside and linked into place, so
// a crash never leaves half an id and two processes starting together agree on one. A missing or
// damaged file is replaced; when the folder cannot be written, the id holds for this run only
// (and an error is logged).
const std::string& UniqueIdentifier();

// One network interface as the reachability check sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;  // has a carrier / link
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};
// Local network when an interface other than loopback is up, running and has an address; none
// otherwise. A Linux host cannot tell a carrier's data network apart, so it never reports one.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> ListNetworkInterfaces();
// ReachabilityOf(ListNetworkInterfaces()), asked afresh on every call.
NetworkReachability InternetReachability();
// Replaces the interface list InternetReachability looks at (tests: a machine with no interface
// up); an empty function goes back to the system's list. A fresh engine starts with the system's.
void SetNetworkInterfaceSource(std::function<std::vector<NetworkInterface>()> source);

// Only absolute http and https addresses with a host are opened; `why` (when given) says what
// is wrong with any other.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

enum class UrlOpening {
    Log,     // headless: the address is written to the log
    Launch,  // the opener program runs with the address as its one argument
};
void SetUrlOpening(UrlOpening mode);
UrlOpening GetUrlOpening();
// The program Launch runs, looked up on PATH ("xdg-open" by default).
void SetUrlOpenerProgram(std::string program);

// Opens `url` in the system's browser, never through a shell: the opener program is started
// directly with the address as a single argument and reaped from the frame loop. An address
// IsOpenableUrl refuses, or an opener that cannot start, is logged as an error and gives false.
bool OpenURL(const std::string& url);

}  // namespace Device
}  // namespace engine
