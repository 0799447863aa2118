#include "pelmkit/core/net/PelmURLComponents.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pelm
