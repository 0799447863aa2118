#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pelm {

// What the AI client takes from the credits account: the gateway's address, the application
// header, the saved token, and the shared account store that follows the live balance. Behind
// an interface so that tests, and programs without an account, put their own in its place.
class PelmAIGatewayAccount {
  public:
    virtual ~PelmAIGatewayAccount() = default;

    // The resolved gateway base URL, without a "/" at its end.
    virtual std::string gatewayBaseURL() const = 0;
    // The value of the "X-Quastle-App" request header.
    virtual std::string appHeader() const = 0;
    // The trimmed token saved for the current gateway; absent when none is saved or it is blank.
    virtual std::optional<std::string> savedToken() const = 0;
    // Hands a balance seen in a gateway reply to the shared account store.
    virtual void applyLiveBillingBalance(std::optional<double> availableUSD,
                                         std::optional<double> creditsAvailable) = 0;

    // The process-wide account: the credits account's own unless replaced; replacing it with
    // nothing brings that one back.
    static std::shared_ptr<PelmAIGatewayAccount> shared();
    static void setShared(std::shared_ptr<PelmAIGatewayAccount> account);
};

}  // namespace pelm
