// Until the first live values arrive (a first load takes seconds with thousands of snapshots, and
// longer while reads time out), nothing in the window stands for the Mac: no mode is active, no
// score and no count of modified tweaks shows, and the views say the values are being read. The
// fake executor holds the first load back until the test lets it go.

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/views/PopoverPresenter.h"
#include "dovrel/app/views/QuickModePresenter.h"
#include "dovrel/app/views/TweakCardPresenter.h"
#include "dovrel/app/views/TweakCardStateStore.h"
#include "dovrel/app/views/TweakCatalogPagePresenter.h"
#include "dovrel/app/views/TweakSidebarPresenter.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

const QString kReading = QStringLiteral("Reading live macOS preferences…");

class StudioBeforeTheFirstLoadTest : public test_support::StudioViewModelFixture {
  protected:
    void SetUp() override {
        executor->setReadHook([gate = gate_.get_future().share()] { gate.wait(); });
        for (QObject* view : std::initializer_list<QObject*>{&quickModes, &popover, &sidebar,
                                                             &catalogPage, &store}) {
            view->setProperty("viewModel", QVariant::fromValue<QObject*>(&viewModel()));
        }
        card.setStore(&store);
        card.setTweakId(QStringLiteral("dock.autohide"));
        viewModel().catalog().setProperty("selectedDestination", "modified");
        viewModel().reloadAllLiveStates(false);
    }
    void TearDown() override { letTheLoadEnd(); }

    void letTheLoadEnd() {
        if (!released_) {
            released_ = true;
            gate_.set_value();
        }
    }

    QString sidebarBadge(const char* id) const {
        for (const QVariant& row : sidebar.rows()) {
            const QVariantMap map = row.toMap();
            if (map.value(QStringLiteral("id")).toString() == QLatin1String(id)) {
                return map.value(QStringLiteral("badge")).toString();
            }
        }
        return QStringLiteral("no row");
    }

    QuickModePresenter quickModes;
    PopoverPresenter popover;
    TweakSidebarPresenter sidebar;
    TweakCatalogPagePresenter catalogPage;
    TweakCardStateStore store;
    TweakCardPresenter card;

  private:
    std::promise<void> gate_;
    bool released_ = false;
};

TEST_F(StudioBeforeTheFirstLoadTest, NothingIsShownAsReadUntilTheValuesArrive) {
    ASSERT_TRUE(viewModel().isLoading());
    // Every value reads as its macOS default while none is known: the Default mode would be
    // fully matched.
    for (const QVariant& pill : quickModes.pills()) {
        const QVariantMap map = pill.toMap();
        SCOPED_TRACE(map.value(QStringLiteral("id")).toString().toStdString());
        EXPECT_FALSE(map.value(QStringLiteral("active")).toBool());
        EXPECT_EQ(map.value(QStringLiteral("counter")).toString(), QStringLiteral("…"));
    }
    for (const QVariant& row : popover.quickModeRows()) {
        EXPECT_FALSE(row.toMap().value(QStringLiteral("active")).toBool());
    }
    EXPECT_EQ(popover.texts().value(QStringLiteral("summary")).toString(), kReading);
    EXPECT_EQ(sidebarBadge("audit"), QStringLiteral("…"));
    EXPECT_EQ(sidebarBadge("modified"), QStringLiteral("…"));
    EXPECT_EQ(catalogPage.page().value(QStringLiteral("subtitle")).toString(), kReading);
    EXPECT_EQ(catalogPage.page().value(QStringLiteral("content")).toString(),
              QStringLiteral("loading"));
    EXPECT_FALSE(viewModel().audit().auditReport().hasScore());
    EXPECT_EQ(card.facts().value(QStringLiteral("livePill")).toString(),
              QStringLiteral("Live: unknown (not read)"));

    letTheLoadEnd();
    ASSERT_TRUE(processEventsUntil([&] { return !viewModel().isLoading(); }));
    // The fixture's Mac hides its Dock: one modified tweak, and the Default mode one short.
    EXPECT_EQ(sidebarBadge("modified"), QStringLiteral("1"));
    EXPECT_TRUE(sidebarBadge("audit").endsWith(QLatin1Char('%')));
    EXPECT_TRUE(popover.texts().value(QStringLiteral("summary")).toString().startsWith("1 active"));
    EXPECT_EQ(catalogPage.page().value(QStringLiteral("subtitle")).toString().toStdString(),
              "1 settings currently differ from original baseline or macOS defaults.");
    const QVariantMap defaults = quickModes.pills().front().toMap();
    ASSERT_EQ(defaults.value(QStringLiteral("id")).toString(), QStringLiteral("defaults"));
    EXPECT_FALSE(defaults.value(QStringLiteral("active")).toBool());
    EXPECT_NE(defaults.value(QStringLiteral("counter")).toString(), QStringLiteral("…"));
    EXPECT_EQ(card.facts().value(QStringLiteral("livePill")).toString(),
              QStringLiteral("Live: ON"));
}

}  // namespace
}  // namespace dovrel
