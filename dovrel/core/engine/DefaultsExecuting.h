#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// What one read learned. A read that timed out, was refused by a protected container or failed
// still shows `unset` to anyone who only wants a value, but `wasRead` is false: the placeholder
// must never be taken for the user's own value (as a baseline, a snapshot entry or a previous
// value that a rollback would later restore by deleting the key).
struct DefaultsReadResult {
    TweakValue value;
    bool wasRead = true;
    // Why the read did not happen (a time-out, a refusal, a failed command), where that is known;
    // a caller that must report the missing value shows it instead of a vague failure.
    std::optional<DefaultsExecutorError> failure;

    static DefaultsReadResult read(TweakValue value) { return {std::move(value), true, {}}; }
    static DefaultsReadResult notRead(std::optional<DefaultsExecutorError> failure = {}) {
        return {TweakValue::makeUnset(), false, std::move(failure)};
    }

    // Two results are equal when they learned the same: the same value, read or not. The reason
    // of a failed read explains the result without changing what it says.
    friend bool operator==(const DefaultsReadResult& lhs, const DefaultsReadResult& rhs) {
        return lhs.value == rhs.value && lhs.wasRead == rhs.wasRead;
    }
};

// One wanted key of a whole-domain read and the type its value is converted to.
struct DefaultsKeyRequest {
    std::string key;
    TweakValueType expectedType;

    friend bool operator==(const DefaultsKeyRequest&, const DefaultsKeyRequest&) = default;
};

using DefaultsDomainValues = std::map<std::string, DefaultsReadResult>;

// The values alone, for callers that treat a value they could not read like an absent one.
std::map<std::string, TweakValue> valuesOf(const DefaultsDomainValues& results);

// The one road from the core to the live user defaults. Implementations are shared between
// threads (the engine reads several domains at once through one executor), so every operation
// is const and must be safe to call concurrently.
//
// The public operations are fixed; implementations provide the protected `perform…` steps.
class DefaultsExecuting {
  public:
    virtual ~DefaultsExecuting() = default;

    // The live value converted to `expectedType`; `unset` when the key or domain is absent or
    // the stored value does not fit the type (both with `wasRead`), and when it could not be
    // read (without, and with the reason in `failure`). Throws DefaultsExecutorError for a bad
    // identifier or a failed command.
    DefaultsReadResult read(const std::string& domain, const std::string& key,
                            const TweakValueType& expectedType, bool useCurrentHost = false) const {
        return performRead(domain, key, expectedType, useCurrentHost);
    }

    // An entry for every requested key; never throws. Callers name each key at most once.
    DefaultsDomainValues readDomain(const std::string& domain,
                                    const std::vector<DefaultsKeyRequest>& keys,
                                    bool useCurrentHost = false) const {
        return performReadDomain(domain, keys, useCurrentHost);
    }

    // Stores the value with its own type; `unset` deletes the key.
    void write(const std::string& domain, const std::string& key, const TweakValue& value,
               bool useCurrentHost = false) const {
        performWrite(domain, key, value, useCurrentHost);
    }

    // The command is `delete`; the name differs only because that word is taken in C++.
    // Succeeds when the key or the domain is already absent.
    void deleteKey(const std::string& domain, const std::string& key,
                   bool useCurrentHost = false) const {
        performDelete(domain, key, useCurrentHost);
    }

    // Nothing for `none`; a process that is not running is not an error.
    void restartService(TweakServiceTarget target) const { performRestartService(target); }

  protected:
    virtual DefaultsReadResult performRead(const std::string& domain, const std::string& key,
                                           const TweakValueType& expectedType,
                                           bool useCurrentHost) const = 0;
    // Unless replaced: one read per key, in order; a read that throws counts as not read, with
    // its error as the reason.
    virtual DefaultsDomainValues performReadDomain(const std::string& domain,
                                                   const std::vector<DefaultsKeyRequest>& keys,
                                                   bool useCurrentHost) const;
    virtual void performWrite(const std::string& domain, const std::string& key,
                              const TweakValue& value, bool useCurrentHost) const = 0;
    virtual void performDelete(const std::string& domain, const std::string& key,
                               bool useCurrentHost) const = 0;
    virtual void performRestartService(TweakServiceTarget target) const = 0;
};

}  // namespace dovrel
