// Every page opens from the Studio window's own sidebar, as a user reaches it: the real
// application launched through the kit's launcher over the real view model in a temporary home
// with the stand-ins, on Qt's offscreen platform. Each page shows its title in the interface
// language, and any QML warning on the way fails the test.

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/dovrel/app/pages/ShownItem.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <QMainWindow>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace dovrel {
namespace {

using ::testing::IsEmpty;

class PagesInStudioWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::takeQmlWarnings();
        pelm::PelmAppKitLauncher::install(delegate_, DovrelMain::menuArguments(delegate_));
        ASSERT_TRUE(test_support::processEventsUntil([this] {
            return window() != nullptr && window()->isVisible() && !viewModel().isLoading() &&
                   !viewModel().catalog().catalogState().liveValues.empty();
        }));
        // The window lays its content out once shown; the test's size comes after that.
        QCoreApplication::processEvents();
        // Tall enough for every sidebar row, also when the window lays itself out again (a
        // change of language retitles its menu bar).
        content()->setFixedSize(1220, 1400);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        pelm::PelmAppKitLauncher::release();
        delegate_.reset();
        EXPECT_THAT(test_support::takeQmlWarnings(), IsEmpty());
    }

    QMainWindow* window() const {
        auto* controller = delegate_->studioWindowController();
        return controller != nullptr ? controller->window() : nullptr;
    }
    QQuickWidget* content() const { return delegate_->studioWindowController()->content(); }
    TweakStudioViewModel& viewModel() const { return delegate_->viewModel(); }
    QQuickItem* item(const QString& name) const {
        return test_pages::findShownItem(content()->rootObject(), name);
    }
    QString title() const {
        QQuickItem* found = item(QStringLiteral("pageHeader.title"));
        return found != nullptr ? found->property("text").toString() : QString();
    }
    // Clicks the middle of a sidebar row as the user would. The sidebar makes its rows anew
    // when a count or the language changes, so the row is taken once its place has settled.
    void clickRow(const std::string& destination) {
        const QString name = QString::fromStdString("sidebar.row." + destination);
        QPointF middle;
        ASSERT_TRUE(test_support::processEventsUntil([&] {
            QQuickItem* row = item(name);
            if (row == nullptr || row->height() <= 0) {
                return false;
            }
            const QPointF place = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
            const bool settled = place == middle;
            middle = place;
            return settled;
        })) << destination;
        QTest::mouseClick(content(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    }

    test_support::StudioTestWorld world_;
    std::shared_ptr<DovrelAppDelegate> delegate_ = world_.makeDelegate();
};

struct Page {
    const char* destination;
    const char* titleEN;
    const char* titleTR;
};

TEST_F(PagesInStudioWindow, EverySidebarPageOpensWithItsTitleInBothLanguages) {
    const Page pages[] = {
        {"profiles", "Modes & Curated Profiles", "Modlar & Hazır Profiller"},
        {"snapshots", "Snapshots & Change History", "Anlık Görüntüler & Değişiklik Geçmişi"},
        {"audit", "macOS Health & Optimization Audit", "macOS Ayar Sağlık & Optimizasyon Denetimi"},
        {"perApp", "Per-App Override Studio", "Uygulama Bazlı Ayar Stüdyosu"},
        {"systemApps", "Fennimor System Suite", "Fennimor Sistem Ürünleri"},
        {"wifiQR", "Wi-Fi QR Share Studio", "Wi-Fi QR Paylaşım Stüdyosu"},
    };
    for (const char* language : {"en", "tr"}) {
        viewModel().setProperty("language", QString::fromLatin1(language));
        const bool turkish = std::string(language) == "tr";
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(language) + " " + page.destination);
            clickRow(page.destination);
            const QString expected = QString::fromUtf8(turkish ? page.titleTR : page.titleEN);
            ASSERT_TRUE(test_support::processEventsUntil([&] { return title() == expected; }))
                << "shown: " << title().toStdString()
                << ", destination: " << viewModel().catalog().selectedDestination().id();
            EXPECT_EQ(viewModel().catalog().selectedDestination().id(), page.destination);
            // The pages' scans and reads end before the next page replaces this one.
            ASSERT_TRUE(test_support::processEventsUntil([&] {
                return !viewModel().perApp().isLoadingInstalledApps() && !viewModel().isBusy();
            }));
        }
    }
}

// One message shows once, and a page's banner belongs to its page: a profile's result raised
// while the profiles page is shown (here the copy of its rollback script) shows in its banner
// and not also in the toast; closing the banner brings no toast back; one raised on another
// page shows in the toast only, and the profiles page opened afterwards does not tell it again.
TEST_F(PagesInStudioWindow, AResultShowsOnceInTheBannerOfThePageThatRaisedIt) {
    const auto* recommended = TweakCatalog::profile("recommended");
    ASSERT_NE(recommended, nullptr);
    const auto report = [&] { viewModel().profiles().copyProfileRollbackScript(*recommended); };
    const auto bannerText = [this] {
        QQuickItem* banner = item(QStringLiteral("profilesPage.banner"));
        QQuickItem* text =
            banner != nullptr ? test_pages::findShownItem(banner, QStringLiteral("pageBanner.text"))
                              : nullptr;
        return text != nullptr ? text->property("text").toString() : QString();
    };
    const auto toastShown = [this] {
        QQuickItem* toast = item(QStringLiteral("studio.toast"));
        return toast != nullptr && toast->opacity() > 0;
    };

    clickRow("profiles");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item(QStringLiteral("profilesPage.quickModes")) != nullptr; }));
    report();
    const auto told = viewModel().toastMessage();
    ASSERT_TRUE(told.has_value());
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return bannerText() == QString::fromStdString(*told); }));
    EXPECT_TRUE(viewModel().toastMessageText().isEmpty());
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !toastShown(); }));

    QQuickItem* close = item(QStringLiteral("pageBanner.dismiss"));
    ASSERT_NE(close, nullptr);
    QMetaObject::invokeMethod(close, "clicked");
    ASSERT_TRUE(test_support::processEventsUntil([&] { return bannerText().isEmpty(); }));
    EXPECT_TRUE(viewModel().toastMessageText().isEmpty());
    EXPECT_FALSE(toastShown());

    clickRow("all");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item(QStringLiteral("studio.tweakList")) != nullptr; }));
    // The page left is gone, as the application's running event loop has it by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report();
    EXPECT_EQ(viewModel().toastMessageText().toStdString(), told.value_or(""));
    clickRow("profiles");
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return item(QStringLiteral("profilesPage.quickModes")) != nullptr; }));
    EXPECT_EQ(item(QStringLiteral("profilesPage.banner")), nullptr) << bannerText().toStdString();
}

// On Per-App at the smallest window the override cards are cut off: Page Down, End and Home
// scroll them, not the list of applications beside them, however long that list is; with the
// keyboard in the list's search field they scroll the list. They used to move the list only.
TEST_F(PagesInStudioWindow, PerAppsScrollingKeysMoveThePartThatIsCutOff) {
    const auto applications = world_.home().root() / "Applications";
    const test_support::ScopedEnvironmentVariable applicationsVariable{"DOVREL_APPLICATIONS_DIRS",
                                                                       applications.string()};
    for (int index = 0; index < 40; ++index) {
        const auto number = std::to_string(100 + index);
        pelm::testing::writeBundle(applications, "App " + number, "com.example.app" + number,
                                   "App");
    }
    clickRow("perApp");
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return viewModel().perApp().installedApps().size() == 40 &&
               !viewModel().perApp().isLoadingInstalledApps() &&
               item(QStringLiteral("perAppPage.card.NSQuitAlwaysKeepsWindows")) != nullptr;
    }));
    content()->setFixedSize(1040, 640);
    QCoreApplication::processEvents();
    QQuickItem* list = item(QStringLiteral("perAppPage.list"));
    QQuickItem* inspector = item(QStringLiteral("perAppPage.inspector"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(inspector, nullptr);
    auto* cards = inspector->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(cards, nullptr);
    const auto at = [](QQuickItem* flickable, const char* end) {
        return flickable->property(end).toBool();
    };
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        return cards->property("contentHeight").toReal() > cards->height() &&
               list->property("contentHeight").toReal() > list->height();
    })) << "both parts are cut off";

    struct Step {
        Qt::Key key;
        std::function<bool()> reached;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, [&] { return !at(cards, "atYBeginning"); }},
        {Qt::Key_End, [&] { return at(cards, "atYEnd"); }},
        {Qt::Key_Home, [&] { return at(cards, "atYBeginning"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClick(content(), step.key);
        ASSERT_TRUE(test_support::processEventsUntil(step.reached));
        EXPECT_TRUE(at(list, "atYBeginning")) << "the list moved";
    }

    QQuickItem* field = test_pages::findShownItem(item(QStringLiteral("perAppPage.search")),
                                                  QStringLiteral("searchField.field"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(content(), Qt::Key_PageDown);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !at(list, "atYBeginning"); }));
    EXPECT_TRUE(at(cards, "atYBeginning")) << "the cards moved";
}

}  // namespace
}  // namespace dovrel
