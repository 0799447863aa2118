// Every page loads over the real view model (a temporary home, the `defaults` stand-in) on Qt's
// offscreen platform without a QML warning, in English and Turkish, and its main actions run
// through the page's own buttons. DOVREL_PAGES_SCREENSHOTS names a folder to keep each page's
// picture in for a look.

#include "dovrel/app/pages/AuditPageModel.h"
#include "dovrel/app/pages/CompanionsPageModel.h"
#include "dovrel/app/pages/PerAppPageModel.h"
#include "dovrel/app/pages/ProfilesPageModel.h"
#include "dovrel/app/pages/SnapshotsPageModel.h"
#include "dovrel/app/pages/WiFiQRPageModel.h"
#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/dovrel/app/pages/PageOffscreenTest.h"
#include "tests/dovrel/app/pages/ShownItem.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QQmlContext>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;

class PagesOffscreen : public test_pages::PageOffscreenTest {
  protected:
    Scene& open(const char* page) {
        // On the Studio's ground, as the window shows it.
        scene_ = show(
            "import Pelm.Design\nimport Dovrel.Pages\nGroundBackground { palette: "
            "Tokens.DeepViolet; width: 1120; height: 860\n" +
                QByteArray(page) + " { anchors.fill: parent; viewModel: studio } }",
            QSize(1120, 860));
        QCoreApplication::processEvents();
        return scene_;
    }

    static QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
        return test_pages::findShownItem(item, objectName);
    }
    QQuickItem* item(const char* objectName) const {
        return findItem(scene_.window ? scene_.window->contentItem() : nullptr,
                        QString::fromLatin1(objectName));
    }

    // Clicks a control of the page as a user would: its clicked handler runs.
    void click(const char* objectName) {
        QObject* control = item(objectName);
        ASSERT_NE(control, nullptr) << objectName;
        ASSERT_TRUE(control->property("enabled").toBool()) << objectName;
        QMetaObject::invokeMethod(control, "clicked");
        QCoreApplication::processEvents();
    }

    QObject* model(const char* objectName) const { return scene_.find<QObject>(objectName); }

    void keepScreenshot(const std::string& name) {
        const char* folder = std::getenv("DOVREL_PAGES_SCREENSHOTS");
        const auto image = scene_.grab();
        EXPECT_FALSE(image.isNull());
        if (folder) {
            image.save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
        }
    }

    bool waitIdle() {
        return test_support::processEventsUntil([&] {
            return !viewModel_->isBusy() && !viewModel_->isLoading() &&
                   !viewModel_->audit().isRunningAudit() && !viewModel_->perApp().isBusyPerApp() &&
                   !viewModel_->perApp().isLoadingInstalledApps();
        });
    }

    // The per-application page over the one application written into the applications folder,
    // once its scan has ended.
    void openPerAppPageWithOneApplication() {
        open("PerAppPage");
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->perApp().installedApps().size() == 1; }));
        ASSERT_TRUE(waitIdle());
    }
};

TEST_F(PagesOffscreen, EveryPageLoadsInBothLanguagesWithoutWarnings) {
    const char* pages[] = {"ProfilesPage", "SnapshotsPage",  "AuditPage",
                           "PerAppPage",   "CompanionsPage", "WiFiQRPage"};
    viewModel_->wifi().setWifiSSIDText(QStringLiteral("Guest Çay"));
    viewModel_->wifi().setWifiPasswordText(QStringLiteral("hunter2"));
    for (const char* language : {"en", "tr"}) {
        viewModel_->setLanguageCode(QString::fromLatin1(language));
        for (const char* page : pages) {
            open(page);
            ASSERT_NE(scene_.item(), nullptr) << page;
            ASSERT_TRUE(waitIdle());
            keepScreenshot(std::string(page) + "-" + language);
        }
    }
}

// A page re-derives once for each change of what it reads and never for what it does not read;
// a copy of the engine's state, which assigns several properties in turn, re-derives each page
// that reads any of them once, after the copy.
TEST_F(PagesOffscreen, APageReDerivesOnceForWhatItReadsAndNeverForWhatItDoesNot) {
    AuditPageModel audit;
    CompanionsPageModel companions;
    PerAppPageModel perApp;
    ProfilesPageModel profiles;
    SnapshotsPageModel snapshots;
    WiFiQRPageModel wifi;
    const std::vector<std::pair<const char*, PageModelBase*>> pages{
        {"audit", &audit},       {"companions", &companions}, {"perApp", &perApp},
        {"profiles", &profiles}, {"snapshots", &snapshots},   {"wifi", &wifi}};
    std::map<std::string, int> changes;
    for (const auto& [name, page] : pages) {
        page->setViewModel(viewModel_.get());
        QObject::connect(page, &PageModelBase::changed,
                         [&changes, name = name] { ++changes[name]; });
    }
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return !viewModel_->perApp().isLoadingInstalledApps(); }));
    const auto flip = [this] {
        const auto* autohide = TweakCatalog::tweak("dock.autohide");
        const bool on =
            viewModel_->catalog().catalogState().effectiveValue(*autohide).boolValue() == true;
        viewModel_->catalog().applyValue(TweakValue::makeBool(!on), *autohide, false);
        ASSERT_TRUE(test_support::processEventsUntil([&] {
            return viewModel_->catalog().catalogState().liveValue(*autohide) ==
                   TweakValue::makeBool(!on);
        }));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::map<std::string, int> expected;
    };
    const Case cases[] = {
        {"the pending services, which no page reads",
         [this] { emit viewModel_->catalog().pendingRestartsChanged(); },
         {}},
        {"the live values",
         [this] { emit viewModel_->catalog().liveValuesChanged(); },
         {{"profiles", 1}, {"snapshots", 1}}},
        {"the Wi-Fi form", [this] { viewModel_->wifi().setWifiSSIDText("Office"); }, {{"wifi", 1}}},
        {"one value changed through the engine",
         flip,
         {{"audit", 1}, {"profiles", 1}, {"snapshots", 1}}},
        {"the language",
         [this] { viewModel_->setLanguage(pelm::PelmLanguage::tr); },
         {{"audit", 1},
          {"companions", 1},
          {"perApp", 1},
          {"profiles", 1},
          {"snapshots", 1},
          {"wifi", 1}}},
    };
    for (const auto& testCase : cases) {
        changes.clear();
        testCase.change();
        EXPECT_EQ(changes, testCase.expected) << testCase.name;
    }
}

// The profile is made of two starred tweaks: its apply runs through the real `defaults` stand-in,
// and one of every live tweak took long enough to reach the stop on a busy machine.
TEST_F(PagesOffscreen, ProfilesCreateEditAndApplyACustomProfile) {
    viewModel_->catalog().setFavoriteTweakIDs({"dock.autohide", "finder.show-pathbar"});
    open("ProfilesPage");
    click("profilesPage.builderToggle");
    auto* page = model("profilesPage.model");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->property("creatorExpanded").toBool());
    page->setProperty("newProfileName", QStringLiteral("Night Desk"));
    page->setProperty("selectedSource", QStringLiteral("favoriteTweaks"));
    click("profilesPage.creator.save");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->profiles().customProfiles().size() == 1; }));
    EXPECT_EQ(viewModel_->profiles().customProfiles().at(0).values.size(), 2u);
    EXPECT_FALSE(page->property("creatorExpanded").toBool());
    EXPECT_EQ(page->property("newProfileName").toString(), QString());
    QCoreApplication::processEvents();

    const auto id = QString::fromStdString(viewModel_->profiles().customProfiles().at(0).id);
    QMetaObject::invokeMethod(page, "beginEditing", Q_ARG(QString, id));
    QCoreApplication::processEvents();
    page->setProperty("editName", QStringLiteral("Night Desk 2"));
    click("profileEdit.save");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->profiles().customProfiles().at(0).nameEN == "Night Desk 2"; }));
    EXPECT_EQ(page->property("editingProfileID").toString(), QString());

    viewModel_->profiles().dismissActionStatus();
    QMetaObject::invokeMethod(page, "apply", Q_ARG(QString, id));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(viewModel_->profiles().lastProfileActionStatus().has_value());
    EXPECT_TRUE(
        viewModel_->profiles().lastProfileActionStatus()->starts_with("Applied 'Night Desk 2'"))
        << *viewModel_->profiles().lastProfileActionStatus();
    QCoreApplication::processEvents();
    keepScreenshot("ProfilesPage-after-apply");
}

// A custom profile's card is kept while the view model changes around it: the name field of
// its edit form keeps the keyboard focus and what was typed, though the card's own match and
// pending changes follow the new live values.
TEST_F(PagesOffscreen, ACardBeingEditedKeepsFocusAndTypedTextThroughAViewModelChange) {
    ASSERT_TRUE(viewModel_->profiles().createCustomProfile("Desk", "", "star.fill",
                                                           CustomProfileSource::allLiveCoreTweaks));
    open("ProfilesPage");
    click("profileCard.edit");
    QPointer<QQuickItem> field = item("profileEdit.name");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    for (const QChar character : QStringLiteral(" Draft")) {
        const QString text(character);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(scene_.window.get(), &press);
        QCoreApplication::sendEvent(scene_.window.get(), &release);
    }
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("Desk Draft"));

    const auto id = QString::fromStdString(viewModel_->profiles().customProfiles().at(0).id);
    QPointer<QQuickItem> card = item(("profileCard." + id.toStdString()).c_str());
    ASSERT_NE(card, nullptr);
    const auto before = card->property("profile").toMap();
    // A change the form has nothing to do with: one live value, written through the engine.
    viewModel_->catalog().applyValue(QStringLiteral("dock.magnification"), true, false);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return card && card->property("profile").toMap() != before;
    })) << "the card did not follow the live value";
    EXPECT_NE(card->property("profile").toMap().value("diffCount"), before.value("diffCount"));

    ASSERT_FALSE(field.isNull()) << "the edit form was made anew";
    EXPECT_EQ(field, item("profileEdit.name"));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Desk Draft"));
    auto* page = model("profilesPage.model");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("editingProfileID").toString(), id);
    EXPECT_EQ(page->property("editName").toString(), QStringLiteral("Desk Draft"));
    keepScreenshot("ProfilesPage-editing");
}

TEST_F(PagesOffscreen, SnapshotsTakeExportImportAndRestore) {
    open("SnapshotsPage");
    auto* page = model("snapshotsPage.model");
    ASSERT_NE(page, nullptr);
    // A blank name is refused and keeps the notes.
    page->setProperty("snapshotNotes", QStringLiteral("before the demo"));
    click("snapshotsPage.save");
    EXPECT_EQ(page->property("snapshotNotes").toString(), QStringLiteral("before the demo"));

    page->setProperty("snapshotName", QStringLiteral("Demo Setup"));
    click("snapshotsPage.save");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->snapshots().snapshots().size() == 1; }));
    EXPECT_EQ(page->property("snapshotName").toString(), QString());
    // The list makes the row when it next lays itself out.
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item("snapshotsPage.row.Demo Setup") != nullptr; }));

    const auto file = home_.root() / "demo.dovrel.json";
    dialogs_->answer = file;
    click("snapshotsPage.export");
    ASSERT_TRUE(test_support::processEventsUntil([&] { return fs::exists(file); }));

    dialogs_->answer = file;
    click("snapshotsPage.import");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->snapshots().snapshots().size() == 2; }));

    click("snapshotsPage.restore");
    ASSERT_TRUE(waitIdle());
    keepScreenshot("SnapshotsPage-after-restore");
}

// A saved snapshot was listed under "Saved Snapshots (0)" beside the text for no snapshots, also
// on the page opened again, until a busy operation came by.
TEST_F(PagesOffscreen, ASavedSnapshotIsCountedInBothLanguages) {
    struct Case {
        const char* language;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"en", "snap one", "Saved Snapshots (1)"},
        {"tr", "ikinci", "Kayıtlı Anlık Görüntüler (2)"},
    };
    const auto listTitle = [&] {
        auto* title = item("snapshotsPage.listTitle");
        return title ? title->property("text").toString() : QString();
    };
    std::size_t saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel_->setProperty("language", QString::fromLatin1(c.language));
        open("SnapshotsPage");
        auto* page = model("snapshotsPage.model");
        ASSERT_NE(page, nullptr);
        page->setProperty("snapshotName", QString::fromUtf8(c.name));
        click("snapshotsPage.save");
        ++saved;
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->snapshots().snapshots().size() == saved; }));
        const auto row = "snapshotsPage.row." + std::string(c.name);
        ASSERT_TRUE(test_support::processEventsUntil([&] { return item(row.c_str()) != nullptr; }));
        EXPECT_EQ(listTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->property("snapshotCount").toInt(), static_cast<int>(saved));
        EXPECT_EQ(item("snapshotsPage.listEmpty"), nullptr);
        keepScreenshot(std::string("SnapshotsPage-saved-") + c.language);

        // The page made again counts the same.
        open("SnapshotsPage");
        ASSERT_TRUE(test_support::processEventsUntil([&] { return item(row.c_str()) != nullptr; }));
        EXPECT_EQ(listTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(item("snapshotsPage.listEmpty"), nullptr);
    }
}

// Every row of the snapshot list was an item of its own, all made when the page opened: 3,000
// snapshots froze the window for seconds and took gigabytes. The list now makes the rows it shows
// and those it is scrolled to.
TEST_F(PagesOffscreen, ALargeSnapshotListMakesOnlyTheRowsItShows) {
    constexpr int kSnapshots = 1000;
    {
        nlohmann::json list = nlohmann::json::array();
        const auto start = std::chrono::system_clock::now() - std::chrono::hours(24);
        for (int index = 0; index < kSnapshots; ++index) {
            TweakSnapshot snapshot{
                Uuid::random(),
                "Snapshot " + std::to_string(index + 1),
                std::chrono::floor<std::chrono::seconds>(start + std::chrono::minutes(index)),
                std::nullopt,
                {}};
            for (const auto& tweak : TweakCatalog::executableTweaks()) {
                snapshot.entries[tweak.id] = tweak.recommendedValue;
            }
            list.push_back(snapshot);
        }
        const auto folder = TweakSnapshotStore::defaultBaseDirectory();
        fs::create_directories(folder);
        std::ofstream(folder / "snapshots.json") << list.dump(2);
    }
    // What the data-changed signal of another process's write leads to.
    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(viewModel_->snapshots().snapshots().size(), static_cast<std::size_t>(kSnapshots));

    open("SnapshotsPage");
    auto* page = model("snapshotsPage.model");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("snapshotCount").toInt(), kSnapshots);
    // The newest first.
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item("snapshotsPage.row.Snapshot 1000") != nullptr; }));
    const auto rowItems = [this] {
        int rows = 0;
        const std::function<void(QQuickItem*)> count = [&](QQuickItem* at) {
            const QString name = at->objectName();
            rows += name.startsWith(QStringLiteral("snapshotsPage.row.")) &&
                            name != QStringLiteral("snapshotsPage.row.detail")
                        ? 1
                        : 0;
            for (QQuickItem* child : at->childItems()) {
                count(child);
            }
        };
        count(scene_.window->contentItem());
        return rows;
    };
    EXPECT_GT(rowItems(), 0);
    EXPECT_LT(rowItems(), 40);

    // Scrolled to its end, the list makes the oldest snapshot's row and the history card.
    auto* list = item("snapshotsPage.list");
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item("snapshotsPage.row.Snapshot 1") != nullptr; }));
    EXPECT_EQ(item("snapshotsPage.row.Snapshot 1000"), nullptr);
    EXPECT_LT(rowItems(), 40);
    keepScreenshot("SnapshotsPage-1000-at-the-end");
}

TEST_F(PagesOffscreen, AuditRunsAndAppliesTheSelectedFindings) {
    open("AuditPage");
    click("auditPage.run");
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(viewModel_->audit().lastAuditSummary().has_value());
    const auto before = viewModel_->audit().auditReport().actionableFindings().size();
    ASSERT_GT(before, 0U);
    click("auditPage.apply");
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return viewModel_->audit().lastAuditSummary()->find("Applied") != std::string::npos;
    }));
    ASSERT_TRUE(waitIdle());
    EXPECT_LT(viewModel_->audit().auditReport().actionableFindings().size(), before);
    keepScreenshot("AuditPage-after-apply");
}

// "High Impact Only" leaves a partial selection, which the third button completes; once no high
// impact suggestion is left, no chip counts zero of them.
TEST_F(PagesOffscreen, AuditSelectionButtonsAndTheHighImpactChipFollowTheCounts) {
    open("AuditPage");
    click("auditPage.run");
    ASSERT_TRUE(waitIdle());
    const auto& audit = viewModel_->audit();
    const auto high = static_cast<std::size_t>(audit.auditReport().highImpactActionableCount());
    const auto actionable = audit.auditReport().actionableFindings().size();
    ASSERT_GE(high, 1U);
    ASSERT_LT(high, actionable);
    const auto shownText = [this](const char* name) {
        QQuickItem* found = item(name);
        return found != nullptr ? found->property("text").toString().toStdString()
                                : std::string("<not shown>");
    };
    EXPECT_EQ(shownText("auditPage.highChip"), std::to_string(high) + " high impact");
    EXPECT_EQ(shownText("auditPage.third"), "Clear Selection");

    click("auditPage.highImpact");
    EXPECT_EQ(shownText("auditPage.apply"), "Apply Selected (" + std::to_string(high) + ")");
    EXPECT_EQ(shownText("auditPage.third"), "Select All");
    click("auditPage.third");
    EXPECT_EQ(shownText("auditPage.apply"), "Apply Selected (" + std::to_string(actionable) + ")");
    EXPECT_EQ(shownText("auditPage.third"), "Clear Selection");
    click("auditPage.third");
    EXPECT_EQ(shownText("auditPage.apply"), "Select All Suggestions");
    EXPECT_EQ(shownText("auditPage.third"), "Select All");

    click("auditPage.highImpact");
    click("auditPage.apply");
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return !viewModel_->isBusy() && audit.auditReport().highImpactActionableCount() == 0;
    }));
    ASSERT_TRUE(waitIdle());
    ASSERT_FALSE(audit.auditReport().actionableFindings().empty());
    EXPECT_EQ(shownText("auditPage.highChip"), "<not shown>");
    EXPECT_NE(shownText("auditPage.suggestions"), "<not shown>");
    keepScreenshot("AuditPage-after-high-impact");
}

// With no `defaults` program the audit judged nothing, and the page called it a 100 or a 0 with
// a grade. Now it has no score and no grade, says how many values could not be read, and the
// live audit's summary says there is no score, as an error.
TEST_F(PagesOffscreen, AnAuditWithoutReadableValuesHasNoScoreOrGrade) {
    struct Case {
        pelm::PelmLanguage language;
        std::string verdict;
        std::string unreadChip;
        std::string summaryStart;
    };
    const Case cases[] = {
        {pelm::PelmLanguage::en, "No score — the values could not be read", " could not be read",
         "⚠ No score — could not read any of the "},
        {pelm::PelmLanguage::tr, "Skor yok — değerler okunamadı", " okunamadı",
         "⚠ Skor yok — denetimin baktığı "},
    };
    const test_support::ScopedEnvironmentVariable missing("DOVREL_DEFAULTS_EXECUTABLE",
                                                          "/nonexistent/defaults");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue());
        viewModel_->setLanguage(c.language);
        open("AuditPage");
        click("auditPage.run");
        ASSERT_TRUE(waitIdle());
        const auto& report = viewModel_->audit().auditReport();
        ASSERT_FALSE(report.hasScore());
        const auto textOf = [this](const char* name) {
            QQuickItem* found = item(name);
            return found != nullptr ? found->property("text").toString().toStdString()
                                    : std::string("<not shown>");
        };
        EXPECT_EQ(textOf("auditPage.score"), "—");
        EXPECT_EQ(item("auditPage.grade"), nullptr) << "a grade without a score";
        EXPECT_EQ(item("auditPage.suggestions"), nullptr);
        EXPECT_EQ(textOf("auditPage.verdict"), c.verdict);
        EXPECT_EQ(textOf("auditPage.unread"), std::to_string(report.unreadCount()) + c.unreadChip);
        ASSERT_TRUE(viewModel_->audit().lastAuditSummary().has_value());
        EXPECT_TRUE(viewModel_->audit().lastAuditSummary()->starts_with(c.summaryStart))
            << *viewModel_->audit().lastAuditSummary();
        EXPECT_TRUE(viewModel_->toastIsError());
        keepScreenshot(std::string("AuditPage-no-score-") + std::string(c.language.rawValue()));
    }
}

TEST_F(PagesOffscreen, PerAppSetsAndResetsAnOverride) {
    pelm::testing::writeBundle(applications_, "Editor", "com.example.editor", "Editor");
    openPerAppPageWithOneApplication();
    QCoreApplication::processEvents();
    // "Rapid Key Repeat" writes ApplePressAndHoldEnabled false.
    click("perAppPage.chip.ApplePressAndHoldEnabled.1");
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        const auto entry = viewModel_->perApp().perAppStates().find("com.example.editor");
        return entry != viewModel_->perApp().perAppStates().end() &&
               entry->second.pressAndHoldEnabled == false;
    }));
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    keepScreenshot("PerAppPage-after-override");
    EXPECT_EQ(item("perAppPage.sandboxNotice"), nullptr);
    click("perAppPage.resetAll");
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return !viewModel_->perApp().perAppStates().at("com.example.editor").hasAnyOverride();
    }));
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    // Nothing left to reset.
    ASSERT_NE(item("perAppPage.resetAll"), nullptr);
    EXPECT_FALSE(item("perAppPage.resetAll")->isEnabled());
}

// Launch App starts the application through the Studio's workspace, as the suite's Open does, and
// says so when it cannot be started (a bundle without its program). It used to start the
// program itself and say nothing when that failed.
TEST_F(PagesOffscreen, PerAppLaunchSaysWhenTheAppCouldNotBeStarted) {
    const auto bundle =
        pelm::testing::writeBundle(applications_, "Editor", "com.example.editor", "Editor");
    openPerAppPageWithOneApplication();
    click("perAppPage.launch");
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !workspace_->calls().empty(); }));
    EXPECT_EQ(workspace_->calls(), std::vector<std::string>{"application:" + bundle.string()});

    const std::string reason = "Could not start 'Editor.app'.";
    workspace_->failLaunchesWith(reason);
    click("perAppPage.launch");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->toastMessage() == std::optional<std::string>(reason); }));
    EXPECT_TRUE(viewModel_->toastIsError());
}

// An application whose preferences lie in a protected container is named in a notice before
// any change is tried.
TEST_F(PagesOffscreen, PerAppWarnsOfAProtectedContainer) {
    pelm::testing::writeBundle(applications_, "Safari", "com.apple.Safari", "Safari");
    viewModel_->setLanguageCode(QStringLiteral("tr"));
    openPerAppPageWithOneApplication();
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item("perAppPage.sandboxNotice") != nullptr; }));
    const auto* notice =
        findItem(item("perAppPage.sandboxNotice"), "perAppPage.sandboxNotice.text");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("text").toString(),
              QStringLiteral("'Safari' tercihlerini macOS TCC korumalı konteynerinde saklar — "
                             "değiştirmek için Tam Disk Erişimi gerekir."));
}

// Safari's overrides, written with Full Disk Access and looked at without it: the page shows them
// as unknown with the reason, counts Safari neither as customized nor as not, and offers no
// command that would claim what it holds.
TEST_F(PagesOffscreen, PerAppShowsOverridesItCouldNotReadAsUnknown) {
    pelm::testing::writeBundle(applications_, "Safari", "com.apple.Safari", "Safari");
    pelm::testing::writeBundle(applications_, "Editor", "com.example.editor", "Editor");
    // Written as `DOVREL_FULL_DISK_ACCESS=1 defaults write …` would; the Studio has no access.
    const auto granted = test_support::isolatedEnvironment(home_.home(), home_.preferences(),
                                                           {"DOVREL_FULL_DISK_ACCESS=1"});
    for (const std::vector<std::string>& write :
         {std::vector<std::string>{"write", "com.apple.Safari", "AppleLanguages", "-array", "tr"},
          std::vector<std::string>{"write", "com.apple.Safari", "NSAppSleepDisabled", "-bool",
                                   "true"}}) {
        const auto result = test_support::runProgram(test_support::defaultsStandinPath(), write,
                                                     granted, home_.root());
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }
    struct Case {
        const char* language;
        const char* scanStatus;
        const char* customizedPill;
        const char* notice;
        const char* commandText;
    };
    const Case cases[] = {
        {"en", "✓ Found 2 installed apps (0 with active overrides, 1 not read).",
         "Customized (0, 1 unknown)",
         "The overrides of 'Safari' could not be read, so none is shown: Full Disk Access is "
         "needed to read it.",
         "Unknown (not read)"},
        {"tr", "✓ 2 kurulu uygulama tarandı (0 uygulamada özel ayar var, 1 uygulama okunamadı).",
         "Özelleştirilen (0, 1 bilinmiyor)",
         "'Safari' özel ayarları okunamadı, bu yüzden hiçbiri gösterilmiyor: Okumak için Tam "
         "Disk Erişimi gerekir.",
         "Bilinmiyor (okunamadı)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel_->setLanguageCode(QString::fromLatin1(c.language));
        open("PerAppPage");
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->perApp().installedApps().size() == 2; }));
        ASSERT_TRUE(waitIdle());
        click("perAppPage.refresh");
        ASSERT_TRUE(waitIdle());
        QMetaObject::invokeMethod(model("perAppPage.model"), "selectApp",
                                  Q_ARG(QString, QStringLiteral("com.apple.Safari")));
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return item("perAppPage.unreadNotice") != nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(item("perAppPage.customizedPill")->property("text").toString(),
                  QString::fromUtf8(c.customizedPill));
        EXPECT_EQ(findItem(item("perAppPage.unreadNotice"),
                           QStringLiteral("perAppPage.unreadNotice.text"))
                      ->property("text")
                      .toString(),
                  QString::fromUtf8(c.notice));
        EXPECT_EQ(viewModel_->perApp().lastPerAppActionStatus(), c.scanStatus);
        EXPECT_EQ(item("perAppPage.activeBadge"), nullptr);
        ASSERT_NE(item("perAppPage.unknownBadge"), nullptr);
        // Neither a chip nor a command claims a value: not System Default, not a delete.
        for (const char* chip :
             {"perAppPage.chip.AppleLanguages.0", "perAppPage.chip.NSAppSleepDisabled.0",
              "perAppPage.chip.NSAppSleepDisabled.1"}) {
            ASSERT_NE(item(chip), nullptr) << chip;
            EXPECT_FALSE(item(chip)->property("selected").toBool()) << chip;
        }
        const auto* command = findItem(item("perAppPage.card.NSAppSleepDisabled"),
                                       QStringLiteral("perAppPage.command"));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->property("text").toString(), QString::fromUtf8(c.commandText));
        EXPECT_FALSE(item("perAppPage.copy.NSAppSleepDisabled")->isEnabled());
        // Overrides that may be there may be reset (the container then refuses it).
        EXPECT_TRUE(item("perAppPage.resetAll")->isEnabled());
        keepScreenshot(std::string("PerAppPage-unread-") + c.language);
        // As wide as the page is in the smallest window: the badge stands beside the whole
        // name, not over it.
        scene_.window->contentItem()->childItems().constFirst()->setWidth(791);
        keepScreenshot(std::string("PerAppPage-unread-narrow-") + c.language);
        const QQuickItem* name = item("perAppPage.selectedName");
        const QQuickItem* badge = item("perAppPage.unknownBadge");
        const QRectF written = name->mapRectToScene(
            QRectF(0, 0, name->property("contentWidth").toReal(), name->height()));
        EXPECT_FALSE(written.intersects(badge->mapRectToScene(badge->boundingRect())))
            << "the badge covers the name";
    }
}

// "Refresh Apps" shows what is on disk now, through the real stand-in: Notes' override removed
// from the command line no longer counts, and Preview's preference file with a FIFO in its place
// is unknown at once, with the reason the inspector gives, until the file is mended. The toast,
// the Customized pill and the badges agree after every refresh. Notes kept its badge "1" and was
// counted in the toast and the pill, and Preview counted as holding no override, then kept "?".
TEST_F(PagesOffscreen, PerAppRefreshShowsWhatIsOnDiskNow) {
    pelm::testing::writeBundle(applications_, "Notes", "com.apple.Notes", "Notes");
    pelm::testing::writeBundle(applications_, "Preview", "com.apple.Preview", "Preview");
    const auto environment = test_support::isolatedEnvironment(home_.home(), home_.preferences());
    const auto defaults = [&](const std::vector<std::string>& arguments) {
        const auto result = test_support::runProgram(test_support::defaultsStandinPath(), arguments,
                                                     environment, home_.root());
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    };
    defaults({"write", "com.apple.Notes", "NSAppSleepDisabled", "-bool", "true"});
    open("PerAppPage");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->perApp().installedApps().size() == 2; }));
    ASSERT_TRUE(waitIdle());
    // The row's badge as drawn: "none" when it is hidden.
    const auto rowBadge = [&](const char* bundle) {
        const QQuickItem* count =
            item((std::string("perAppPage.app.") + bundle + ".count").c_str());
        if (count == nullptr) {
            return QStringLiteral("none");
        }
        return count->childItems().value(0)->property("text").toString();
    };
    const fs::path preview = home_.preferences() / "com.apple.Preview.plist";
    struct Step {
        std::function<void()> change;
        const char* status;
        const char* customizedPill;
        const char* notesBadge;
        const char* previewBadge;
    };
    const Step steps[] = {
        {[] {}, "✓ Found 2 installed apps (1 with active overrides).", "Customized (1)", "1",
         "none"},
        {[&] {
             defaults({"delete", "com.apple.Notes", "NSAppSleepDisabled"});
             ASSERT_EQ(::mkfifo(preview.c_str(), 0600), 0);
         },
         "✓ Found 2 installed apps (0 with active overrides, 1 not read).",
         "Customized (0, 1 unknown)", "none", "?"},
        {[&] { fs::remove(preview); }, "✓ Found 2 installed apps (0 with active overrides).",
         "Customized (0)", "none", "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        step.change();
        click("perAppPage.refresh");
        ASSERT_TRUE(waitIdle());
        QCoreApplication::processEvents();
        EXPECT_EQ(viewModel_->perApp().lastPerAppActionStatus(), step.status);
        EXPECT_EQ(viewModel_->toastMessage(), step.status);
        EXPECT_EQ(item("perAppPage.customizedPill")->property("text").toString(),
                  QString::fromUtf8(step.customizedPill));
        EXPECT_EQ(rowBadge("com.apple.Notes"), QString::fromUtf8(step.notesBadge));
        EXPECT_EQ(rowBadge("com.apple.Preview"), QString::fromUtf8(step.previewBadge));
    }
}

// A long application name and bundle identifier wrap beside the header's buttons, which stay
// whole in both languages at the page's width in the smallest window and in a large one. The
// identifier used to hold its row at its whole width and push the buttons off the card: "Reset"
// alone showed, in Turkish "Tü".
TEST_F(PagesOffscreen, PerAppHeaderKeepsItsButtonsWholeBesideALongNameAndIdentifier) {
    pelm::testing::writeBundle(
        applications_, "Extremely Long Application Name Studio Professional Edition",
        "com.example.extremely-long-application-name-studio-professional", "Long");
    // The page's width in a 1040-point window and in a 1600-point one, opened in English and
    // then shown in Turkish, whose button titles are longer.
    for (const int width : {791, 1351}) {
        SCOPED_TRACE(width);
        viewModel_->setLanguageCode(QStringLiteral("en"));
        const QByteArray size = QByteArray::number(width);
        scene_ = show(
            "import Pelm.Design\nimport Dovrel.Pages\nGroundBackground { palette: "
            "Tokens.DeepViolet; width: " +
                size +
                "; height: 860\nPerAppPage { anchors.fill: parent; "
                "viewModel: studio } }",
            QSize(width, 860));
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->perApp().installedApps().size() == 1; }));
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return item("perAppPage.resetAll") != nullptr; }));
        for (const char* language : {"en", "tr"}) {
            SCOPED_TRACE(language);
            viewModel_->setLanguageCode(QString::fromLatin1(language));
            QCoreApplication::processEvents();
            keepScreenshot(std::string("PerAppPage-long-name-") + language + "-" +
                           std::to_string(width));
            const QQuickItem* name = item("perAppPage.selectedName");
            ASSERT_NE(name, nullptr);
            const QRectF written = name->mapRectToScene(
                QRectF(0, 0, name->property("contentWidth").toReal(), name->height()));
            for (const char* objectName : {"perAppPage.launch", "perAppPage.resetAll"}) {
                SCOPED_TRACE(objectName);
                const QQuickItem* button = item(objectName);
                ASSERT_NE(button, nullptr);
                EXPECT_GE(button->width(), button->implicitWidth()) << "the button is cut off";
                const QRectF drawn = button->mapRectToScene(button->boundingRect());
                EXPECT_LE(drawn.right(), width) << "the button runs off the page";
                EXPECT_FALSE(drawn.intersects(written)) << "the name runs under the button";
            }
        }
    }
}

// A one-word application name of more than 60 characters wraps inside its column, as the
// identifier does, and the scan's banner never covers it, at the page's size in the smallest
// window and in a large one, in both languages. The name ran out of the header card, and the
// banner lay over the name (over the whole header for a short one).
TEST_F(PagesOffscreen, PerAppHeaderNameWrapsAndStaysInView) {
    const std::string longName = "Supercalifragilisticexpialidociousapplicationnamethatgoesonandon";
    ASSERT_GT(longName.size(), 60U);
    pelm::testing::writeBundle(applications_, longName, "com.example.long", "Long");
    for (const QSize size : {QSize(791, 600), QSize(1351, 920)}) {
        SCOPED_TRACE(size.width());
        viewModel_->setLanguageCode(QStringLiteral("en"));
        scene_ = show(
            "import Pelm.Design\nimport Dovrel.Pages\nGroundBackground { palette: "
            "Tokens.DeepViolet; width: " +
                QByteArray::number(size.width()) +
                "; height: " + QByteArray::number(size.height()) +
                "\nPerAppPage { anchors.fill: parent; viewModel: studio } }",
            size);
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->perApp().installedApps().size() == 1; }));
        ASSERT_TRUE(waitIdle());
        for (const char* language : {"en", "tr"}) {
            SCOPED_TRACE(language);
            viewModel_->setLanguageCode(QString::fromLatin1(language));
            click("perAppPage.refresh");
            ASSERT_TRUE(waitIdle());
            ASSERT_TRUE(test_support::processEventsUntil(
                [&] { return item("perAppPage.banner") != nullptr; }));
            const auto written = [&] {
                const QQuickItem* name = item("perAppPage.selectedName");
                return name ? name->mapRectToScene(QRectF(0, 0,
                                                          name->property("contentWidth").toReal(),
                                                          name->property("contentHeight").toReal()))
                            : QRectF();
            };
            const auto within = [&](const char* objectName) {
                const QQuickItem* found = item(objectName);
                return found ? found->mapRectToScene(found->boundingRect()) : QRectF();
            };
            // The card takes the wrapped name's height once the page has laid it out.
            ASSERT_TRUE(test_support::processEventsUntil([&] {
                return within("perAppPage.headerCard").contains(written());
            })) << "the name runs out of its card";
            keepScreenshot(std::string("PerAppPage-long-word-") + language + "-" +
                           std::to_string(size.width()));
            EXPECT_LE(written().right(), within("perAppPage.launch").left())
                << "the name runs under the buttons";
            EXPECT_FALSE(within("perAppPage.banner").intersects(written()))
                << "the banner covers the name";
        }
    }
}

// A companion names the tweak categories it complements; a chip leaves the page for one.
TEST_F(PagesOffscreen, CompanionsLeadToTheirRelatedCategories) {
    open("CompanionsPage");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return !viewModel_->companions().systemCompanionStatuses().empty(); }));
    QCoreApplication::processEvents();
    const auto& first = viewModel_->companions().systemCompanionStatuses().front().companion;
    ASSERT_FALSE(first.relatedCategories.empty());
    const auto destination = "category." + std::string(rawValue(first.relatedCategories.front()));
    auto* card = item(("companionsPage.card." + first.id).c_str());
    ASSERT_NE(card, nullptr);
    auto* badge = findItem(card, QStringLiteral("companionsPage.card.badge"));
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(findItem(card, QString::fromStdString("companionsPage.related." + destination)),
              nullptr);
    click(("companionsPage.related." + destination).c_str());
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return viewModel_->catalog().selectedDestination().id() == destination;
    })) << viewModel_->catalog().selectedDestination().id();
}

// The code the page draws and the PNG the page saves both decode back to the payload.
// A page's switch shows the setting it stands for, and a flip writes the setting.
TEST_F(PagesOffscreen, APagesSwitchShowsItsSettingAndAFlipWritesIt) {
    struct Case {
        const char* page;
        const char* control;
        QObject* part;  // the part of the view model that holds the setting
        const char* setting;
    };
    const Case cases[] = {
        {"ProfilesPage", "profilesPage.protectedSwitch", &viewModel_->catalog(),
         "includeProtectedAppsInModes"},
        {"WiFiQRPage", "wifiQRPage.hidden", &viewModel_->wifi(), "wifiHidden"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.page);
        // A name the part does not have would quietly become a dynamic property.
        ASSERT_GE(test.part->metaObject()->indexOfProperty(test.setting), 0);
        test.part->setProperty(test.setting, true);
        open(test.page);
        auto* control = item(test.control);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->property("checked").toBool());
        // As a click does: the switch turns itself and says so.
        QMetaObject::invokeMethod(control, "toggle");
        QMetaObject::invokeMethod(control, "toggled");
        QCoreApplication::processEvents();
        EXPECT_FALSE(test.part->property(test.setting).toBool());
        EXPECT_FALSE(control->property("checked").toBool());
        test.part->setProperty(test.setting, true);
        EXPECT_TRUE(control->property("checked").toBool());
    }
}

TEST_F(PagesOffscreen, WiFiCodeDecodesBackToThePayload) {
    viewModel_->wifi().setWifiSSIDText(QStringLiteral("Çay Ağı;1"));
    viewModel_->wifi().setWifiPasswordText(QStringLiteral("p:w\"d"));
    viewModel_->wifi().setWifiHidden(true);
    open("WiFiQRPage");
    const auto payload = viewModel_->wifi().wifiPayloadPreview();
    EXPECT_EQ(payload, "WIFI:T:WPA;S:Çay Ağı\\;1;P:p\\:w\\\"d;H:true;;");

    const auto decode = [](const fs::path& image) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                               QString::fromStdString(image.string())});
        EXPECT_TRUE(zbar.waitForFinished(10000));
        auto text = zbar.readAllStandardOutput().toStdString();
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    };

    auto* code = item("wifiQRPage.qr");
    ASSERT_NE(code, nullptr);
    const auto shown = scene_.grab().copy(
        code->mapRectToScene(QRectF(0, 0, 240, 240)).toAlignedRect().adjusted(-14, -14, 14, 14));
    const auto shownFile = home_.root() / "shown.png";
    ASSERT_TRUE(shown.save(QString::fromStdString(shownFile.string())));
    EXPECT_EQ(decode(shownFile), payload);

    const auto saved = home_.root() / "wifi.png";
    dialogs_->answer = saved;
    click("wifiQRPage.save");
    ASSERT_TRUE(test_support::processEventsUntil([&] { return fs::exists(saved); }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(decode(saved), payload);

    // The preview never shows the password while it is hidden.
    const auto* preview = item("wifiQRPage.preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->property("text").toString().contains(QStringLiteral("p\\:w")));
}

// "Copy Payload" hands the payload to the Studio's clipboard, marked as a secret when it carries
// a password (what the real clipboard then offers is QtStudioClipboard's test).
TEST_F(PagesOffscreen, WiFiCopyConcealsOnlyAPayloadWithAPassword) {
    struct Case {
        const char* security;
        const char* password;
        bool concealed;
    };
    const Case cases[] = {{"WPA", "secret pw", true}, {"nopass", "", false}};
    open("WiFiQRPage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.security);
        viewModel_->wifi().setWifiSSIDText(QStringLiteral("Çay Ağı"));
        viewModel_->wifi().setWifiSecurityText(QString::fromLatin1(c.security));
        viewModel_->wifi().setWifiPasswordText(QString::fromUtf8(c.password));
        clipboard_->text.clear();
        clipboard_->concealed = !c.concealed;
        click("wifiQRPage.copy");
        EXPECT_EQ(clipboard_->text, viewModel_->wifi().wifiPayloadPreview());
        EXPECT_EQ(clipboard_->concealed, c.concealed);
        EXPECT_FALSE(viewModel_->toastIsError());
    }
}

// The pages copy only through the Studio's clipboard, never past it to the application's: what
// they copy arrives at the seam, and the toast says so.
TEST_F(PagesOffscreen, PagesCopyThroughTheStudiosClipboard) {
    struct Case {
        const char* page;
        std::function<void()> copy;
        std::string copied;
        const char* toast;
    };
    const Case cases[] = {
        {"ProfilesPage", [this] { click("profilesPage.copyURL"); },
         "dovrel://profile?id=ultra-producer", "Ultra Producer URL copied."},
        {"ProfilesPage",
         [this] {
             QMetaObject::invokeMethod(model("profilesPage.model"), "share",
                                       Q_ARG(QString, QStringLiteral("recommended")),
                                       Q_ARG(QString, QStringLiteral("copyURL")));
         },
         "dovrel://profile?id=recommended", "Profile URL copied."},
        {"PerAppPage",
         [this] {
             QMetaObject::invokeMethod(
                 model("perAppPage.model"), "copyCommand",
                 Q_ARG(QString, QStringLiteral("defaults write a b -bool true")));
         },
         "defaults write a b -bool true", "Per-app command copied."},
    };
    const QString before = QStringLiteral("left by another program");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        open(c.page);
        ASSERT_TRUE(waitIdle());
        QGuiApplication::clipboard()->setText(before);
        clipboard_->text.clear();
        c.copy();
        EXPECT_EQ(clipboard_->text, c.copied);
        EXPECT_FALSE(clipboard_->concealed);
        EXPECT_EQ(viewModel_->toastMessageText().toStdString(), c.toast);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), before);
    }
}

}  // namespace
}  // namespace dovrel
