// Each view of the module loads offscreen with sample records, without a QML warning, and is
// written to a PNG in the build tree (view-shots/) in English and Turkish, to be looked at.

#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/ui/views/PelmFeedbackSheetState.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/pelmkit/ui/views/ViewShots.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QQuickItem>

#include <string>

namespace {

// One release as a QML object literal, with Turkish translations and an italic tag in a detail,
// handed to fallbackReleases. The \\' escape keeps the apostrophe inside the single-quoted Turkish
// summary.
const QByteArray kReleases =
    "{ timestamp: '2026-11-22T00:00:00Z', app: 'Dovrel', toVersion: '1.0.0', toBuild: 100, "
    "bumpKind: 'initial', section: 'Added', summary: 'First release of Dovrel.', "
    "summary_i18n: { tr: 'Dovrel\\'in ilk sürümü.' }, details: ['Tweak studio with audit', "
    "'Command-line tool <i>dovrel</i>'], details_i18n: { tr: ['Denetimli ayar stüdyosu', "
    "'Komut satırı aracı <i>dovrel</i>'] } }";

// One ScopedTestHome covers the whole suite. It is made before the first test and deleted after
// the last, so every test runs under the same scoped home.
class PelmViewsScreensTest : public test_support::QuickTest {
  protected:
    static void SetUpTestSuite() { home_ = new test_support::ScopedTestHome(); }
    static void TearDownTestSuite() {
        delete home_;
        // Cleared after delete so the pointer never dangles between suite runs in one process.
        home_ = nullptr;
    }

    // Loads `body` (a view under `import Pelm.Views`) on the ground, lets it lay out and writes
    // the picture; returns the scene for further checks.
    Scene shoot(const std::string& name, const QByteArray& body, QSize size) {
        // There is no Column here: body sits directly in the root item and sizes itself, most
        // often with anchors.fill.
        const QByteArray qml =
            "import QtQuick\nimport Pelm.Design\nimport Pelm.Views\n"
            "Item { width: " +
            QByteArray::number(size.width()) + "; height: " + QByteArray::number(size.height()) +
            "\n GroundBackground { anchors.fill: parent }\n" + body + "\n}\n";
        Scene scene = show(qml, size);
        // Lets the events queued while the scene loaded run before the picture is grabbed.
        QCoreApplication::processEvents();
        test_support::saveViewShot(scene.grab(), QString::fromStdString(name));
        return scene;
    }

    static inline test_support::ScopedTestHome* home_ = nullptr;
};

TEST_F(PelmViewsScreensTest, VersionAndLogsPage) {
    // shared returns the logger for this app name, the one the page reads. These three entries are
    // why the empty-entries placeholder is expected hidden.
    auto logger = pelm::PelmAppLogger::shared("Dovrel");
    logger->info("Studio opened <b>bold?</b>", "app");
    logger->warn("Dock restart took 2.1 s", "engine");
    logger->error("defaults write failed: protected container", "store");
    for (const char* language : {"en", "tr"}) {
        Scene scene =
            shoot(std::string("version-and-logs-") + language,
                  "VersionAndLogsView { anchors.fill: parent; appName: \"Dovrel\"; "
                  "shortVersion: \"1.0.0\"; buildNumber: \"100\"; closable: true; "
                  "language: \"" +
                      QByteArray(language) + "\"; fallbackReleases: [" + kReleases + "] }",
                  QSize(820, 860));
        auto* noEntries = scene.find<QQuickItem>("versionLogs.noEntries");
        ASSERT_NE(noEntries, nullptr);
        EXPECT_FALSE(noEntries->isVisible());
        EXPECT_NE(scene.find<QQuickItem>("versionLogs.header"), nullptr);
    }
}

TEST_F(PelmViewsScreensTest, CopyButtonReadsCopiedFromThenOn) {
    // The Copy label turns to Copied after a click and stays that way after Refresh. The copied
    // text lands on the application clipboard.
    pelm::PelmAppLogger::shared("Dovrel")->info("copied line", "app");
    Scene scene = shoot("version-and-logs-copied",
                        "VersionAndLogsView { anchors.fill: parent; appName: \"Dovrel\"; "
                        "shortVersion: \"1.0.0\"; buildNumber: \"100\" }",
                        QSize(820, 500));
    auto* copy = scene.find<QObject>("versionLogs.copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->property("text").toString(), QStringLiteral("Copy"));
    // invokeMethod emits the clicked signal directly, as a tap would, without a synthesized mouse
    // event.
    QMetaObject::invokeMethod(copy, "clicked");
    EXPECT_EQ(copy->property("text").toString(), QStringLiteral("Copied"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("copied line")));
    QMetaObject::invokeMethod(scene.find<QObject>("versionLogs.refresh"), "clicked");
    EXPECT_EQ(copy->property("text").toString(), QStringLiteral("Copied"));
    // With closable unset, the header is expected to be hidden.
    EXPECT_EQ(scene.find<QQuickItem>("versionLogs.header")->isVisible(), false);
}

TEST_F(PelmViewsScreensTest, FeedbackFormMirrorsForRightToLeftLanguages) {
    for (const char* language : {"en", "ar"}) {
        Scene scene = shoot(std::string("feedback-direction-") + language,
                            "FeedbackSheet { anchors.fill: parent; appName: \"Dovrel\"; "
                            "closable: true; language: \"" +
                                QByteArray(language) + "\" }",
                            QSize(600, 300));
        auto* mark = scene.find<QQuickItem>("feedback.brandMark");
        auto* close = scene.find<QQuickItem>("feedback.close");
        ASSERT_TRUE(mark && close);
        // Both positions are left edges in scene coordinates. In Arabic the mark must sit right of
        // the close button; in English, left of it.
        const qreal markX = mark->mapToScene(QPointF()).x();
        const qreal closeX = close->mapToScene(QPointF()).x();
        EXPECT_EQ(markX > closeX, std::string(language) == "ar") << language;
    }
}

// The version page and the feedback form name their application as the host spells it
// ("Dovrel"); the header's mark shows that application's emblem, and the running program's (here
// a test program of no row: the suite mark) for a name of no row.
TEST_F(PelmViewsScreensTest, HeadersShowTheEmblemOfTheNamedApplication) {
    struct Case {
        const char* appName;
        const char* shownApp;
    };
    // Names match in any letter case, and a bundle-style identifier ending in the name matches
    // too. One name maps to another application's emblem. An unknown name gets no emblem and shows
    // the suite mark.
    const Case cases[] = {
        {"Dovrel", "dovrel"},    {"DOVREL", "dovrel"}, {"com.fennimor.dovrel", "dovrel"},
        {"Brelvoss", "kindrel"}, {"Unknown Tool", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appName);
        const QByteArray name = QByteArray("\"") + c.appName + "\"";
        // Each name is checked in both views. These scenes use show directly, so no picture is
        // saved.
        for (const auto& [view, mark] :
             {std::pair{"VersionAndLogsView { closable: true; shortVersion: \"1.0.0\"; ",
                        "versionLogs.brandMark"},
              std::pair{"FeedbackSheet { closable: true; ", "feedback.brandMark"}}) {
            Scene scene = show(
                "import QtQuick\nimport Pelm.Design\nimport Pelm.Views\n"
                "Item { width: 720; height: 400\n" +
                    QByteArray(view) + "anchors.fill: parent; appName: " + name + " }\n}\n",
                QSize(720, 400));
            auto* item = scene.find<QQuickItem>(mark);
            ASSERT_NE(item, nullptr) << mark;
            EXPECT_EQ(item->property("shownApp").toString(), QString::fromLatin1(c.shownApp))
                << mark;
            // The suite mark is expected exactly in the case with no named emblem.
            EXPECT_EQ(item->property("showsSuiteMark").toBool(), *c.shownApp == '\0') << mark;
        }
    }
}

// The log card's Copy, Folder and Clear and the version card's feedback pill carry their
// symbols; the Version and Build chips keep their title and value on one baseline.
TEST_F(PelmViewsScreensTest, VersionPageButtonsCarryTheirSymbolsAndChipsAlignTheirTexts) {
    Scene scene = shoot("version-and-logs-symbols",
                        "VersionAndLogsView { anchors.fill: parent; appName: \"Dovrel\"; "
                        "shortVersion: \"1.0.0\"; buildNumber: \"100\" }",
                        QSize(820, 500));
    struct Case {
        const char* button;
        const char* symbol;
    };
    const Case cases[] = {
        {"versionLogs.copy", "doc.on.doc"},
        {"versionLogs.folder", "folder"},
        {"versionLogs.clear", "trash"},
        {"feedbackButton.pill", "bubble.left.and.exclamationmark.bubble.right"},
    };
    for (const Case& c : cases) {
        auto* button = scene.find<QQuickItem>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->property("symbol").toString(), QString::fromLatin1(c.symbol));
        // Every listed button must show a visible symbol child holding a single character.
        auto* symbol = button->findChild<QQuickItem*>(QStringLiteral("glassButton.symbol"));
        ASSERT_NE(symbol, nullptr) << c.button;
        EXPECT_TRUE(symbol->isVisible()) << c.button;
        EXPECT_EQ(symbol->property("text").toString().size(), 1) << c.button;
    }
    // There must be exactly two chips, Version and Build. Their title and value baselines are
    // compared in scene coordinates and are equal only when both texts share one line.
    const QList<QQuickItem*> titles =
        scene.root->findChildren<QQuickItem*>(QStringLiteral("infoChip.title"));
    const QList<QQuickItem*> values =
        scene.root->findChildren<QQuickItem*>(QStringLiteral("infoChip.value"));
    ASSERT_EQ(titles.size(), 2);
    ASSERT_EQ(values.size(), 2);
    for (int index = 0; index < 2; ++index) {
        const auto baseline = [](const QQuickItem* text) {
            return text->mapToScene(QPointF(0, text->baselineOffset())).y();
        };
        EXPECT_DOUBLE_EQ(baseline(titles[index]), baseline(values[index]));
    }
}

// At the Studio's narrowest page (792 points beside the sidebar), in the longer of the two
// languages, the log card's toolbar keeps every button whole inside the card.
TEST_F(PelmViewsScreensTest, TheLogToolbarFitsTheNarrowestPageInBothLanguages) {
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        Scene scene = shoot(std::string("version-and-logs-narrow-") + language,
                            "VersionAndLogsView { anchors.fill: parent; appName: \"Dovrel\"; "
                            "shortVersion: \"1.0.0\"; buildNumber: \"100\"; language: \"" +
                                QByteArray(language) + "\" }",
                            QSize(792, 560));
        // The page is 792 by 560 points, and every toolbar control is checked against this card.
        const QQuickItem* card = scene.find<QQuickItem>("versionLogs.logCard");
        ASSERT_NE(card, nullptr);
        const qreal cardRight = card->mapToScene(QPointF(card->width(), 0)).x();
        for (const char* name : {"versionLogs.refresh", "versionLogs.copy", "versionLogs.folder",
                                 "versionLogs.clear", "versionLogs.levelFilter"}) {
            const QQuickItem* button = scene.find<QQuickItem>(name);
            ASSERT_NE(button, nullptr) << name;
            const qreal right = button->mapToScene(QPointF(button->width(), 0)).x();
            // Each right edge must stay within the card's right edge less 16, with half a point of
            // rounding slack. For a card ending at 776 the limit is 760.5.
            EXPECT_LE(right, cardRight - 16 + 0.5) << name;
            // No control may be squeezed below its implicit width to make it fit.
            EXPECT_GE(button->width(), button->implicitWidth()) << name;
        }
        // The title gives way by wrapping, not by losing its words.
        EXPECT_FALSE(
            scene.find<QQuickItem>("versionLogs.logTitle")->property("truncated").toBool());
    }
}

TEST_F(PelmViewsScreensTest, VersionBadgeButton) {
    for (const char* language : {"en", "tr"}) {
        Scene scene = shoot(std::string("version-badge-") + language,
                            "VersionBadgeButton { x: 20; y: 20; appName: \"Dovrel\"; "
                            "shortVersion: \"1.0.0\"; buildNumber: \"100\"; showBuild: true; "
                            "language: \"" +
                                QByteArray(language) + "\" }",
                            QSize(240, 60));
        // Only checks that the badge exists in both languages; the pictures are there to be looked
        // at.
        ASSERT_NE(scene.find<QQuickItem>("versionBadgeButton.badge"), nullptr);
    }
}

// A small picture as PNG bytes, as a screenshot tool would put it on the clipboard.
QByteArray samplePNG() {
    // A 320 by 200 image with one filled rectangle.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 110));
    QPainter painter(&image);
    painter.fillRect(20, 20, 180, 110, QColor(230, 120, 80));
    // Ends painting before the image is encoded, so every drawing step is in the saved bytes.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding through a QBuffer over png gives PNG bytes without touching the disk.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TEST_F(PelmViewsScreensTest, FeedbackFormComposerAndReceipt) {
    using pelm::testing::LoopbackHTTPServer;
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        // Every request gets the same 200 reply, with a reference code, an attachment count and a
        // message holding markup.
        LoopbackHTTPServer server([](int socket, const pelm::testing::RecordedHTTPRequest&) {
            LoopbackHTTPServer::writeAll(
                socket, LoopbackHTTPServer::reply(
                            200, R"({"reference_code":"FB-2026-0042",)"
                                 R"("attachments_count":1,)"
                                 R"("message":"We read every note. <b>Thanks!</b>"})"));
        });
        Scene scene = shoot(std::string("feedback-empty-") + language,
                            "FeedbackSheet { anchors.fill: parent; appName: \"Dovrel\"; "
                            "shortVersion: \"1.0.0\"; buildNumber: \"100\"; closable: true; "
                            "baseURL: \"http://127.0.0.1:" +
                                QByteArray::number(server.port()) + "\"; language: \"" +
                                QByteArray(language) + "\" }",
                            QSize(600, 860));
        auto* st = scene.root->findChild<pelm::PelmFeedbackSheetState*>();
        ASSERT_NE(st, nullptr);

        // The paste reads the application's clipboard.
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), samplePNG());
        QGuiApplication::clipboard()->setMimeData(mime);
        // pasteFromClipboard reads the application clipboard, and the PNG becomes one screenshot.
        st->pasteFromClipboard();
        ASSERT_EQ(st->screenshots().size(), 1U);
        st->setKind(QStringLiteral("bug"));
        st->setEmail(QStringLiteral("a@b"));
        st->setSubject(QStringLiteral("Dock <b>resets</b>"));
        st->setMessage(QStringLiteral("The Dock tile size resets after restart."));
        // wait returns on an emission after the call, so one spy serves both submissions.
        QSignalSpy finished(st, &pelm::PelmFeedbackSheetState::submissionFinished);
        st->submitFeedback();
        ASSERT_TRUE(finished.wait(15000));
        // The first address is malformed, so the submission finishes with the validation message
        // instead of a receipt. The composer is pictured with that error.
        EXPECT_EQ(st->errorMessage(), QStringLiteral("Please enter a valid email address."));
        QImage picture = scene.grab();
        test_support::saveViewShot(picture, QStringLiteral("feedback-composer-") + language);

        st->setEmail(QStringLiteral("ada@example.org"));
        st->submitFeedback();
        ASSERT_TRUE(finished.wait(15000));
        // With a valid address a receipt arrives, and the error text is printed if it does not.
        ASSERT_TRUE(st->hasReceipt()) << st->errorMessage().toStdString();
        auto* message = scene.find<QQuickItem>("feedback.receiptMessage");
        ASSERT_NE(message, nullptr);
        // The receipt label holds the server's message exactly as sent, tags included.
        EXPECT_EQ(message->property("text").toString(),
                  QStringLiteral("We read every note. <b>Thanks!</b>"));
        // Once there is a receipt it replaces the composer.
        EXPECT_TRUE(scene.find<QQuickItem>("feedback.receipt")->isVisible());
        EXPECT_FALSE(scene.find<QQuickItem>("feedback.composer")->isVisible());
        test_support::saveViewShot(scene.grab(), QStringLiteral("feedback-receipt-") + language);
    }
}

}  // namespace
