/*
 * Maps each of the 37 language cases to its code, native name and English name through a row table
 * kept in enumeration order. It turns loose locale tags into a case, and reads preferred languages
 * from an injectable provider or from the environment. It stores the user's choice under
 * defaultsKey as either a code or "system". Each change notifies the preload hook first and then
 * the observers. Three function-local statics, each with its own mutex, hold the provider, the
 * persistence guard and the observers; applyFollowSystem relies on storing "system" before raising
 * the guard.
 */
#include "pelmkit/core/localization/PelmLanguage.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace pelm {
namespace {

// One row per case; rawValue returns code and fromRawValue searches this column, so codes must
// stay distinct.
struct LanguageRow {
    std::string_view code;
    std::string_view nativeName;
    std::string_view englishName;
};

// In declaration order of PelmLanguage::Value.
constexpr std::array<LanguageRow, PelmLanguage::caseCount> kRows{{
    {"ar", "العربية", "Arabic"},
    {"az", "Azərbaycanca", "Azerbaijani"},
    {"bg", "Български", "Bulgarian"},
    {"ca", "Català", "Catalan"},
    {"cs", "Čeština", "Czech"},
    {"da", "Dansk", "Danish"},
    {"de", "Deutsch", "German"},
    {"el", "Ελληνικά", "Greek"},
    {"en", "English", "English"},
    {"es", "Español", "Spanish"},
    {"fa", "فارسی", "Persian"},
    {"fi", "Suomi", "Finnish"},
    {"fr", "Français", "French"},
    {"he", "עברית", "Hebrew"},
    {"hi", "हिन्दी", "Hindi"},
    {"hr", "Hrvatski", "Croatian"},
    {"hu", "Magyar", "Hungarian"},
    {"id", "Bahasa Indonesia", "Indonesian"},
    {"it", "Italiano", "Italian"},
    {"ja", "日本語", "Japanese"},
    {"ko", "한국어", "Korean"},
    {"ms", "Bahasa Melayu", "Malay"},
    {"nb", "Norsk Bokmål", "Norwegian Bokmål"},
    {"nl", "Nederlands", "Dutch"},
    {"pl", "Polski", "Polish"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)"},
    {"pt-PT", "Português (Portugal)", "Portuguese (Portugal)"},
    {"ro", "Română", "Romanian"},
    {"ru", "Русский", "Russian"},
    {"sk", "Slovenčina", "Slovak"},
    {"sv", "Svenska", "Swedish"},
    {"th", "ไทย", "Thai"},
    {"tr", "Türkçe", "Turkish"},
    {"uk", "Українська", "Ukrainian"},
    {"vi", "Tiếng Việt", "Vietnamese"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)"},
}};

const LanguageRow& rowOf(PelmLanguage language) {
    return pelm::rowOf(kRows, static_cast<PelmLanguage::Value>(language));
}

// substr clamps its length at the text's end, so a prefix longer than the text compares unequal
// instead of throwing.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Both sides are lowercased before comparing, so "System" equals "system".
bool equalsIgnoringCase(std::string_view lhs, std::string_view rhs) {
    return unicode::lowercased(lhs) == unicode::lowercased(rhs);
}

// A linear scan in declaration order against lowercased codes, so "pt-br" finds ptBR and "zh-hant"
// finds zhHant; the distinct codes allow at most one hit.
std::optional<PelmLanguage> firstWithLowercasedCode(std::string_view lowered) {
    for (const PelmLanguage language : PelmLanguage::allCases()) {
        if (unicode::lowercased(language.rawValue()) == lowered) {
            return language;
        }
    }
    return std::nullopt;
}

// Returns the first non-empty hyphen-separated piece, skipping leading hyphens: for "-de-at", end
// is 0 at start 0, then start becomes 1 and end 3, giving "de". An empty tag or one made only of
// hyphens is returned unchanged.
std::string_view primarySubtag(std::string_view tag) {
    std::size_t start = 0;
    while (start <= tag.size()) {
        const std::size_t end = std::min(tag.find('-', start), tag.size());
        if (end > start) {
            return tag.substr(start, end - start);
        }
        start = end + 1;
    }
    return tag;
}

// "de_DE.UTF-8@euro" becomes "de_DE"; the C and POSIX locales name no language.
std::optional<std::string> languageOfLocaleName(std::string_view name) {
    // find gives npos when a character is absent, so min cuts at whichever of '.' or '@' comes
    // first, and keeps the whole name when neither appears; "C.UTF-8" becomes "C" and yields
    // nothing.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::nullopt;
    }
    return std::string(name);
}

// LANGUAGE entries come first in list order, followed by at most one tag from the locale
// variables.
std::vector<std::string> preferredLanguagesFromEnvironment() {
    std::vector<std::string> tags;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            if (auto tag = languageOfLocaleName(rest.substr(0, colon))) {
                tags.push_back(*std::move(tag));
            }
            // Clamped so the last entry, which has no trailing colon, does not remove past the
            // end; empty entries from "::" are dropped by languageOfLocaleName.
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    // The messages locale in POSIX precedence: LC_ALL, then LC_MESSAGES, then LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            if (auto tag = languageOfLocaleName(value)) {
                tags.push_back(*std::move(tag));
            }
            // The first set, non-empty variable ends the search even when it names no language, so
            // LC_ALL=C hides LANG=de_DE.
            break;
        }
    }
    return tags;
}

// The provider used in place of the environment reader; an empty function means the environment is
// read.
struct PreferredLanguagesSource {
    std::mutex lock;
    PelmLanguage::PreferredLanguagesProvider provider;
};

PreferredLanguagesSource& preferredLanguagesSource() {
    static PreferredLanguagesSource source;
    return source;
}

// While an applyFollowSystem body runs, setCurrent must not overwrite the stored "system".
struct PersistenceGuard {
    std::mutex lock;
    // A count rather than a flag, so nested applyFollowSystem calls each raise and lower it;
    // setCurrent persists only while it is zero.
    std::int64_t suppressDepth = 0;
};

PersistenceGuard& persistenceGuard() {
    static PersistenceGuard guard;
    return guard;
}

struct ChangeObservers {
    std::mutex lock;
    // Tokens start at 1 and only grow, and the map iterates in token order, so observers run in
    // registration order.
    std::uint64_t nextToken = 1;
    std::map<std::uint64_t, PelmLanguage::ChangeObserver> observers;
    // Runs before the observers, so that they already find the new language's texts loaded.
    PelmLanguage::ChangeObserver preload;
};

ChangeObservers& changeObservers() {
    static ChangeObservers registry;
    return registry;
}

// Copies the hook and observers under the lock, then calls the preload hook before every observer.
void postLanguageDidChange(PelmLanguage language) {
    std::vector<PelmLanguage::ChangeObserver> toCall;
    {
        ChangeObservers& registry = changeObservers();
        const std::lock_guard guard(registry.lock);
        if (registry.preload) {
            toCall.push_back(registry.preload);
        }
        for (const auto& [token, observer] : registry.observers) {
            toCall.push_back(observer);
        }
    }
    // Called without the lock, so an observer may add or remove observers.
    for (const auto& observer : toCall) {
        observer(language);
    }
}

}  // namespace

std::string_view PelmLanguage::rawValue() const {
    return rowOf(*this).code;
}

std::optional<PelmLanguage> PelmLanguage::fromRawValue(std::string_view code) {
    const std::optional<PelmLanguage::Value> value =
        caseForRaw<PelmLanguage::Value>(kRows, code, &LanguageRow::code);
    return value ? std::optional<PelmLanguage>(*value) : std::nullopt;
}

std::string_view PelmLanguage::nativeName() const {
    return rowOf(*this).nativeName;
}

std::string_view PelmLanguage::englishName() const {
    return rowOf(*this).englishName;
}

// Portuguese and Chinese get fixed forms; other codes are upper-cased ASCII, so "de" gives "DE".
std::string PelmLanguage::shortCode() const {
    switch (value_) {
        case ptBR:
            return "PT";
        case ptPT:
            return "PT-PT";
        case zhHans:
            return "ZH";
        case zhHant:
            return "ZH-TW";
        default:
            break;
    }
    std::string code(rawValue());
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return code;
}

// Exactly Arabic, Persian and Hebrew are right-to-left.
bool PelmLanguage::isRTL() const {
    return value_ == ar || value_ == fa || value_ == he;
}

std::optional<PelmLanguage> PelmLanguage::fallbackParent() const {
    switch (value_) {
        case ptPT:
            return PelmLanguage(ptBR);
        case zhHant:
            return PelmLanguage(zhHans);
        default:
            return std::nullopt;
    }
}

std::string PelmLanguage::displayName() const {
    // English shows just "English", while German shows "Deutsch (German)".
    if (equalsIgnoringCase(nativeName(), englishName())) {
        return std::string(nativeName());
    }
    std::string name(nativeName());
    name.append(" (").append(englishName()).append(")");
    return name;
}

const std::array<PelmLanguage, PelmLanguage::caseCount>& PelmLanguage::allCases() {
    // Built once on first use, since the language makes static local initialisation thread-safe,
    // and listed in enumeration order.
    static const std::array<PelmLanguage, caseCount> cases = [] {
        std::array<PelmLanguage, caseCount> all{
            ar, az, bg, ca, cs, da, de,   el,   en, es, fa, fi, fr, he, hi, hr, hu,     id,     it,
            ja, ko, ms, nb, nl, pl, ptBR, ptPT, ro, ru, sk, sv, th, tr, uk, vi, zhHans, zhHant,
        };
        return all;
    }();
    return cases;
}

std::vector<PelmLanguage> PelmLanguage::sortedCases() {
    std::vector<PelmLanguage> sorted(allCases().begin(), allCases().end());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getDefault(), status));
    // Without a collator for the default locale, the names are lowercased and compared bytewise
    // instead.
    if (U_FAILURE(status) || !collator) {
        std::stable_sort(sorted.begin(), sorted.end(), [](PelmLanguage lhs, PelmLanguage rhs) {
            return unicode::lowercased(lhs.englishName()) < unicode::lowercased(rhs.englishName());
        });
        return sorted;
    }
    // Secondary strength: accents count, letter case does not.
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](PelmLanguage lhs, PelmLanguage rhs) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        const auto lhsName = lhs.englishName();
        const auto rhsName = rhs.englishName();
        // The per-comparison status is not checked; any result other than UCOL_LESS counts as
        // not-less, which keeps the stable sort's order for ties.
        return collator->compareUTF8(
                   icu::StringPiece(lhsName.data(), static_cast<std::int32_t>(lhsName.size())),
                   icu::StringPiece(rhsName.data(), static_cast<std::int32_t>(rhsName.size())),
                   compareStatus) == UCOL_LESS;
    });
    return sorted;
}

std::optional<PelmLanguage> PelmLanguage::match(std::string_view rawTag) {
    std::string tag = unicode::trimmed(rawTag);
    // Underscores become hyphens so POSIX-style "pt_PT" matches the code "pt-PT".
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag.empty()) {
        return std::nullopt;
    }
    const std::string lower = unicode::lowercased(tag);
    // Exact codes come first, so "zh-Hant" and "pt-PT" never reach the family rules below.
    if (auto exact = firstWithLowercasedCode(lower)) {
        return exact;
    }
    if (lower == "zh" || startsWith(lower, "zh-")) {
        // Any of these fragments selects Traditional, so "zh-HK" and "zh-Hant-TW" give zhHant,
        // while "zh" and "zh-CN" give zhHans.
        for (const std::string_view traditional : {"hant", "-tw", "-hk", "-mo"}) {
            if (lower.find(traditional) != std::string::npos) {
                return PelmLanguage(zhHant);
            }
        }
        return PelmLanguage(zhHans);
    }
    if (lower == "pt" || startsWith(lower, "pt-")) {
        // Only "pt-pt…" tags give ptPT; "pt" and "pt-AO" fall back to ptBR.
        return PelmLanguage(startsWith(lower, "pt-pt") ? ptPT : ptBR);
    }
    // Bokmål stands for all Norwegian tags: "no", "nn-NO" and "nb-NO" all give nb.
    for (const std::string_view norwegian : {"no", "nb", "nn"}) {
        if (lower == norwegian || startsWith(lower, std::string(norwegian) + "-")) {
            return PelmLanguage(nb);
        }
    }
    const std::string_view primary = primarySubtag(lower);
    // Legacy primary codes for Hebrew and Indonesian.
    if (primary == "iw") {
        return PelmLanguage(he);
    }
    if (primary == "in") {
        return PelmLanguage(id);
    }
    // The last resort drops regions and scripts, so "fr-CA" gives fr; an unknown primary gives no
    // match.
    return firstWithLowercasedCode(primary);
}

// The first tag that matches wins and later tags are ignored: {"xx", "fr_CA"} gives fr, and an
// empty list gives en.
PelmLanguage PelmLanguage::resolve(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        if (auto language = match(tag)) {
            return *language;
        }
    }
    return en;
}

PelmLanguage PelmLanguage::systemResolved() {
    return resolve(preferredLanguages());
}

void PelmLanguage::setPreferredLanguagesProvider(PreferredLanguagesProvider provider) {
    PreferredLanguagesSource& source = preferredLanguagesSource();
    const std::lock_guard guard(source.lock);
    source.provider = std::move(provider);
}

std::vector<std::string> PelmLanguage::preferredLanguages() {
    PreferredLanguagesProvider provider;
    {
        PreferredLanguagesSource& source = preferredLanguagesSource();
        const std::lock_guard guard(source.lock);
        // Copied under the lock and called after it is released, so a provider can itself call
        // setPreferredLanguagesProvider without deadlocking on the non-recursive mutex.
        provider = source.provider;
    }
    return provider ? provider() : preferredLanguagesFromEnvironment();
}

std::string PelmLanguage::storedPreferenceCode() {
    const std::optional<std::string> stored =
        PelmUserDefaults::standardString(std::string(defaultsKey));
    // An absent or blank stored value counts as "system", so a user who never chose follows the
    // system.
    std::string code = stored ? unicode::trimmed(*stored) : std::string();
    return code.empty() ? std::string(systemPreferenceCode) : code;
}

bool PelmLanguage::isFollowingSystem() {
    return equalsIgnoringCase(storedPreferenceCode(), systemPreferenceCode);
}

PelmLanguage PelmLanguage::current() {
    const std::string stored = storedPreferenceCode();
    if (!equalsIgnoringCase(stored, systemPreferenceCode)) {
        // The stored code goes through the tolerant match, and a value that matches nothing also
        // falls back to the system language.
        if (auto language = match(stored)) {
            return *language;
        }
    }
    return systemResolved();
}

void PelmLanguage::setCurrent(PelmLanguage language) {
    // The depth is read under the lock, but the lock is released before the defaults write and the
    // notifications.
    std::int64_t depth = 0;
    {
        PersistenceGuard& guard = persistenceGuard();
        const std::lock_guard lock(guard.lock);
        depth = guard.suppressDepth;
    }
    if (depth < 1) {
        PelmUserDefaults::setStandardString(std::string(defaultsKey),
                                            std::string(language.rawValue()));
    }
    // Observers are notified whether or not the choice was persisted.
    postLanguageDidChange(language);
}

void PelmLanguage::setFollowSystem() {
    PelmUserDefaults::setStandardString(std::string(defaultsKey),
                                        std::string(systemPreferenceCode));
    const PelmLanguage resolved = systemResolved();
    postLanguageDidChange(resolved);
}

void PelmLanguage::applyFollowSystem(const std::function<void()>& body) {
    // Runs before the depth is raised, so "system" is stored and announced normally.
    setFollowSystem();
    PersistenceGuard& guard = persistenceGuard();
    {
        const std::lock_guard lock(guard.lock);
        ++guard.suppressDepth;
    }
    // Lowered again even when the body throws, or the stored choice would stay frozen.
    struct Release {
        PersistenceGuard& guard;
        ~Release() {
            const std::lock_guard lock(guard.lock);
            // Clamped at zero so an unbalanced release cannot leave a negative count.
            guard.suppressDepth = std::max<std::int64_t>(0, guard.suppressDepth - 1);
        }
    } release{guard};
    if (body) {
        body();
    }
}

std::uint64_t PelmLanguage::addChangeObserver(ChangeObserver observer) {
    ChangeObservers& registry = changeObservers();
    const std::lock_guard guard(registry.lock);
    const std::uint64_t token = registry.nextToken++;
    // Each token maps to exactly one observer; removing an unknown token does nothing.
    registry.observers.emplace(token, std::move(observer));
    return token;
}

void PelmLanguage::removeChangeObserver(std::uint64_t token) {
    ChangeObservers& registry = changeObservers();
    const std::lock_guard guard(registry.lock);
    registry.observers.erase(token);
}

void PelmLanguage::setPreloadHook(ChangeObserver hook) {
    ChangeObservers& registry = changeObservers();
    const std::lock_guard guard(registry.lock);
    registry.preload = std::move(hook);
}

PelmLanguageSelection PelmLanguageSelection::current() {
    if (PelmLanguage::isFollowingSystem()) {
        return system();
    }
    // A stored code that matches nothing makes isFollowingSystem false while current() returns the
    // system language, so a stored "xx" yields an explicit selection of the system-resolved
    // language.
    return explicitLanguage(PelmLanguage::current());
}

PelmLanguage PelmLanguageSelection::resolvedLanguage() const {
    return language_ ? *language_ : PelmLanguage::systemResolved();
}

// Every system selection hashes alike; an explicit one mixes a presence tag with the language's
// code hash.
std::size_t PelmLanguageSelection::hash() const {
    if (!language_) {
        return std::hash<int>{}(0);
    }
    const std::size_t tag = std::hash<int>{}(1);
    return tag ^ (std::hash<PelmLanguage>{}(*language_) + 0x9e3779b97f4a7c15ULL + (tag << 6) +
                  (tag >> 2));
}

void to_json(nlohmann::json& json, const PelmLanguage& language) {
    // Writes the code itself, such as "pt-BR".
    json = std::string(language.rawValue());
}

PelmLanguage pelmLanguageFromJSON(const nlohmann::json& json) {
    const std::string text = json.is_string() ? unicode::trimmed(json.get<std::string>()) : "";
    if (text.empty() || equalsIgnoringCase(text, PelmLanguage::systemPreferenceCode)) {
        return PelmLanguage::systemResolved();
    }
    // Exact, case-sensitive codes are tried before the tolerant match, which also accepts forms
    // like "de_AT" and "PT-pt".
    if (auto exact = PelmLanguage::fromRawValue(text)) {
        return *exact;
    }
    if (auto matched = PelmLanguage::match(text)) {
        return *matched;
    }
    return PelmLanguage::systemResolved();
}

}  // namespace pelm
