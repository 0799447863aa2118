#pragma once

#include "pelmkit/core/ai/PelmAIBillingBalance.h"
#include "pelmkit/core/ai/PelmAIGatewayAccount.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelm::testing {

// The credits account as the AI client sees it, with a gateway, a token and a store that records
// the balances it is handed.
class FakeGatewayAccount : public PelmAIGatewayAccount {
  public:
    explicit FakeGatewayAccount(std::string gateway, std::optional<std::string> token = {})
        : gateway_(std::move(gateway)), token_(std::move(token)) {}

    std::string gatewayBaseURL() const override { return gateway_; }
    std::string appHeader() const override { return "Dovrel/1.0.0 macOS"; }
    std::optional<std::string> savedToken() const override {
        const std::lock_guard guard(lock_);
        ++tokenReads_;
        return token_;
    }
    void applyLiveBillingBalance(std::optional<double> availableUSD,
                                 std::optional<double> creditsAvailable) override {
        const std::lock_guard guard(lock_);
        applied_.push_back({availableUSD, creditsAvailable});
    }

    std::vector<PelmAIBillingBalance> applied() const {
        const std::lock_guard guard(lock_);
        return applied_;
    }
    int tokenReads() const {
        const std::lock_guard guard(lock_);
        return tokenReads_;
    }

  private:
    mutable std::mutex lock_;
    std::string gateway_;
    std::optional<std::string> token_;
    mutable int tokenReads_ = 0;
    std::vector<PelmAIBillingBalance> applied_;
};

}  // namespace pelm::testing
