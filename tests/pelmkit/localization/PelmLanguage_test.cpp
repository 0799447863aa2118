/*
 * Exercises the language type end to end: its code table and derived names, the order of
 * sortedCases, how free-form tags are matched, and how a list of tags is resolved. It also covers
 * the stored preference in user defaults, change notifications, JSON decoding and the selection
 * type. Fixture tests set the stored value with store() and the preferred list with
 * setPreferred(). They read the write back with stored() and see every notification in posted_.
 * current() is read again from those two inputs on each call.
 */
#include "pelmkit/core/localization/PelmLanguage.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/localization/LanguageChoiceFixture.h"
#include "tests/support/IsolatedHomeEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/locid.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace pelm {
namespace {

using ::testing::ElementsAre;

// Every test gets its own in-memory user defaults and a fixed list of preferred languages.
class PelmLanguageTest : public test_support::LanguageChoiceFixture {
  protected:
    // A new in-memory defaults object is made for each test, so no stored preference written by
    // one test is seen by another.
    PelmLanguageTest() : LanguageChoiceFixture(std::make_shared<PelmInMemoryUserDefaults>()) {}
};

// Each case's raw code must parse back to that same case. fromRawValue matches exactly, so a
// lowercase region, an uppercase code and the empty string are all rejected, unlike match()
// further down.
TEST(PelmLanguageTable, CodesRoundTripAndAreCaseSensitive) {
    std::unordered_set<std::string_view> codes;
    for (const PelmLanguage language : PelmLanguage::allCases()) {
        codes.insert(language.rawValue());
        EXPECT_EQ(PelmLanguage::fromRawValue(language.rawValue()), language);
    }
    // The set drops duplicates, so a size of 37 means the cases have 37 distinct codes.
    EXPECT_EQ(codes.size(), 37u);
    EXPECT_EQ(PelmLanguage::fromRawValue("pt-br"), std::nullopt);
    EXPECT_EQ(PelmLanguage::fromRawValue("EN"), std::nullopt);
    EXPECT_EQ(PelmLanguage::fromRawValue(""), std::nullopt);
}

// Display names put the native name first and the English name in parentheses; English itself has
// no suffix. Only the variants with a fallback parent (PT-PT, ZH-TW) keep a region in their short
// code; pt-BR shortens to "PT".
TEST(PelmLanguageTable, DerivedNames) {
    struct Case {
        PelmLanguage language;
        std::string shortCode;
        std::string displayName;
        bool rtl;
        std::optional<PelmLanguage> parent;
    };
    const Case cases[] = {
        {PelmLanguage::ar, "AR", "العربية (Arabic)", true, std::nullopt},
        {PelmLanguage::en, "EN", "English", false, std::nullopt},
        {PelmLanguage::de, "DE", "Deutsch (German)", false, std::nullopt},
        {PelmLanguage::fa, "FA", "فارسی (Persian)", true, std::nullopt},
        {PelmLanguage::he, "HE", "עברית (Hebrew)", true, std::nullopt},
        {PelmLanguage::ptBR, "PT", "Português (Brasil) (Portuguese (Brazil))", false, std::nullopt},
        {PelmLanguage::ptPT, "PT-PT", "Português (Portugal) (Portuguese (Portugal))", false,
         PelmLanguage::ptBR},
        {PelmLanguage::zhHans, "ZH", "简体中文 (Chinese (Simplified))", false, std::nullopt},
        {PelmLanguage::zhHant, "ZH-TW", "繁體中文 (Chinese (Traditional))", false,
         PelmLanguage::zhHans},
        {PelmLanguage::nb, "NB", "Norsk Bokmål (Norwegian Bokmål)", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        EXPECT_EQ(c.language.shortCode(), c.shortCode);
        EXPECT_EQ(c.language.displayName(), c.displayName);
        EXPECT_EQ(c.language.isRTL(), c.rtl);
        EXPECT_EQ(c.language.fallbackParent(), c.parent);
    }
    int rtlCount = 0;
    for (const PelmLanguage language : PelmLanguage::allCases()) {
        rtlCount += language.isRTL() ? 1 : 0;
    }
    // Counting across all cases shows that Arabic, Persian and Hebrew are the only right-to-left
    // languages.
    EXPECT_EQ(rtlCount, 3);
}

// Collects the codes in sortedCases order, so one vector comparison checks the whole order.
std::vector<std::string> sortedCodes() {
    std::vector<std::string> codes;
    for (const PelmLanguage language : PelmLanguage::sortedCases()) {
        codes.emplace_back(language.rawValue());
    }
    return codes;
}

// The order follows English names, not codes: "zh-Hans" falls between "ca" and "hr" (Chinese after
// Catalan), "el" comes after "de" (Greek after German), and "nb" comes before "fa" (Norwegian
// before Persian). The same result under tr_TR and de_DE shows that the default ICU locale, with
// Turkish rules for i, does not change it.
TEST(PelmLanguageTable, SortedCasesFollowEnglishNamesUnderEnglishAndTurkishCollation) {
    const std::vector<std::string> expected = {
        "ar", "az", "bg", "ca", "zh-Hans", "zh-Hant", "hr",    "cs",    "da", "nl",
        "en", "fi", "fr", "de", "el",      "he",      "hi",    "hu",    "id", "it",
        "ja", "ko", "ms", "nb", "fa",      "pl",      "pt-BR", "pt-PT", "ro", "ru",
        "sk", "es", "sv", "th", "tr",      "uk",      "vi"};
    // The default locale is saved and restored after the loop so later tests do not inherit de_DE.
    // The EXPECTs do not abort the test, so the restore always runs.
    const icu::Locale saved = icu::Locale::getDefault();
    for (const char* locale : {"en_US", "tr_TR", "de_DE"}) {
        SCOPED_TRACE(locale);
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        EXPECT_EQ(sortedCodes(), expected);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(saved, status);
}

// match trims whitespace, ignores case and accepts "_" as well as "-". For Chinese, a Hant script
// or a TW, HK or MO region gives Traditional, and "zh-Hans-HK" shows that the region wins over an
// explicit Hans script. Bare or other-region Portuguese gives Brazil, "no" and "nn" give nb, and
// the old codes "iw" and "in" map to he and id. A leading "-" is skipped. Unsupported languages,
// whole words and near-codes such as "zhx" give nullopt.
TEST(PelmLanguageMatch, Tags) {
    struct Case {
        const char* tag;
        std::optional<PelmLanguage> expected;
    };
    const Case cases[] = {
        {"  en_US \n", PelmLanguage::en},
        {"de", PelmLanguage::de},
        {"DE", PelmLanguage::de},
        {"PT-PT", PelmLanguage::ptPT},
        {"pt-br", PelmLanguage::ptBR},
        {"zh-hant", PelmLanguage::zhHant},
        {"zh_TW", PelmLanguage::zhHant},
        {"zh-HK", PelmLanguage::zhHant},
        {"zh-MO", PelmLanguage::zhHant},
        {"zh-Hant-CN", PelmLanguage::zhHant},
        {"zh-Hans-HK", PelmLanguage::zhHant},
        {"zh", PelmLanguage::zhHans},
        {"zh-CN", PelmLanguage::zhHans},
        {"zh-SG", PelmLanguage::zhHans},
        {"pt", PelmLanguage::ptBR},
        {"pt-AO", PelmLanguage::ptBR},
        {"pt_PT", PelmLanguage::ptPT},
        {"no", PelmLanguage::nb},
        {"nn-NO", PelmLanguage::nb},
        {"nb", PelmLanguage::nb},
        {"nb-NO", PelmLanguage::nb},
        {"iw-IL", PelmLanguage::he},
        {"in", PelmLanguage::id},
        {"de-AT", PelmLanguage::de},
        {"es-419", PelmLanguage::es},
        {"tr-TR", PelmLanguage::tr},
        {"-fr", PelmLanguage::fr},
        {"sr-Latn", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"english", std::nullopt},
        {"zhx", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(PelmLanguage::match(c.tag), c.expected);
    }
}

// Tags that match() rejects are skipped and the first accepted one wins, so "fr-CA" beats the
// later "de". A list with no usable tag, or an empty list, gives English.
TEST(PelmLanguageMatch, ResolveTakesTheFirstMatchingTagElseEnglish) {
    EXPECT_EQ(PelmLanguage::resolve({"sr-Latn", "xx", "fr-CA", "de"}), PelmLanguage::fr);
    EXPECT_EQ(PelmLanguage::resolve({"sr", "xx"}), PelmLanguage::en);
    EXPECT_EQ(PelmLanguage::resolve({}), PelmLanguage::en);
}

// "system" in any case, the empty string and whitespace-only values all mean follow the system.
// current() then skips "sr-Latn" and settles on ja, and the selection reports system.
TEST_F(PelmLanguageTest, StoredValuesThatMeanFollowingTheSystem) {
    setPreferred({"sr-Latn", "ja-JP", "de"});
    for (const char* value : {"SYSTEM", "system", "", "   \t", " System\n"}) {
        SCOPED_TRACE(value);
        store(value);
        EXPECT_TRUE(PelmLanguage::isFollowingSystem());
        EXPECT_EQ(PelmLanguage::current(), PelmLanguage::ja);
        EXPECT_EQ(PelmLanguageSelection::current(), PelmLanguageSelection::system());
    }
    defaults_->removeObject(PelmUserDefaults::applicationDomain(),
                            std::string(PelmLanguage::defaultsKey));
    // With the key removed entirely, the stored code reads back as "system".
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "system");
    setPreferred({"sr", "xx"});
    // When no preferred tag matches, following the system falls back to English.
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::en);
}

// The stored code is matched without regard to case.
TEST_F(PelmLanguageTest, StoredCodes) {
    setPreferred({"fr"});
    store("PT-br");
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::ptBR);
    EXPECT_EQ(PelmLanguageSelection::current(),
              PelmLanguageSelection::explicitLanguage(PelmLanguage::ptBR));

    store(" de_AT ");
    // storedPreferenceCode trims the value but keeps its case and underscore; only current() maps
    // "de_AT" to de.
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "de_AT");
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::de);

    // An unknown code gives the system language, yet the selection stays explicit.
    store("klingon");
    // An unknown code is not "follow system", yet current() still resolves from the preferred list
    // (fr) and the selection reports that language as explicit.
    EXPECT_FALSE(PelmLanguage::isFollowingSystem());
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::fr);
    EXPECT_EQ(PelmLanguageSelection::current(),
              PelmLanguageSelection::explicitLanguage(PelmLanguage::fr));
}

// Changing only the preferred list between two calls changes the result, so nothing is cached.
TEST_F(PelmLanguageTest, CurrentIsReadAfreshEveryTime) {
    store("system");
    setPreferred({"it"});
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::it);
    setPreferred({"ko"});
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::ko);
}

TEST_F(PelmLanguageTest, SetCurrentStoresTheCodeAndNotifies) {
    PelmLanguage::setCurrent(PelmLanguage::zhHant);
    EXPECT_EQ(stored(), "zh-Hant");
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::zhHant);
    PelmLanguage::setCurrent(PelmLanguage::zhHant);
    // Setting the same language twice still posts twice; notifications are not deduplicated.
    EXPECT_THAT(posted_, ElementsAre(PelmLanguage::zhHant, PelmLanguage::zhHant));
}

TEST_F(PelmLanguageTest, SetFollowSystemStoresSystemAndNotifiesTheResolvedLanguage) {
    setPreferred({"uk-UA"});
    PelmLanguage::setCurrent(PelmLanguage::de);
    PelmLanguage::setFollowSystem();
    EXPECT_EQ(stored(), "system");
    // The notification carries the resolved system language, uk from "uk-UA", rather than the
    // previously set de.
    EXPECT_THAT(posted_, ElementsAre(PelmLanguage::de, PelmLanguage::uk));
}

// The posted order shows that each applyFollowSystem call, the nested one included, stores
// "system" and posts the resolved language (es) before running its body. Calls to setCurrent
// inside a body still post but do not write, so "system" survives the final ja.
TEST_F(PelmLanguageTest, SetCurrentInsideApplyFollowSystemNotifiesButKeepsSystemStored) {
    setPreferred({"es"});
    PelmLanguage::setCurrent(PelmLanguage::fr);
    PelmLanguage::applyFollowSystem([] {
        PelmLanguage::setCurrent(PelmLanguage::de);
        // Nested bodies keep the suppression until the outermost one ends.
        PelmLanguage::applyFollowSystem([] { PelmLanguage::setCurrent(PelmLanguage::it); });
        PelmLanguage::setCurrent(PelmLanguage::ja);
    });
    EXPECT_EQ(stored(), "system");
    EXPECT_THAT(posted_, ElementsAre(PelmLanguage::fr, PelmLanguage::es, PelmLanguage::de,
                                     PelmLanguage::es, PelmLanguage::it, PelmLanguage::ja));

    // Once the body is over, writes are back.
    PelmLanguage::setCurrent(PelmLanguage::nl);
    EXPECT_EQ(stored(), "nl");
}

// The exception leaves applyFollowSystem, and the suppression is lifted anyway, so the next
// setCurrent writes "sv".
TEST_F(PelmLanguageTest, AThrowingBodyDoesNotLeaveWritesSuppressed) {
    EXPECT_THROW(PelmLanguage::applyFollowSystem([] { throw std::runtime_error("view failed"); }),
                 std::runtime_error);
    PelmLanguage::setCurrent(PelmLanguage::sv);
    EXPECT_EQ(stored(), "sv");
}

// Only the en change before removal is counted; tr is set after the token is removed and is not
// seen.
TEST_F(PelmLanguageTest, RemovedObserversAreNotCalled) {
    int calls = 0;
    const std::uint64_t token =
        PelmLanguage::addChangeObserver([&calls](PelmLanguage) { ++calls; });
    PelmLanguage::setCurrent(PelmLanguage::en);
    PelmLanguage::removeChangeObserver(token);
    PelmLanguage::setCurrent(PelmLanguage::tr);
    EXPECT_EQ(calls, 1);
}

// Decoding never fails. Strings go through the same matching as match() (spaces, "_"), while
// "SYSTEM", empty or unknown strings, numbers and null all give the system language fi. Encoding
// writes the raw code.
TEST_F(PelmLanguageTest, JSONDecodingIsTolerant) {
    setPreferred({"fi"});
    struct Case {
        nlohmann::json json;
        PelmLanguage expected;
    };
    const Case cases[] = {
        {"de", PelmLanguage::de},        {" pt-PT ", PelmLanguage::ptPT},
        {"zh_TW", PelmLanguage::zhHant}, {"SYSTEM", PelmLanguage::fi},
        {"", PelmLanguage::fi},          {"xx-YY", PelmLanguage::fi},
        {42, PelmLanguage::fi},          {nullptr, PelmLanguage::fi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.dump());
        EXPECT_EQ(c.json.get<PelmLanguage>(), c.expected);
    }
    EXPECT_EQ(nlohmann::json(PelmLanguage(PelmLanguage::zhHans)).dump(), "\"zh-Hans\"");
}

// A system selection differs from an explicit choice of the very language it resolves to (ro), and
// the two kinds hash differently.
TEST_F(PelmLanguageTest, SelectionEqualityAndResolution) {
    setPreferred({"ro"});
    const auto system = PelmLanguageSelection::system();
    const auto german = PelmLanguageSelection::explicitLanguage(PelmLanguage::de);
    EXPECT_EQ(system, PelmLanguageSelection::system());
    EXPECT_EQ(german, PelmLanguageSelection::explicitLanguage(PelmLanguage::de));
    EXPECT_NE(german, PelmLanguageSelection::explicitLanguage(PelmLanguage::da));
    EXPECT_NE(system, PelmLanguageSelection::explicitLanguage(PelmLanguage::ro));
    EXPECT_NE(system.hash(), german.hash());
    EXPECT_EQ(system.resolvedLanguage(), PelmLanguage::ro);
    EXPECT_EQ(german.resolvedLanguage(), PelmLanguage::de);
}

TEST(PelmLanguageEnvironment, PreferredLanguagesComeFromLanguageThenTheMessagesLocale) {
    // The provider is cleared so preferredLanguages reads the environment variables set below.
    PelmLanguage::setPreferredLanguagesProvider({});
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> expected;
    };
    // LANGUAGE, when non-empty, is split on ":" and wins even over LANG. Otherwise the first
    // non-empty of LC_ALL, LC_MESSAGES and LANG is used, with ".UTF-8" and "@euro" stripped. An
    // empty LANGUAGE together with LANG=POSIX gives an empty list.
    const Case cases[] = {
        {"pt_BR:en", nullptr, nullptr, "C.UTF-8", {"pt_BR", "en"}},
        {nullptr, nullptr, nullptr, "nb_NO.UTF-8", {"nb_NO"}},
        {nullptr, "tr_TR.UTF-8", "de_DE", "fr_FR", {"tr_TR"}},
        {nullptr, "", "de_DE@euro", "fr_FR", {"de_DE"}},
        {"", nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, nullptr, {}},
    };
    // nullptr unsets the variable, so cases can tell an unset variable from an empty one.
    const auto set = [](const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    };
    for (const Case& c : cases) {
        set("LANGUAGE", c.language);
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(PelmLanguage::preferredLanguages(), c.expected);
    }
    setenv("LANGUAGE", "pt_BR:en", 1);
    // The first preferred entry, "pt_BR", resolves to ptBR. All four variables are left unset
    // afterwards.
    EXPECT_EQ(PelmLanguage::systemResolved(), PelmLanguage::ptBR);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        unsetenv(name);
    }
}

}  // namespace
}  // namespace pelm
