#pragma once
// Picks the address family of the game-server socket. The platform answers "address&&kind":
// a platform on an IPv6-only network answers with a translated address and "ipv6".
#include <string>

namespace Marrowby::Net {

enum class AddressFamily : int { InterNetwork = 2, InterNetworkV6 = 23 };

class IPv6SupportMidleware {
public:
    static void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                          AddressFamily& mIPType);
    // This platform's answer: the host followed by "&&ipv6" for a numeric IPv6 address (the only
    // way such a host can be reached), "&&ipv4" for everything else.
    static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
};

}  // namespace Marrowby::Net
