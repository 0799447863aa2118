// The floor of the Studio's start-up benchmark: the smallest Qt Quick program that shows one
// empty window, the size of the Studio's, drawn with the renderer the Studio uses. At its first
// frame it reports (FirstFrameReport.h) and ends. With --one-button the window holds one button of
// Qt Quick Controls' Basic style, which the Studio's views are built from: what any window made of
// those controls pays before it shows anything of its own.

#include "bench/support/FirstFrameReport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstring>

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    const bool oneButton = argc > 1 && std::strcmp(argv[1], "--one-button") == 0;
    engine.loadData(oneButton
                        ? "import QtQuick\nimport QtQuick.Controls.Basic\n"
                          "Window { width: 1220; height: 780; visible: true\n"
                          "    Button { text: \"Apply\" } }\n"
                        : "import QtQuick\nWindow { width: 1220; height: 780; visible: true }\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (window == nullptr) {
        return 1;
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [] {
            reportFirstFrame();
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
