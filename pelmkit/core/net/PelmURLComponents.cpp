#include "pelmkit/core/net/PelmURLComponents.h"

#include <arpa/inet.h>
#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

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

int hexValue(char c) {
    return isAsciiDigit(c) ? c - '0' : asciiLower(c) - 'a' + 10;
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

using IPv6Bytes = std::array<unsigned char, 16>;

bool startsWithZeroes(const IPv6Bytes& address, std::size_t count) {
    return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(count),
                       [](unsigned char byte) { return byte == 0; });
}

// "::ffff:" and an IPv4 address, which reaches that IPv4 address.
bool isIPv4Mapped(const IPv6Bytes& address) {
    return startsWithZeroes(address, 10) && address[10] == 0xff && address[11] == 0xff;
}

bool isIPv6Loopback(const IPv6Bytes& address) {
    return startsWithZeroes(address, 15) && address[15] == 1;
}

// An address as inet_pton reads it (IPv4 in dotted decimal, IPv6 without brackets), judged by
// `v4` and `v6`, an IPv4-mapped IPv6 address as its IPv4 address; absent when it is no address.
template <typename JudgeV4, typename JudgeV6>
std::optional<bool> judgedAddress(const std::string& text, JudgeV4 v4, JudgeV6 v6) {
    std::array<unsigned char, 4> ipv4{};
    if (::inet_pton(AF_INET, text.c_str(), ipv4.data()) == 1) {
        return v4(ipv4.data());
    }
    IPv6Bytes ipv6{};
    if (::inet_pton(AF_INET6, text.c_str(), ipv6.data()) == 1) {
        return isIPv4Mapped(ipv6) ? v4(ipv6.data() + 12) : v6(ipv6);
    }
    return std::nullopt;
}

// Whether `text`, read as an address, is one of the loopback interface; absent when it is no
// address. Only the strict reading of inet_pton counts: curl reads "127.1", "0x7f.1" or octal
// parts its own way, and a name that merely starts with digits ("127.999.0.1",
// "127.0.0.1.example") goes to DNS, which may answer with any machine.
std::optional<bool> isLoopbackAddress(const std::string& text) {
    return judgedAddress(
        text, [](const unsigned char* v4) { return v4[0] == 127; }, isIPv6Loopback);
}

// One part of an IPv4 address as a browser reads it: "0x" and hexadecimal digits (none is 0),
// a leading "0" and octal digits, or decimal digits. Values past 2^32 are held at 2^32, which
// no part may reach.
std::optional<std::uint64_t> browserIPv4Number(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    unsigned radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    constexpr std::uint64_t kBeyond = std::uint64_t{1} << 32U;
    std::uint64_t value = 0;
    for (const char c : part) {
        if (!isHexDigit(c)) {
            return std::nullopt;
        }
        const auto digit = static_cast<unsigned>(hexValue(c));
        if (digit >= radix) {
            return std::nullopt;
        }
        value = std::min(value * radix + digit, kBeyond);
    }
    return value;
}

std::vector<std::string_view> dotSeparatedParts(std::string_view host) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        parts.push_back(host.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// A browser takes a host whose last part (a final dot aside) is a number for an IPv4 address,
// and refuses it when it is none.
bool endsInANumber(std::vector<std::string_view> parts) {
    if (parts.size() > 1 && parts.back().empty()) {
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    return (!last.empty() && std::all_of(last.begin(), last.end(), isAsciiDigit)) ||
           browserIPv4Number(last).has_value();
}

// The host read as a browser's IPv4 parser reads it, in dotted decimal; absent when it is none.
std::optional<std::string> browserIPv4Address(std::vector<std::string_view> parts) {
    if (parts.size() > 1 && parts.back().empty()) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    for (const std::string_view part : parts) {
        const std::optional<std::uint64_t> number = browserIPv4Number(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    // Every part but the last is one byte; the last fills the bytes that are left.
    const std::uint64_t lastLimit = std::uint64_t{1} << (8U * (5 - numbers.size()));
    if (numbers.back() >= lastLimit ||
        std::any_of(numbers.begin(), numbers.end() - 1, [](std::uint64_t n) { return n > 255; })) {
        return std::nullopt;
    }
    std::uint64_t address = numbers.back();
    for (std::size_t index = 0; index + 1 < numbers.size(); ++index) {
        address += numbers[index] << (8U * (3 - index));
    }
    return std::to_string((address >> 24U) & 0xFFU) + "." +
           std::to_string((address >> 16U) & 0xFFU) + "." +
           std::to_string((address >> 8U) & 0xFFU) + "." + std::to_string(address & 0xFFU);
}

// The name as IDNA (UTS #46, as browsers apply it) maps it to ASCII: full-width digits and
// ideographic full stops become ASCII ones, letters lower-case. Hyphen and length rules are not
// checked, as browsers do not check them; absent for any other error.
std::optional<std::string> idnaASCII(const std::string& name) {
    struct Mapper {
        UIDNA* idna = nullptr;
        Mapper() {
            UErrorCode status = U_ZERO_ERROR;
            idna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
            if (U_FAILURE(status)) {
                idna = nullptr;
            }
        }
        ~Mapper() { uidna_close(idna); }
    };
    // A UTS #46 mapper does not change once made and may be shared between threads.
    static const Mapper mapper;
    if (mapper.idna == nullptr || name.size() > INT32_MAX / 4) {
        return std::nullopt;
    }
    constexpr std::uint32_t kIgnored =
        UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
        UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    std::string mapped(name.size() * 4 + 16, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uidna_nameToASCII_UTF8(mapper.idna, name.data(), static_cast<int32_t>(name.size()),
                               mapped.data(), static_cast<int32_t>(mapped.size()), &info, &status);
    if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0 || length < 0) {
        return std::nullopt;
    }
    mapped.resize(static_cast<std::size_t>(length));
    return mapped;
}

// Loopback (127/8), link-local (169.254/16), unspecified ("this network", 0/8), private (10/8,
// 172.16/12, 192.168/16), shared (100.64/10, the carrier's side of its NAT), the protocol
// assignments (192.0.0/24, the NAT64 and DS-Lite gateways among them), benchmarking (198.18/15,
// routed like a private network), multicast (224/4) and the reserved 240/4 with the broadcast
// address: none of these is one public machine.
bool isLocalIPv4(const unsigned char* address) {
    return address[0] == 127 || address[0] == 0 || address[0] == 10 ||
           (address[0] == 169 && address[1] == 254) ||
           (address[0] == 172 && (address[1] & 0xF0U) == 16) ||
           (address[0] == 192 && address[1] == 168) ||
           (address[0] == 100 && (address[1] & 0xC0U) == 64) ||
           (address[0] == 192 && address[1] == 0 && address[2] == 0) ||
           (address[0] == 198 && (address[1] & 0xFEU) == 18) || address[0] >= 224;
}

using IPv4Bytes = std::array<unsigned char, 4>;

IPv4Bytes ipv4At(const IPv6Bytes& address, std::size_t first) {
    return {address[first], address[first + 1], address[first + 2], address[first + 3]};
}

bool isZeroFrom(const IPv6Bytes& address, std::size_t first) {
    return std::all_of(address.begin() + static_cast<std::ptrdiff_t>(first), address.end(),
                       [](unsigned char byte) { return byte == 0; });
}

// The IPv4 addresses an IPv6 address of a translation or tunnelling prefix carries, where a
// translator or relay on the way may deliver it: IPv4-compatible (::/96), IPv4-mapped
// (::ffff:0:0/96), IPv4-translated (::ffff:0:0:0/96), NAT64 (64:ff9b::/96, and the local-use
// 64:ff9b:1::/48 in each of RFC 6052's layouts whose remaining bits are zero, as the layout its
// translator uses is not known here), 6to4 (2002::/16) and Teredo (2001::/32: its server and
// its client, whose address is written inverted).
std::vector<IPv4Bytes> carriedIPv4(const IPv6Bytes& address) {
    const auto startsWith = [&](std::initializer_list<unsigned char> prefix) {
        return std::equal(prefix.begin(), prefix.end(), address.begin());
    };
    if (startsWithZeroes(address, 12) || isIPv4Mapped(address) ||
        startsWith({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0}) ||
        startsWith({0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0})) {
        return {ipv4At(address, 12)};
    }
    if (startsWith({0x00, 0x64, 0xff, 0x9b, 0x00, 0x01})) {
        std::vector<IPv4Bytes> carried = {ipv4At(address, 12)};
        if (address[8] == 0) {
            if (isZeroFrom(address, 13)) {
                carried.push_back({address[9], address[10], address[11], address[12]});
            }
            if (isZeroFrom(address, 12)) {
                carried.push_back({address[7], address[9], address[10], address[11]});
            }
            if (isZeroFrom(address, 11)) {
                carried.push_back({address[6], address[7], address[9], address[10]});
            }
        }
        return carried;
    }
    if (startsWith({0x20, 0x02})) {
        return {ipv4At(address, 2)};
    }
    if (startsWith({0x20, 0x01, 0x00, 0x00})) {
        IPv4Bytes client = ipv4At(address, 12);
        for (unsigned char& byte : client) {
            byte = static_cast<unsigned char>(~byte);
        }
        return {ipv4At(address, 4), client};
    }
    return {};
}

// Loopback, unspecified, link-local (fe80::/10), unique-local (fc00::/7), the site-local
// addresses those replaced (fec0::/10) and multicast (ff00::/8); and an address that carries an
// IPv4 address which is one of the above.
bool isLocalIPv6(const IPv6Bytes& address) {
    if (isIPv6Loopback(address) || startsWithZeroes(address, 16) ||
        (address[0] == 0xfe && (address[1] & 0x80U) == 0x80) || (address[0] & 0xFEU) == 0xfc ||
        address[0] == 0xff) {
        return true;
    }
    const std::vector<IPv4Bytes> carried = carriedIPv4(address);
    return std::any_of(carried.begin(), carried.end(),
                       [](const IPv4Bytes& v4) { return isLocalIPv4(v4.data()); });
}

}  // namespace

std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() && isHexDigit(text[index + 1]) &&
            isHexDigit(text[index + 2])) {
            decoded +=
                static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2]));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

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

std::optional<std::string> webBrowserHost(std::string_view address) {
    // Browsers drop blanks and control characters around an address and tabs and line breaks
    // inside it.
    const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && outside(address.front())) {
        address.remove_prefix(1);
    }
    while (!address.empty() && outside(address.back())) {
        address.remove_suffix(1);
    }
    std::string text;
    std::copy_if(address.begin(), address.end(), std::back_inserter(text),
                 [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    std::string scheme = text.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), asciiLower);
    const std::string_view rest = std::string_view(text).substr(colon + 1);
    // A browser skips any further slashes and takes what follows for the host, so that
    // "http:///etc/passwd" opens the host "etc"; such an address is no plain web address.
    if ((scheme != "http" && scheme != "https") || !rest.starts_with("//") ||
        rest.find_first_of("/\\", 2) == 2) {
        return std::nullopt;
    }
    std::string_view authority = rest.substr(2, rest.find_first_of("/\\?#", 2) - 2);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        IPv6Bytes bytes{};
        const std::string inside(authority.substr(1, close - 1));
        std::array<char, INET6_ADDRSTRLEN> canonical{};
        if (::inet_pton(AF_INET6, inside.c_str(), bytes.data()) != 1 ||
            ::inet_ntop(AF_INET6, bytes.data(), canonical.data(), canonical.size()) == nullptr) {
            return std::nullopt;
        }
        return std::string(canonical.data());
    }
    const std::string decoded = percentDecoded(authority.substr(0, authority.find(':')));
    if (decoded.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> name = idnaASCII(decoded);
    // A browser refuses a name that still holds a control or a character that separates the
    // parts of an address.
    if (!name || name->empty() || std::any_of(name->begin(), name->end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ||
                   std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos;
        })) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = dotSeparatedParts(*name);
    if (endsInANumber(parts)) {
        return browserIPv4Address(parts);
    }
    return name;
}

bool isLocalOrPrivateHost(std::string_view host) {
    if (host.find('\0') != std::string_view::npos) {
        return false;
    }
    std::string text(host);
    if (const std::optional<bool> local = judgedAddress(text, isLocalIPv4, isLocalIPv6)) {
        return *local;
    }
    std::transform(text.begin(), text.end(), text.begin(), asciiLower);
    // "localhost.." is still localhost to a resolver that drops empty labels.
    while (text.ends_with('.')) {
        text.pop_back();
    }
    // Browsers keep every name under "localhost" on this machine, whatever DNS would say.
    return text == "localhost" || text.ends_with(".localhost");
}

bool isIPAddress(std::string_view host) {
    return host.find('\0') == std::string_view::npos &&
           judgedAddress(
               std::string(host), [](const unsigned char*) { return true; },
               [](const IPv6Bytes&) { return true; })
               .has_value();
}

bool isSameIPAddress(std::string_view first, std::string_view second) {
    // Each as the bytes of its IPv4 address (an IPv4-mapped IPv6 address too) or of its IPv6
    // address.
    const auto bytes = [](std::string_view text) -> std::optional<std::vector<unsigned char>> {
        if (text.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        std::vector<unsigned char> address;
        judgedAddress(
            std::string(text),
            [&](const unsigned char* v4) {
                address.assign(v4, v4 + 4);
                return true;
            },
            [&](const IPv6Bytes& v6) {
                address.assign(v6.begin(), v6.end());
                return true;
            });
        return address.empty() ? std::nullopt : std::optional(address);
    };
    const auto left = bytes(first);
    return left && left == bytes(second);
}

std::vector<std::string> carriedIPv4Addresses(std::string_view host) {
    IPv6Bytes bytes{};
    if (host.find('\0') != std::string_view::npos ||
        ::inet_pton(AF_INET6, std::string(host).c_str(), bytes.data()) != 1) {
        return {};
    }
    std::vector<std::string> addresses;
    for (const IPv4Bytes& carried : carriedIPv4(bytes)) {
        std::array<char, INET_ADDRSTRLEN> text{};
        if (::inet_ntop(AF_INET, carried.data(), text.data(), text.size()) != nullptr) {
            addresses.emplace_back(text.data());
        }
    }
    return addresses;
}

std::string withoutSurroundingSlashes(std::string_view text) {
    const std::size_t first = text.find_first_not_of('/');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of('/') - first + 1));
}

}  // namespace pelm
