#include "pelmkit/ui/frame/PelmMenuElement.h"

#include "tests/pelmkit/localization/LanguageChoiceFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pelm::PelmLanguage;
using pelm::PelmMenuElement;
using pelm::PelmMenuItem;

class LanguageSubmenuTest : public test_support::LanguageChoiceFixture {
  protected:
    LanguageSubmenuTest()
        : LanguageChoiceFixture(std::make_shared<pelm::PelmInMemoryUserDefaults>()) {}

    PelmLanguage shown = PelmLanguage::en;
    std::vector<PelmLanguage> selected;
    PelmMenuElement submenu =
        PelmMenuElement::languageSubmenu([this] { return shown; },
                                         [this](PelmLanguage language) {
                                             selected.push_back(language);
                                             // A host that stores the language itself, as
                                             // applications do.
                                             PelmLanguage::setCurrent(language);
                                             shown = language;
                                         });

    std::vector<PelmMenuElement> rows() {
        return std::get<pelm::PelmMenuSubmenu>(submenu.value).items();
    }
    static std::string title(const PelmMenuElement& row) {
        return std::get<PelmMenuItem>(row.value).title();
    }
    std::vector<std::string> markedRows() {
        std::vector<std::string> marked;
        for (const auto& row : rows()) {
            if (const auto* item = std::get_if<PelmMenuItem>(&row.value);
                item != nullptr && item->title().rfind("\u2713 ", 0) == 0) {
                marked.push_back(item->title());
            }
        }
        return marked;
    }
};

TEST_F(LanguageSubmenuTest, FollowingTheSystemMarksOnlyTheFirstRow) {
    store("system");
    const auto all = rows();
    ASSERT_EQ(all.size(), 2 + PelmLanguage::caseCount);
    EXPECT_EQ(title(all[0]), "\u2713 System Language (English)");
    EXPECT_TRUE(std::holds_alternative<pelm::PelmMenuDivider>(all[1].value));
    EXPECT_THAT(markedRows(), ::testing::ElementsAre("\u2713 System Language (English)"));
    EXPECT_EQ(std::get<pelm::PelmMenuSubmenu>(submenu.value).title(), "Language");
}

TEST_F(LanguageSubmenuTest, AChosenLanguageRowCarriesTheMarkOnTheNextOpening) {
    store("system");
    const auto all = rows();
    const auto sorted = PelmLanguage::sortedCases();
    std::size_t turkish = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] == PelmLanguage::tr) {
            turkish = i + 2;
        }
    }
    std::get<PelmMenuItem>(all[turkish].value).action();
    EXPECT_EQ(stored(), "tr");
    EXPECT_THAT(selected, ::testing::ElementsAre(PelmLanguage::tr));
    EXPECT_THAT(markedRows(),
                ::testing::ElementsAre("\u2713 " + PelmLanguage(PelmLanguage::tr).displayName()));
    EXPECT_EQ(title(rows()[0]), "Sistem Dili (English)");
}

TEST_F(LanguageSubmenuTest, ChoosingSystemLanguageKeepsSystemStoredEvenWhenTheHostSetsALanguage) {
    store("tr");
    std::get<PelmMenuItem>(rows()[0].value).action();
    EXPECT_EQ(stored(), "system");
    EXPECT_THAT(selected, ::testing::ElementsAre(PelmLanguage::en));
}

TEST_F(LanguageSubmenuTest, LanguageRowsFollowEnglishNamesWhateverTheInterfaceLanguage) {
    shown = PelmLanguage::tr;
    store("tr");
    const auto all = rows();
    const auto sorted = PelmLanguage::sortedCases();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string name = sorted[i].displayName();
        const std::string shownTitle = title(all[i + 2]);
        EXPECT_EQ(shownTitle.substr(shownTitle.size() - name.size()), name);
    }
}

TEST(PelmMenuElement, ItemsKeepTheirValuesAndEmptyKeysMeanNoShortcut) {
    const auto divider = PelmMenuElement::divider();
    EXPECT_FALSE(std::get<pelm::PelmMenuDivider>(divider.value).isHidden);
    const auto item = PelmMenuElement::item([] { return "Open"; }, "",
                                            pelm::menuModifiers(pelm::PelmMenuModifier::command),
                                            {}, {}, false, [] {});
    const auto& value = std::get<PelmMenuItem>(item.value);
    EXPECT_EQ(value.title(), "Open");
    EXPECT_TRUE(value.keyEquivalent.empty());
    EXPECT_FALSE(value.isEnabled);
}

}  // namespace
