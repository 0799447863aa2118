/*
 * Checks the host rules of PelmURLComponents with tables of cases. isLoopbackHost accepts only
 * strict address text and the name localhost. webBrowserHost pulls a URL's host and writes it out
 * as a browser reads it. isLocalOrPrivateHost flags hosts in this machine's and private networks'
 * ranges, including IPv4 addresses carried inside IPv6 ones. carriedIPv4Addresses lists those
 * carried addresses, and isSameIPAddress and isIPAddress compare and recognize address text. Each
 * case runs under SCOPED_TRACE with its input, so a failure names the host it failed on.
 */
#include "pelmkit/core/net/PelmURLComponents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

// Only addresses as inet_pton reads them and the name localhost count: every other form goes to
// a resolver that may ask DNS, or that curl reads in a way of its own.
TEST(PelmLoopbackHost, OnlyLoopbackAddressesAndLocalhostCount) {
    struct Case {
        std::string host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"127.255.255.255", true},
        {"::1", true},
        {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},
        {"::ffff:7f00:2", true},
        {"localhost", true},
        {"LocalHost", true},
        // Parts beyond 255 make a name, which DNS answers.
        {"127.999.0.1", false},
        {"127.256.0.1", false},
        // Short, hexadecimal, octal and whole-number forms that curl reads its own way.
        {"127.1", false},
        {"0x7f.1", false},
        {"0x7f.0.0.1", false},
        {"0177.0.0.1", false},
        {"127.0.0.01", false},
        {"127.000.000.001", false},
        {"2130706433", false},
        {"127.0.0.1.", false},
        {"127.0.0.1.nip.io", false},
        {"localhost.", false},
        {"x.localhost", false},
        {"localhost.evil.example", false},
        {"::", false},
        {"::2", false},
        {"::127.0.0.1", false},
        {"::ffff:10.0.0.1", false},
        {"fe80::1", false},
        {"::1%lo", false},
        {"[::1]", false},
        {"10.0.0.1", false},
        {" 127.0.0.1", false},
        {std::string("127.0.0.1\0.evil.example", 23), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(isLoopbackHost(c.host), c.loopback);
    }
}

// Feeds parsed URLs through host(). Brackets, user info and port must be gone for the true rows to
// match, while a trailing dot stays and makes "localhost." false.
TEST(PelmLoopbackHost, HostsOfAddresses) {
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"http://[::1]:9000/api", true},   {"http://[::ffff:127.0.0.1]/", true},
        {"http://LOCALHOST:80/", true},    {"http://user@127.0.0.1:1/", true},
        {"http://127.999.0.1:80/", false}, {"http://127.0.0.1.nip.io/", false},
        {"http://localhost.:80/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Every address here must parse; only the loopback judgement differs.
        const std::optional<PelmURLComponents> components = PelmURLComponents::parse(c.address);
        ASSERT_TRUE(components);
        EXPECT_EQ(isLoopbackHost(components->host()), c.loopback);
    }
}

// A browser reads numbers, percent escapes and full-width characters in a host its own way; a
// host judged in any other reading could reach another machine than the judge thought.
TEST(PelmWebBrowserHost, HostsAreReadAsABrowserReadsThem) {
    struct Case {
        std::string address;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"http://127.1/", "127.0.0.1"},
        {"http://0x7f.1", "127.0.0.1"},
        {"http://0177.0.0.01/", "127.0.0.1"},
        {"http://2130706433:80/", "127.0.0.1"},
        {"http://127.0.0.1./", "127.0.0.1"},
        {"http://1.16777215/", "1.255.255.255"},
        {"http://0x/", "0.0.0.0"},
        {"http://[0:0::1]:8/", "::1"},
        {"http://[::FFFF:7F00:1]/", "::ffff:127.0.0.1"},
        {"https://Ex%41mple.TEST:8/x", "example.test"},
        {"http://a@b@host\\x@y/", "host"},
        {"http://h\tos\nt/", "host"},
        {"https://b\xc3\xbc"
         "cher.example/",
         "xn--bcher-kva.example"},
        {"http://example.test./", "example.test."},
        {"http://1.2.3.4.5/", std::nullopt},
        {"http://256.0.0.1/", std::nullopt},
        {"http://1.16777216/", std::nullopt},
        {"http://08.0.0.1/", std::nullopt},
        {"http:example.test", std::nullopt},
        {"http:/example.test", std::nullopt},
        {"http:///example.test", std::nullopt},
        {"ftp://example.test/", std::nullopt},
        {"http://:80/", std::nullopt},
        {"http://[::1/", std::nullopt},
        {"http://exa%00mple.test/", std::nullopt},
    };
    // nullopt marks an address the browser reading rejects or that has no host.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(webBrowserHost(c.address), c.host);
    }
}

// The edges of each range a lookup must not reach, and names that only look like this machine.
TEST(PelmLocalOrPrivateHost, RangesOfThisMachineAndItsNetworks) {
    struct Case {
        std::string host;
        bool local;
    };
    const Case cases[] = {
        {"0.0.0.0", true},
        {"0.255.255.255", true},
        {"1.0.0.0", false},
        {"9.255.255.255", false},
        {"10.0.0.0", true},
        {"10.255.255.255", true},
        {"11.0.0.0", false},
        {"100.63.255.255", false},
        {"100.64.0.0", true},
        {"100.127.255.255", true},
        {"100.128.0.0", false},
        {"126.255.255.255", false},
        {"127.0.0.1", true},
        {"169.253.255.255", false},
        {"169.254.0.0", true},
        {"169.254.255.255", true},
        {"169.255.0.0", false},
        {"172.15.255.255", false},
        {"172.16.0.0", true},
        {"172.31.255.255", true},
        {"172.32.0.0", false},
        {"192.167.255.255", false},
        {"192.168.0.0", true},
        {"192.168.255.255", true},
        {"192.169.0.0", false},
        {"8.8.8.8", false},
        // The protocol assignments, benchmarking networks, multicast, the reserved range and
        // the broadcast address reach no single public machine.
        {"191.255.255.255", false},
        {"192.0.0.0", true},
        {"192.0.0.255", true},
        {"192.0.1.0", false},
        {"198.17.255.255", false},
        {"198.18.0.0", true},
        {"198.19.255.255", true},
        {"198.20.0.0", false},
        {"223.255.255.255", false},
        {"224.0.0.1", true},
        {"239.255.255.255", true},
        {"240.0.0.1", true},
        {"255.255.255.255", true},
        {"::", true},
        {"::1", true},
        // IPv4-compatible: 0.0.0.2 is of "this network".
        {"::2", true},
        {"::ffff:10.0.0.1", true},
        {"::ffff:8.8.8.8", false},
        {"fbff:ffff::", false},
        {"fc00::", true},
        {"fdff:ffff::1", true},
        {"fe00::", false},
        {"fe7f:ffff::", false},
        {"fe80::", true},
        {"febf::1", true},
        {"fec0::", true},
        {"feff::1", true},
        {"ff02::1", true},
        {"ff00::", true},
        {"2001:db8::1", false},
        // IPv6 addresses judged by the IPv4 addresses they carry: IPv4-compatible, translated,
        // NAT64 (well-known and local-use, in its layouts), 6to4 and Teredo (server, client).
        {"::127.0.0.1", true},
        {"::8.8.8.8", false},
        {"::ffff:0:127.0.0.1", true},
        {"::ffff:0:808:808", false},
        {"64:ff9b::127.0.0.1", true},
        {"64:ff9b::a00:1", true},
        {"64:ff9b::808:808", false},
        {"64:ff9b:1::a00:1", true},
        {"64:ff9b:1::808:808", false},
        {"64:ff9b:1:0:a:0:100:0", true},
        {"64:ff9b:2::a00:1", false},
        {"2002:7f00:1::", true},
        {"2002:a00:1::1", true},
        {"2002:808:808::1", false},
        {"2001:0:4136:e378:8000:63bf:80ff:fffe", true},
        {"2001:0:a00:1:8000:63bf:f7f7:f7f7", true},
        {"2001:0:4136:e378:8000:63bf:f7f7:f7f7", false},
        {"localhost", true},
        {"LOCALHOST..", true},
        {"a.b.localhost.", true},
        {"localhost.example", false},
        {"notlocalhost", false},
        {"vm", false},
        {std::string("10.0.0.1\0", 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The trailing NUL row shows a host with an embedded NUL is not read as the address before
        // it.
        EXPECT_EQ(isLocalOrPrivateHost(c.host), c.local);
    }
}

TEST(PelmLocalOrPrivateHost, CarriedIPv4Addresses) {
    using Addresses = std::vector<std::string>;
    struct Case {
        std::string host;
        Addresses carried;
    };
    const Case cases[] = {
        {"::ffff:1.2.3.4", {"1.2.3.4"}},
        {"::1.2.3.4", {"1.2.3.4"}},
        {"::ffff:0:102:304", {"1.2.3.4"}},
        {"64:FF9B::102:304", {"1.2.3.4"}},
        // Local-use NAT64: the /96 layout, and those of /64, /56 and /48 whose rest is zero.
        {"64:ff9b:1:ab:cd:ef:102:304", {"1.2.3.4"}},
        {"64:ff9b:1::1:203:400:0", {"4.0.0.0", "1.2.3.4"}},
        {"64:ff9b:1:1:2:300::", {"0.0.0.0", "2.3.0.0", "1.2.3.0", "0.1.2.3"}},
        {"2002:102:304::9", {"1.2.3.4"}},
        {"2001:0:4136:e378:8000:63bf:fefd:fcfb", {"65.54.227.120", "1.2.3.4"}},
        {"2001:db8::1", {}},
        {"2001:1::1", {}},
        {"1.2.3.4", {}},
        {"vm", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(carriedIPv4Addresses(c.host), c.carried);
    }
}

TEST(PelmLocalOrPrivateHost, AddressesAreComparedAsAddresses) {
    struct Case {
        const char* first;
        const char* second;
        bool same;
        bool firstIsAddress;
    };
    const Case cases[] = {
        {"192.0.2.2", "192.0.2.2", true, true},
        {"192.0.2.2", "::ffff:192.0.2.2", true, true},
        {"::FFFF:C000:202", "192.0.2.2", true, true},
        {"2001:db8::2", "2001:0db8:0:0:0:0:0:2", true, true},
        {"192.0.2.2", "192.0.2.3", false, true},
        {"::1", "127.0.0.1", false, true},
        {"vm", "vm", false, false},
        {"192.0.2.2.", "192.0.2.2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(isSameIPAddress(c.first, c.second), c.same);
        EXPECT_EQ(isIPAddress(c.first), c.firstIsAddress);
    }
}

}  // namespace
}  // namespace pelm
