#pragma once

#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"
#include "pelmkit/ui/views/PelmSuiteActions.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pelm {

// The virtual-memory gauge card: the header's badges and buttons, the physical and virtual
// gauges and the four stat tiles for one memory summary, and the Smart Offload, Thaw and Disk
// Lab actions. Finished commands arrive as one `feedback` line.
class PelmVirtualMemoryGaugeState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VirtualMemoryGaugeState)
    Q_PROPERTY(QVariantMap summary READ summaryMap WRITE setSummaryMap NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    Q_PROPERTY(QColor accentColor MEMBER accentColor_ NOTIFY changed)
    Q_PROPERTY(QString sourceApp MEMBER sourceApp_ NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString stateBadge READ stateBadge NOTIFY changed)
    Q_PROPERTY(bool showsLiveBadge READ showsLiveBadge NOTIFY changed)
    Q_PROPERTY(QString capacityBadge READ capacityBadge NOTIFY changed)
    Q_PROPERTY(bool showsActions READ showsActions NOTIFY changed)
    Q_PROPERTY(QString thawLabel READ thawLabel NOTIFY changed)
    Q_PROPERTY(bool showsDiskLab READ showsDiskLab NOTIFY changed)
    Q_PROPERTY(QVariantList gauges READ gauges NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

  public:
    explicit PelmVirtualMemoryGaugeState(QObject* parent = nullptr);
    PelmVirtualMemoryGaugeState(std::shared_ptr<PelmSuiteActions> actions,
                                QObject* parent = nullptr);

    QVariantMap summaryMap() const { return summaryMap_; }
    void setSummaryMap(const QVariantMap& map);
    void setSummary(const PelmVirtualMemorySummary& summary);

    QColor statusColor() const;
    QString stateBadge() const;
    bool showsLiveBadge() const { return summary_.isVimbrelRunning; }
    // Empty when nothing virtual is allocated.
    QString capacityBadge() const;
    bool showsActions() const;
    // Empty when no application is frozen.
    QString thawLabel() const;
    bool showsDiskLab() const;
    // {title, value, fraction, tint}
    QVariantList gauges() const;
    // {label, value, detail, tint}
    QVariantList tiles() const;

    Q_INVOKABLE void smartOffload();
    Q_INVOKABLE void thaw();
    Q_INVOKABLE void openDiskLab();

  signals:
    void changed();
    void feedback(const QString& text);

  private:
    QString text(std::string_view en, std::string_view tr) const;
    void runHeadless(PelmSuiteCommandKind kind, const QString& defaultLine);
    PelmSuiteApp source() const;

    std::shared_ptr<PelmSuiteActions> actions_;
    QVariantMap summaryMap_;
    PelmVirtualMemorySummary summary_;
    QString language_ = QStringLiteral("en");
    QColor accentColor_ = QColor(0xA9, 0x8B, 0xFF);
    QString sourceApp_;
};

}  // namespace pelm
