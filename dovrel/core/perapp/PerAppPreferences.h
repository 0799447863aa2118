#pragma once

#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <plist/plist.h>

#include <string>

namespace dovrel::per_app_preferences {

// The overrides an application's preferences dictionary holds: the first entry of an
// "AppleLanguages" list of texts, trimmed, when not blank; each Boolean key when it converts to a
// Boolean. The same rules serve the live read and the scan of the preference files.
PerAppOverrideState overrideState(const std::string& bundleIdentifier, plist_t dictionary);

}  // namespace dovrel::per_app_preferences
