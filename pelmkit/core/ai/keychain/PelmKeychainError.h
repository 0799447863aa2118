#pragma once

#include <stdexcept>
#include <string>

namespace pelm {

// Why a secret could not be stored. The text names the keyring's own error, never the secret.
class PelmKeychainError : public std::runtime_error {
  public:
    enum class Case {
        // No session bus or no Secret Service on it.
        unavailable,
        // The keyring is locked and unlocking it would need the user.
        locked,
        // The keyring refused; domain and code are its own.
        failed,
    };

    PelmKeychainError(Case errorCase, std::string domain, int code, const std::string& message)
        : std::runtime_error(message), case_(errorCase), domain_(std::move(domain)), code_(code) {}

    Case errorCase() const { return case_; }
    const std::string& domain() const { return domain_; }
    int code() const { return code_; }

  private:
    Case case_;
    std::string domain_;
    int code_ = 0;
};

}  // namespace pelm
