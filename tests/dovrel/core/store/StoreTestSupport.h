/*
 * Shared builders for the store tests: time points at whole-second offsets from one fixed instant,
 * change records, snapshots and custom profiles with fixed content, a JSON text nested far too
 * deep, a sorted listing of a folder, and a collector of store warnings that several threads may
 * feed at once. Ids are random unless a test passes one, so two builds with the same arguments
 * still differ in identity.
 */
#pragma once

#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/Uuid.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dovrel::store_testing {

namespace fs = std::filesystem;

// 2025-03-01T09:30:00Z plus `seconds`.
inline Timestamp at(int seconds) {
    using namespace std::chrono;
    // sys_days counts from UTC midnight, so the result is a UTC time point; at(5) lies exactly
    // five seconds after at(0), with no fraction of a second.
    return sys_days(year(2025) / March / 1) + hours(9) + minutes(30) +
           std::chrono::seconds(seconds);
}

inline Uuid uuidFromText(const std::string& text) {
    // The text must parse as a Uuid, because the optional from fromString is dereferenced without
    // a check.
    return *Uuid::fromString(text);
}

inline TweakChangeRecord changeRecord(const std::string& tweakId, std::int64_t newValue,
                                      const std::string& source = "manual", int second = 0) {
    // A fresh random id on each call keeps two records built from the same arguments distinct; the
    // previous value is always unset and the new one an int.
    return TweakChangeRecord{.id = Uuid::random(),
                             .tweakId = tweakId,
                             .previousValue = TweakValue::makeUnset(),
                             .newValue = TweakValue::makeInt(newValue),
                             .timestamp = at(second),
                             .source = source};
}

inline TweakSnapshot snapshot(const std::string& name, int second,
                              std::optional<Uuid> id = std::nullopt) {
    // A given id is kept so a test can compare against a known snapshot; otherwise a random one is
    // drawn. There is always exactly one entry.
    return TweakSnapshot{.id = id ? *id : Uuid::random(),
                         .name = name,
                         .createdAt = at(second),
                         .notes = std::nullopt,
                         .entries = {{"dock.autohide", TweakValue::makeBool(true)}}};
}

inline TweakProfile customProfile(const std::string& id, std::vector<std::string> aliases = {},
                                  const std::string& name = "Name") {
    // `name` fills both name arguments, and the tier is always custom with one fixed value, so
    // only the id and aliases vary between calls.
    return TweakProfile::make(id, name, name, std::nullopt, std::nullopt, "CUSTOM", "ÖZEL",
                              "Description", "Açıklama", "star.fill", TweakProfileTier::custom,
                              std::move(aliases), {{"dock.autohide", TweakValue::makeBool(true)}});
}

// A JSON value nested a hundred thousand arrays deep, far beyond what any reader of outside
// JSON accepts.
inline std::string nestedTooDeep() {
    // Every opening bracket is matched by a closing one, so the text is well-formed and any
    // refusal can only come from its depth.
    return std::string(100000, '[') + std::string(100000, ']');
}

// The names in `folder`, sorted.
inline std::set<std::string> fileNames(const fs::path& folder) {
    // The std::set sorts the names and drops duplicates; directory_iterator throws if `folder`
    // does not exist.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Collects the store's warnings instead of printing them.
class WarningLog {
  public:
    TweakSnapshotStore::WarningSink sink() {
        // The sink captures this, so the log must outlive every store that was given the sink. The
        // lock lets store threads report at the same moment.
        return [this](const std::string& message) {
            std::lock_guard guard(mutex_);
            messages_.push_back(message);
        };
    }
    // Returns a copy taken under the lock, so the caller can walk it while writers keep appending.
    std::vector<std::string> messages() const {
        std::lock_guard guard(mutex_);
        return messages_;
    }

  private:
    // Declared mutable so the const messages() can still lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace dovrel::store_testing
