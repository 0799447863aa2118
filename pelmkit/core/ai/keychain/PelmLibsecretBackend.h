#pragma once

#include "pelmkit/core/ai/keychain/PelmSecretBackend.h"

#include <chrono>

namespace pelm {

// Secrets in the Secret Service of the session bus (gnome-keyring, KWallet), through libsecret:
// items of the schema "com.fennimor.PelmKit.Secret" with the attributes "service" and "account",
// in the default collection. Nothing here ever prompts: a locked collection is left locked,
// its items count as present but are neither read nor changed. Without a session bus every
// operation reports "unavailable" at once, and no call waits longer than `callLimit`.
class PelmLibsecretBackend : public PelmSecretBackend {
  public:
    explicit PelmLibsecretBackend(std::chrono::milliseconds callLimit = std::chrono::seconds(10));

    void save(const std::string& secret, const std::string& service,
              const std::string& account) override;
    std::optional<std::string> load(const std::string& service,
                                    const std::string& account) override;
    bool exists(const std::string& service, const std::string& account) override;
    void remove(const std::string& service, const std::string& account) override;

  private:
    std::chrono::milliseconds callLimit_;
};

}  // namespace pelm
