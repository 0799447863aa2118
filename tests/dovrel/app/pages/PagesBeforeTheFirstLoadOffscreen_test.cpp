// The audit and profiles pages before the first live values arrive: nothing read, so no score and
// no mode's progress stands for the Mac, not even one worked out from the macOS defaults; the
// pages say the values are being read.

#include "dovrel/app/pages/AuditPageModel.h"
#include "dovrel/app/pages/ProfilesPageModel.h"
#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "tests/dovrel/app/pages/PageOffscreenTest.h"
#include "tests/dovrel/app/pages/ShownItem.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel::test_pages {
namespace {

class PagesBeforeTheFirstLoad : public PageOffscreenTest {
  protected:
    PagesBeforeTheFirstLoad() { firstReloadInSetUp_ = false; }
};

TEST_F(PagesBeforeTheFirstLoad, TheAuditAndProfilesPagesSayTheValuesAreBeingRead) {
    AuditPageModel audit;
    ProfilesPageModel profiles;
    audit.setViewModel(viewModel_.get());
    profiles.setViewModel(viewModel_.get());
    const auto hero = [&](const char* key) { return audit.hero().value(key).toString(); };
    // The home holds no value: read as absent, every tweak would stand at its macOS default and
    // the Default mode would show as fully matched.
    const auto defaultsCard = [&] { return profiles.quickModes().front().toMap(); };
    ASSERT_EQ(defaultsCard().value("id").toString(), QStringLiteral("defaults"));

    EXPECT_FALSE(audit.hero().value("hasScore").toBool());
    EXPECT_EQ(hero("score"), QStringLiteral("…"));
    EXPECT_EQ(hero("verdict"), QStringLiteral("Reading live macOS preferences…"));
    EXPECT_EQ(hero("unreadChip"), QString());
    EXPECT_FALSE(defaultsCard().value("active").toBool());
    EXPECT_EQ(defaultsCard().value("matchText").toString(), QStringLiteral("…"));

    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    EXPECT_TRUE(audit.hero().value("hasScore").toBool());
    EXPECT_NE(hero("score"), QStringLiteral("…"));
    EXPECT_NE(defaultsCard().value("matchText").toString(), QStringLiteral("…"));
}

// While the values are read, a profile card counted every tweak it names as a change to come
// ("Preview (172)") and offered to apply it, and the audit's filter chips read "(0)": no count
// stands for values nobody read, and no card applies a profile on them.
TEST_F(PagesBeforeTheFirstLoad, NoCountOrApplyStandsForValuesNotReadYet) {
    struct Case {
        const char* language;
        const char* preview;
        const char* reading;
        const char* chips[3];
    };
    const Case cases[] = {
        {"en",
         "Preview (…)",
         "Reading live macOS preferences…",
         {"Suggestions (…)", "All (…)", "Passed (…)"}},
        {"tr",
         "Değişecekler (…)",
         "Canlı macOS tercihleri okunuyor…",
         {"Öneriler (…)", "Tümü (…)", "Geçenler (…)"}},
    };
    AuditPageModel audit;
    ProfilesPageModel profiles;
    audit.setViewModel(viewModel_.get());
    profiles.setViewModel(viewModel_.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel_->setProperty("language", QString::fromLatin1(c.language));
        auto cards = profiles.quickModes();
        cards.append(profiles.workflows());
        ASSERT_EQ(cards.size(), 7);
        for (const auto& entry : cards) {
            const auto card = entry.toMap();
            SCOPED_TRACE(card.value("id").toString().toStdString());
            EXPECT_GT(card.value("diffCount").toInt(), 0);
            EXPECT_EQ(card.value("previewLabel").toString(), QString::fromUtf8(c.preview));
            EXPECT_FALSE(card.value("canApply").toBool());
            profiles.toggleDiff(card.value("id").toString());
        }
        // Unfolded, a card lists no change worked out from values not read.
        for (const auto& entry : profiles.quickModes()) {
            const auto card = entry.toMap();
            EXPECT_TRUE(card.value("unfolded").toBool());
            EXPECT_EQ(card.value("pendingHeading").toString(), QString::fromUtf8(c.reading));
            EXPECT_TRUE(card.value("diffRows").toList().isEmpty());
            EXPECT_TRUE(card.value("overflowLine").toString().isEmpty());
        }
        for (const auto& entry : profiles.quickModes() + profiles.workflows()) {
            profiles.toggleDiff(entry.toMap().value("id").toString());
        }
        const auto chips = audit.filterChips();
        ASSERT_EQ(chips.size(), 3);
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(chips[index].toMap().value("title").toString(),
                      QString::fromUtf8(c.chips[index]));
        }
    }

    // Asked all the same, the page applies nothing.
    profiles.apply(QStringLiteral("recommended"));
    EXPECT_FALSE(viewModel_->isBusy());
    EXPECT_FALSE(viewModel_->profiles().lastAppliedProfileID());

    viewModel_->setProperty("language", QStringLiteral("en"));
    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    const auto recommended = profiles.quickModes()[1].toMap();
    ASSERT_EQ(recommended.value("id").toString(), QStringLiteral("recommended"));
    EXPECT_TRUE(recommended.value("canApply").toBool());
    EXPECT_EQ(recommended.value("previewLabel").toString(),
              QStringLiteral("Preview (") +
                  QString::number(recommended.value("diffCount").toInt()) + QStringLiteral(")"));
    EXPECT_EQ(audit.filterChips()[1].toMap().value("title").toString(),
              QStringLiteral("All (") +
                  QString::number(viewModel_->audit().auditReport().findings.size()) +
                  QStringLiteral(")"));
    profiles.apply(QStringLiteral("recommended"));
    EXPECT_TRUE(viewModel_->isBusy());
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isBusy(); }));
    EXPECT_EQ(viewModel_->profiles().lastAppliedProfileID(), std::string("recommended"));
}

// The custom-profile creator before the first read showed "Modified (0)", "All Live Core (0)",
// "Save Custom Profile (0)" and told the user to switch to All Live Core while it was selected;
// a save during the read said to reload first. No count stands for values nobody read, and a
// save is told the values are being read.
TEST_F(PagesBeforeTheFirstLoad, TheProfileCreatorCountsNothingBeforeTheFirstRead) {
    struct Case {
        const char* language;
        const char* chips[3];
        const char* save;
        const char* note;
        const char* saveAnswer;
    };
    const Case cases[] = {
        {"en",
         {"Modified (…)", "Favorites ★ (…)", "All Live Core (…)"},
         "Save Custom Profile (…)",
         "Reading live macOS preferences…",
         "The live values are still being read — try again in a moment."},
        {"tr",
         {"Değiştirilenler (…)", "Favoriler ★ (…)", "Tüm Canlı Ayarlar (…)"},
         "Özel Profili Kaydet (…)",
         "Canlı macOS tercihleri okunuyor…",
         "Canlı değerler hâlâ okunuyor — birazdan yeniden deneyin."},
    };
    ProfilesPageModel profiles;
    profiles.setViewModel(viewModel_.get());
    profiles.setSelectedSource(QStringLiteral("allLiveCoreTweaks"));
    profiles.setNewProfileName(QStringLiteral("Office"));
    // The first read runs and has not ended: no event is handled before the checks.
    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(viewModel_->isLoading());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel_->setProperty("language", QString::fromLatin1(c.language));
        const auto chips = profiles.sourceChips();
        ASSERT_EQ(chips.size(), 3);
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(chips[index].toMap().value("label").toString(),
                      QString::fromUtf8(c.chips[index]));
        }
        EXPECT_EQ(profiles.texts().value("saveCreator").toString(), QString::fromUtf8(c.save));
        EXPECT_EQ(profiles.texts().value("zeroWarning").toString(), QString::fromUtf8(c.note));
        profiles.saveCreator();
        EXPECT_EQ(viewModel_->profiles().lastProfileActionStatus(), std::string(c.saveAnswer));
        EXPECT_TRUE(viewModel_->profiles().customProfiles().empty());
    }

    viewModel_->setProperty("language", QStringLiteral("en"));
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    const auto allLive = profiles.sourceChips()[2].toMap();
    EXPECT_GT(allLive.value("count").toInt(), 0);
    EXPECT_EQ(allLive.value("label").toString(),
              QStringLiteral("All Live Core (") + QString::number(allLive.value("count").toInt()) +
                  QStringLiteral(")"));
}

// During the first read the ".sh" of All Tweaks answered "No modified tweaks to export yet." as
// if the count were known, and the Profiles page's "still being read" banner stayed after the
// read had ended. Every export during a read says the values are being read, and writes
// nothing; a banner about the read goes when the read ends.
TEST_F(PagesBeforeTheFirstLoad, NothingIsExportedAsNothingWhileTheValuesAreRead) {
    struct Case {
        const char* language;
        const char* answer;
    };
    const Case cases[] = {
        {"en", "The live values are still being read — try again in a moment."},
        {"tr", "Canlı değerler hâlâ okunuyor — birazdan yeniden deneyin."},
    };
    ProfilesPageModel profiles;
    profiles.setViewModel(viewModel_.get());
    profiles.setNewProfileName(QStringLiteral("Office"));
    // The first read runs and has not ended: no event is handled before the checks.
    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(viewModel_->isLoading());
    auto& catalog = viewModel_->catalog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel_->setProperty("language", QString::fromLatin1(c.language));
        for (const char* page : {"all", "modified", "category.dock"}) {
            SCOPED_TRACE(page);
            catalog.setProperty("selectedDestination", QString::fromLatin1(page));
            catalog.exportActiveTweaksScriptToDisk();
            EXPECT_EQ(viewModel_->toastMessage(), std::string(c.answer));
            EXPECT_FALSE(viewModel_->toastIsError());
        }
        profiles.saveCreator();
        EXPECT_EQ(profiles.banner().value("text").toString(), QString::fromUtf8(c.answer));
    }
    EXPECT_TRUE(dialogs_->requests.empty()) << "a save panel was opened";

    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    EXPECT_EQ(viewModel_->profiles().lastProfileActionStatus(), std::nullopt);
    EXPECT_EQ(profiles.banner().value("kind").toString(), QStringLiteral("hidden"));
}

// The page as it is drawn before the first read: its apply buttons wait for the values.
TEST_F(PagesBeforeTheFirstLoad, TheProfileCardsApplyButtonWaitsForTheFirstRead) {
    scene_ = show(
        "import Pelm.Design\nimport Dovrel.Pages\nGroundBackground { palette: "
        "Tokens.DeepViolet; width: 1120; height: 860\nProfilesPage { anchors.fill: "
        "parent; viewModel: studio } }",
        QSize(1120, 860));
    const auto applyButton = [&] {
        return findShownItem(scene_.window->contentItem(), QStringLiteral("profileCard.apply"));
    };
    ASSERT_TRUE(test_support::processEventsUntil([&] { return applyButton() != nullptr; }));
    EXPECT_FALSE(applyButton()->isEnabled());

    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    EXPECT_TRUE(test_support::processEventsUntil([&] { return applyButton()->isEnabled(); }));
}

}  // namespace
}  // namespace dovrel::test_pages
