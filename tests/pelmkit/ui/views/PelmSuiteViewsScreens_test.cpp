// The suite views have no host in Dovrel: here each loads offscreen with sample records,
// without a QML warning, and is written to a PNG (view-shots/) in English and Turkish.

#include "pelmkit/ui/views/PelmSuiteQuickActionsState.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/ViewShots.h"
#include "tests/pelmkit/ui/views/FakeSuiteActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>

#include <memory>
#include <string>

namespace {

using pelm::PelmSuiteApp;

// QML object literals pasted into record and summary bindings. A fractionCompleted of 0.42 is what
// the percent label must show as 42%.
const QByteArray kRunning =
    "{ isRunning: true, stepIndex: 2, totalSteps: 4, fractionCompleted: 0.42, "
    "phaseTitleEN: 'Freezing idle apps', phaseTitleTR: 'Boştaki uygulamalar donduruluyor', "
    "detailEN: 'Safari, Mail and 3 more frozen', detailTR: 'Safari, Mail ve 3 uygulama daha', "
    "allocatedBytes: 1800000000, targetBytes: 4000000000, livePressure: 'warning' }";
// A finished run with isCompletedSummary set, drawn compact and dismissable below the running
// banner.
const QByteArray kDone =
    "{ isRunning: false, isCompletedSummary: true, stepIndex: 4, totalSteps: 4, "
    "fractionCompleted: 1, phaseTitleEN: 'Released 3.2 GB', phaseTitleTR: '3.2 GB iade edildi' }";
// A filled summary for the pill and the gauge. Each of these views is also drawn with an empty
// object.
const QByteArray kSummary =
    "{ physicalTotalBytes: 17179869184, physicalUsedBytes: 13000000000, swapTotalBytes: "
    "4294967296, swapUsedBytes: 1200000000, swapFileCount: 2, swapEncrypted: true, "
    "pressureLevel: 'warning', isVimbrelRunning: true, activeDiskPoolCount: 1, "
    "diskPoolVirtualBytes: 68719476736, diskPoolActualDiskBytes: 2300000000, "
    "diskPoolNames: ['pool-a'], frozenAppCount: 3, reclaimedFromFrozenBytes: 0 }";

// Each test gets a fresh fake with all three siblings installed, installed as the process-wide
// default actions that QML-created states use.
class PelmSuiteViewsScreensTest : public test_support::QuickTest {
  protected:
    void SetUp() override {
        QuickTest::SetUp();
        actions_ = std::make_shared<test_support::FakeSuiteActions>();
        actions_->installed = {PelmSuiteApp::vimbrel, PelmSuiteApp::zarnik, PelmSuiteApp::ardesk};
        // Must precede loading the QML, because the strip's state takes the default actions when
        // it is created.
        pelm::PelmSuiteActions::setDefaultActions(actions_);
    }
    void TearDown() override {
        // Clears the default before the base teardown, so later tests never reach a fake owned by
        // a finished fixture.
        pelm::PelmSuiteActions::setDefaultActions(nullptr);
        QuickTest::TearDown();
    }

    Scene shoot(const std::string& name, const QByteArray& body, QSize size) {
        // Places body in a Column inset 16 points on each side with 14 between views, on the
        // ground background at the given size. The picture is saved before the scene is returned
        // for checks.
        const QByteArray qml =
            "import QtQuick\nimport Pelm.Design\nimport Pelm.Views\n"
            "Item { width: " +
            QByteArray::number(size.width()) + "; height: " + QByteArray::number(size.height()) +
            "\n GroundBackground { anchors.fill: parent }\n"
            " Column { x: 16; y: 16; width: parent.width - 32; spacing: 14\n" +
            body + "\n}\n}\n";
        Scene scene = show(qml, size);
        test_support::saveViewShot(scene.grab(), QString::fromStdString(name));
        return scene;
    }

    std::shared_ptr<test_support::FakeSuiteActions> actions_;
};

TEST_F(PelmSuiteViewsScreensTest, OffloadBannerFullAndCompact) {
    // Runs once per language so that both pictures are saved. The test expects the same 42% text
    // in both.
    for (const char* language : {"en", "tr"}) {
        const QByteArray lang = QByteArray("language: '") + language + "'";
        Scene scene = shoot(std::string("suite-offload-") + language,
                            "OffloadProgressBanner { width: parent.width; cancelable: true; " +
                                lang + "; record: (" + kRunning +
                                ") }\n"
                                "OffloadProgressBanner { width: parent.width; compact: true; "
                                "dismissable: true; " +
                                lang + "; record: (" + kDone + ") }",
                            QSize(640, 230));
        auto* percent = scene.find<QQuickItem>("offload.percent");
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->property("text").toString(), QStringLiteral("42%"));
    }
}

TEST_F(PelmSuiteViewsScreensTest, QuickActionsStripBothLayouts) {
    for (const char* language : {"en", "tr"}) {
        const QByteArray lang = QByteArray("language: '") + language + "'";
        // The first strip takes the full layout with both counts, and the second takes the compact
        // layout without counts.
        Scene scene = shoot(std::string("suite-quick-actions-") + language,
                            "SuiteQuickActionsStrip { width: parent.width; frozenAppCount: 3; "
                            "problematicCount: 2; " +
                                lang +
                                " }\n"
                                "SuiteQuickActionsStrip { width: parent.width; compact: true; " +
                                lang + " }",
                            QSize(1100, 110));
        const auto states = scene.root->findChildren<pelm::PelmSuiteQuickActionsState*>();
        // The full strip's 9 chips are the 8 of the full layout plus Thaw Apps for the frozen
        // count of 3. The compact strip keeps 5.
        ASSERT_EQ(states.size(), 2);
        EXPECT_EQ(states[0]->chips().size(), 9);
        EXPECT_EQ(states[1]->chips().size(), 5);
    }
}

TEST_F(PelmSuiteViewsScreensTest, VirtualMemoryPillAndGauge) {
    for (const char* language : {"en", "tr"}) {
        const QByteArray lang = QByteArray("language: '") + language + "'";
        // Each view is drawn twice, with the filled summary and with an empty object, so a summary
        // with no fields must still load.
        Scene scene = shoot(std::string("suite-virtual-memory-") + language,
                            "VirtualMemoryHeaderPill { " + lang + "; summary: (" + kSummary +
                                ") }\n"
                                "VirtualMemoryHeaderPill { " +
                                lang +
                                "; summary: ({}) }\n"
                                "VirtualMemoryGaugeCard { width: parent.width; " +
                                lang + "; summary: (" + kSummary +
                                ") }\n"
                                "VirtualMemoryGaugeCard { width: 380; " +
                                lang + "; summary: ({}) }",
                            QSize(700, 620));
        auto* title = scene.find<QQuickItem>("vmPill.title");
        ASSERT_NE(title, nullptr);
        // The test expects Pool in the pill's title in both languages.
        EXPECT_TRUE(title->property("text").toString().contains(QStringLiteral("Pool")));
    }
}

}  // namespace
