/*
 * Builds the English or Turkish refusal text for a per-application change whose key is a catalog
 * tweak. The text names the setting as domain plus key, and gives the `dovrel set` command to use
 * instead. what() renders the text in the default language and keeps it in a mutable member, so
 * the returned pointer lives until the next call.
 */
#include "dovrel/core/perapp/PerAppCatalogTweakError.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace dovrel {

PerAppCatalogTweakError::PerAppCatalogTweakError(std::string bundleIdentifier,
                                                 PerAppOverrideKey key, std::string tweakId)
    : bundleIdentifier_(std::move(bundleIdentifier)), key_(key), tweakId_(std::move(tweakId)) {}

std::string PerAppCatalogTweakError::errorDescription(
    std::optional<pelm::PelmLanguage> language) const {
    const std::string setting = "'" + bundleIdentifier_ + " " + std::string(rawValue(key_)) + "'";
    const std::string command = "dovrel set " + tweakId_ + " <value>";
    return pelm::pelmText(
        "Nothing was changed: " + setting + " is the tweak '" + tweakId_ + "'. Change it with `" +
            command +
            "` (or on its card), which keeps its original value "
            "and a record of the change.",
        "Hiçbir şey değiştirilmedi: " + setting + ", '" + tweakId_ +
            "' ayarıdır. Özgün değeri ve değişikliğin kaydı korunsun diye onu `dovrel set " +
            tweakId_ + " <değer>` ile (ya da kartından) değiştirin.",
        std::nullopt, language);
}

const char* PerAppCatalogTweakError::what() const noexcept {
    // what() is noexcept, so any exception from building the text is swallowed and a fixed English
    // sentence is returned instead.
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "the per-application setting is a catalog tweak";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
