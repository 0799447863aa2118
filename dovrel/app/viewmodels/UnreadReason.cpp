/*
 * Picks the text shown for unread values: a denied container permission gets a fixed Full Disk
 * Access message in the given language, and every other error its own description.
 */
#include "dovrel/app/viewmodels/UnreadReason.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <optional>

namespace dovrel {

std::string unreadReasonText(const DefaultsExecutorError& failure, pelm::PelmLanguage language) {
    if (failure.errorCase() == DefaultsExecutorError::Case::containerPermissionDenied) {
        return pelm::pelmText("Full Disk Access is needed to read it.",
                              "Okumak için Tam Disk Erişimi gerekir.", std::nullopt, language);
    }
    return failure.errorDescription(language);
}

}  // namespace dovrel
