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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withSecretsHidden(c.text, c.secrets), c.hidden);
    }
}

}  // namespace
}  // namespace pelm
