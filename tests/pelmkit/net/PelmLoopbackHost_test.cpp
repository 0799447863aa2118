#include "pelmkit/core/net/PelmURLComponents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(webBrowserHost(c.address), c.host);
    }
}

}  // namespace
}  // namespace pelm
