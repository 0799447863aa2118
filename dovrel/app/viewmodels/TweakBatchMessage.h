#pragma once

#include "dovrel/core/models/TweakBatchReport.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <string>
#include <string_view>

namespace dovrel {

// The one toast every batch of the Studio ends with: how many values were written, and how many
// protected tweaks were left for Full Disk Access. `alreadyActive` is the text for a batch that
// had nothing to do; `restartRequested` whether the batch was asked to restart services.
std::string tweakBatchMessage(std::string_view name, const TweakBatchReport& report,
                              std::string_view alreadyActiveEN, std::string_view alreadyActiveTR,
                              bool restartRequested, pelm::PelmLanguage language);

}  // namespace dovrel
