#include "pelmkit/ui/views/PelmOffloadProgressState.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pelm::PelmGlassTokens;
using pelm::PelmOffloadProgressState;
using pelm::toQColor;

QVariantMap running(double fraction, int step) {
    return QVariantMap{{"isRunning", true},
                       {"stepIndex", step},
                       {"totalSteps", 4},
                       {"fractionCompleted", fraction},
                       {"phaseTitleEN", "Freezing"},
                       {"phaseTitleTR", "Donduruluyor"},
                       {"allocatedBytes", 1500000000.0},
                       {"targetBytes", 4000000000.0}};
}

QStringList pillStates(const PelmOffloadProgressState& state) {
    QStringList out;
    for (const QVariant& pill : state.pills()) {
        out.append(pill.toMap()["state"].toString());
    }
    return out;
}

TEST(PelmOffloadProgressState, PercentageAndFill) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double fraction;
        QString percent;
        double fill;
    };
    const Case cases[] = {
        {0, "0%", 0},
        {0.001, "0%", 0.001},
        {0.005, "1%", 0.005},
        {1.2, "120%", 1.2},
        {nan, "0%", 0},
        {inf, "9200000000000000000%", 1},
        {1e300, "9200000000000000000%", 1e300},
    };
    for (const Case& c : cases) {
        PelmOffloadProgressState state;
        state.setRecord(running(c.fraction, 2));
        EXPECT_EQ(state.percentText(), c.percent) << c.fraction;
        EXPECT_EQ(state.fillFraction(), c.fill) << c.fraction;
    }
}

TEST(PelmOffloadProgressState, AccentBadgeBytesAndPills) {
    struct Case {
        const char* name;
        QVariantMap changes;
        QColor accent;
        QString badge;
        bool bytes;
        QStringList pills;
    };
    const Case cases[] = {
        {"running",
         {},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 2/4",
         true,
         {"done", "current", "pending", "pending"}},
        {"pressure critical",
         {{"livePressure", "critical"}},
         toQColor(PelmGlassTokens::danger),
         "STEP 2/4",
         true,
         {"done", "current", "pending", "pending"}},
        {"pressure Warning in other case",
         {{"livePressure", "Warning"}},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 2/4",
         true,
         {"done", "current", "pending", "pending"}},
        {"no target",
         {{"targetBytes", 0}},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 2/4",
         false,
         {"done", "current", "pending", "pending"}},
        {"completed while running",
         {{"isCompletedSummary", true}},
         toQColor(PelmGlassTokens::success),
         "DONE",
         true,
         {"done", "done", "done", "done"}},
        {"stopped",
         {{"isRunning", false}},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 2/4",
         false,
         {"done", "pending", "pending", "pending"}},
        {"step 0",
         {{"stepIndex", 0}},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 0/4",
         true,
         {"pending", "pending", "pending", "pending"}},
        {"step 5",
         {{"stepIndex", 5}},
         QColor(0xA9, 0x8B, 0xFF),
         "STEP 5/4",
         true,
         {"done", "done", "done", "done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap record = running(0.5, 2);
        record.insert(c.changes);
        PelmOffloadProgressState state;
        state.setRecord(record);
        EXPECT_EQ(state.accent(), c.accent);
        EXPECT_EQ(state.badgeText(), c.badge);
        EXPECT_EQ(state.byteText().isEmpty(), !c.bytes);
        EXPECT_EQ(pillStates(state), c.pills);
    }
    PelmOffloadProgressState state;
    QVariantMap done = running(1, 2);
    done["isCompletedSummary"] = true;
    state.setRecord(done);
    EXPECT_EQ(state.pills()[1].toMap()["fillOpacity"].toDouble(), 0.22);  // done and current
    EXPECT_EQ(state.pills()[0].toMap()["fillOpacity"].toDouble(), 0.14);
    EXPECT_EQ(state.byteText(), QStringLiteral("1.50 GB / 4.00 GB"));
}

TEST(PelmOffloadProgressState, TurkishTextsAndEmptyDetail) {
    PelmOffloadProgressState state;
    state.setProperty("language", "tr");
    state.setRecord(running(0.5, 3));
    EXPECT_EQ(state.badgeText(), QStringLiteral("ADIM 3/4"));
    EXPECT_EQ(state.title(), QStringLiteral("Donduruluyor"));
    EXPECT_EQ(state.pills()[2].toMap()["title"].toString(), QString::fromUtf8("3. Swap Dalgası"));
    EXPECT_TRUE(state.detail().isEmpty());
}

}  // namespace
