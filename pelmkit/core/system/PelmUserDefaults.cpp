#include "pelmkit/core/system/PelmUserDefaults.h"

#include "platform/prefstore/PreferenceStore.h"

#include <cstdio>
#include <exception>

namespace pelm {
namespace {

struct SharedDefaults {
    std::mutex lock;
    std::shared_ptr<PelmUserDefaults> defaults;
    std::string applicationDomain = "com.fennimor.dovrel";
};

SharedDefaults& sharedDefaults() {
    static SharedDefaults instance;
    return instance;
}

void reportWriteFailure(const std::string& domain, const std::string& key,
                        const std::exception& error) {
    std::fprintf(stderr, "[PelmUserDefaults] could not write %s in %s: %s\n", key.c_str(),
                 domain.c_str(), error.what());
}

}  // namespace

std::shared_ptr<PelmUserDefaults> PelmUserDefaults::shared() {
    SharedDefaults& instance = sharedDefaults();
    const std::lock_guard guard(instance.lock);
    if (!instance.defaults) {
        instance.defaults = std::make_shared<PelmPreferenceStoreUserDefaults>();
    }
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
    return shared()->string(applicationDomain(), key);
}

void PelmUserDefaults::setStandardString(const std::string& key, const std::string& value) {
    shared()->setString(applicationDomain(), key, value);
}

void PelmUserDefaults::removeStandardObject(const std::string& key) {
    shared()->removeObject(applicationDomain(), key);
}

PelmPreferenceStoreUserDefaults::PelmPreferenceStoreUserDefaults(
    std::optional<std::filesystem::path> root)
    : root_(std::move(root)) {}

std::filesystem::path PelmPreferenceStoreUserDefaults::root() const {
    return root_ ? *root_ : platform::PreferenceStore::defaultRoot();
}

std::optional<std::string> PelmPreferenceStoreUserDefaults::string(const std::string& domain,
                                                                   const std::string& key) const {
    try {
        return platform::PreferenceStore(root()).readString(domain, key);
    } catch (const std::exception&) {
        // A domain name the store refuses holds nothing, as an unreadable file does.
        return std::nullopt;
    }
}

void PelmPreferenceStoreUserDefaults::setString(const std::string& domain, const std::string& key,
                                                const std::string& value) {
    try {
        platform::PreferenceStore(root()).writeString(domain, key, value);
    } catch (const std::exception& error) {
        reportWriteFailure(domain, key, error);
    }
}

void PelmPreferenceStoreUserDefaults::removeObject(const std::string& domain,
                                                   const std::string& key) {
    try {
        platform::PreferenceStore(root()).removeKey(domain, key);
    } catch (const std::exception& error) {
        reportWriteFailure(domain, key, error);
    }
}

std::optional<std::string> PelmInMemoryUserDefaults::string(const std::string& domain,
                                                            const std::string& key) const {
    const std::lock_guard guard(lock_);
    const auto found = values_.find({domain, key});
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PelmInMemoryUserDefaults::setString(const std::string& domain, const std::string& key,
                                         const std::string& value) {
    const std::lock_guard guard(lock_);
    values_.insert_or_assign({domain, key}, value);
}

void PelmInMemoryUserDefaults::removeObject(const std::string& domain, const std::string& key) {
    const std::lock_guard guard(lock_);
    values_.erase({domain, key});
}

}  // namespace pelm
