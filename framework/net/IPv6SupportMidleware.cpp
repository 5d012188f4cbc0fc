/*
 * Decides whether a server address is to be used as IPv4 or IPv6. GetIPv6 tags the host with its
 * family, and GetIPType splits that text again into address and family. Only a numeric IPv6
 * address counts as IPv6; host names fall to IPv4.
 */
#include "framework/net/IPv6SupportMidleware.h"

#include <vector>

#include "engine/net/Socket.h"

namespace Marrowby::Net {

std::string IPv6SupportMidleware::GetIPv6(const std::string& mHost, const std::string&) {
    engine::AddressFamily family;
    if (engine::IsNumericAddress(mHost, &family) && family == engine::AddressFamily::IPv6) return mHost + "&&ipv6";
    return mHost + "&&ipv4";
}

void IPv6SupportMidleware::GetIPType(const std::string& serverIp, const std::string& serverPorts,
                                     std::string& newServerIp, AddressFamily& mIPType) {
    // The IPv4 answer is set first, so every path that finds no "ipv6" tag leaves valid results.
    newServerIp = serverIp;
    mIPType = AddressFamily::InterNetwork;
    std::string answer = GetIPv6(serverIp, serverPorts);
    if (answer.empty()) return;
    std::vector<std::string> parts;
    size_t start = 0;
    // "host&&ipv4" splits into "host" and "ipv4".
    for (;;) {
        size_t at = answer.find("&&", start);
        parts.push_back(answer.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    if (parts.size() >= 2 && parts[1] == "ipv6") {
        newServerIp = parts[0];
        mIPType = AddressFamily::InterNetworkV6;
    }
}

}  // namespace Marrowby::Net
