#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelm {

// Whether the running application starts when the user logs in. Here that is an XDG autostart
// entry, "<bundle identifier>.desktop" in ${XDG_CONFIG_HOME:-~/.config}/autostart, which runs
// this program's executable.
namespace PelmLaunchAtLogin {

// The entry exists and the desktop has not switched it off (Hidden, or GNOME's
// X-GNOME-Autostart-enabled=false).
bool isEnabled();

// Writes (atomically) or removes the entry; false when that failed. Removing an entry that is
// not there succeeds.
bool setEnabled(bool enabled);

// One argument as the value of a desktop entry's Exec key writes it ("%" doubled, quoted and
// escaped where the launcher would read a character).
std::string desktopExecArgument(std::string_view argument);

// Where the entry lives, read afresh from the environment on every call.
std::filesystem::path autostartEntryPath();

}  // namespace PelmLaunchAtLogin

}  // namespace pelm
