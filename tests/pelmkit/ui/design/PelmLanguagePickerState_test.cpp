/*
 * Checks the language picker's state: the rows it lists, which one is marked, how choosing stores
 * and announces the choice, and when a second picker notices another's change. The stored value is
 * a language code or "system", the latter in any case, and blank also means following the system.
 * A picker reads the store when built and again only on syncFromDefaults. The system row names the
 * language resolved from the preferred list, in the viewing language.
 */
#include "pelmkit/ui/design/PelmLanguagePickerState.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/localization/LanguageChoiceFixture.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

// Built before the fixture's base, so that nothing the fixture sets up reaches the real home.
struct TemporaryHomeHolder {
    // Bases are destroyed in reverse order, so the temporary home outlives the fixture.
    test_support::ScopedTestHome home_;
};

// Each test keeps the choice in user defaults of its own, in a temporary home, and fixes the
// user's preferred languages. (The choice's way into the preference files is the preference
// store's own test, beside the programs' start-up.)
class PelmLanguagePickerStateTest : private TemporaryHomeHolder,
                                    public test_support::LanguageChoiceFixture {
  protected:
    // The fixture keeps the choice in in-memory user defaults, so nothing reaches a preference
    // file.
    PelmLanguagePickerStateTest()
        : LanguageChoiceFixture(std::make_shared<PelmInMemoryUserDefaults>()) {}

    // Texts of the marked rows, to check that exactly one row is marked and which it is.
    static std::vector<std::string> markedTexts(const std::vector<PelmLanguageRow>& rows) {
        std::vector<std::string> texts;
        for (const auto& row : rows) {
            if (row.isMarked) {
                texts.push_back(row.text);
            }
        }
        return texts;
    }
};

TEST_F(PelmLanguagePickerStateTest, RowsAreTheSystemRowThenTheLanguagesByEnglishName) {
    // Row 0 is the system row and rows 1 to 37 follow sortedCases; each shows the native name with
    // the English one in brackets, and the English row is plain "English".
    const auto rows = PelmLanguagePickerState().rows(PelmLanguage::en);
    ASSERT_EQ(rows.size(), 38U);
    EXPECT_TRUE(rows[0].tag.isSystem());
    EXPECT_EQ(rows[0].text, "System Language (English)");
    const auto sorted = PelmLanguage::sortedCases();
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        EXPECT_EQ(rows[index + 1].tag, PelmLanguageSelection::explicitLanguage(sorted[index]));
        EXPECT_EQ(rows[index + 1].text, sorted[index].displayName());
    }
    EXPECT_EQ(rows[5].text, "简体中文 (Chinese (Simplified))");
    EXPECT_EQ(rows[11].text, "English");
    EXPECT_EQ(rows[35].text, "Türkçe (Turkish)");
}

TEST_F(PelmLanguagePickerStateTest, SystemRowNamesTheResolvedSystemLanguage) {
    struct Case {
        std::vector<std::string> preferred;
        PelmLanguage view;
        std::string expected;
    };
    // The first preferred entry that names a supported language wins, a region suffix such as
    // "-AT" is dropped, and "xx" is skipped; with nothing usable the system language is English.
    // The label is in the view language.
    const Case cases[] = {
        {{"tr-TR"}, PelmLanguage::tr, "Sistem Dili (Türkçe)"},
        {{"de-AT", "en"}, PelmLanguage::en, "System Language (Deutsch)"},
        {{"xx", "he"}, PelmLanguage::tr, "Sistem Dili (עברית)"},
        {{}, PelmLanguage::en, "System Language (English)"},
        {{"xx"}, PelmLanguage::en, "System Language (English)"},
    };
    for (const Case& c : cases) {
        setPreferred(c.preferred);
        EXPECT_EQ(languageSystemRowText(c.view), c.expected);
    }
    EXPECT_EQ(languageControlTitle(PelmLanguage::en), "Language");
    EXPECT_EQ(languageControlTitle(PelmLanguage::tr), "Dil");
}

TEST_F(PelmLanguagePickerStateTest, MarksFollowTheStoredChoiceAndTheHostsLanguage) {
    struct Case {
        std::optional<std::string> stored;
        PelmLanguage host;
        bool following;
        std::string marked;
    };
    // Missing, blank, or "system" in any case all mean following the system.
    const Case cases[] = {
        {std::nullopt, PelmLanguage::en, true, "System Language (English)"},
        {"  ", PelmLanguage::de, true, "System Language (English)"},
        {"SYSTEM", PelmLanguage::en, true, "System Language (English)"},
        {"System", PelmLanguage::en, true, "System Language (English)"},
        {"de", PelmLanguage::de, false, "Deutsch (German)"},
        // A stored code that names no language marks the host's language, not the system row.
        {"xx", PelmLanguage::fr, false, "Français (French)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        if (c.stored) {
            store(*c.stored);
        }
        // Built after storing, so it reads this case's value.
        const PelmLanguagePickerState state;
        EXPECT_EQ(state.isFollowingSystem(), c.following);
        EXPECT_EQ(state.selection(c.host).isSystem(), c.following);
        EXPECT_EQ(markedTexts(state.rows(c.host)), std::vector<std::string>{c.marked});
    }
}

TEST_F(PelmLanguagePickerStateTest, ChoosingALanguageStoresAndAnnouncesItBeforeTheHostHearsOfIt) {
    store("system");
    PelmLanguagePickerState state;
    std::vector<std::optional<std::string>> storedInCallback;
    // Inside the callback the choice is already stored and one change has been posted, so the host
    // hears last.
    state.chooseLanguage(PelmLanguage::de, [&](PelmLanguage chosen) {
        EXPECT_EQ(chosen, PelmLanguage::de);
        storedInCallback.push_back(stored());
        EXPECT_EQ(posted_.size(), 1U);
    });
    EXPECT_EQ(storedInCallback, (std::vector<std::optional<std::string>>{"de"}));
    EXPECT_FALSE(state.isFollowingSystem());
    EXPECT_EQ(markedTexts(state.rows(PelmLanguage::de)),
              std::vector<std::string>{"Deutsch (German)"});
    // Choosing the marked row again does everything again.
    state.choose(PelmLanguageSelection::explicitLanguage(PelmLanguage::de), {});
    EXPECT_EQ(posted_, (std::vector<PelmLanguage>{PelmLanguage::de, PelmLanguage::de}));
}

TEST_F(PelmLanguagePickerStateTest, ChoosingTheSystemKeepsSystemStoredWhateverTheHostDoes) {
    struct Case {
        std::vector<std::string> preferred;
        PelmLanguage resolved;
    };
    const Case cases[] = {{{"tr-TR"}, PelmLanguage::tr}, {{}, PelmLanguage::en}};
    for (const Case& c : cases) {
        setPreferred(c.preferred);
        store("fr");
        posted_.clear();
        PelmLanguagePickerState state;
        std::vector<PelmLanguage> heard;
        // The sidebar's callback applies the language, which calls setCurrent itself.
        state.choose(PelmLanguageSelection::system(), [&](PelmLanguage language) {
            heard.push_back(language);
            PelmLanguage::setCurrent(language);
        });
        // The callback gets the language resolved from the preferred list, not the system marker.
        EXPECT_EQ(heard, std::vector<PelmLanguage>{c.resolved});
        EXPECT_EQ(stored(), "system");
        // Two posts of the resolved language, one more than a choice whose callback does not call
        // setCurrent; "system" stays stored despite that call.
        EXPECT_EQ(posted_, (std::vector<PelmLanguage>{c.resolved, c.resolved}));
        EXPECT_TRUE(state.isFollowingSystem());
        EXPECT_EQ(markedTexts(state.rows(c.resolved)).size(), 1U);
        // The marked row is row 0, the system row.
        EXPECT_TRUE(state.rows(c.resolved)[0].isMarked);
    }
    // Once the follow-system choice is over, setCurrent stores again.
    PelmLanguage::setCurrent(PelmLanguage::it);
    EXPECT_EQ(stored(), "it");
}

TEST_F(PelmLanguagePickerStateTest, AnotherViewsChoiceShowsOnlyAfterSync) {
    store("en");
    PelmLanguagePickerState menu;
    PelmLanguagePickerState picker;
    // Stores "system" through one picker; the other keeps the value it read when built.
    picker.chooseSystem({});
    EXPECT_FALSE(menu.isFollowingSystem());
    // syncFromDefaults rereads the store and returns true only when the choice it holds changed;
    // the second call finds nothing new.
    EXPECT_TRUE(menu.syncFromDefaults());
    EXPECT_TRUE(menu.isFollowingSystem());
    EXPECT_FALSE(menu.syncFromDefaults());
    picker.chooseLanguage(PelmLanguage::ja, {});
    EXPECT_TRUE(menu.syncFromDefaults());
    EXPECT_FALSE(menu.isFollowingSystem());
}

TEST(PelmLanguageLayoutDirection, RightToLeftExactlyForArabicPersianAndHebrew) {
    // Covers every case of allCases: only ar, fa and he are right-to-left.
    for (const PelmLanguage language : PelmLanguage::allCases()) {
        const bool rtl = language == PelmLanguage::ar || language == PelmLanguage::fa ||
                         language == PelmLanguage::he;
        EXPECT_EQ(layoutDirection(language),
                  rtl ? PelmLayoutDirection::rightToLeft : PelmLayoutDirection::leftToRight)
            << language.rawValue();
    }
}

}  // namespace
}  // namespace pelm
