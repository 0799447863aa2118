#pragma once

#include "dovrel/app/pages/TweakAuditUIState.h"
#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The audit page over its TweakAuditUIState: the hero card, the pillar cards, the findings
// and the selection, which follows each report that differs from the one before.
class AuditPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantMap banner READ banner NOTIFY changed)
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* pillarRows READ pillarRows CONSTANT)
    Q_PROPERTY(QVariantList filterChips READ filterChips NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* findingRows READ findingRows CONSTANT)
    Q_PROPERTY(bool runEnabled READ runEnabled NOTIFY changed)

  public:
    using PageModelBase::PageModelBase;

    QAbstractItemModel* pillarRows() const { return pillarRows_; }
    QAbstractItemModel* findingRows() const { return findingRows_; }

    QVariantMap texts() const;
    QVariantMap banner() const;
    QVariantMap hero() const;
    QVariantList pillars() const;
    QVariantList filterChips() const;
    QVariantList findings() const;
    bool runEnabled() const;
    const TweakAuditUIState& state() const { return state_; }

    Q_INVOKABLE void runAudit();
    // Applies the selection, or selects every suggestion when nothing is selected.
    Q_INVOKABLE void applyTapped();
    Q_INVOKABLE void selectHighImpact();
    // Clears a selection, or selects everything when none is selected.
    Q_INVOKABLE void thirdButtonTapped();
    Q_INVOKABLE void toggleSelection(const QString& findingId);
    Q_INVOKABLE void tapPillar(const QString& pillar);
    Q_INVOKABLE void setFilter(const QString& mode);
    Q_INVOKABLE void fix(const QString& findingId);
    // Opens the finding's category with its defaults key as the search, in one step: the page
    // goes away with the first change.
    Q_INVOKABLE void inspect(const QString& findingId);
    Q_INVOKABLE void dismissStatus();

  protected:
    void refreshRows() override;
    void attached() override;

  private:
    void reportChanged();
    // Until the first live values are read the report stands for nothing: no score, no counts.
    bool loading() const;

    TweakAuditUIState state_;
    std::optional<TweakAuditReport> lastReport_;
    PageRowsModel* pillarRows_ = new PageRowsModel(QStringLiteral("id"), this);
    PageRowsModel* findingRows_ = new PageRowsModel(QStringLiteral("id"), this);
};

}  // namespace dovrel
