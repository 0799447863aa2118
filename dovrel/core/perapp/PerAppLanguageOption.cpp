/*
 * Holds the table of per-application language choices and maps each option to its raw code, its
 * Apple language code and its two labels. Rows are looked up by option through the kit's rowOf.
 * Parsing a stored code tries a case-insensitive exact match, then a match on its first two
 * characters, and falls back to systemDefault, so no input fails.
 */
#include "dovrel/core/perapp/PerAppLanguageOption.h"

#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace dovrel {

namespace {

struct OptionFacts {
    std::string_view raw;
    std::string_view labelEN;
    std::string_view labelTR;
};

// Eleven rows, the same count as allPerAppLanguageOptions; each option reaches its row through
// rowOf.
constexpr std::array<OptionFacts, 11> kOptions = {{
    {"default", "System Default", "Sistem Varsayılanı"},
    {"en", "English (en)", "İngilizce (en)"},
    {"tr", "Turkish (tr)", "Türkçe (tr)"},
    {"de", "Deutsch (de)", "Almanca (de)"},
    {"fr", "Français (fr)", "Fransızca (fr)"},
    {"es", "Español (es)", "İspanyolca (es)"},
    {"ja", "日本語 (ja)", "Japonca (ja)"},
    {"zh-Hans", "简体中文 (zh-Hans)", "Çince (zh-Hans)"},
    {"ar", "العربية (ar)", "Arapça (ar)"},
    {"ko", "한국어 (ko)", "Korece (ko)"},
    {"pt-BR", "Português (pt-BR)", "Portekizce (pt-BR)"},
}};

const OptionFacts& facts(PerAppLanguageOption option) {
    return pelm::rowOf(kOptions, option);
}

// The first two user-perceived characters (fewer when the text is shorter).
std::string_view firstTwoCharacters(std::string_view text) {
    // Counts graphemes rather than bytes, so a multi-byte first letter is never split.
    const std::string_view first = pelm::unicode::firstGrapheme(text);
    const std::string_view second = pelm::unicode::firstGrapheme(text.substr(first.size()));
    return text.substr(0, first.size() + second.size());
}

}  // namespace

const std::array<PerAppLanguageOption, 11>& allPerAppLanguageOptions() {
    static constexpr auto cases = pelm::allCasesOf<PerAppLanguageOption, 11>();
    return cases;
}

std::string_view rawValue(PerAppLanguageOption option) {
    return facts(option).raw;
}

// systemDefault is the only option without a language code.
std::optional<std::string_view> appleLanguageCode(PerAppLanguageOption option) {
    if (option == PerAppLanguageOption::systemDefault) {
        return std::nullopt;
    }
    return facts(option).raw;
}

std::string_view labelEN(PerAppLanguageOption option) {
    return facts(option).labelEN;
}

std::string_view labelTR(PerAppLanguageOption option) {
    return facts(option).labelTR;
}

// Traces: absent or "  " gives systemDefault. "PT-br" matches pt-BR exactly. "en-GB" has no exact
// match, so its prefix "en" gives en. "zh-Hant" gives zh-Hans by the prefix "zh". "x" matches
// nothing and falls back.
PerAppLanguageOption perAppLanguageOptionFromRawCode(const std::optional<std::string>& code) {
    const std::string trimmed = code ? pelm::unicode::trimmed(*code) : std::string();
    if (trimmed.empty()) {
        return PerAppLanguageOption::systemDefault;
    }
    const std::string lowered = pelm::unicode::lowercased(trimmed);
    for (const PerAppLanguageOption option : allPerAppLanguageOptions()) {
        if (pelm::unicode::lowercased(rawValue(option)) == lowered) {
            return option;
        }
    }
    const std::string prefix = pelm::unicode::lowercased(firstTwoCharacters(trimmed));
    // Table order decides ties: "e" reaches en before es.
    for (const PerAppLanguageOption option : allPerAppLanguageOptions()) {
        // Skipping systemDefault stops "d" from matching the raw word "default", so "d" gives de.
        if (option != PerAppLanguageOption::systemDefault &&
            pelm::unicode::lowercased(rawValue(option)).starts_with(prefix)) {
            return option;
        }
    }
    return PerAppLanguageOption::systemDefault;
}

}  // namespace dovrel
