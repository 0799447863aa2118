#include "pelmkit/core/net/PelmHostAddresses.h"

#include "pelmkit/core/net/PelmURLComponents.h"
#include "tests/pelmkit/PelmHeldResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

using Addresses = std::vector<std::string>;

// Only what needs no name server: addresses written out are their own answer.
TEST(PelmHostAddresses, AddressesResolveToThemselves) {
    EXPECT_EQ(resolvedHostAddresses("192.0.2.2"), Addresses{"192.0.2.2"});
    EXPECT_EQ(resolvedHostAddresses("2001:DB8:0::2"), Addresses{"2001:db8::2"});
    EXPECT_EQ(resolvedHostAddresses(""), std::nullopt);
    EXPECT_EQ(resolvedHostAddresses(std::string("192.0.2.2\0.example", 17)), std::nullopt);
}

// Every machine that runs these tests has its loopback interface, and lists it.
TEST(PelmHostAddresses, ThisMachinesAddressesAreAddresses) {
    const std::optional<std::vector<std::string>> addresses = thisMachinesAddresses();
    ASSERT_TRUE(addresses);
    for (const std::string& address : *addresses) {
        EXPECT_TRUE(isIPAddress(address)) << address;
    }
    EXPECT_NE(std::find(addresses->begin(), addresses->end(), "127.0.0.1"), addresses->end());
}

// No lookup waits longer than its limit or past a stop request; an answer that comes after the
// caller has left is dropped, and the thread that waited for it ends on its own.
TEST(PelmHostAddresses, ALookupIsWaitedForOnlySoLong) {
    const auto answering = [](const std::string& host) -> std::optional<Addresses> {
        return host == "known.test" ? std::optional(Addresses{"203.0.113.9"}) : std::nullopt;
    };
    const PelmBoundedHostLookup known =
        resolvedHostAddressesWithin("known.test", std::chrono::seconds(20), {}, answering);
    EXPECT_EQ(known.end, PelmHostLookupEnd::answered);
    EXPECT_EQ(known.addresses, Addresses{"203.0.113.9"});
    const PelmBoundedHostLookup unknown =
        resolvedHostAddressesWithin("unknown.test", std::chrono::seconds(20), {}, answering);
    EXPECT_EQ(unknown.end, PelmHostLookupEnd::answered);
    EXPECT_EQ(unknown.addresses, std::nullopt);

    testing::PelmHeldResolver slow;
    const PelmBoundedHostLookup timedOut = resolvedHostAddressesWithin(
        "slow.test", std::chrono::milliseconds(50), {}, slow.resolver());
    EXPECT_EQ(timedOut.end, PelmHostLookupEnd::timedOut);
    EXPECT_EQ(timedOut.addresses, std::nullopt);
    slow.openAndWaitForTheEnd();

    testing::PelmHeldResolver held;
    std::stop_source stop;
    std::thread stopper([&] {
        held.waitUntilAsked();
        stop.request_stop();
    });
    const PelmBoundedHostLookup stopped = resolvedHostAddressesWithin(
        "stopped.test", std::chrono::seconds(60), stop.get_token(), held.resolver());
    stopper.join();
    EXPECT_EQ(stopped.end, PelmHostLookupEnd::stopped);
    EXPECT_EQ(stopped.addresses, std::nullopt);
    held.openAndWaitForTheEnd();

    const PelmBoundedHostLookup alreadyStopped =
        resolvedHostAddressesWithin("known.test", std::chrono::seconds(20), stop.get_token(),
                                    [](const std::string&) -> std::optional<Addresses> {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                        return Addresses{"203.0.113.9"};
                                    });
    EXPECT_EQ(alreadyStopped.end, PelmHostLookupEnd::stopped);
}

// Through the system's resolver, which every machine answers for "localhost" from its hosts
// file.
TEST(PelmHostAddresses, TheSystemsResolverAnswersWithinItsLimit) {
    const PelmBoundedHostLookup lookup =
        resolvedHostAddressesWithin("localhost", std::chrono::seconds(20), {});
    ASSERT_EQ(lookup.end, PelmHostLookupEnd::answered);
    ASSERT_TRUE(lookup.addresses);
    EXPECT_TRUE(std::any_of(lookup.addresses->begin(), lookup.addresses->end(),
                            [](const std::string& address) { return isLoopbackHost(address); }));
}

}  // namespace
}  // namespace pelm
