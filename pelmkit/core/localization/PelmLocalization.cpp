/*
 * Picks one display text for the caller through the shared localization store. When no language is
 * given, the current one is used.
 */
#include "pelmkit/core/localization/PelmLocalization.h"

#include "pelmkit/core/localization/PelmLocalizationStore.h"

namespace pelm {

std::string pelmText(std::string_view en, std::string_view tr, std::optional<std::string_view> key,
                     std::optional<PelmLanguage> language) {
    // The store is reached anew on each call, so registered folders and overrides apply at once.
    return PelmLocalizationStore::shared().resolve(key, en, tr,
                                                   language ? *language : PelmLanguage::current());
}

}  // namespace pelm
