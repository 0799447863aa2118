#include "pelmkit/core/text/PelmSecretText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

TEST(PelmSecretText, HidesEverySecretAndEveryBearerValue) {
    struct Case {
        std::string text;
        std::vector<std::string> secrets;
        std::string hidden;
    };
    const Case cases[] = {
        {"HTTP 500: denied for token sk-live-123",
         {"sk-live-123"},
         "HTTP 500: denied for token [hidden]"},
        {"sk-1 and again sk-1", {"sk-1"}, "[hidden] and again [hidden]"},
        {R"({"error":"bad key \"k\\ey\nline\""})",
         {"k\\ey\nline"},
         R"({"error":"bad key \"[hidden]\""})"},
        {"Authorization: Bearer abcdefgh12345678 refused",
         {},
         "Authorization: Bearer [hidden] refused"},
        {"bearer\tabc.DEF_ghi-jkl~mno+pqr/stu== rest", {}, "bearer\t[hidden] rest"},
        {R"({"auth":"BEARER zzzzzzzzzz"})", {}, R"({"auth":"BEARER [hidden]"})"},
        {"Bearer token required", {}, "Bearer token required"},
        {"Bearerless text", {}, "Bearerless text"},
        {"Unbearer abcdefghijkl", {}, "Unbearer abcdefghijkl"},
        {"nothing secret here", {"", "\xff\xfe"}, "nothing secret here"},
        {"Bearer sk-secret-value", {"sk-secret-value"}, "Bearer [hidden]"},
        // Echoed inside an address, percent-encoded whole, in small letters or in part.
        {"GET /v1?key=k3y%2Fwith%2Bplus%3D failed",
         {"k3y/with+plus="},
         "GET /v1?key=[hidden] failed"},
        {"key=k3y%2fwith%2bplus%3d&x=1", {"k3y/with+plus="}, "key=[hidden]&x=1"},
        {"key=k3y/with%2Bplus%3D", {"k3y/with+plus="}, "key=[hidden]"},
        {"key=%6B%33%79/with+plus=", {"k3y/with+plus="}, "key=[hidden]"},
        // Echoed by a JSON writer that escapes "/".
        {R"({"detail":"bad key k3y\/with+plus="})",
         {"k3y/with+plus="},
         R"({"detail":"bad key [hidden]"})"},
        // Only the whole of it: a part of it, or its bytes in another order, stay.
        {"key=k3y%2Fwith", {"k3y/with+plus="}, "key=k3y%2Fwith"},
        {"key=k3y%2Gwith+plus=", {"k3y/with+plus="}, "key=k3y%2Gwith+plus="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withSecretsHidden(c.text, c.secrets), c.hidden);
    }
}

}  // namespace
}  // namespace pelm
