/*
 * Checks the texts, colours, gauge rows and tiles PelmVirtualMemoryGaugeState derives from a
 * summary map, in English and Turkish. makeState sets language and sourceApp before the summary. A
 * shared FakeSuiteActions lets a test choose which apps are reachable and what a command returns.
 * The same fake then shows which commands were sent and in what form. Feedback from offload and
 * thaw arrives asynchronously through the feedback signal.
 */
#include "pelmkit/ui/views/PelmVirtualMemoryGaugeState.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/FakeSuiteActions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

using pelm::PelmGlassTokens;
using pelm::PelmSuiteApp;
using pelm::PelmVirtualMemoryGaugeState;
using pelm::toQColor;

class PelmVirtualMemoryGaugeStateTest : public test_support::QuickTest {
  protected:
    std::unique_ptr<PelmVirtualMemoryGaugeState> makeState(const QVariantMap& summary,
                                                           const char* language = "en") {
        auto state = std::make_unique<PelmVirtualMemoryGaugeState>(actions_);
        state->setProperty("language", language);
        state->setProperty("sourceApp", "Dovrel");
        state->setSummaryMap(summary);
        return state;
    }
    // The index is not bounds-checked, so tests must ask only for rows the state produces.
    static QVariantMap row(const QVariantList& list, int index) { return list[index].toMap(); }
    // One fake per fixture, shared with every state the test makes, so setup and later inspection
    // see the same object.
    std::shared_ptr<test_support::FakeSuiteActions> actions_ =
        std::make_shared<test_support::FakeSuiteActions>();
};

TEST_F(PelmVirtualMemoryGaugeStateTest, NothingActive) {
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        auto state =
            makeState({{"physicalTotalBytes", 16e9}, {"physicalUsedBytes", 8e9}}, language);
        const bool en = std::string(language) == "en";
        EXPECT_EQ(state->stateBadge(), en ? QStringLiteral("STANDBY") : QStringLiteral("HAZIR"));
        EXPECT_EQ(state->statusColor(), toQColor(PelmGlassTokens::success));
        EXPECT_EQ(row(state->gauges(), 0)["value"].toString(),
                  QStringLiteral("8.00 GB / 16.00 GB (50%)"));
        EXPECT_EQ(row(state->gauges(), 1)["value"].toString(),
                  en ? QStringLiteral("0 B (Standby)") : QString::fromUtf8("0 B (Boşta)"));
        EXPECT_EQ(row(state->gauges(), 1)["fraction"].toDouble(), 0);
        const QVariantList tiles = state->tiles();
        EXPECT_EQ(row(tiles, 1)["value"].toString(),
                  en ? QStringLiteral("Off") : QString::fromUtf8("Kapalı"));
        // With nothing active the pool tile is muted while the swap tile stays secondary.
        EXPECT_EQ(row(tiles, 1)["tint"].value<QColor>(), toQColor(PelmGlassTokens::textMuted));
        EXPECT_EQ(row(tiles, 0)["tint"].value<QColor>(), toQColor(PelmGlassTokens::textSecondary));
        EXPECT_EQ(row(tiles, 3)["value"].toString(),
                  en ? QStringLiteral("0 frozen") : QStringLiteral("0 donuk"));
        EXPECT_TRUE(state->capacityBadge().isEmpty());
        EXPECT_FALSE(state->showsLiveBadge());
        EXPECT_TRUE(state->thawLabel().isEmpty());
    }
    // Critical pressure alone turns the status to danger, even with no swap, pool or frozen app.
    EXPECT_EQ(makeState({{"pressureLevel", "critical"}})->statusColor(),
              toQColor(PelmGlassTokens::danger));
}

TEST_F(PelmVirtualMemoryGaugeStateTest, SwapPoolsFrozenAndRAMDisk) {
    auto swap = makeState({{"swapUsedBytes", 1e9},
                           {"swapTotalBytes", 4e9},
                           {"swapFileCount", 2},
                           {"swapEncrypted", true}});
    EXPECT_EQ(swap->stateBadge(), QStringLiteral("ACTIVE"));
    // Swap alone gives the cyan status colour.
    EXPECT_EQ(swap->statusColor(), QColor(0x38, 0xE8, 0xFF));
    EXPECT_EQ(row(swap->tiles(), 0)["label"].toString(), QStringLiteral("macOS Swap (2)"));
    // 1e9 used of 4e9 gives 25%. swapEncrypted adds the cipher name after a bullet.
    EXPECT_EQ(row(swap->tiles(), 0)["detail"].toString(), QString::fromUtf8("25% \u2022 AES-XTS"));

    auto pools = makeState({{"activeDiskPoolCount", 1},
                            {"pressureLevel", "warning"},
                            {"diskPoolVirtualBytes", 64e9},
                            {"diskPoolActualDiskBytes", 2e9},
                            {"diskPoolNames", QStringList{"alpha", "beta"}},
                            {"isVimbrelRunning", true},
                            {"physicalTotalBytes", 16e9}});
    // An active pool gives violet even though pressure is at warning.
    EXPECT_EQ(pools->statusColor(), QColor(0xA9, 0x8B, 0xFF));
    EXPECT_EQ(row(pools->tiles(), 1)["detail"].toString(), QStringLiteral("alpha, beta"));
    EXPECT_TRUE(pools->showsLiveBadge());
    // The 64e9 virtual pool bytes plus 16e9 physical bytes give the 80.00 GB effective capacity.
    // The 2e9 actual disk bytes do not enter it.
    EXPECT_EQ(pools->capacityBadge(), QStringLiteral("Effective: 80.00 GB"));

    auto frozen = makeState({{"frozenAppCount", 3}});
    EXPECT_EQ(frozen->thawLabel(), QStringLiteral("Thaw (3)"));
    EXPECT_EQ(row(frozen->tiles(), 3)["value"].toString(), QStringLiteral("3 frozen"));
    // Any frozen app tints tile 3 with the warning colour and offers a thaw label with the count.
    EXPECT_EQ(row(frozen->tiles(), 3)["tint"].value<QColor>(), toQColor(PelmGlassTokens::warning));

    auto ramDisk = makeState({{"mountedRAMDiskCount", 1},
                              {"ramDiskTotalBytes", 2e9},
                              {"reclaimedFromFrozenBytes", 5e8},
                              {"ramDiskNames", QStringList{"r"}}});
    // A mounted RAM disk takes over tile 3, showing its total size instead of the frozen count.
    EXPECT_EQ(row(ramDisk->tiles(), 3)["value"].toString(), QStringLiteral("2.00 GB"));
    // 5e8 reclaimed bytes print in MB with one decimal, where GB values get two.
    EXPECT_EQ(row(ramDisk->tiles(), 3)["detail"].toString(), QString::fromUtf8("\u2193 500.0 MB"));
}

TEST_F(PelmVirtualMemoryGaugeStateTest, OutsideNumbersAreClamped) {
    auto state = makeState({{"physicalTotalBytes", 1e300},
                            {"physicalUsedBytes", -5.0},
                            {"swapUsedBytes", std::numeric_limits<double>::quiet_NaN()}});
    // A used value below zero against a huge total still yields a fraction of exactly 0.
    EXPECT_EQ(row(state->gauges(), 0)["fraction"].toDouble(), 0);
    // The stored summary keeps all three keys, including the NaN one.
    EXPECT_EQ(state->summaryMap().size(), 3);
}

TEST_F(PelmVirtualMemoryGaugeStateTest, ActionsAndFeedback) {
    // With an empty summary and no reachable app, the action row is hidden.
    EXPECT_FALSE(makeState({})->showsActions());
    actions_->reachable = {PelmSuiteApp::vimbrel};
    auto state = makeState({{"frozenAppCount", 1}});
    EXPECT_TRUE(state->showsActions());
    // Vimbrel being reachable is enough for actions, but not for the disk lab button.
    EXPECT_FALSE(state->showsDiskLab());
    QSignalSpy feedback(state.get(), &PelmVirtualMemoryGaugeState::feedback);
    actions_->result.succeeded = true;
    state->smartOffload();
    // The command result comes back asynchronously, so the spy waits up to ten seconds for each
    // signal.
    ASSERT_TRUE(feedback.wait(10000));
    EXPECT_EQ(feedback[0][0].toString(), QStringLiteral("Completed Vimbrel Smart RAM Offload"));
    actions_->result.succeeded = false;
    actions_->result.summary = "";
    state->thaw();
    ASSERT_TRUE(feedback.wait(10000));
    EXPECT_EQ(feedback[1][0].toString(), QString());  // a failure's summary, even when empty
    state->openDiskLab();
    // Opening the disk lab sends one command that brings the app to front.
    ASSERT_EQ(actions_->sent.size(), 1U);
    EXPECT_TRUE(actions_->sent[0].bringToFront);
    EXPECT_EQ(actions_->sent[0].kind, pelm::PelmSuiteCommandKind::vimbrelOpenDiskLab);
    // Opening the disk lab emits no feedback, so the count stays at two.
    EXPECT_EQ(feedback.count(), 2);
}

}  // namespace
