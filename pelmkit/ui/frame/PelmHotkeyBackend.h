#pragma once

#include "pelmkit/ui/frame/PelmHotkeyDescriptor.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace pelm {

// What every registration carries to the platform and back with each press: the four-character
// signature of its owner and the owner's id for it.
struct PelmHotkeyID {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const PelmHotkeyID&, const PelmHotkeyID&) = default;
};

// The platform's system-wide key service under the hot-key manager: X11 key grabs here, Carbon's
// hot keys on macOS, a fake in the tests. Called on the GUI thread only.
class PelmHotkeyBackend {
  public:
    // Called with the hot-key id of each press, or with none when the press could not be read.
    using PressHandler = std::function<void(std::optional<PelmHotkeyID>)>;

    virtual ~PelmHotkeyBackend() = default;
    // The one handler of all presses; installed once, by the manager.
    virtual void installPressHandler(PressHandler handler) = 0;
    // False when the platform refuses the combination (another program holds it, or it has no
    // key on this keyboard).
    virtual bool registerHotKey(const PelmHotkeyDescriptor& descriptor, PelmHotkeyID id) = 0;
    virtual void unregisterHotKey(PelmHotkeyID id) = 0;
};

}  // namespace pelm
