#pragma once

#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include <optional>
#include <string>

namespace dovrel {

// The page a "dovrel://open/<section>" address shows. The parser has trimmed and lower-cased the
// word; no section, and any word the table does not hold, show the whole catalog.
TweakSidebarDestination destinationForURLSection(const std::optional<std::string>& section);

}  // namespace dovrel
