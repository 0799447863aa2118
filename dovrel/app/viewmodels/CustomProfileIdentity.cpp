/*
 * Builds custom profile ids from a slug of the name and a short suffix. The caller supplies the
 * suffix, so id() returns the same result for the same name and suffix.
 */
#include "dovrel/app/viewmodels/CustomProfileIdentity.h"

#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/TweakSearchFolding.h"
#include "dovrel/core/models/Uuid.h"

#include <cctype>

namespace dovrel {

namespace {

bool isSlugCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
}

}  // namespace

std::string CustomProfileIdentity::slug(std::string_view name) {
    // isSlugCharacter runs after folding, so only a-z and 0-9 of the folded name survive.
    auto slug = StudioFileNames::hyphenatedRuns(foldForSearch(name), isSlugCharacter, "");
    if (slug.size() > 20) {
        slug.resize(20);
    }
    return slug;
}

std::string CustomProfileIdentity::id(std::string_view name, std::string_view suffix) {
    const auto nameSlug = slug(name);
    // A name with no slug characters, such as "!!!", with suffix "a1b2" gives "custom-a1b2", not
    // "custom--a1b2".
    return "custom-" + (nameSlug.empty() ? "" : nameSlug + "-") + std::string(suffix);
}

std::string CustomProfileIdentity::randomSuffix() {
    // Lower-casing keeps the id in one case whichever case the UUID text uses.
    auto suffix = Uuid::random().toString().substr(0, 4);
    for (auto& character : suffix) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return suffix;
}

}  // namespace dovrel
