#include "pelmkit/core/ai/PelmAIGatewayAccount.h"

#include <mutex>
#include <utility>

namespace pelm {
namespace {

constexpr const char* builtInGatewayURL = "https://api.fennimor.com";

// Until a credits account is linked in: the built-in gateway, no token, and nowhere to keep a
// balance.
class UnlinkedGatewayAccount : public PelmAIGatewayAccount {
  public:
    std::string gatewayBaseURL() const override { return builtInGatewayURL; }
    std::string appHeader() const override { return "Fennimor/1.0.0 macOS"; }
    std::optional<std::string> savedToken() const override { return std::nullopt; }
    void applyLiveBillingBalance(std::optional<double>, std::optional<double>) override {}
};

std::mutex sharedLock;

std::shared_ptr<PelmAIGatewayAccount>& sharedAccount() {
    static std::shared_ptr<PelmAIGatewayAccount> account =
        std::make_shared<UnlinkedGatewayAccount>();
    return account;
}

}  // namespace

std::shared_ptr<PelmAIGatewayAccount> PelmAIGatewayAccount::shared() {
    const std::lock_guard guard(sharedLock);
    return sharedAccount();
}

void PelmAIGatewayAccount::setShared(std::shared_ptr<PelmAIGatewayAccount> account) {
    const std::lock_guard guard(sharedLock);
    sharedAccount() = account ? std::move(account) : std::make_shared<UnlinkedGatewayAccount>();
}

std::string pelmAIPortalHost() {
    return "hesap.fennimor.com";
}

}  // namespace pelm
