/*
 * Builds the pending-changes summary of a profile in one pass over its differences, turning each
 * text into the requested language through pelmText.
 */
#include "dovrel/app/viewmodels/ProfilePendingChanges.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <algorithm>

namespace dovrel {

ProfilePendingChanges ProfilePendingChanges::of(std::span<const TweakProfileDiffItem> differences,
                                                pelm::PelmLanguage language) {
    const auto text = [language](const std::string& en, const std::string& tr) {
        return pelm::pelmText(en, tr, std::nullopt, language);
    };
    ProfilePendingChanges changes;
    changes.count = differences.size();
    // The heading counts every difference, including those that get no row of their own.
    const std::string count = std::to_string(changes.count);
    changes.heading = text("Pending changes (" + count + " tweaks):",
                           "Uygulanacak değişiklikler (" + count + " ayar):");
    // With 25 differences and a cap of 18, the rows hold the first 18 and the overflow line reads
    // "+ 7 more settings…". With 18 or fewer, left is 0 and overflowLine stays empty.
    const std::size_t shown = std::min(differences.size(), kRowCap);
    for (const auto& item : differences.first(shown)) {
        changes.rows.push_back(
            {item.id(), text(item.descriptor.titleEN, item.descriptor.titleTR),
             item.currentValue.compactDisplay() + " → " + item.targetValue.compactDisplay()});
    }
    if (const std::size_t left = differences.size() - shown; left > 0) {
        const std::string rest = std::to_string(left);
        changes.overflowLine = text("+ " + rest + " more settings…", "+ " + rest + " ayar daha…");
    }
    return changes;
}

}  // namespace dovrel
