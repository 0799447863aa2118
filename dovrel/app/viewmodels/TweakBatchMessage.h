#pragma once

#include "dovrel/core/models/TweakBatchReport.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dovrel {

// The one toast every batch of the Studio ends with: how many values were written, and how many
// protected tweaks were left for Full Disk Access. `alreadyActive` is the text for a batch that
// had nothing to do; `restartRequested` whether the batch was asked to restart services.
std::string tweakBatchMessage(std::string_view name, const TweakBatchReport& report,
                              std::string_view alreadyActiveEN, std::string_view alreadyActiveTR,
                              bool restartRequested, pelm::PelmLanguage language);

// What a running batch shows: the entry it is at among its total ("Applying 12 of 74…"), counted
// from one while it works and ending at the total; the share done, from 0 to 1.
std::string tweakBatchProgressText(std::size_t done, std::size_t total,
                                   pelm::PelmLanguage language);
double tweakBatchProgressFraction(std::size_t done, std::size_t total);

}  // namespace dovrel
