#include "pelmkit/core/net/PelmHostAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace pelm {

namespace {

// The address of an IPv4 or IPv6 socket address as inet_ntop writes it; absent for another
// family. Copied out, as a sockaddr is less aligned than the family's own structure.
std::optional<std::string> addressText(const sockaddr* address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    const char* written = nullptr;
    if (address != nullptr && address->sa_family == AF_INET) {
        sockaddr_in ipv4{};
        std::memcpy(&ipv4, address, sizeof ipv4);
        written = ::inet_ntop(AF_INET, &ipv4.sin_addr, text.data(), text.size());
    } else if (address != nullptr && address->sa_family == AF_INET6) {
        sockaddr_in6 ipv6{};
        std::memcpy(&ipv6, address, sizeof ipv6);
        written = ::inet_ntop(AF_INET6, &ipv6.sin6_addr, text.data(), text.size());
    }
    return written == nullptr ? std::nullopt : std::optional<std::string>(text.data());
}

void addOnce(std::vector<std::string>& addresses, std::string address) {
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
        addresses.push_back(std::move(address));
    }
}

}  // namespace

std::optional<std::vector<std::string>> resolvedHostAddresses(const std::string& host) {
    if (host.empty() || host.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    // Every family, whether this machine has an address of it or not: a browser may be given
    // the address the resolver leaves out.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, &::freeaddrinfo);
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (std::optional<std::string> text = addressText(entry->ai_addr)) {
            addOnce(addresses, std::move(*text));
        }
    }
    if (addresses.empty()) {
        return std::nullopt;
    }
    return addresses;
}

PelmBoundedHostLookup resolvedHostAddressesWithin(const std::string& host,
                                                  std::chrono::milliseconds limit,
                                                  std::stop_token stop, PelmHostResolve resolve) {
    // Shared with the thread, which may outlive this call: the last of the two to let go of it
    // frees it.
    struct Answer {
        std::mutex mutex;
        std::condition_variable_any arrived;
        bool done = false;
        std::optional<std::vector<std::string>> addresses;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, host, resolve = std::move(resolve)] {
        std::optional<std::vector<std::string>> addresses;
        try {
            addresses = resolve(host);
        } catch (const std::exception&) {
            // A resolver that fails answers nothing.
        }
        const std::lock_guard lock(answer->mutex);
        answer->addresses = std::move(addresses);
        answer->done = true;
        answer->arrived.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    if (answer->arrived.wait_for(lock, stop, limit, [&] { return answer->done; })) {
        return {PelmHostLookupEnd::answered, std::move(answer->addresses)};
    }
    return {stop.stop_requested() ? PelmHostLookupEnd::stopped : PelmHostLookupEnd::timedOut,
            std::nullopt};
}

std::optional<std::vector<std::string>> thisMachinesAddresses() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(interfaces, &::freeifaddrs);
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (std::optional<std::string> text = addressText(entry->ifa_addr)) {
            addOnce(addresses, std::move(*text));
        }
    }
    return addresses;
}

}  // namespace pelm
