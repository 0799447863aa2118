#include "pelmkit/core/permissions/PelmPermissionPromptLedger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

constexpr const char* kDomain = "com.fennimor.ledgertest";
constexpr const char* kKey = "com.fennimor.shownPrompts";

class PelmPermissionPromptLedgerTest : public ::testing::Test {
  protected:
    static PelmPermissionPromptLedger::Clock::time_point at(double seconds) {
        return PelmPermissionPromptLedger::Clock::time_point(
            std::chrono::duration_cast<PelmPermissionPromptLedger::Clock::duration>(
                std::chrono::duration<double>(seconds)));
    }
    nlohmann::json stored() const {
        return nlohmann::json::parse(defaults_->string(kDomain, kKey).value_or("null"));
    }

    std::shared_ptr<PelmInMemoryUserDefaults> defaults_ =
        std::make_shared<PelmInMemoryUserDefaults>();
    PelmPermissionPromptLedger ledger_{kKey, defaults_, kDomain};
};

TEST_F(PelmPermissionPromptLedgerTest, ClaimsOnceUntilReset) {
    EXPECT_FALSE(ledger_.hasPrompted("accessibility"));
    EXPECT_TRUE(ledger_.claimOneTimePrompt("accessibility", at(100.5)));
    EXPECT_FALSE(ledger_.claimOneTimePrompt("accessibility", at(200)));
    EXPECT_TRUE(ledger_.hasPrompted("accessibility"));
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"accessibility":100.5})"));

    ledger_.reset("accessibility");
    EXPECT_FALSE(ledger_.hasPrompted("accessibility"));
    EXPECT_TRUE(ledger_.claimOneTimePrompt("accessibility", at(300)));
}

TEST_F(PelmPermissionPromptLedgerTest, MarkingChangesOnlyTheTimeAndResetAllForgetsEverything) {
    ledger_.markPrompted("screen", at(1));
    ledger_.markPrompted("camera", at(2));
    ledger_.markPrompted("screen", at(3.25));
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"camera":2.0,"screen":3.25})"));

    ledger_.resetAll();
    EXPECT_FALSE(defaults_->string(kDomain, kKey).has_value());
    EXPECT_FALSE(ledger_.hasPrompted("screen"));
    EXPECT_FALSE(ledger_.hasPrompted("camera"));
}

TEST_F(PelmPermissionPromptLedgerTest, AStoredValueOfTheWrongShapeCountsAsEmpty) {
    for (const char* text :
         {"oops", "[1]", R"({"screen":"yesterday"})", R"({"screen":1,"camera":true})"}) {
        SCOPED_TRACE(text);
        defaults_->setString(kDomain, kKey, text);
        EXPECT_FALSE(ledger_.hasPrompted("screen"));
    }
    EXPECT_TRUE(ledger_.claimOneTimePrompt("mic", at(5)));
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"mic":5.0})"));
}

TEST_F(PelmPermissionPromptLedgerTest, OnlyOneOfManyConcurrentClaimsWins) {
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                if (ledger_.claimOneTimePrompt("key-" + std::to_string(round))) {
                    ++winners;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(winners.load(), 20);
}

}  // namespace
}  // namespace pelm
