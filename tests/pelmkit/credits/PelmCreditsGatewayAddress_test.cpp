#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "tests/pelmkit/credits/CreditsGatewayFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

using PelmCreditsGatewayAddressTest = test_support::CreditsGatewayFixture;

// A token goes over plain http only to an address of this machine as inet_pton reads it. curl
// reaches the loopback gateway under other spellings of 127.0.0.1 as well, but the forms it
// reads its own way are not ours to trust: nothing is sent to them.
TEST_F(PelmCreditsGatewayAddressTest, TokensGoOverHttpOnlyToStrictLoopbackAddresses) {
    gateway_.reply("GET", "/v1/me", 200, R"({"available_micros":5})");
    const std::string port = gateway_.baseURL().substr(gateway_.baseURL().rfind(':'));
    struct Case {
        const char* host;
        bool sent;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.01", false},
        {"127.000.000.001", false},
        {"127.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const std::size_t before = gateway_.requests().size();
        const PelmCreditsAccountManager account = manager("http://" + std::string(c.host) + port);
        if (c.sent) {
            EXPECT_EQ(account.fetchProfile(std::string("tok-1")).availableMicros, 5);
        } else {
            try {
                account.fetchProfile(std::string("tok-1"));
                ADD_FAILURE() << "sent";
            } catch (const PelmCreditsError& error) {
                EXPECT_EQ(error, PelmCreditsError::invalidGatewayURL());
            }
        }
        EXPECT_EQ(gateway_.requests().size(), before + (c.sent ? 1 : 0));
    }
}

}  // namespace
}  // namespace pelm
