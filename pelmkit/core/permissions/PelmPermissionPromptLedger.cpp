#include "pelmkit/core/permissions/PelmPermissionPromptLedger.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace pelm {
namespace {

double secondsSince1970(PelmPermissionPromptLedger::Clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace

PelmPermissionPromptLedger::PelmPermissionPromptLedger(std::string storageKey,
                                                       std::shared_ptr<PelmUserDefaults> defaults,
                                                       std::string domain)
    : defaults_(defaults ? std::move(defaults) : PelmUserDefaults::shared()),
      domain_(domain.empty() ? PelmUserDefaults::applicationDomain() : std::move(domain)),
      storageKey_(std::move(storageKey)) {}

PelmPermissionPromptLedger::Records PelmPermissionPromptLedger::readLocked() const {
    const std::optional<std::string> stored = defaults_->string(domain_, storageKey_);
    if (!stored) {
        return {};
    }
    const nlohmann::json object = parseOutsideJSON(*stored);
    if (!object.is_object()) {
        return {};
    }
    Records records;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_number()) {
            return {};
        }
        records.emplace(key, value.get<double>());
    }
    return records;
}

void PelmPermissionPromptLedger::writeLocked(const Records& records) {
    const nlohmann::json object(records);
    defaults_->setString(domain_, storageKey_,
                         object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool PelmPermissionPromptLedger::hasPrompted(const std::string& promptKey) const {
    const std::lock_guard guard(lock_);
    return readLocked().contains(promptKey);
}

void PelmPermissionPromptLedger::markPrompted(const std::string& promptKey, Clock::time_point at) {
    const std::lock_guard guard(lock_);
    Records records = readLocked();
    records.insert_or_assign(promptKey, secondsSince1970(at));
    writeLocked(records);
}

bool PelmPermissionPromptLedger::claimOneTimePrompt(const std::string& promptKey,
                                                    Clock::time_point at) {
    const std::lock_guard guard(lock_);
    Records records = readLocked();
    if (records.contains(promptKey)) {
        return false;
    }
    records.emplace(promptKey, secondsSince1970(at));
    writeLocked(records);
    return true;
}

void PelmPermissionPromptLedger::reset(const std::string& promptKey) {
    const std::lock_guard guard(lock_);
    Records records = readLocked();
    records.erase(promptKey);
    writeLocked(records);
}

void PelmPermissionPromptLedger::resetAll() {
    const std::lock_guard guard(lock_);
    defaults_->removeObject(domain_, storageKey_);
}

}  // namespace pelm
