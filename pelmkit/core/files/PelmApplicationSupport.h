#pragma once

#include <filesystem>

namespace pelm {

// The user's Application Support folder: ${XDG_DATA_HOME:-$HOME/.local/share} on Linux, read
// afresh on every call so that tests can point it at a temporary folder.
std::filesystem::path applicationSupportDirectory();

// Application Support/Fennimor, the maker's folder shared by the suite's applications.
std::filesystem::path fennimorDirectory();

}  // namespace pelm
