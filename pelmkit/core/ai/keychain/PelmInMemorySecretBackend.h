#pragma once

#include "pelmkit/core/ai/keychain/PelmSecretBackend.h"

#include <map>
#include <mutex>
#include <utility>

namespace pelm {

// Secrets kept in memory only, for tests and for programs that must not touch the user's
// keyring. It can be locked like a keyring: its items then exist but cannot be read or changed.
class PelmInMemorySecretBackend : public PelmSecretBackend {
  public:
    void save(const std::string& secret, const std::string& service,
              const std::string& account) override;
    std::optional<std::string> load(const std::string& service,
                                    const std::string& account) override;
    bool exists(const std::string& service, const std::string& account) override;
    void remove(const std::string& service, const std::string& account) override;

    void setLocked(bool locked);

  private:
    std::mutex lock_;
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
    bool locked_ = false;
};

}  // namespace pelm
