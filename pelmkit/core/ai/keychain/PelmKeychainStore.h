#pragma once

#include "pelmkit/core/ai/keychain/PelmSecretBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace pelm {

// Small secrets of the kit's AI features (a user's API key, say) kept in the user's keyring
// instead of a file: one secret text per pair of a service and an account name, both the
// caller's. The Secret Service (through libsecret) unless another backend is put in its place.
// Safe to call from any thread, but never from a GUI thread: the keyring's calls block.
class PelmKeychainStore {
  public:
    PelmKeychainStore() = delete;

    // Throws PelmKeychainError; a failure leaves the secret stored before in place.
    static void save(const std::string& secret, const std::string& service,
                     const std::string& account);
    static std::optional<std::string> load(const std::string& service, const std::string& account);
    // Never prompts: an item that only the user could unlock counts as present.
    static bool exists(const std::string& service, const std::string& account);
    // The keychain's "delete" (a keyword here); never fails.
    static void remove(const std::string& service, const std::string& account);

    static std::shared_ptr<PelmSecretBackend> backend();
    // Nothing brings the Secret Service back.
    static void setBackend(std::shared_ptr<PelmSecretBackend> backend);
};

}  // namespace pelm
