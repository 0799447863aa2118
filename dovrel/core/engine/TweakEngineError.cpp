/*
 * Builds TweakEngineError values through one factory per case and turns each into English or
 * Turkish text through pelmText. Only typeMismatch fills expected_ and only outOfRange fills the
 * bounds, so operator== sees the other cases' fields as empty strings and zeros.
 */
#include "dovrel/core/engine/TweakEngineError.h"

#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace dovrel {

TweakEngineError TweakEngineError::unknownTweak(std::string tweakId) {
    return TweakEngineError(Case::unknownTweak, std::move(tweakId));
}

TweakEngineError TweakEngineError::guidedManualOnly(std::string tweakId) {
    return TweakEngineError(Case::guidedManualOnly, std::move(tweakId));
}

TweakEngineError TweakEngineError::typeMismatch(std::string tweakId, std::string expected) {
    return TweakEngineError(Case::typeMismatch, std::move(tweakId), std::move(expected));
}

TweakEngineError TweakEngineError::outOfRange(std::string tweakId, double min, double max) {
    return TweakEngineError(Case::outOfRange, std::move(tweakId), {}, min, max);
}

TweakEngineError TweakEngineError::invalidChoice(std::string tweakId) {
    return TweakEngineError(Case::invalidChoice, std::move(tweakId));
}

// Each case splices tweakId_ into both language variants; for example, unknownTweak("dock.size")
// gives "Unknown tweak identifier: 'dock.size'." in English.
std::string TweakEngineError::errorDescription(std::optional<pelm::PelmLanguage> language) const {
    const std::string& id = tweakId_;
    switch (case_) {
        case Case::unknownTweak:
            return pelm::pelmText("Unknown tweak identifier: '" + id + "'.",
                                  "Bilinmeyen ayar kimliği: '" + id + "'.", std::nullopt, language);
        case Case::guidedManualOnly:
            return pelm::pelmText(
                "'" + id +
                    "' is a guided manual recommendation and is never applied automatically for "
                    "security.",
                "'" + id +
                    "' güvenlik nedeniyle yalnızca rehberli manuel adımdır ve otomatik "
                    "uygulanmaz.",
                std::nullopt, language);
        case Case::typeMismatch:
            return pelm::pelmText(
                "Value for '" + id + "' does not match expected type (" + expected_ + ").",
                "'" + id + "' için verilen değer beklenen tiple (" + expected_ + ") uyuşmuyor.",
                std::nullopt, language);
        case Case::outOfRange: {
            // The bounds go through formatFloat rather than std::to_string, so the message shows
            // the range as TweakValue formats floats.
            const std::string min = TweakValue::formatFloat(min_);
            const std::string max = TweakValue::formatFloat(max_);
            return pelm::pelmText(
                "Value for '" + id + "' must be between " + min + " and " + max + ".",
                "'" + id + "' değeri " + min + " ile " + max + " arasında olmalıdır.", std::nullopt,
                language);
        }
        case Case::invalidChoice:
            return pelm::pelmText(
                "Selected option is not valid for '" + id + "'.",
                "Seçilen değer '" + id + "' için geçerli seçenekler arasında değil.", std::nullopt,
                language);
    }
    // Reached only when case_ holds a value outside the enum, and yields an empty string.
    return {};
}

const char* TweakEngineError::what() const noexcept {
    try {
        // The text is rebuilt into the mutable whatText_ on every call, so the returned pointer
        // lasts until the next what() call or the error's destruction.
        whatText_ = errorDescription();
    } catch (...) {
        // errorDescription allocates and may throw; since what() is noexcept, any failure yields
        // this fixed English text instead.
        whatText_ = "tweak engine error";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
