#pragma once

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/hotcorners/HotCorners.h"

#include <memory>
#include <string>
#include <string_view>

namespace dovrel {

// Reads and changes the Dock's four hot corners through a defaults executor. The changes bypass
// the tweak engine: no change record, no baseline entry, no pending restart.
//
// Holds nothing but its executor and takes no lock: callers run one change at a time, since two
// overlapping changes may interleave their writes.
class HotCornersService {
  public:
    static constexpr std::string_view dockDomain = "com.apple.dock";

    explicit HotCornersService(std::shared_ptr<const DefaultsExecuting> executor);

    const DefaultsExecuting& executor() const { return *executor_; }

    // All eight keys in one domain read. A missing key or a value that is not an integer counts
    // as code 0, a disabled corner. A key that could not be read (a time-out, a refusal, a failed
    // command) throws DefaultsExecutorError with the reason its read gave: no corner is shown
    // off that may hold an action.
    HotCornersState readState() const;

    // Writes the action code, then the modifier mask (0 for a disabled corner), restarts the Dock
    // when asked and reads the state back. The first executor error stops it and is passed on;
    // nothing is rolled back, so a read-back that fails leaves the writes done.
    HotCornersState setCorner(HotCornerPosition corner, HotCornerAction action,
                              HotCornerModifier modifier, bool autoRestartDock) const;

    // Sets every corner to code 1 and mask 0 (nothing is deleted), corner by corner in the order
    // top-left, top-right, bottom-left, bottom-right, then restarts the Dock once when asked.
    HotCornersState clearAll(bool autoRestartDock) const;

    // The shell text of one corner's change, always ending with the Dock restart. Shown and
    // copied only; every word is quoted for a POSIX shell.
    static std::string commandPreview(HotCornerPosition corner,
                                      const HotCornerAssignment& assignment);

  private:
    void writeCorner(HotCornerPosition corner, std::int64_t code, std::int64_t mask) const;

    std::shared_ptr<const DefaultsExecuting> executor_;
};

}  // namespace dovrel
