/*
 * Forwards each keychain call to one process-wide backend that setBackend can swap. backend()
 * hands out a copy of the shared pointer under a mutex, so a call keeps its backend alive even
 * when another thread replaces it meanwhile, and the backend's own work runs outside the lock.
 */
#include "pelmkit/core/ai/keychain/PelmKeychainStore.h"

#include "pelmkit/core/ai/keychain/PelmLibsecretBackend.h"

#include <mutex>

namespace pelm {
namespace {

std::mutex backendLock;

std::shared_ptr<PelmSecretBackend>& currentBackend() {
    // Created on the first call of either backend() or setBackend; constructing it only stores a
    // time limit and makes no keyring call.
    static std::shared_ptr<PelmSecretBackend> backend = std::make_shared<PelmLibsecretBackend>();
    return backend;
}

}  // namespace

void PelmKeychainStore::save(const std::string& secret, const std::string& service,
                             const std::string& account) {
    backend()->save(secret, service, account);
}

std::optional<std::string> PelmKeychainStore::load(const std::string& service,
                                                   const std::string& account) {
    return backend()->load(service, account);
}

bool PelmKeychainStore::exists(const std::string& service, const std::string& account) {
    return backend()->exists(service, account);
}

void PelmKeychainStore::remove(const std::string& service, const std::string& account) {
    backend()->remove(service, account);
}

std::shared_ptr<PelmSecretBackend> PelmKeychainStore::backend() {
    const std::lock_guard guard(backendLock);
    return currentBackend();
}

void PelmKeychainStore::setBackend(std::shared_ptr<PelmSecretBackend> backend) {
    const std::lock_guard guard(backendLock);
    // A null argument puts a new libsecret backend in place instead of leaving none.
    currentBackend() = backend ? std::move(backend) : std::make_shared<PelmLibsecretBackend>();
}

}  // namespace pelm
