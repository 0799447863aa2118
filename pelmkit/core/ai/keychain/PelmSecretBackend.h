#pragma once

#include <optional>
#include <string>

namespace pelm {

// Where the keychain store keeps its secrets: one secret text per pair of a service and an
// account name. Operations never show a prompt.
class PelmSecretBackend {
  public:
    virtual ~PelmSecretBackend() = default;

    // Stores or replaces the secret in place, so that a failure keeps the one stored before.
    // Throws PelmKeychainError.
    virtual void save(const std::string& secret, const std::string& service,
                      const std::string& account) = 0;
    // Absent when there is none, it is locked away, or anything fails.
    virtual std::optional<std::string> load(const std::string& service,
                                            const std::string& account) = 0;
    // Whether an item exists, also when reading it would need the user.
    virtual bool exists(const std::string& service, const std::string& account) = 0;
    // Removes the item when there is one; never fails.
    virtual void remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace pelm
