#include "pelmkit/core/ai/PelmCreditsGatewayAccount.h"

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include <utility>

namespace pelm {

PelmCreditsGatewayAccount::PelmCreditsGatewayAccount(const PelmCreditsAccountManager& manager,
                                                     BalanceReceiver balanceReceiver)
    : manager_(manager), balanceReceiver_(std::move(balanceReceiver)) {}

PelmCreditsGatewayAccount::BalanceReceiver PelmCreditsGatewayAccount::sharedStoreReceiver(
    std::shared_ptr<PelmMainThreadDispatcher> mainThread) {
    return [mainThread = std::move(mainThread)](std::optional<double> availableUSD,
                                                std::optional<double> creditsAvailable) {
        mainThread->dispatch([availableUSD, creditsAvailable] {
            PelmCreditsAccountStore::shared().applyLiveBillingBalance(availableUSD,
                                                                      creditsAvailable);
        });
    };
}

// The manager's own gateway, to which its token is bound.
std::string PelmCreditsGatewayAccount::gatewayBaseURL() const {
    return manager_.gatewayURL();
}

std::string PelmCreditsGatewayAccount::appHeader() const {
    return PelmCreditsAccountManager::currentAppHeader();
}

std::optional<std::string> PelmCreditsGatewayAccount::savedToken() const {
    return manager_.savedToken();
}

void PelmCreditsGatewayAccount::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                        std::optional<double> creditsAvailable) {
    if (balanceReceiver_) {
        balanceReceiver_(availableUSD, creditsAvailable);
    }
}

}  // namespace pelm
