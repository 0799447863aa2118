#include "pelmkit/core/net/PelmURLComponents.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace pelm {
namespace {

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Characters RFC 3986 never allows unescaped anywhere in an address.
bool isForbiddenCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
        return true;
    }
    return std::string_view("<>\"\\^`{|}").find(c) != std::string_view::npos;
}

bool hasOnlyValidCharacters(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (isForbiddenCharacter(text[index])) {
            return false;
        }
        if (text[index] == '%' && (index + 2 >= text.size() || !isHexDigit(text[index + 1]) ||
                                   !isHexDigit(text[index + 2]))) {
            return false;
        }
    }
    return true;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAsciiAlpha(scheme.front())) {
        return false;
    }
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

struct HostAndPort {
    std::string_view host;
    std::string_view port;
};

// Splits "user@host:port" after the user information; absent for a malformed bracketed host.
std::optional<HostAndPort> splitAuthority(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return std::nullopt;
        }
        return HostAndPort{hostPort.substr(1, close - 1), rest.empty() ? rest : rest.substr(1)};
    }
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos) {
        return HostAndPort{hostPort, {}};
    }
    return HostAndPort{hostPort.substr(0, colon), hostPort.substr(colon + 1)};
}

bool isValidAuthority(std::string_view authority) {
    const std::optional<HostAndPort> parts = splitAuthority(authority);
    if (!parts) {
        return false;
    }
    return std::all_of(parts->port.begin(), parts->port.end(), isAsciiDigit) &&
           parts->host.find_first_of("[]@") == std::string_view::npos;
}

// Whether `text`, read as an address, is one of the loopback interface; absent when it is no
// address. Only the strict reading of inet_pton counts: curl reads "127.1", "0x7f.1" or octal
// parts its own way, and a name that merely starts with digits ("127.999.0.1",
// "127.0.0.1.example") goes to DNS, which may answer with any machine.
std::optional<bool> isLoopbackAddress(const std::string& text) {
    std::array<unsigned char, 4> v4{};
    if (::inet_pton(AF_INET, text.c_str(), v4.data()) == 1) {
        return v4[0] == 127;
    }
    // "::1", or "::ffff:" and an IPv4 address of 127.0.0.0/8.
    std::array<unsigned char, 16> v6{};
    if (::inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) {
        const auto zeroes = [&](std::size_t count) {
            return std::all_of(v6.begin(), v6.begin() + static_cast<std::ptrdiff_t>(count),
                               [](unsigned char byte) { return byte == 0; });
        };
        return (zeroes(15) && v6[15] == 1) ||
               (zeroes(10) && v6[10] == 0xff && v6[11] == 0xff && v6[12] == 127);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PelmURLComponents> PelmURLComponents::parse(std::string_view text) {
    if (!hasOnlyValidCharacters(text)) {
        return std::nullopt;
    }
    PelmURLComponents components;
    // The split of RFC 3986, appendix B: scheme ":" "//" authority path "?" query "#" fragment.
    const std::size_t schemeEnd = text.find_first_of(":/?#");
    if (schemeEnd != std::string_view::npos && text[schemeEnd] == ':') {
        components.scheme = std::string(text.substr(0, schemeEnd));
        if (!isValidScheme(components.scheme)) {
            return std::nullopt;
        }
        text.remove_prefix(schemeEnd + 1);
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        const std::size_t authorityEnd = text.find_first_of("/?#");
        const std::string_view authority = text.substr(0, authorityEnd);
        if (!isValidAuthority(authority)) {
            return std::nullopt;
        }
        components.authority = std::string(authority);
        text.remove_prefix(authority.size());
    }
    const std::size_t fragmentStart = text.find('#');
    if (fragmentStart != std::string_view::npos) {
        components.fragment = std::string(text.substr(fragmentStart + 1));
        text = text.substr(0, fragmentStart);
    }
    const std::size_t queryStart = text.find('?');
    if (queryStart != std::string_view::npos) {
        components.percentEncodedQuery = std::string(text.substr(queryStart + 1));
        text = text.substr(0, queryStart);
    }
    components.path = std::string(text);
    return components;
}

std::string PelmURLComponents::host() const {
    if (!authority) {
        return {};
    }
    const std::optional<HostAndPort> parts = splitAuthority(*authority);
    if (!parts) {
        return {};
    }
    std::string host(parts->host);
    std::transform(host.begin(), host.end(), host.begin(), asciiLower);
    return host;
}

void PelmURLComponents::setQueryItems(const std::vector<PelmURLQueryItem>& items) {
    std::string query;
    for (const PelmURLQueryItem& item : items) {
        if (!query.empty()) {
            query += '&';
        }
        query += percentEncodedQueryComponent(item.name);
        query += '=';
        query += percentEncodedQueryComponent(item.value);
    }
    percentEncodedQuery = std::move(query);
}

std::string PelmURLComponents::string() const {
    std::string text;
    if (!scheme.empty()) {
        text += scheme + ":";
    }
    if (authority) {
        text += "//" + *authority;
    }
    text += path;
    if (percentEncodedQuery) {
        text += "?" + *percentEncodedQuery;
    }
    if (fragment) {
        text += "#" + *fragment;
    }
    return text;
}

std::string percentEncodedQueryComponent(std::string_view text) {
    static constexpr std::string_view kKeptAsIs = "-._~!$'()*,;:@/?";
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        if (isAsciiAlpha(c) || isAsciiDigit(c) || kKeptAsIs.find(c) != std::string_view::npos) {
            encoded += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4U];
        encoded += kHex[byte & 0x0FU];
    }
    return encoded;
}

bool isLoopbackHost(std::string_view host) {
    // A NUL would end the text inet_pton reads before the host does.
    if (host.find('\0') != std::string_view::npos) {
        return false;
    }
    std::string text(host);
    if (const std::optional<bool> loopback = isLoopbackAddress(text)) {
        return *loopback;
    }
    // Of the names, only the one every resolver keeps on this machine; "localhost." and
    // "x.localhost" may be asked of DNS.
    std::transform(text.begin(), text.end(), text.begin(), asciiLower);
    return text == "localhost";
}

std::string withoutSurroundingSlashes(std::string_view text) {
    const std::size_t first = text.find_first_not_of('/');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of('/') - first + 1));
}

}  // namespace pelm
