#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/suite/PelmLiveActivityTile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// What Dovrel's live tile in the suite is made from.
struct StudioLiveTileInputs {
    // Nothing until the live values are loaded: the tile then says they are being read.
    std::optional<int> modifiedCount = 0;
    // Without none, in the banner's order.
    std::vector<TweakServiceTarget> pendingRestarts;
    // The names of the profile applied last, when it is still known.
    std::optional<std::string> lastProfileNameEN;
    std::optional<std::string> lastProfileNameTR;
    int snapshotCount = 0;
    int executableTweakCount = 0;
};

// The tile in the language given: how many tweaks are modified, then the first of the pending
// restarts, the last profile, the snapshots or the number of tweaks.
pelm::PelmLiveActivityTile makeStudioLiveTile(const StudioLiveTileInputs& inputs,
                                              pelm::PelmLanguage language,
                                              std::chrono::system_clock::time_point now,
                                              std::int32_t senderPID);

}  // namespace dovrel
