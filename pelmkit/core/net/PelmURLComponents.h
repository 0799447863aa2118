#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

struct PelmURLQueryItem {
    std::string name;
    std::string value;

    friend bool operator==(const PelmURLQueryItem&, const PelmURLQueryItem&) = default;
};

// An address split into its RFC 3986 parts, kept in their percent-encoded form. Enough of a URL
// parser for the kit's web addresses; it does not resolve references or normalise anything.
struct PelmURLComponents {
    std::string scheme;                    // empty for a relative reference
    std::optional<std::string> authority;  // "user@host:port" as written; absent without "//"
    std::string path;
    std::optional<std::string> percentEncodedQuery;
    std::optional<std::string> fragment;

    // Absent when the text cannot be an address: a character outside printable ASCII, a blank,
    // one of "<>\"\\^`{|}", a "%" not followed by two hexadecimal digits, a malformed scheme, a
    // port that is not a number or a malformed bracketed host.
    static std::optional<PelmURLComponents> parse(std::string_view text);

    // The host without user information, port or IPv6 brackets, lower-cased; empty when there
    // is no authority.
    std::string host() const;

    // Replaces the query with the items, in order, each name and value percent-encoded.
    void setQueryItems(const std::vector<PelmURLQueryItem>& items);

    // The address the parts form.
    std::string string() const;
};

// Percent-encodes a query name or value: everything but the unreserved characters and the
// sub-delimiters that keep their meaning inside a value is escaped. "&", "=", "+" and "#" are
// escaped too, so that no server reads a value as a separator or a "+" as a blank.
std::string percentEncodedQueryComponent(std::string_view text);

// `text` with each "%" and two hexadecimal digits made the byte they name; a "%" without them
// stays as it is, and so does a "+".
std::string percentDecoded(std::string_view text);

// Whether `host` (as host() gives it) names this machine's loopback interface: "localhost" in
// any letter case, an IPv4 address in 127.0.0.0/8 in dotted-decimal form, "::1" or an
// IPv4-mapped IPv6 address of 127.0.0.0/8 ("::ffff:127.0.0.1"), each as inet_pton reads it.
// Every other name and form ("127.1", "0x7f.0.0.1", "127.0.0.01", "localhost.") is not.
bool isLoopbackHost(std::string_view host);

// The host a web browser connects to when it opens `address`, an http or https address, read
// as browsers read addresses (the WHATWG URL standard) rather than as RFC 3986 does: tabs and
// line breaks dropped, "\\" ending the authority like "/", the host percent-decoded and mapped
// by IDNA, and an IPv4 address taken in every form a browser accepts ("127.1", "0x7f.0.0.1",
// "0177.0.0.1", "2130706433", "127.0.0.1.") and given back in dotted decimal. An IPv6 address
// comes back without brackets in its canonical form, a name lower-cased in its ASCII form.
// Absent when the scheme is no other, "//" does not follow it, no host follows that
// ("http:///etc/passwd"), or the host cannot be read: a browser opens none of these as given.
std::optional<std::string> webBrowserHost(std::string_view address);

// Whether `host` (as webBrowserHost gives it, or an address as inet_ntop writes it) names this
// machine, an address of its local link or of a private network, or no single public machine:
// "localhost" and the names under it (trailing dots aside), the loopback 127.0.0.0/8 and ::1,
// the link-local 169.254.0.0/16 and fe80::/10, the unspecified 0.0.0.0/8 and ::, the private
// 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16, the shared 100.64.0.0/10, the protocol
// assignments 192.0.0.0/24, the benchmarking 198.18.0.0/15, the unique-local fc00::/7 and the
// site-local fec0::/10, multicast (224.0.0.0/4, ff00::/8), the reserved 240.0.0.0/4 with the
// broadcast address, and an IPv6 address that carries one of those IPv4 addresses
// (carriedIPv4Addresses). Any other name is judged by what it resolves to, which this does not
// ask.
bool isLocalOrPrivateHost(std::string_view host);

// The IPv4 addresses an IPv6 address (as inet_pton reads it) carries for a translator or tunnel
// on the way to deliver it to, in dotted decimal: IPv4-compatible (::/96), IPv4-mapped
// (::ffff:0:0/96), IPv4-translated (::ffff:0:0:0/96), NAT64 (64:ff9b::/96; the local-use
// 64:ff9b:1::/48 in every layout that fits it), 6to4 (2002::/16) and Teredo (2001::/32: its
// server and its client). Empty for any other address, and for what is no IPv6 address.
std::vector<std::string> carriedIPv4Addresses(std::string_view host);

// Whether `host` is an IPv4 or IPv6 address as inet_pton reads it, rather than a name.
bool isIPAddress(std::string_view host);

// Whether two addresses as inet_pton reads them are the same; an IPv4-mapped IPv6 address is
// its IPv4 address. False when either is no address.
bool isSameIPAddress(std::string_view first, std::string_view second);

// `text` without every "/" at its start and end, as base addresses are kept ("https://h/" and
// "https://h" name the same base, to which a path is appended).
std::string withoutSurroundingSlashes(std::string_view text);

}  // namespace pelm
