#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// What the snapshot store and the snapshot and profile imports refuse. File-system and encoding
// failures are not wrapped in it: they travel as the errors they are.
class TweakSnapshotStoreError : public std::exception {
  public:
    enum class Case {
        invalidSnapshotJSON,
        invalidProfileJSON,
        emptySnapshotName,
        emptyProfileName,
        emptyProfileValues,
    };

    // `message` says why the bytes did not decode as a record.
    static TweakSnapshotStoreError invalidSnapshotJSON(std::string message);
    static TweakSnapshotStoreError invalidProfileJSON(std::string message);
    static TweakSnapshotStoreError emptySnapshotName();
    static TweakSnapshotStoreError emptyProfileName();
    static TweakSnapshotStoreError emptyProfileValues();

    Case errorCase() const { return case_; }
    // Empty for the three cases without a message.
    const std::string& message() const { return message_; }

    // English or Turkish (or a language pack's text), chosen when asked.
    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

    friend bool operator==(const TweakSnapshotStoreError& lhs, const TweakSnapshotStoreError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.message_ == rhs.message_;
    }

  private:
    TweakSnapshotStoreError(Case errorCase, std::string message)
        : case_(errorCase), message_(std::move(message)) {}

    Case case_;
    std::string message_;
    mutable std::string whatText_;
};

}  // namespace dovrel
