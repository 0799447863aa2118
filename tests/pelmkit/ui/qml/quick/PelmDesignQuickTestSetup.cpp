// The Qt Quick Test program of the design module: it runs every tst_*.qml in this folder on
// Qt's offscreen platform with the software back end. The stored language choice lives in memory
// and the user's preferred languages are English, so the language views never touch the real
// user's settings.

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQuickTest>

#include <memory>
#include <string>
#include <vector>

class PelmDesignQuickTestSetup : public QObject {
    Q_OBJECT

  public:
    PelmDesignQuickTestSetup() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_SCALE_FACTOR", "1");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        pelm::PelmUserDefaults::setShared(std::make_shared<pelm::PelmInMemoryUserDefaults>());
        pelm::PelmLanguage::setPreferredLanguagesProvider(
            [] { return std::vector<std::string>{"en-US"}; });
    }

  public slots:
    void applicationAvailable() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"))); }
};

QUICK_TEST_MAIN_WITH_SETUP(pelm_design, PelmDesignQuickTestSetup)

#include "PelmDesignQuickTestSetup.moc"
