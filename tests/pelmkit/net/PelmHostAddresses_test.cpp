#include "pelmkit/core/net/PelmHostAddresses.h"

#include "pelmkit/core/net/PelmURLComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

// Only what needs no name server: addresses written out are their own answer.
TEST(PelmHostAddresses, AddressesResolveToThemselves) {
    using Addresses = std::vector<std::string>;
    EXPECT_EQ(resolvedHostAddresses("192.0.2.2"), Addresses{"192.0.2.2"});
    EXPECT_EQ(resolvedHostAddresses("2001:DB8:0::2"), Addresses{"2001:db8::2"});
    EXPECT_EQ(resolvedHostAddresses(""), std::nullopt);
    EXPECT_EQ(resolvedHostAddresses(std::string("192.0.2.2\0.example", 17)), std::nullopt);
}

TEST(PelmHostAddresses, ThisMachinesAddressesAreAddresses) {
    const std::optional<std::vector<std::string>> addresses = thisMachinesAddresses();
    ASSERT_TRUE(addresses);
    for (const std::string& address : *addresses) {
        EXPECT_TRUE(isIPAddress(address)) << address;
    }
}

}  // namespace
}  // namespace pelm
