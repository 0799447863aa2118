#pragma once

#include <optional>
#include <string_view>

namespace pelm {

// The kinds of folder macOS guards with a permission prompt. The raw value is the case name.
enum class PelmProtectedFolderCategory {
    desktop,
    documents,
    downloads,
    removableVolume,
    networkVolume,
    libraryAppData,
    photosLibrary,
    mediaLibrary,
};

std::string_view toRawValue(PelmProtectedFolderCategory category);
std::optional<PelmProtectedFolderCategory> protectedFolderCategoryFromRawValue(
    std::string_view text);

}  // namespace pelm
