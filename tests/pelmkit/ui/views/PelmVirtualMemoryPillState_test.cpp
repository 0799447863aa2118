/*
 * Checks how PelmVirtualMemoryPillState picks its tint, symbol and title from a summary map. It
 * also checks what a click does. Each table case builds a fresh state with its own fake actions,
 * sets the language, then the summary.
 */
#include "pelmkit/ui/views/PelmVirtualMemoryPillState.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/FakeSuiteActions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using pelm::PelmGlassTokens;
using pelm::PelmVirtualMemoryPillState;
using pelm::toQColor;

TEST(PelmVirtualMemoryPillState, TintSymbolAndTitle) {
    const QColor violet(0xA9, 0x8B, 0xFF);
    const QColor cyan(0x38, 0xE8, 0xFF);
    struct Case {
        const char* name;
        QVariantMap summary;
        const char* language;
        QColor tint;
        QString symbol;
        QString title;
    };
    // An empty title in a case means the title goes unchecked.
    const Case cases[] = {
        {"nothing active", {}, "en", cyan, "memorychip", "VM ON"},
        {"nothing active, Turkish", {}, "tr", cyan, "memorychip", "Sanal Bellek ON"},
        {"warning",
         {{"pressureLevel", "warning"}},
         "en",
         toQColor(PelmGlassTokens::warning),
         "memorychip",
         "VM ON"},
        {"Critical in other case",
         {{"pressureLevel", "Critical"}},
         "en",
         cyan,
         "memorychip",
         "VM ON"},
        {"swap only",
         {{"swapUsedBytes", 1500000000.0}, {"swapTotalBytes", 2000000000.0}},
         "en",
         cyan,
         "memorychip",
         "VM: Swap 1.50 GB"},
        {"pool at warning",
         {{"activeDiskPoolCount", 1}, {"pressureLevel", "warning"}},
         "en",
         violet,
         "externaldrive.badge.timemachine",
         ""},
        {"critical wins",
         {{"activeDiskPoolCount", 1}, {"pressureLevel", "critical"}},
         "en",
         toQColor(PelmGlassTokens::danger),
         "externaldrive.badge.timemachine",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmVirtualMemoryPillState state(std::make_shared<test_support::FakeSuiteActions>());
        state.setProperty("language", c.language);
        state.setSummaryMap(c.summary);
        EXPECT_EQ(state.tint(), c.tint);
        EXPECT_EQ(state.symbol(), c.symbol);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(state.title(), c.title);
        }
    }
}

// Without a tap handler a click launches Vimbrel. Once hasTapHandler is set, a click only emits
// tapped, so the launch list stays at one.
TEST(PelmVirtualMemoryPillState, ClickGoesToTheHostOrBringsVimbrelUp) {
    auto actions = std::make_shared<test_support::FakeSuiteActions>();
    PelmVirtualMemoryPillState state(actions);
    QSignalSpy tapped(&state, &PelmVirtualMemoryPillState::tapped);
    state.click();
    EXPECT_EQ(actions->launched, std::vector<pelm::PelmSuiteApp>{pelm::PelmSuiteApp::vimbrel});
    state.setProperty("hasTapHandler", true);
    state.click();
    EXPECT_EQ(tapped.count(), 1);
    EXPECT_EQ(actions->launched.size(), 1U);
}

}  // namespace
