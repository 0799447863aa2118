/*
 * Checks whether a text can be passed as one `defaults write` argument and turns any problem found
 * into a sentence in English or Turkish. The TweakValue overload checks only values that hold a
 * string. describeDefaultsTextProblem builds its message from the tweak id and the problem.
 */
#include "dovrel/core/models/DefaultsTextProblem.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace dovrel {

std::optional<DefaultsTextProblem> defaultsTextProblem(std::string_view text) {
    // The checks run NUL first, then length, then UTF-8, and the first problem found is reported.
    // A 70,000-byte text that holds a NUL reports containsNul.
    if (text.find('\0') != std::string_view::npos) {
        return DefaultsTextProblem::containsNul;
    }
    // Length is counted in bytes, not characters, and must be strictly greater to fail: 65,536
    // bytes pass, while 65,537 are tooLong.
    if (text.size() > kMaximumDefaultsTextLength) {
        return DefaultsTextProblem::tooLong;
    }
    if (!pelm::unicode::isValidUTF8(text)) {
        return DefaultsTextProblem::notUTF8;
    }
    return std::nullopt;
}

std::optional<DefaultsTextProblem> defaultsTextProblem(const TweakValue& value) {
    const std::optional<std::string> text = value.stringValue();
    // A value that holds no string has nothing to check.
    if (!text) {
        return std::nullopt;
    }
    return defaultsTextProblem(*text);
}

std::string describeDefaultsTextProblem(DefaultsTextProblem problem, std::string_view tweakId,
                                        std::optional<pelm::PelmLanguage> language) {
    const std::string id(tweakId);
    switch (problem) {
        case DefaultsTextProblem::containsNul:
            return pelm::pelmText(
                "the value for '" + id +
                    "' contains a NUL character, which user defaults cannot hold.",
                "'" + id +
                    "' değeri, kullanıcı ayarlarının saklayamadığı bir NUL karakteri içeriyor.",
                std::nullopt, language);
        case DefaultsTextProblem::tooLong: {
            const std::string limit = std::to_string(kMaximumDefaultsTextLength);
            return pelm::pelmText("the value for '" + id + "' is longer than " + limit +
                                      " bytes, more than user defaults can be given at once.",
                                  "'" + id + "' değeri " + limit +
                                      " bayttan uzun; kullanıcı ayarlarına tek seferde bu kadar "
                                      "uzun bir değer verilemez.",
                                  std::nullopt, language);
        }
        case DefaultsTextProblem::notUTF8:
            return pelm::pelmText(
                "the value for '" + id +
                    "' is not UTF-8 text, which Dovrel cannot keep in its records.",
                "'" + id + "' değeri UTF-8 metni değil; Dovrel bunu kayıtlarında tutamaz.",
                std::nullopt, language);
    }
    // Reached only for a value outside the three enumerators, and gives an empty sentence.
    return {};
}

}  // namespace dovrel
