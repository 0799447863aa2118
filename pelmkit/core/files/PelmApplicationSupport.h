#pragma once

#include <filesystem>
#include <system_error>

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

// Creates `folder` and the missing folders above it, as std::filesystem::create_directories does,
// except that Application Support/Fennimor, when it is one of those created, gets mode 0700
// whatever the umask. That folder holds the account file with the suite's bearer tokens, whose
// writer refuses a folder that others can write into: one made 0775 under the common umask of 002
// by whichever application of the suite ran first would break every later sign-in. Throws
// std::filesystem::filesystem_error as create_directories does.
void createDirectoriesKeepingFennimorPrivate(const std::filesystem::path& folder);
// The same, with a failure in `error` instead of an exception.
void createDirectoriesKeepingFennimorPrivate(const std::filesystem::path& folder,
                                             std::error_code& error);

}  // namespace pelm
