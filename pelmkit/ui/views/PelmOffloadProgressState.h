#pragma once

#include "pelmkit/core/suite/status/VimbrelLiveStatus.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// What the offload progress banner shows for one progress record of the memory sibling: the
// accent, the step badge, the title, the byte counts, the percentage, the fill, the detail line
// and the four step pills.
class PelmOffloadProgressState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OffloadProgressState)
    Q_PROPERTY(QVariantMap record READ record WRITE setRecord NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString byteText READ byteText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double fillFraction READ fillFraction NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)

  public:
    using QObject::QObject;

    QVariantMap record() const { return record_; }
    void setRecord(const QVariantMap& record);
    void setProgress(const VimbrelOffloadLiveProgress& progress);

    bool isRunning() const { return progress_.isRunning; }
    QColor accent() const;
    QString badgeText() const;
    QString title() const;
    // Empty unless running with a target of at least one byte.
    QString byteText() const;
    QString percentText() const;
    // The fraction with not-a-number as 0; the bar applies its minimum width itself.
    double fillFraction() const;
    QString detail() const;
    // {title, state: "done" | "current" | "pending", color, symbol, fillOpacity, bold}
    QVariantList pills() const;

  signals:
    void changed();

  private:
    QVariantMap record_;
    VimbrelOffloadLiveProgress progress_;
    QString language_ = QStringLiteral("en");
};

}  // namespace pelm
