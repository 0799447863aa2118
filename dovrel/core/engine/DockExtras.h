#pragma once

#include "dovrel/core/engine/SystemDefaultsExecutor.h"

// The Dock's extras, which are no tweak of the catalog: spacer tiles, a recents stack and a
// fresh Launchpad layout. Each appends or sets its Dock value, then restarts the Dock; the Dock
// is not restarted when the change failed.
namespace dovrel::DockExtras {

void addDockSpacer(const SystemDefaultsExecutor& executor, bool small);
void addDockRecentsStack(const SystemDefaultsExecutor& executor);
void resetLaunchpadLayout(const SystemDefaultsExecutor& executor);

}  // namespace dovrel::DockExtras
