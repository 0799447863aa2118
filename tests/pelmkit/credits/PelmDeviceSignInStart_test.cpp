#include "pelmkit/core/credits/PelmDeviceSignInStart.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

constexpr const char* kStart =
    R"({"device_code":"dc","user_code":"ABCD-EFGH","verification_uri":"https://p.test/device",)"
    R"("verification_uri_complete":"https://p.test/device?c=1","expires_in":600,"interval":5})";

TEST(PelmDeviceSignInStart, RoundTripsAllSixMembers) {
    const PelmDeviceSignInStart start =
        PelmDeviceSignInStart::fromJSON(PelmSuiteJSONObject::parse(kStart));
    EXPECT_EQ(start.userCode, "ABCD-EFGH");
    EXPECT_EQ(start.interval, 5);
    EXPECT_EQ(start.toJSON().dump(), kStart);
}

TEST(PelmDeviceSignInStart, EveryMemberIsRequired) {
    for (const char* key : {"device_code", "user_code", "verification_uri",
                            "verification_uri_complete", "expires_in", "interval"}) {
        PelmSuiteJSONObject json = PelmSuiteJSONObject::parse(kStart);
        json.erase(key);
        EXPECT_THROW(PelmDeviceSignInStart::fromJSON(json), PelmSuiteDecodingError) << key;
    }
    PelmSuiteJSONObject json = PelmSuiteJSONObject::parse(kStart);
    json["interval"] = "5";
    EXPECT_THROW(PelmDeviceSignInStart::fromJSON(json), PelmSuiteDecodingError);
}

}  // namespace
}  // namespace pelm
