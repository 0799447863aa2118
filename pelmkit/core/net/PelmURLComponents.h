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

// Whether `host` (as host() gives it) names this machine's loopback interface: "localhost" in
// any letter case, an IPv4 address in 127.0.0.0/8 in dotted-decimal form, "::1" or an
// IPv4-mapped IPv6 address of 127.0.0.0/8 ("::ffff:127.0.0.1"), each as inet_pton reads it.
// Every other name and form ("127.1", "0x7f.0.0.1", "127.0.0.01", "localhost.") is not.
bool isLoopbackHost(std::string_view host);

// `text` without every "/" at its start and end, as base addresses are kept ("https://h/" and
// "https://h" name the same base, to which a path is appended).
std::string withoutSurroundingSlashes(std::string_view text);

}  // namespace pelm
