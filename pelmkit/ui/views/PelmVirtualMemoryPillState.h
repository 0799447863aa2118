/*
 * Declares the QML element VirtualMemoryPillState, which turns one virtual-memory summary into the
 * pill's tint, symbol, title and tooltip. Every property, including the writable `language` and
 * `hasTapHandler`, notifies through the single `changed` signal, so QML re-reads all of them after
 * any change. `click` is the only invokable, and its outcome depends on `hasTapHandler`.
 */
#pragma once

#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"
#include "pelmkit/ui/views/PelmSuiteActions.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pelm {

// The virtual-memory header pill: tint, symbol and title for one memory summary. A click
// either goes to the host (`tapped`, when `hasTapHandler`) or brings the memory sibling up.
class PelmVirtualMemoryPillState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VirtualMemoryPillState)
    Q_PROPERTY(QVariantMap summary READ summaryMap WRITE setSummaryMap NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    Q_PROPERTY(bool hasTapHandler MEMBER hasTapHandler_ NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

  public:
    explicit PelmVirtualMemoryPillState(QObject* parent = nullptr);
    // Takes shared ownership of the actions object that `click` uses to launch Vimbrel.
    PelmVirtualMemoryPillState(std::shared_ptr<PelmSuiteActions> actions,
                               QObject* parent = nullptr);

    QVariantMap summaryMap() const { return summaryMap_; }
    void setSummaryMap(const QVariantMap& map);
    void setSummary(const PelmVirtualMemorySummary& summary);

    QColor tint() const;
    QString symbol() const;
    QString title() const;
    QString tooltip() const;

    Q_INVOKABLE void click();

  signals:
    void changed();
    void tapped();

  private:
    std::shared_ptr<PelmSuiteActions> actions_;
    // Holds what was last assigned through `summary`; a direct setSummary call leaves it
    // untouched.
    QVariantMap summaryMap_;
    PelmVirtualMemorySummary summary_;
    QString language_ = QStringLiteral("en");
    // False by default, so a click launches Vimbrel unless the host opts in to handling `tapped`.
    bool hasTapHandler_ = false;
};

}  // namespace pelm
