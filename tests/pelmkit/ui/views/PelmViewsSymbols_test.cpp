/*
 * Checks that every symbol name the views can show has a glyph in PelmSymbolTable. One test drives
 * the view state objects and collects the symbols they hand out. The other scans the views' QML
 * sources for literal symbol names. Both pass their sets to expectResolves, which reports each
 * missing name separately.
 */
#include "pelmkit/ui/design/PelmSymbolTable.h"
#include "pelmkit/ui/views/PelmOffloadProgressState.h"
#include "pelmkit/ui/views/PelmSuiteQuickActionsState.h"
#include "pelmkit/ui/views/PelmVirtualMemoryPillState.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/FakeSuiteActions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using pelm::PelmSuiteApp;
using pelm::PelmSymbolTable;

// The views draw every symbol as named, with no stand-in: each name must have its glyph.
void expectResolves(const std::set<QString>& names) {
    for (const QString& name : names) {
        // The name streamed into the failure labels it, so one run lists every unresolved symbol
        // instead of a bare false.
        EXPECT_TRUE(PelmSymbolTable::codePoint(name.toStdString()).has_value())
            << name.toStdString();
    }
}

TEST(PelmViewsSymbols, EverySymbolTheStatesShowHasAGlyph) {
    std::set<QString> names;
    auto actions = std::make_shared<test_support::FakeSuiteActions>();
    actions->installed = {PelmSuiteApp::vimbrel, PelmSuiteApp::zarnik, PelmSuiteApp::ardesk};
    // Both layouts are collected, because whichever symbols either one gives its chips must
    // resolve.
    for (const bool compact : {false, true}) {
        pelm::PelmSuiteQuickActionsState quickActions(actions);
        quickActions.setProperty("currentApp", QStringLiteral("Dovrel"));
        quickActions.setProperty("compact", compact);
        quickActions.setProperty("frozenAppCount", 2);
        quickActions.setProperty("problematicCount", 1);
        for (const auto& chip : quickActions.chipList()) {
            names.insert(chip.symbol);
        }
    }
    // A floor of eight distinct names keeps this test from passing when chipList returns few or no
    // chips.
    EXPECT_GE(names.size(), 8U);

    pelm::PelmOffloadProgressState offload;
    // A running job at step 2 of 4 must yield a "circle" pill among its symbols, checked below.
    offload.setRecord({{"isRunning", true}, {"stepIndex", 2}, {"totalSteps", 4}});
    for (const QVariant& pill : offload.pills()) {
        names.insert(pill.toMap()[QStringLiteral("symbol")].toString());
    }
    EXPECT_TRUE(names.count(QStringLiteral("circle")));

    pelm::PelmVirtualMemoryPillState pill(actions);
    names.insert(pill.symbol());
    // An active disk pool switches the pill from its idle symbol to the pool one, so both are
    // gathered.
    pill.setSummaryMap({{"activeDiskPoolCount", 1}});
    names.insert(pill.symbol());

    expectResolves(names);
}

// The literals the views' QML gives a symbol's `name` or a model's `symbol`.
TEST(PelmViewsSymbols, EverySymbolTheViewsNameHasAGlyph) {
    std::set<QString> names;
    const QDir sources(QStringLiteral(PELM_VIEWS_QML_SOURCE_DIR));
    // The first alternative captures a Symbol block's name, matching lazily up to the block's
    // first closing brace. The second captures any `symbol:` string literal.
    const QRegularExpression symbol(QStringLiteral(
        R"re(\bSymbol\s*\{[^}]*?\bname\s*:\s*"([^"]+)"|\bsymbol\s*:\s*"([^"]+)")re"));
    for (const QString& file : sources.entryList({QStringLiteral("*.qml")}, QDir::Files)) {
        QFile source(sources.filePath(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = symbol.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            // Only one group takes part in each match, so the empty capture means the other one
            // holds the name.
            names.insert(found.captured(1).isEmpty() ? found.captured(2) : found.captured(1));
        }
    }
    // These known names prove the scan actually found the files and matched. Otherwise an empty
    // set would make expectResolves pass with nothing checked.
    for (const char* expected : {"bubble.left.and.exclamationmark.bubble.right", "lightbulb.fill",
                                 "bubble.left.and.bubble.right.fill", "square.grid.2x2.fill"}) {
        EXPECT_TRUE(names.count(QString::fromLatin1(expected))) << expected;
    }
    expectResolves(names);
}

}  // namespace
