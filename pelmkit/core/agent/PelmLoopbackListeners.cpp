#include "pelmkit/core/agent/PelmLoopbackListeners.h"

#include "pelmkit/core/files/PelmFileContents.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace pelm {

namespace {

constexpr std::string_view kListenState = "0A";

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = line.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t", start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = line.find_first_not_of(" \t", end);
    }
    return parts;
}

template <class Number>
std::optional<Number> parsed(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The kernel prints each 32-bit word of an address as the number it holds in memory, so the
// word read back and stored as it was gives the address's bytes in their order on any machine.
std::optional<std::uint32_t> addressWord(std::string_view hex) {
    return hex.size() == 8 ? parsed<std::uint32_t>(hex, 16) : std::nullopt;
}

bool reachesLoopbackV4(std::string_view hex) {
    const std::optional<std::uint32_t> word = addressWord(hex);
    return word && (*word == htonl(INADDR_LOOPBACK) || *word == htonl(INADDR_ANY));
}

bool reachesLoopbackV6(std::string_view hex) {
    if (hex.size() != 32) {
        return false;
    }
    in6_addr address{};
    for (std::size_t index = 0; index < 4; ++index) {
        const std::optional<std::uint32_t> word = addressWord(hex.substr(index * 8, 8));
        if (!word) {
            return false;
        }
        std::memcpy(address.s6_addr + index * 4, &*word, 4);
    }
    if (IN6_IS_ADDR_UNSPECIFIED(&address)) {
        return true;
    }
    std::uint32_t mapped = 0;
    std::memcpy(&mapped, address.s6_addr + 12, 4);
    return IN6_IS_ADDR_V4MAPPED(&address) &&
           (mapped == htonl(INADDR_LOOPBACK) || mapped == htonl(INADDR_ANY));
}

}  // namespace

std::vector<uid_t> PelmLoopbackListeners::ownersInTable(std::string_view table, std::int64_t port,
                                                        bool ipv6) {
    std::vector<uid_t> owners;
    std::size_t lineStart = 0;
    while (lineStart < table.size()) {
        const std::size_t lineEnd = std::min(table.find('\n', lineStart), table.size());
        const std::vector<std::string_view> parts =
            fields(table.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...";
        // the heading line has no address and is passed over like any unreadable line.
        if (parts.size() < 8 || parts[3] != kListenState) {
            continue;
        }
        const std::size_t colon = parts[1].rfind(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::optional<std::uint32_t> localPort =
            parsed<std::uint32_t>(parts[1].substr(colon + 1), 16);
        const std::string_view address = parts[1].substr(0, colon);
        const std::optional<uid_t> owner = parsed<uid_t>(parts[7], 10);
        if (!localPort || static_cast<std::int64_t>(*localPort) != port || !owner) {
            continue;
        }
        if (ipv6 ? reachesLoopbackV6(address) : reachesLoopbackV4(address)) {
            owners.push_back(*owner);
        }
    }
    return owners;
}

std::optional<std::vector<uid_t>> PelmLoopbackListeners::owners(std::int64_t port) {
#if defined(__linux__)
    std::vector<uid_t> found;
    for (const auto& [path, ipv6] : std::array<std::pair<const char*, bool>, 2>{
             {{"/proc/net/tcp", false}, {"/proc/net/tcp6", true}}}) {
        std::error_code error;
        const std::optional<std::string> table = readFileContents(path, error);
        if (!table) {
            // A kernel without IPv6 has no tcp6 table; without the IPv4 one nothing is known.
            if (ipv6 && !error) {
                continue;
            }
            return std::nullopt;
        }
        const std::vector<uid_t> inTable = ownersInTable(*table, port, ipv6);
        found.insert(found.end(), inTable.begin(), inTable.end());
    }
    return found;
#else
    (void)port;
    return std::nullopt;
#endif
}

}  // namespace pelm
