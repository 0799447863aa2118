#pragma once

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsOutputParsing.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace dovrel {

// Readable assertion messages for read results.
inline void PrintTo(const DefaultsReadResult& result, std::ostream* out) {
    static constexpr const char* kinds[] = {"bool", "int", "float", "string", "unset"};
    *out << kinds[static_cast<int>(result.value.kind())] << " " << result.value.compactDisplay()
         << (result.wasRead ? "" : " (not read)");
}

}  // namespace dovrel

namespace test_support {

// User defaults in memory, for tests of what sits above the executor (the engine, hot corners). It
// records every call, can be told to refuse a protected container, to fail a read like a time-out,
// to fail a write, delete or restart with a chosen error, and to take time per call so that tests
// can see how many reads run at once. Safe to use from several threads.
//
// Reads convert the stored value the way `defaults read` output is converted (a stored int 1 read
// as a bool is true), identifiers are checked as the system executor checks them, and writing
// `unset` deletes.
class FakeDefaultsExecutor : public dovrel::DefaultsExecuting {
  public:
    enum class Operation { read, readDomain, write, deleteKey, restartService };

    struct Call {
        Operation operation = Operation::read;
        std::string domain;
        std::string key;           // every requested key of a readDomain, joined with ","
        dovrel::TweakValue value;  // write only
        bool useCurrentHost = false;
        dovrel::TweakServiceTarget target =
            dovrel::TweakServiceTarget::none;  // restartService only

        friend bool operator==(const Call&, const Call&) = default;
    };

    // --- Stored values

    void set(const std::string& domain, const std::string& key, dovrel::TweakValue value,
             bool useCurrentHost = false) {
        std::lock_guard lock(mutex_);
        if (value.isUnset()) {
            values_.erase({domain, useCurrentHost, key});
        } else {
            values_.insert_or_assign({domain, useCurrentHost, key}, std::move(value));
        }
    }

    // Absent when the key is not stored.
    std::optional<dovrel::TweakValue> stored(const std::string& domain, const std::string& key,
                                             bool useCurrentHost = false) const {
        std::lock_guard lock(mutex_);
        const auto found = values_.find({domain, useCurrentHost, key});
        return found == values_.end() ? std::nullopt
                                      : std::optional<dovrel::TweakValue>(found->second);
    }

    // --- Scripted faults

    // Like a protected container without Full Disk Access: reads are not read, writes and deletes
    // throw containerPermissionDenied.
    void denyDomain(const std::string& domain) {
        std::lock_guard lock(mutex_);
        deniedDomains_.insert(domain);
    }
    // Reads of this key (single or whole-domain) come back not read, as after a time-out.
    void makeUnreadable(const std::string& domain, const std::string& key) {
        std::lock_guard lock(mutex_);
        unreadableKeys_.insert({domain, key});
    }
    // Writes and deletes of the key (every key of the domain when `key` is empty) throw `error`.
    void failChanges(const std::string& domain, const std::string& key,
                     dovrel::DefaultsExecutorError error) {
        std::lock_guard lock(mutex_);
        changeErrors_.insert_or_assign({domain, key}, std::move(error));
    }
    void failRestart(dovrel::TweakServiceTarget target, dovrel::DefaultsExecutorError error) {
        std::lock_guard lock(mutex_);
        restartErrors_.insert_or_assign(target, std::move(error));
    }
    // Every read and readDomain waits this long before it answers.
    void setReadLatency(std::chrono::milliseconds latency) {
        std::lock_guard lock(mutex_);
        readLatency_ = latency;
    }
    // Called by every read and readDomain while it counts as in progress (no lock held), so a test
    // can hold reads back, for example on a std::latch, to see how many run at once.
    void setReadHook(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        readHook_ = std::move(hook);
    }

    // --- What happened

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Call> calls(Operation operation) const {
        std::lock_guard lock(mutex_);
        std::vector<Call> matching;
        std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(matching),
                     [operation](const Call& call) { return call.operation == operation; });
        return matching;
    }
    void clearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // The most reads (single or whole-domain) that were in progress at the same moment.
    int maxConcurrentReads() const {
        std::lock_guard lock(mutex_);
        return maxConcurrentReads_;
    }

  protected:
    dovrel::DefaultsReadResult performRead(const std::string& domain, const std::string& key,
                                           const dovrel::TweakValueType& expectedType,
                                           bool useCurrentHost) const override {
        dovrel::DefaultsCommandLine::validateIdentifier(domain);
        dovrel::DefaultsCommandLine::validateIdentifier(key);
        record(
            {Operation::read, domain, key, {}, useCurrentHost, dovrel::TweakServiceTarget::none});
        const ReadInProgress reading(*this);
        std::lock_guard lock(mutex_);
        return lookUp(domain, key, expectedType, useCurrentHost);
    }

    dovrel::DefaultsDomainValues performReadDomain(
        const std::string& domain, const std::vector<dovrel::DefaultsKeyRequest>& keys,
        bool useCurrentHost) const override {
        if (keys.empty()) {
            return {};
        }
        try {
            dovrel::DefaultsCommandLine::validateIdentifier(domain);
        } catch (const dovrel::DefaultsExecutorError&) {
            return {};
        }
        std::string joined;
        for (const auto& request : keys) {
            joined += (joined.empty() ? "" : ",") + request.key;
        }
        record({Operation::readDomain,
                domain,
                joined,
                {},
                useCurrentHost,
                dovrel::TweakServiceTarget::none});
        const ReadInProgress reading(*this);
        std::lock_guard lock(mutex_);
        dovrel::DefaultsDomainValues results;
        for (const auto& request : keys) {
            results.insert_or_assign(
                request.key, lookUp(domain, request.key, request.expectedType, useCurrentHost));
        }
        return results;
    }

    void performWrite(const std::string& domain, const std::string& key,
                      const dovrel::TweakValue& value, bool useCurrentHost) const override {
        dovrel::DefaultsCommandLine::validateIdentifier(domain);
        dovrel::DefaultsCommandLine::validateIdentifier(key);
        record({Operation::write, domain, key, value, useCurrentHost,
                dovrel::TweakServiceTarget::none});
        std::lock_guard lock(mutex_);
        throwChangeError(domain, key);
        if (value.isUnset()) {
            values_.erase({domain, useCurrentHost, key});
        } else {
            values_.insert_or_assign({domain, useCurrentHost, key}, value);
        }
    }

    void performDelete(const std::string& domain, const std::string& key,
                       bool useCurrentHost) const override {
        dovrel::DefaultsCommandLine::validateIdentifier(domain);
        dovrel::DefaultsCommandLine::validateIdentifier(key);
        record({Operation::deleteKey,
                domain,
                key,
                {},
                useCurrentHost,
                dovrel::TweakServiceTarget::none});
        std::lock_guard lock(mutex_);
        throwChangeError(domain, key);
        values_.erase({domain, useCurrentHost, key});
    }

    void performRestartService(dovrel::TweakServiceTarget target) const override {
        if (target == dovrel::TweakServiceTarget::none) {
            return;
        }
        record({Operation::restartService, {}, {}, {}, false, target});
        std::lock_guard lock(mutex_);
        if (const auto found = restartErrors_.find(target); found != restartErrors_.end()) {
            throw found->second;
        }
    }

  private:
    using StoreKey = std::tuple<std::string, bool, std::string>;  // domain, current host, key

    // Counts the reads in progress while it lives; waits out the read latency.
    class ReadInProgress {
      public:
        explicit ReadInProgress(const FakeDefaultsExecutor& owner) : owner_(owner) {
            std::chrono::milliseconds latency{0};
            std::function<void()> hook;
            {
                std::lock_guard lock(owner_.mutex_);
                ++owner_.concurrentReads_;
                owner_.maxConcurrentReads_ =
                    std::max(owner_.maxConcurrentReads_, owner_.concurrentReads_);
                latency = owner_.readLatency_;
                hook = owner_.readHook_;
            }
            std::this_thread::sleep_for(latency);
            if (hook) {
                hook();
            }
        }
        ~ReadInProgress() {
            std::lock_guard lock(owner_.mutex_);
            --owner_.concurrentReads_;
        }
        ReadInProgress(const ReadInProgress&) = delete;
        ReadInProgress& operator=(const ReadInProgress&) = delete;

      private:
        const FakeDefaultsExecutor& owner_;
    };

    void record(Call call) const {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    // What `defaults read` would print for the stored value.
    static std::string printed(const dovrel::TweakValue& value) {
        switch (value.kind()) {
            case dovrel::TweakValue::Kind::boolean:
                return *value.boolValue() ? "1" : "0";
            case dovrel::TweakValue::Kind::integer:
                return std::to_string(*value.intValue());
            case dovrel::TweakValue::Kind::floating: {
                std::array<char, 64> buffer{};
                const auto end =
                    std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value.floatValue())
                        .ptr;
                return std::string(buffer.data(), end);
            }
            case dovrel::TweakValue::Kind::string:
                return *value.stringValue();
            case dovrel::TweakValue::Kind::unset:
                break;
        }
        return {};
    }

    // Called with the lock held.
    dovrel::DefaultsReadResult lookUp(const std::string& domain, const std::string& key,
                                      const dovrel::TweakValueType& expectedType,
                                      bool useCurrentHost) const {
        if (deniedDomains_.count(domain) != 0 || unreadableKeys_.count({domain, key}) != 0) {
            return dovrel::DefaultsReadResult::notRead();
        }
        const auto found = values_.find({domain, useCurrentHost, key});
        if (found == values_.end()) {
            return dovrel::DefaultsReadResult::read(dovrel::TweakValue::makeUnset());
        }
        return dovrel::DefaultsReadResult::read(
            dovrel::DefaultsOutputParsing::parseOutput(printed(found->second), expectedType));
    }

    // Called with the lock held.
    void throwChangeError(const std::string& domain, const std::string& key) const {
        if (deniedDomains_.count(domain) != 0) {
            throw dovrel::DefaultsExecutorError::containerPermissionDenied(domain, key);
        }
        for (const auto& candidate : {key, std::string()}) {
            if (const auto found = changeErrors_.find({domain, candidate});
                found != changeErrors_.end()) {
                throw found->second;
            }
        }
    }

    mutable std::mutex mutex_;
    mutable std::map<StoreKey, dovrel::TweakValue> values_;
    mutable std::vector<Call> calls_;
    mutable int concurrentReads_ = 0;
    mutable int maxConcurrentReads_ = 0;
    std::set<std::string> deniedDomains_;
    std::set<std::pair<std::string, std::string>> unreadableKeys_;
    std::map<std::pair<std::string, std::string>, dovrel::DefaultsExecutorError> changeErrors_;
    std::map<dovrel::TweakServiceTarget, dovrel::DefaultsExecutorError> restartErrors_;
    std::chrono::milliseconds readLatency_{0};
    std::function<void()> readHook_;
};

}  // namespace test_support
