#include "pelmkit/ui/qml/PelmBrandMarkItem.h"

#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"
#include "pelmkit/ui/gfx/PelmSuiteMarkPainter.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>

namespace pelm {
namespace {

class PelmBrandMarkItemTest : public test_support::QuickTest {
  protected:
    // A `type` with `properties` filling a black square of `side`: the window's grab is
    // opaque, so marks are compared as they look over black.
    Scene showOnBlack(const char* type, const char* properties, int side) {
        return show(QStringLiteral("import QtQuick\nimport Pelm.Design\nRectangle {\n"
                                   "color: \"black\"; width: %1; height: %1\n"
                                   "%2 { anchors.fill: parent; %3 }\n}\n")
                        .arg(side)
                        .arg(QLatin1String(type), QLatin1String(properties))
                        .toUtf8(),
                    QSize(side, side));
    }
};

// The window's grab is opaque: marks are compared as they look over black.
QImage overBlack(const QImage& image) {
    QImage composed(image.size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::black);
    QPainter painter(&composed);
    painter.drawImage(0, 0, image);
    return composed;
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST_F(PelmBrandMarkItemTest, EachStyleShowsWhatItNames) {
    const QImage suite = PelmSuiteMarkPainter::image(64);
    const QImage dovrel = PelmEmblemRenderer::makeImage(PelmAppIdentity::dovrel, 64);
    struct Case {
        const char* properties;
        const QImage* expected;
        bool showsSuiteMark;
    };
    // This test program is no application of the suite, so the current app is none.
    const Case cases[] = {
        {"style: BrandMark.QuastleSuite", &suite, true},
        {"style: BrandMark.CurrentApp", &suite, true},
        {"style: BrandMark.App; app: \"dovrel\"", &dovrel, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.properties);
        const auto scene = showOnBlack("BrandMark", test.properties, 64);
        ASSERT_NE(scene.item(), nullptr);
        const auto* mark = scene.item()->childItems().front();
        EXPECT_EQ(mark->property("showsSuiteMark").toBool(), test.showsSuiteMark);
        EXPECT_LE(largestDifference(scene.grab().copy(0, 0, 64, 64), overBlack(*test.expected)), 3);
    }
}

TEST_F(PelmBrandMarkItemTest, AppWithAnUnknownRowNeverFallsBackToTheSuiteMark) {
    const auto scene = showOnBlack("BrandMark", "style: BrandMark.App; app: \"Dovrel\"", 32);
    ASSERT_NE(scene.item(), nullptr);
    EXPECT_FALSE(scene.item()->childItems().front()->property("showsSuiteMark").toBool());
    const QImage image = scene.grab().copy(0, 0, 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
        }
    }
}

// A program outside an application bundle is known by the names it gave Qt: Dovrel's Studio
// calls itself "Dovrel" while its program file is "dovrel-studio", which names no row.
TEST_F(PelmBrandMarkItemTest, CurrentAppIsTheApplicationNamedToQt) {
    const QString savedName = QCoreApplication::applicationName();
    const QString savedDisplayName = QGuiApplication::applicationDisplayName();
    const QImage dovrel = PelmEmblemRenderer::makeImage(PelmAppIdentity::dovrel, 48);
    struct Case {
        const char* applicationName;
        const char* displayName;
        const char* shownApp;
    };
    const Case cases[] = {
        {"Dovrel", "Dovrel", "dovrel"},
        {"dovrel-studio", "Dovrel", "dovrel"},  // the display name comes first
        {"Dovrel", "", "dovrel"},
        {"Brelvoss", "", "kindrel"},
        {"dovrel-studio", "", ""},  // the program file's name: no row, so the suite mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.applicationName) + " / " + c.displayName);
        QCoreApplication::setApplicationName(QString::fromLatin1(c.applicationName));
        QGuiApplication::setApplicationDisplayName(QString::fromLatin1(c.displayName));
        const auto identity = PelmBrandMarkItem::currentIdentity();
        EXPECT_EQ(identity ? std::string(identity->rawValue()) : std::string(), c.shownApp);
        const auto scene = showOnBlack("BrandMark", "style: BrandMark.CurrentApp", 48);
        ASSERT_NE(scene.item(), nullptr);
        const auto* mark = scene.item()->childItems().front();
        EXPECT_EQ(mark->property("shownApp").toString(), QString::fromLatin1(c.shownApp));
        if (std::string(c.shownApp) == "dovrel") {
            EXPECT_LE(largestDifference(scene.grab().copy(0, 0, 48, 48), overBlack(dovrel)), 3);
        }
    }
    QCoreApplication::setApplicationName(savedName);
    QGuiApplication::setApplicationDisplayName(savedDisplayName);
}

TEST_F(PelmBrandMarkItemTest, AppEmblemShowsTheRenderedRowOrItsTemplateTint) {
    const auto glass = showOnBlack("AppEmblem", "app: \"zolbrin\"", 48);
    ASSERT_NE(glass.item(), nullptr);
    EXPECT_TRUE(glass.item()->childItems().front()->property("valid").toBool());
    const QImage expected = PelmEmblemRenderer::makeImage(PelmAppIdentity::zolbrin, 48);
    EXPECT_LE(largestDifference(glass.grab().copy(0, 0, 48, 48), overBlack(expected)), 3);

    const auto tinted = showOnBlack(
        "AppEmblem", "app: \"zolbrin\"; asTemplate: true; templateColor: \"#ff0000\"", 48);
    ASSERT_NE(tinted.item(), nullptr);
    const QImage image = tinted.grab().copy(0, 0, 48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Red in proportion to the emblem's own coverage, nothing else.
            ASSERT_EQ(qGreen(pixel), 0) << x << "," << y;
            ASSERT_NEAR(qRed(pixel), qAlpha(expected.pixel(x, y)), 3) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace pelm
