#include "pelmkit/ui/views/PelmFileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>

namespace pelm::PelmFileManagerReveal {

namespace {

bool askFileManager(const QString& method, const QUrl& url) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{url.toString()} << QString();
    // A bounded wait: a file manager that hangs must not hang the window.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void reveal(const std::filesystem::path& target, bool selectItem, const URLOpener& openFallback) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(target.string()));
    if (askFileManager(selectItem ? QStringLiteral("ShowItems") : QStringLiteral("ShowFolders"),
                       url)) {
        return;
    }
    const std::filesystem::path folder = selectItem ? target.parent_path() : target;
    const QUrl folderURL = QUrl::fromLocalFile(QString::fromStdString(folder.string()));
    if (openFallback) {
        openFallback(folderURL);
    } else {
        QDesktopServices::openUrl(folderURL);
    }
}

}  // namespace pelm::PelmFileManagerReveal
