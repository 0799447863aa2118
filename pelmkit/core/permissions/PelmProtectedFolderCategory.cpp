#include "pelmkit/core/permissions/PelmProtectedFolderCategory.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

#include <array>

namespace pelm {
namespace {

constexpr std::array<std::string_view, 8> kRawValues{
    "desktop",       "documents",      "downloads",     "removableVolume",
    "networkVolume", "libraryAppData", "photosLibrary", "mediaLibrary"};

}  // namespace

std::string_view toRawValue(PelmProtectedFolderCategory category) {
    return rowOf(kRawValues, category);
}

std::optional<PelmProtectedFolderCategory> protectedFolderCategoryFromRawValue(
    std::string_view text) {
    return caseForRaw<PelmProtectedFolderCategory>(kRawValues, text);
}

}  // namespace pelm
