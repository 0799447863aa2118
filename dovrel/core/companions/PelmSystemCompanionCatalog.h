#pragma once

#include "dovrel/core/companions/PelmSystemCompanion.h"

#include <vector>

namespace dovrel::PelmSystemCompanionCatalog {

// The 21 companions, grouped by area in area order; bundle identifiers are "com.fennimor." and
// the id, bundles the name and ".app". Built once, safely from any thread, and never changed.
const std::vector<PelmSystemCompanion>& all();

}  // namespace dovrel::PelmSystemCompanionCatalog
