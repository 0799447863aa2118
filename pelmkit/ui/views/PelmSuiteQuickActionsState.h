#pragma once

#include "pelmkit/ui/views/PelmSuiteActions.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace pelm {

// The suite quick-actions strip: the chips for the memory, process and telemetry siblings that
// can be reached, and what a press does. Every outcome arrives as one `feedback` line.
class PelmSuiteQuickActionsState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SuiteQuickActionsState)
    // The raw value of the application showing the strip ("Dovrel", "Vimbrel"…).
    Q_PROPERTY(QString currentApp MEMBER currentApp_ NOTIFY inputsChanged)
    // -1: no summary or status was given.
    Q_PROPERTY(int frozenAppCount MEMBER frozenAppCount_ NOTIFY inputsChanged)
    Q_PROPERTY(int problematicCount MEMBER problematicCount_ NOTIFY inputsChanged)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY inputsChanged)
    Q_PROPERTY(bool compact MEMBER compact_ NOTIFY inputsChanged)
    // {title, symbol, tint, emphasized, help}; empty when no sibling can be reached.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY inputsChanged)

  public:
    struct Chip {
        PelmSuiteCommandKind kind;
        PelmSuiteApp target;
        bool bringToFront;
        QString title;
        QString symbol;
        QColor tint;
        bool emphasized;
        QString help;
        QString successText;
    };

    explicit PelmSuiteQuickActionsState(QObject* parent = nullptr);
    PelmSuiteQuickActionsState(std::shared_ptr<PelmSuiteActions> actions,
                               QObject* parent = nullptr);

    std::vector<Chip> chipList() const;
    QVariantList chips() const;

    Q_INVOKABLE void trigger(int index);

  signals:
    void inputsChanged();
    void feedback(const QString& text);

  private:
    std::shared_ptr<PelmSuiteActions> actions_;
    QString currentApp_;
    int frozenAppCount_ = -1;
    int problematicCount_ = -1;
    QString language_ = QStringLiteral("en");
    bool compact_ = false;
};

}  // namespace pelm
