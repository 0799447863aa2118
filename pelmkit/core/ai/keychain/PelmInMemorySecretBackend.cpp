/*
 * Keeps secrets in a map keyed by the pair of service and account, each call under one mutex.
 * While locked, save throws a locked error, load answers absent and remove does nothing, but
 * exists still reports stored items.
 */
#include "pelmkit/core/ai/keychain/PelmInMemorySecretBackend.h"

#include "pelmkit/core/ai/keychain/PelmKeychainError.h"

namespace pelm {

void PelmInMemorySecretBackend::save(const std::string& secret, const std::string& service,
                                     const std::string& account) {
    const std::lock_guard guard(lock_);
    if (locked_) {
        throw PelmKeychainError(PelmKeychainError::Case::locked, "memory", 1,
                                "The keyring is locked");
    }
    secrets_[{service, account}] = secret;
}

std::optional<std::string> PelmInMemorySecretBackend::load(const std::string& service,
                                                           const std::string& account) {
    const std::lock_guard guard(lock_);
    const auto found = secrets_.find({service, account});
    // A locked store answers absent even for a stored pair, the same as for a missing one.
    if (locked_ || found == secrets_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool PelmInMemorySecretBackend::exists(const std::string& service, const std::string& account) {
    const std::lock_guard guard(lock_);
    // The lock is not consulted here: a locked item still counts as present.
    return secrets_.contains({service, account});
}

void PelmInMemorySecretBackend::remove(const std::string& service, const std::string& account) {
    const std::lock_guard guard(lock_);
    // Removal while locked is dropped without an error, and the item stays.
    if (!locked_) {
        secrets_.erase({service, account});
    }
}

void PelmInMemorySecretBackend::setLocked(bool locked) {
    const std::lock_guard guard(lock_);
    locked_ = locked;
}

}  // namespace pelm
