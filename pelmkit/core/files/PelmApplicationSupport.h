#pragma once

#include <filesystem>

namespace pelm {

// The user's Application Support folder: ${XDG_DATA_HOME:-$HOME/.local/share} on Linux, read
// afresh on every call so that tests can point it at a temporary folder.
std::filesystem::path applicationSupportDirectory();

// Application Support/Fennimor, the maker's folder shared by the suite's applications.
std::filesystem::path fennimorDirectory();

// The folder of the preference store that the `defaults` stand-in keeps on Linux, with every
// user-defaults domain in it: $DOVREL_PREFERENCES_DIR when set, else Application
// Support/Fennimor/Preferences. Here, not in the store, so that code which reads preference files
// itself (the fast scan of per-app overrides) finds them without depending on the store.
std::filesystem::path preferencesDirectory();

}  // namespace pelm
