// What every QML file the programs ship must keep to, read from the sources.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The QML files of the kit and of Dovrel, as paths inside the source tree.
std::vector<QString> shippedQmlFiles() {
    std::vector<QString> files;
    for (const char* folder : {"pelmkit", "dovrel"}) {
        QDirIterator found(QStringLiteral(DOVREL_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            files.push_back(found.next().mid(QStringLiteral(DOVREL_SOURCE_DIR "/").size()));
        }
    }
    return files;
}

// A busy indicator is the design's Spinner: the Basic style's own draws its dots in a dark
// palette colour that all but vanishes on the dark ground. Only the Spinner itself may build on
// it, with its colour set.
TEST(StudioQmlSources, BusyIndicatorsAreTheDesignsSpinner) {
    const QString spinner = QStringLiteral("pelmkit/ui/qml/Spinner.qml");
    const QRegularExpression busyIndicator(QStringLiteral(R"(\bBusyIndicator\b)"));
    const auto files = shippedQmlFiles();
    ASSERT_GE(files.size(), 60U);
    bool spinnerSeen = false;
    for (const QString& path : files) {
        QFile file(QStringLiteral(DOVREL_SOURCE_DIR "/") + path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        if (path == spinner) {
            spinnerSeen = true;
            continue;
        }
        EXPECT_FALSE(text.contains(busyIndicator))
            << path.toStdString() << " uses BusyIndicator; use Spinner";
    }
    EXPECT_TRUE(spinnerSeen);
}

}  // namespace
