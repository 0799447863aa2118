#pragma once

#include "dovrel/core/models/TweakProfile.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace dovrel {

// What applying a profile would change, as it is listed under the profile (on its card, and in
// the offer an address makes): a heading with the number of settings, a row for each of the first
// kRowCap of them with its title and its current and target values, and a line that counts the
// rest. A long list is capped rather than drawn whole.
struct ProfilePendingChanges {
    static constexpr std::size_t kRowCap = 18;

    struct Row {
        std::string tweakId;
        std::string title;
        // "<current> → <target>", each in its compact form.
        std::string values;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // Every difference, the rows left out included.
    std::size_t count = 0;
    std::string heading;
    std::vector<Row> rows;
    // Empty when every difference has its row.
    std::string overflowLine;

    // In the order given (the view model gives ascending tweak ids).
    static ProfilePendingChanges of(std::span<const TweakProfileDiffItem> differences,
                                    pelm::PelmLanguage language);
};

}  // namespace dovrel
