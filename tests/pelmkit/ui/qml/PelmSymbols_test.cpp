#include "pelmkit/ui/qml/PelmSymbols.h"

#include "pelmkit/ui/design/PelmSymbolTable.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>

#include <set>

namespace pelm {
namespace {

using PelmSymbolsTest = test_support::QuickTest;

QFont symbolFont() {
    return QFont(QString::fromUtf8(PelmSymbolTable::fontFamily.data(),
                                   static_cast<qsizetype>(PelmSymbolTable::fontFamily.size())));
}

TEST_F(PelmSymbolsTest, TheIconFontIsInstalledAndHoldsEveryGlyphOfTheTable) {
    const QFont font = symbolFont();
    ASSERT_EQ(QFontInfo(font).family(), font.family()) << "fonts-material-design-icons-iconfont";
    const QFontMetrics metrics(font);
    for (const auto& entry : PelmSymbolTable::entries()) {
        EXPECT_TRUE(metrics.inFontUcs4(entry.codePoint)) << entry.name;
    }
}

// Every symbol the module's components name, found in their sources: a literal given to a
// property called `name` or `symbol` (both branches of a condition included).
std::set<QString> symbolNamesInModuleSources() {
    std::set<QString> names;
    const QDir sources(QStringLiteral(PELM_DESIGN_QML_SOURCE_DIR));
    const QRegularExpression property(QStringLiteral(R"re(\b(?:name|symbol)\s*:\s*([^\n]*))re"));
    const QRegularExpression literal(QStringLiteral(R"re("([^"]+)")re"));
    for (const QString& file : sources.entryList({QStringLiteral("*.qml")}, QDir::Files)) {
        QFile source(sources.filePath(file));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = property.globalMatch(text); match.hasNext();) {
            const QString value = match.next().captured(1);
            for (auto quoted = literal.globalMatch(value); quoted.hasNext();) {
                names.insert(quoted.next().captured(1));
            }
        }
    }
    return names;
}

TEST_F(PelmSymbolsTest, EverySymbolTheModuleNamesResolves) {
    const std::set<QString> names = symbolNamesInModuleSources();
    // The toast's two icons, the globe and the check mark of the language views at least.
    for (const char* expected :
         {"checkmark.circle.fill", "exclamationmark.triangle.fill", "globe", "checkmark"}) {
        EXPECT_TRUE(names.count(QString::fromLatin1(expected))) << expected;
    }
    const PelmSymbols symbols;
    for (const QString& name : names) {
        EXPECT_TRUE(symbols.has(name)) << name.toStdString();
        EXPECT_EQ(symbols.glyph(name).size(), 1) << name.toStdString();
    }
}

TEST_F(PelmSymbolsTest, AnUnknownNameGivesNoGlyphAndAWarning) {
    const PelmSymbols symbols;
    EXPECT_FALSE(symbols.has(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(symbols.glyph(QStringLiteral("no.such.symbol")).isEmpty());
    const QStringList warnings = test_support::QtWarningLog::instance().take();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("no.such.symbol")));
}

}  // namespace
}  // namespace pelm
