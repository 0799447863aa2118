/*
 * Builds the snapshot store's refusals through named factories over a private constructor, so each
 * case carries a message only where one applies. The text is produced when asked for, not when the
 * error is made. errorDescription picks the sentence for the case and appends the decoding message
 * for the two JSON cases. what() reuses it with the default language and keeps the result in a
 * mutable member, so the returned pointer outlives the call.
 */
#include "dovrel/core/store/TweakSnapshotStoreError.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace dovrel {

TweakSnapshotStoreError TweakSnapshotStoreError::invalidSnapshotJSON(std::string message) {
    return TweakSnapshotStoreError(Case::invalidSnapshotJSON, std::move(message));
}

TweakSnapshotStoreError TweakSnapshotStoreError::invalidProfileJSON(std::string message) {
    return TweakSnapshotStoreError(Case::invalidProfileJSON, std::move(message));
}

TweakSnapshotStoreError TweakSnapshotStoreError::emptySnapshotName() {
    // The empty message makes any two errors of this case compare equal under operator==.
    return TweakSnapshotStoreError(Case::emptySnapshotName, {});
}

TweakSnapshotStoreError TweakSnapshotStoreError::emptyProfileName() {
    return TweakSnapshotStoreError(Case::emptyProfileName, {});
}

TweakSnapshotStoreError TweakSnapshotStoreError::emptyProfileValues() {
    return TweakSnapshotStoreError(Case::emptyProfileValues, {});
}

std::string TweakSnapshotStoreError::errorDescription(
    std::optional<pelm::PelmLanguage> language) const {
    switch (case_) {
        case Case::invalidSnapshotJSON:
            // The message is appended unchanged in both languages: a message "bad" reads "Could
            // not import snapshot JSON: bad".
            return pelm::pelmText("Could not import snapshot JSON: " + message_,
                                  "Anlık görüntü JSON'u içe aktarılamadı: " + message_,
                                  std::nullopt, language);
        case Case::invalidProfileJSON:
            return pelm::pelmText("Could not import custom profile JSON: " + message_,
                                  "Özel profil JSON dosyası içe aktarılamadı: " + message_,
                                  std::nullopt, language);
        case Case::emptySnapshotName:
            return pelm::pelmText("Snapshot name cannot be empty.", "Anlık görüntü adı boş olamaz.",
                                  std::nullopt, language);
        case Case::emptyProfileName:
            return pelm::pelmText("Custom profile name cannot be empty.",
                                  "Özel profil adı boş olamaz.", std::nullopt, language);
        case Case::emptyProfileValues:
            return pelm::pelmText(
                "Select a source with at least one valid tweak before saving a custom profile.",
                "Özel profili kaydetmek için en az bir geçerli ayar içeren bir kaynak seçin.",
                std::nullopt, language);
    }
    // Reached only for a Case value outside the five enumerators, such as one made by a cast; it
    // yields an empty description.
    return {};
}

const char* TweakSnapshotStoreError::what() const noexcept {
    try {
        // Rebuilt on every call, so a pointer returned by an earlier what() on the same object may
        // dangle after the next one.
        whatText_ = errorDescription();
    } catch (...) {
        // what() is noexcept, so a throw while building the text, such as a failed allocation,
        // must not escape; this fixed English text takes its place.
        whatText_ = "snapshot store error";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
