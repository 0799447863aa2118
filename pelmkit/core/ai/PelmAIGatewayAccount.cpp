#include "pelmkit/core/ai/PelmAIGatewayAccount.h"

#include "pelmkit/core/ai/PelmCreditsGatewayAccount.h"

#include <mutex>
#include <utility>

namespace pelm {
namespace {

// The process-wide credits account. Its balances reach the shared account store only through a
// main thread, which only the program knows: it replaces this account with one whose receiver
// is PelmCreditsGatewayAccount::sharedStoreReceiver. Until then a balance has nowhere to go.
std::shared_ptr<PelmAIGatewayAccount> creditsAccount() {
    return std::make_shared<PelmCreditsGatewayAccount>(PelmCreditsAccountManager::shared());
}

std::mutex sharedLock;

std::shared_ptr<PelmAIGatewayAccount>& sharedAccount() {
    static std::shared_ptr<PelmAIGatewayAccount> account = creditsAccount();
    return account;
}

}  // namespace

std::shared_ptr<PelmAIGatewayAccount> PelmAIGatewayAccount::shared() {
    const std::lock_guard guard(sharedLock);
    return sharedAccount();
}

void PelmAIGatewayAccount::setShared(std::shared_ptr<PelmAIGatewayAccount> account) {
    const std::lock_guard guard(sharedLock);
    sharedAccount() = account ? std::move(account) : creditsAccount();
}

}  // namespace pelm
