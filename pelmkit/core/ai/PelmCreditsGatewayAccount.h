#pragma once

#include "pelmkit/core/ai/PelmAIGatewayAccount.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <functional>
#include <memory>

namespace pelm {

// The AI client's view of a credits account manager: its gateway, the application header and
// its saved token. Balances go to `balanceReceiver`, the account store that follows the live
// balance; without one they are dropped.
class PelmCreditsGatewayAccount : public PelmAIGatewayAccount {
  public:
    using BalanceReceiver = std::function<void(std::optional<double> availableUSD,
                                               std::optional<double> creditsAvailable)>;

    explicit PelmCreditsGatewayAccount(const PelmCreditsAccountManager& manager,
                                       BalanceReceiver balanceReceiver = {});

    // Hands each balance to the shared account store on its main thread, where the store
    // changes its state: what a program passes once it has given the store that thread.
    static BalanceReceiver sharedStoreReceiver(
        std::shared_ptr<PelmMainThreadDispatcher> mainThread);

    std::string gatewayBaseURL() const override;
    std::string appHeader() const override;
    std::optional<std::string> savedToken() const override;
    void applyLiveBillingBalance(std::optional<double> availableUSD,
                                 std::optional<double> creditsAvailable) override;

  private:
    const PelmCreditsAccountManager& manager_;
    BalanceReceiver balanceReceiver_;
};

}  // namespace pelm
