/*
 * Keeps one process-wide store and application domain behind a single mutex, and supplies an
 * in-memory store that keys each value by its (domain, key) pair. The standard helpers fetch the
 * shared store and the domain, each under the lock, then call the store, which does its own
 * locking. The in-memory store holds one variant per pair, so a write of any kind replaces the
 * previous kind, and a read of another kind finds nothing.
 */
#include "pelmkit/core/system/PelmUserDefaults.h"

namespace pelm {
namespace {

struct SharedDefaults {
    std::mutex lock;
    std::shared_ptr<PelmUserDefaults> defaults;
    std::string applicationDomain = "com.fennimor.dovrel";
};

SharedDefaults& sharedDefaults() {
    // A function-local static is initialized once on first use, even when several threads call
    // first at the same time.
    static SharedDefaults instance;
    return instance;
}

}  // namespace

std::shared_ptr<PelmUserDefaults> PelmUserDefaults::shared() {
    SharedDefaults& instance = sharedDefaults();
    const std::lock_guard guard(instance.lock);
    // The store is created lazily, so after setShared(nullptr) the next call makes a fresh, empty
    // in-memory store.
    if (!instance.defaults) {
        instance.defaults = std::make_shared<PelmInMemoryUserDefaults>();
    }
    // The returned shared_ptr keeps the store alive for the caller even if setShared replaces it
    // in the meantime.
    return instance.defaults;
}

void PelmUserDefaults::setShared(std::shared_ptr<PelmUserDefaults> defaults) {
    SharedDefaults& instance = sharedDefaults();
    const std::lock_guard guard(instance.lock);
    instance.defaults = std::move(defaults);
}

std::string PelmUserDefaults::applicationDomain() {
    SharedDefaults& instance = sharedDefaults();
    const std::lock_guard guard(instance.lock);
    return instance.applicationDomain;
}

void PelmUserDefaults::setApplicationDomain(std::string domain) {
    SharedDefaults& instance = sharedDefaults();
    const std::lock_guard guard(instance.lock);
    instance.applicationDomain = std::move(domain);
}

std::optional<std::string> PelmUserDefaults::standardString(const std::string& key) {
    // Example: setStandardString("lang", "fr") followed by standardString("lang") gives "fr" as
    // long as neither the store nor the domain changed in between.
    return shared()->string(applicationDomain(), key);
}

void PelmUserDefaults::setStandardString(const std::string& key, const std::string& value) {
    shared()->setString(applicationDomain(), key, value);
}

void PelmUserDefaults::removeStandardObject(const std::string& key) {
    shared()->removeObject(applicationDomain(), key);
}

template <typename Kind>
std::optional<Kind> PelmInMemoryUserDefaults::read(const std::string& domain,
                                                   const std::string& key) const {
    const std::lock_guard guard(lock_);
    const auto found = values_.find({domain, key});
    // Example: after setBool(d, k, true), string(d, k) is absent because the held alternative is
    // bool.
    if (found == values_.end() || !std::holds_alternative<Kind>(found->second)) {
        return std::nullopt;
    }
    return std::get<Kind>(found->second);
}

void PelmInMemoryUserDefaults::write(const std::string& domain, const std::string& key,
                                     Value value) {
    const std::lock_guard guard(lock_);
    // insert_or_assign overwrites whatever kind was stored before under the same pair.
    values_.insert_or_assign({domain, key}, std::move(value));
}

std::optional<std::string> PelmInMemoryUserDefaults::string(const std::string& domain,
                                                            const std::string& key) const {
    return read<std::string>(domain, key);
}

std::optional<bool> PelmInMemoryUserDefaults::boolean(const std::string& domain,
                                                      const std::string& key) const {
    return read<bool>(domain, key);
}

std::optional<std::vector<std::string>> PelmInMemoryUserDefaults::stringArray(
    const std::string& domain, const std::string& key) const {
    return read<std::vector<std::string>>(domain, key);
}

void PelmInMemoryUserDefaults::setString(const std::string& domain, const std::string& key,
                                         const std::string& value) {
    write(domain, key, value);
}

void PelmInMemoryUserDefaults::setBool(const std::string& domain, const std::string& key,
                                       bool value) {
    write(domain, key, value);
}

void PelmInMemoryUserDefaults::setStringArray(const std::string& domain, const std::string& key,
                                              const std::vector<std::string>& value) {
    write(domain, key, value);
}

void PelmInMemoryUserDefaults::removeObject(const std::string& domain, const std::string& key) {
    const std::lock_guard guard(lock_);
    // Erasing a pair that is not there does nothing.
    values_.erase({domain, key});
}

}  // namespace pelm
