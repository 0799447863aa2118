#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// One of the 37 interface languages. A class around a plain enumeration so that the language
// can carry the static operations of the stored choice (`PelmLanguage::current()` and friends)
// while `PelmLanguage::de` still reads like an enumeration case and works in a switch.
class PelmLanguage {
  public:
    // Declaration order is significant: it is the order of allCases() and of tag matching.
    enum Value : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant,
    };
    static constexpr std::size_t caseCount = 37;

    static constexpr std::string_view defaultsKey = "com.fennimor.preferredLanguage";
    static constexpr std::string_view systemPreferenceCode = "system";
    // Name of the in-process notification posted after every language change.
    static constexpr std::string_view didChangeNotificationName = "com.fennimor.languageDidChange";

    constexpr PelmLanguage(Value value) : value_(value) {}  // NOLINT: cases convert implicitly
    constexpr operator Value() const { return value_; }     // NOLINT: switch and == on cases

    // The language code ("pt-BR"); also the identifier and the locale identifier.
    std::string_view rawValue() const;
    // Exactly one of the 37 codes, compared case-sensitively.
    static std::optional<PelmLanguage> fromRawValue(std::string_view code);

    std::string_view nativeName() const;
    std::string_view englishName() const;
    std::string shortCode() const;
    bool isRTL() const;
    std::string localeIdentifier() const { return std::string(rawValue()); }
    // The language whose pack fills the gaps of this one's: pt-BR for pt-PT, zh-Hans for zh-Hant.
    std::optional<PelmLanguage> fallbackParent() const;
    std::string displayName() const;

    static const std::array<PelmLanguage, caseCount>& allCases();
    // By English name, case-insensitively under the user's collation; sorted afresh on each call.
    static std::vector<PelmLanguage> sortedCases();

    static std::optional<PelmLanguage> match(std::string_view tag);
    static PelmLanguage resolve(const std::vector<std::string>& tags);
    static PelmLanguage systemResolved();

    static std::string storedPreferenceCode();
    static bool isFollowingSystem();
    // Derived on every call from the stored choice and the preferred languages; never cached.
    static PelmLanguage current();

    static void setCurrent(PelmLanguage language);
    static void setFollowSystem();
    // Follows the system, then runs `body` while setCurrent() leaves the stored choice alone.
    static void applyFollowSystem(const std::function<void()>& body);

    // The user's preferred languages, most preferred first. On Linux: the LANGUAGE list, then
    // the first of LC_ALL, LC_MESSAGES and LANG. Tests replace it; an empty function restores
    // the environment reader.
    using PreferredLanguagesProvider = std::function<std::vector<std::string>()>;
    static void setPreferredLanguagesProvider(PreferredLanguagesProvider provider);
    static std::vector<std::string> preferredLanguages();

    // In-process observers of language changes, called on the thread that changed the language.
    using ChangeObserver = std::function<void(PelmLanguage)>;
    static std::uint64_t addChangeObserver(ChangeObserver observer);
    static void removeChangeObserver(std::uint64_t token);

    // Runs on every language change before the observers, so that the texts of the new language
    // are loaded by the time the observers redraw. The localization store sets it; an empty
    // function removes it.
    static void setPreloadHook(ChangeObserver hook);

  private:
    Value value_;
};

// The stored choice: a fixed language, or following the system.
class PelmLanguageSelection {
  public:
    static PelmLanguageSelection system() { return PelmLanguageSelection(std::nullopt); }
    static PelmLanguageSelection explicitLanguage(PelmLanguage language) {
        return PelmLanguageSelection(language);
    }
    static PelmLanguageSelection current();

    bool isSystem() const { return !language_.has_value(); }
    // The fixed language; absent for `system`.
    std::optional<PelmLanguage> explicitValue() const { return language_; }
    PelmLanguage resolvedLanguage() const;

    friend bool operator==(const PelmLanguageSelection& lhs, const PelmLanguageSelection& rhs) {
        return lhs.language_.has_value() == rhs.language_.has_value() &&
               (!lhs.language_ || *lhs.language_ == *rhs.language_);
    }
    std::size_t hash() const;

  private:
    explicit PelmLanguageSelection(std::optional<PelmLanguage> language) : language_(language) {}
    std::optional<PelmLanguage> language_;
};

// JSON form: the code. Reading is tolerant: anything unknown, empty or "system" is the system
// language, and a value that is not a string counts as the empty text.
void to_json(nlohmann::json& json, const PelmLanguage& language);
PelmLanguage pelmLanguageFromJSON(const nlohmann::json& json);

}  // namespace pelm

template <>
struct std::hash<pelm::PelmLanguage> {
    std::size_t operator()(pelm::PelmLanguage language) const noexcept {
        return std::hash<std::string_view>{}(language.rawValue());
    }
};

template <>
struct std::hash<pelm::PelmLanguageSelection> {
    std::size_t operator()(const pelm::PelmLanguageSelection& selection) const noexcept {
        return selection.hash();
    }
};

template <>
struct nlohmann::adl_serializer<pelm::PelmLanguage> {
    static pelm::PelmLanguage from_json(const nlohmann::json& json) {
        return pelm::pelmLanguageFromJSON(json);
    }
    static void to_json(nlohmann::json& json, const pelm::PelmLanguage& language) {
        pelm::to_json(json, language);
    }
};
