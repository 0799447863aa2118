#include "dovrel/app/views/TweakSidebarPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "pelmkit/ui/design/PelmSymbolTable.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

const TweakSidebarPresenter::Row& row(const std::vector<TweakSidebarPresenter::Row>& rows,
                                      const std::string& id) {
    for (const auto& candidate : rows) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    ADD_FAILURE() << "no row " << id;
    return rows.front();
}

TEST(TweakSidebarPresenter, BadgesCountAndHighlightAsTheRowsSay) {
    using Counts = TweakSidebarPresenter::Counts;
    Counts quiet;
    quiet.catalogSize = 198;
    quiet.auditScore = 100;
    quiet.categoryTotal[0] = 17;
    quiet.builtInProfiles = 7;
    quiet.companions = 21;
    Counts busy = quiet;
    busy.auditScore = 99;
    busy.favorites = 2;
    busy.modified = 5;
    busy.categoryModified[0] = 3;
    busy.customProfiles = 2;
    busy.appsWithOverrides = 2;
    busy.uninstalledCompanions = 3;
    busy.snapshots = 4;
    Counts unscanned = quiet;
    unscanned.companions = 0;
    // Nothing could be read: no audit score, and nobody knows what was modified.
    Counts unread = quiet;
    unread.auditScore = 0;
    unread.auditHasScore = false;
    unread.unread = 193;
    Counts partlyRead = busy;
    partlyRead.unread = 26;
    // Before the first live values arrive: whatever the counts say stands for nothing yet.
    Counts loading = busy;
    loading.liveValuesLoaded = false;

    struct Case {
        const char* name;
        Counts counts;
        std::string id;
        std::string badge;
        bool highlighted;
    };
    const Case cases[] = {
        {"catalog", quiet, "all", "198", false},
        {"full audit", quiet, "audit", "100%", false},
        {"imperfect audit", busy, "audit", "99%", true},
        {"no favourites", quiet, "favorites", "0", false},
        {"favourites", busy, "favorites", "2", true},
        {"nothing modified", quiet, "modified", "0", false},
        {"audit without a score", unread, "audit", "?", true},
        {"audit over what could be read", partlyRead, "audit", "99%", true},
        {"nothing known to be modified, some values unread", unread, "modified", "?", true},
        {"modified, some values unread", partlyRead, "modified", "5", true},
        {"audit before the first load", loading, "audit", "…", false},
        {"modified before the first load", loading, "modified", "…", false},
        {"category before the first load", loading, "category.dock", "17", false},
        {"favourites before the first load", loading, "favorites", "2", true},
        {"category untouched", quiet, "category.dock", "17", false},
        {"category modified", busy, "category.dock", "3/17", true},
        {"built-in profiles", quiet, "profiles", "7", false},
        {"custom profiles", busy, "profiles", "9", true},
        {"no overrides", quiet, "perApp", "", false},
        {"overrides", busy, "perApp", "2", true},
        {"suite installed", quiet, "systemApps", "21", false},
        {"suite before the scan", unscanned, "systemApps", "0", false},
        {"suite missing", busy, "systemApps", "+3", true},
        {"no snapshots", quiet, "snapshots", "", false},
        {"snapshots never highlight", busy, "snapshots", "4", false},
        {"Wi-Fi", busy, "wifiQR", "", false},
    };
    for (const auto& c : cases) {
        const auto rows = TweakSidebarPresenter::sidebarRows(c.counts, PelmLanguage::en);
        const auto& found = row(rows, c.id);
        EXPECT_EQ(found.badge, c.badge) << c.name;
        EXPECT_EQ(found.highlighted, c.highlighted) << c.name;
    }
}

TEST(TweakSidebarPresenter, RowsComeInThreeSectionsInTheirOrder) {
    const auto rows = TweakSidebarPresenter::sidebarRows({}, PelmLanguage::en);
    ASSERT_EQ(rows.size(), 4u + 12u + 6u);
    EXPECT_EQ(rows[0].id, "all");
    EXPECT_EQ(rows[4].id, "category.dock");
    EXPECT_EQ(rows[4].section, 1);
    EXPECT_EQ(rows[16].id, "profiles");
    EXPECT_EQ(rows.back().id, "versionAndLogs");
}

// The rows come from the page table: every row's symbol is one the design draws, and its title
// is the table's in the language shown.
TEST(TweakSidebarPresenter, RowsShowThePageTablesSymbolsAndTitles) {
    const auto& pages = TweakSidebarDestination::sidebarOrder();
    for (const auto language : {PelmLanguage::en, PelmLanguage::tr}) {
        const auto rows = TweakSidebarPresenter::sidebarRows({}, language);
        ASSERT_EQ(rows.size(), pages.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            SCOPED_TRACE(rows[index].id);
            const auto title = pages[index].title();
            EXPECT_EQ(rows[index].id, pages[index].id());
            EXPECT_EQ(rows[index].symbol, pages[index].symbol());
            EXPECT_TRUE(pelm::PelmSymbolTable::codePoint(rows[index].symbol).has_value());
            EXPECT_EQ(rows[index].title.toStdString(),
                      std::string(language == PelmLanguage::en ? title.en : title.tr));
        }
    }
}

TEST(TweakSidebarPresenter, TitlesAndCaptionsFollowTheLanguage) {
    const auto en = TweakSidebarPresenter::sidebarRows({}, PelmLanguage::en);
    const auto tr = TweakSidebarPresenter::sidebarRows({}, PelmLanguage::tr);
    for (std::size_t i = 0; i < en.size(); ++i) {
        // Some category names ("Dock") are the same in both languages.
        if (en[i].section != 1) {
            EXPECT_NE(en[i].title, tr[i].title) << en[i].id;
        }
    }
    EXPECT_EQ(tr[5].title.toStdString(), "Finder");
    EXPECT_NE(en[6].title, tr[6].title);
    EXPECT_EQ(TweakSidebarPresenter::sidebarTexts(PelmLanguage::tr).at("categories").toStdString(),
              "KATEGORİLER");
    EXPECT_EQ(
        TweakSidebarPresenter::sidebarTexts(PelmLanguage::tr).at("restart.cfprefsd").toStdString(),
        "cfprefsd Önbelleğini Yenile");
}

QVariantMap rowWithId(const QVariantList& rows, const QString& id) {
    for (const auto& row : rows) {
        const QVariantMap map = row.toMap();
        if (map.value(QStringLiteral("id")).toString() == id) {
            return map;
        }
    }
    ADD_FAILURE() << "no row " << id.toStdString();
    return {};
}

// Each of the sidebar's rows reads `rows`: they are worked out once per change of the view
// model's state and kept, and a signal that changes nothing the sidebar shows announces nothing.
class TweakSidebarPresenterOverViewModel : public test_support::StudioViewModelFixture {};

TEST_F(TweakSidebarPresenterOverViewModel,
       RowsAreKeptBetweenChangesAndAnnouncedOnlyWhenTheyDiffer) {
    TweakSidebarPresenter presenter;
    int rowChanges = 0;
    int viewModelChanges = 0;
    QObject::connect(&presenter, &TweakSidebarPresenter::rowsChanged, [&] { ++rowChanges; });
    QObject::connect(&presenter, &TweakSidebarPresenter::viewModelChanged,
                     [&] { ++viewModelChanges; });
    auto& model = viewModel();
    presenter.setViewModelObject(&model);
    EXPECT_EQ(viewModelChanges, 1);
    EXPECT_EQ(rowChanges, 1);  // the catalog's counts replace the empty ones
    EXPECT_EQ(presenter.rows().constData(), presenter.rows().constData());
    EXPECT_EQ(presenter.rows().size(), 22);

    const QVariantList before = presenter.rows();
    emit model.catalog().catalogViewChanged();
    emit model.snapshots().snapshotsChanged();
    EXPECT_EQ(rowChanges, 1);
    EXPECT_EQ(presenter.rows().constData(), before.constData());

    const auto& firstTweak = model.catalog().catalogState().catalog->front();
    model.catalog().toggleFavorite(firstTweak.id);
    EXPECT_EQ(rowChanges, 2);
    EXPECT_EQ(rowWithId(presenter.rows(), QStringLiteral("favorites")).value("badge").toString(),
              QStringLiteral("1"));

    presenter.setViewModelObject(&model);
    EXPECT_EQ(viewModelChanges, 1);  // the same view model again: nothing to follow anew
    presenter.setViewModelObject(nullptr);
    EXPECT_EQ(viewModelChanges, 2);
    EXPECT_EQ(rowWithId(presenter.rows(), QStringLiteral("favorites")).value("badge").toString(),
              QStringLiteral("0"));
}

}  // namespace
}  // namespace dovrel
