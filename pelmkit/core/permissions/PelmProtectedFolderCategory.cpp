#include "pelmkit/core/permissions/PelmProtectedFolderCategory.h"

#include <array>
#include <cstddef>

namespace pelm {
namespace {

constexpr std::array<std::string_view, 8> kRawValues{
    "desktop",       "documents",      "downloads",     "removableVolume",
    "networkVolume", "libraryAppData", "photosLibrary", "mediaLibrary"};

}  // namespace

std::string_view toRawValue(PelmProtectedFolderCategory category) {
    return kRawValues[static_cast<std::size_t>(category)];
}

std::optional<PelmProtectedFolderCategory> protectedFolderCategoryFromRawValue(
    std::string_view text) {
    for (std::size_t index = 0; index < kRawValues.size(); ++index) {
        if (kRawValues[index] == text) {
            return static_cast<PelmProtectedFolderCategory>(index);
        }
    }
    return std::nullopt;
}

}  // namespace pelm
