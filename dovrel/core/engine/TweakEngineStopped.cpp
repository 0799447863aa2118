/*
 * Gives TweakEngineStopped its message: a fixed English or Turkish notice that quitting blocked
 * further changes, with what() caching it and falling back to a plain string on failure.
 */
#include "dovrel/core/engine/TweakEngineStopped.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace dovrel {

std::string TweakEngineStopped::errorDescription(std::optional<pelm::PelmLanguage> language) const {
    return pelm::pelmText("Dovrel is quitting, so no further change was made.",
                          "Dovrel kapanıyor; başka değişiklik yapılmadı.", std::nullopt, language);
}

const char* TweakEngineStopped::what() const noexcept {
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "the tweak engine has stopped";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
