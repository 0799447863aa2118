#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace dovrel {

// The Studio window's page follows the sidebar's selection one frame late: the frame with the
// new highlight is drawn first, then the page is made. Making a page (the profiles page's cards,
// the suite's companions) takes longer than a frame, and the highlight would otherwise wait for
// it. Going back to the catalog ("") needs no page and happens at once.
class StudioPagePacer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // An item of the window whose frame is awaited.
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    // The page the selection asks for.
    Q_PROPERTY(QString requested READ requested WRITE setRequested NOTIFY requestedChanged)
    // The page to show: `requested` once a frame has been drawn since it was asked for.
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)

  public:
    // A window that draws nothing (hidden, say) is not waited for longer than this.
    static constexpr int kLongestWaitMilliseconds = 100;

    explicit StudioPagePacer(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    const QString& requested() const { return requested_; }
    void setRequested(const QString& page);
    const QString& shown() const { return shown_; }

  signals:
    void itemChanged();
    void requestedChanged();
    void shownChanged();

  private:
    void waitForFrame();
    void stopWaiting();
    void show();

    QPointer<QQuickItem> item_;
    QString requested_;
    QString shown_;
    QMetaObject::Connection frameDrawn_;
    QTimer longestWait_;
};

}  // namespace dovrel
