/*
 * Checks the quick-actions strip state. From the sibling apps that a shared fake reports as
 * installed or reachable, plus the current app, the compact flag and two counts, it builds a list
 * of chips. trigger(index) sends that chip's command through the same actions object and emits a
 * feedback text. Delivery chips send and report at once. Headless chips run a command and report
 * its result later, so their test waits on the signal. Properties are set with setProperty, as QML
 * would set them, and the chips reflect values set after the state is made.
 */
#include "pelmkit/ui/views/PelmSuiteQuickActionsState.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/FakeSuiteActions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

using pelm::PelmSuiteApp;
using pelm::PelmSuiteCommandKind;
using pelm::PelmSuiteQuickActionsState;
using test_support::FakeSuiteActions;

class PelmSuiteQuickActionsStateTest : public test_support::QuickTest {
  protected:
    // The fake is shared between fixture and state. Tests can change what it reports, or read what
    // it recorded, after the state exists.
    std::unique_ptr<PelmSuiteQuickActionsState> makeState(const char* current, bool compact) {
        auto state = std::make_unique<PelmSuiteQuickActionsState>(actions_);
        state->setProperty("currentApp", QString::fromLatin1(current));
        state->setProperty("compact", compact);
        return state;
    }
    static QStringList titles(const PelmSuiteQuickActionsState& state) {
        QStringList out;
        for (const auto& chip : state.chipList()) {
            out.append(chip.title);
        }
        return out;
    }
    std::shared_ptr<FakeSuiteActions> actions_ = std::make_shared<FakeSuiteActions>();
};

TEST_F(PelmSuiteQuickActionsStateTest, ChipsPerSiblingLayoutAndCounts) {
    actions_->installed = {PelmSuiteApp::vimbrel, PelmSuiteApp::zarnik};
    actions_->reachable = {PelmSuiteApp::ardesk};
    struct Case {
        const char* name;
        const char* current;
        bool compact;
        int frozen;
        int problematic;
        QStringList expected;
    };
    // A count of -1 or 0 hides the Thaw chip and leaves Kill Frozen without a suffix. A positive
    // count adds the Thaw chip and puts the number in brackets. The full layout has three chips
    // that the compact one lacks. A sibling that is reachable but not installed still gets its
    // chip. When the current app is a sibling, that sibling's own chips are left out.
    const Case cases[] = {
        {"studio bar, no counts",
         "Dovrel",
         false,
         -1,
         -1,
         {"Smart RAM Offload", "Virtual Disk Lab", "Kill Frozen", "Target Window", "Quick Kill HUD",
          "24h Usage", "Ardesk HUD", "Thermals & Fan"}},
        {"compact with counts",
         "Dovrel",
         true,
         3,
         2,
         {"Smart RAM Offload", "Thaw Apps (3)", "Kill Frozen (2)", "Target Window",
          "Quick Kill HUD", "Ardesk HUD"}},
        {"zero counts",
         "Dovrel",
         true,
         0,
         0,
         {"Smart RAM Offload", "Kill Frozen", "Target Window", "Quick Kill HUD", "Ardesk HUD"}},
        {"own group left out", "Zarnik", true, -1, -1, {"Smart RAM Offload", "Ardesk HUD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = makeState(c.current, c.compact);
        state->setProperty("frozenAppCount", c.frozen);
        state->setProperty("problematicCount", c.problematic);
        EXPECT_EQ(titles(*state), c.expected);
    }
    // In the compact list, index 1 is Kill Frozen. It is emphasized while the problematic count is
    // positive and not at 0, and each chipList call reflects the current count.
    auto counted = makeState("Dovrel", true);
    counted->setProperty("problematicCount", 2);
    EXPECT_TRUE(counted->chipList()[1].emphasized);
    counted->setProperty("problematicCount", 0);
    EXPECT_FALSE(counted->chipList()[1].emphasized);
}

TEST_F(PelmSuiteQuickActionsStateTest, NothingWhenNoSiblingCanBeReached) {
    // The only installed sibling is the current app itself and nothing is reachable, so no chip is
    // left.
    actions_->installed = {PelmSuiteApp::vimbrel};
    EXPECT_TRUE(makeState("Vimbrel", false)->chips().isEmpty());
}

TEST_F(PelmSuiteQuickActionsStateTest, DeliveryChipsReportAtOnce) {
    // With only one sibling installed, the full list shrinks to that sibling's chips. Indexes 1, 3
    // and 2 are looked up in this shorter list.
    actions_->installed = {PelmSuiteApp::zarnik};
    auto state = makeState("Dovrel", false);
    QSignalSpy feedback(state.get(), &PelmSuiteQuickActionsState::feedback);
    state->trigger(1);  // Target Window
    state->trigger(3);  // 24h Usage
    actions_->sendSucceeds = false;
    state->setProperty("language", "tr");
    // The third send is still recorded. Because sendSucceeds is off and the language is now
    // Turkish, the feedback is the Turkish failure text rather than a success line.
    state->trigger(2);
    ASSERT_EQ(actions_->sent.size(), 3U);
    EXPECT_EQ(actions_->sent[0].kind, PelmSuiteCommandKind::zarnikOpenCrosshair);
    // The targeter is sent without raising the sibling, and the analytics window raises it. source
    // records the app the strip belongs to.
    EXPECT_FALSE(actions_->sent[0].bringToFront);
    EXPECT_EQ(actions_->sent[1].kind, PelmSuiteCommandKind::zarnikOpenAnalytics24h);
    EXPECT_TRUE(actions_->sent[1].bringToFront);
    EXPECT_EQ(actions_->sent[1].source, PelmSuiteApp::dovrel);
    // Delivery chips emit their feedback synchronously, so all three are counted without waiting.
    ASSERT_EQ(feedback.count(), 3);
    EXPECT_EQ(feedback[0][0].toString(), QStringLiteral("Zarnik window targeter activated"));
    EXPECT_EQ(feedback[1][0].toString(), QStringLiteral("Opening Zarnik 24h Analytics"));
    EXPECT_EQ(feedback[2][0].toString(), QString::fromUtf8("Zarnik kurulu değil"));
    state->trigger(99);  // out of range: nothing
    EXPECT_EQ(actions_->sent.size(), 3U);
}

TEST_F(PelmSuiteQuickActionsStateTest, HeadlessChipsReportTheResult) {
    // Headless chips go through execute rather than send, and emit feedback only when the result
    // arrives, so each case waits up to ten seconds. An empty summary becomes a built sentence for
    // success or failure. A non-empty summary is shown verbatim either way.
    actions_->installed = {PelmSuiteApp::vimbrel};
    struct Case {
        bool succeeded;
        std::string summary;
        QString expected;
    };
    const Case cases[] = {
        {true, "", QStringLiteral("Sent Smart RAM Offload to Vimbrel")},
        {true, "Offloaded 2 GB", QStringLiteral("Offloaded 2 GB")},
        {false, "", QStringLiteral("Vimbrel CLI is unavailable")},
        {false, "tool failed", QStringLiteral("tool failed")},
    };
    for (const Case& c : cases) {
        actions_->result.succeeded = c.succeeded;
        actions_->result.summary = c.summary;
        auto state = makeState("Dovrel", false);
        QSignalSpy feedback(state.get(), &PelmSuiteQuickActionsState::feedback);
        state->trigger(0);
        ASSERT_TRUE(feedback.wait(10000));
        EXPECT_EQ(feedback[0][0].toString(), c.expected);
    }
    // executed accumulates over all four cases. Its last entry shows that chip 0 maps to smart
    // offload aimed at the offloading sibling.
    EXPECT_EQ(actions_->executed.back().kind, PelmSuiteCommandKind::vimbrelSmartOffload);
    EXPECT_EQ(actions_->executed.back().target, PelmSuiteApp::vimbrel);
}

}  // namespace
