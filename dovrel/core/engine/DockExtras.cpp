#include "dovrel/core/engine/DockExtras.h"

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"

#include <string>

namespace dovrel::DockExtras {

namespace {

constexpr const char* dockDomain = "com.apple.dock";

// `tile` is in the old-style property-list text `defaults -array-add` parses.
void appendTile(const SystemDefaultsExecutor& executor, const std::string& key,
                const std::string& tile) {
    executor.appendArrayItem(dockDomain, key, tile);
    executor.restartService(TweakServiceTarget::dock);
}

}  // namespace

void addDockSpacer(const SystemDefaultsExecutor& executor, bool small) {
    const std::string tileKind = small ? "small-spacer-tile" : "spacer-tile";
    appendTile(executor, "persistent-apps", "{\"tile-type\"=\"" + tileKind + "\";}");
}

void addDockRecentsStack(const SystemDefaultsExecutor& executor) {
    appendTile(executor, "persistent-others",
               "{\"tile-data\"={\"list-type\"=1;}; \"tile-type\"=\"recents-tile\";}");
}

void resetLaunchpadLayout(const SystemDefaultsExecutor& executor) {
    executor.write(dockDomain, "ResetLaunchPad", TweakValue::makeBool(true));
    executor.restartService(TweakServiceTarget::dock);
}

}  // namespace dovrel::DockExtras
