#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelm {

// The one place that asks where a home folder is. The current user's is $HOME when it is set
// and not empty (tests point it at a temporary folder), else the password database's entry.
std::optional<std::filesystem::path> currentUserHomeFolder();
// Another user's home folder, from the password database; an empty name means the current
// user, as "~" does.
std::optional<std::filesystem::path> homeFolderOfUser(std::string_view user);

}  // namespace pelm
