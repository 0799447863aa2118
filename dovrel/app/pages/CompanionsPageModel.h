#pragma once

#include "dovrel/app/pages/PelmSystemRecommendationsUIState.h"
#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The suite companions page over its PelmSystemRecommendationsUIState: the chips, the loading
// state before the first scan, the all-installed banner and the companion cards.
class CompanionsPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(QVariantList installChips READ installChips NOTIFY changed)
    Q_PROPERTY(QVariantList areaChips READ areaChips NOTIFY changed)
    // "loading", "emptySearchCard", "grid" or "installedSection".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool allInstalled READ allInstalled NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* cardRows READ cardRows CONSTANT)

  public:
    using PageModelBase::PageModelBase;

    QAbstractItemModel* cardRows() const { return cardRows_; }

    QVariantMap texts() const;
    QString searchQuery() const;
    void setSearchQuery(const QString& query);
    QVariantList installChips() const;
    QVariantList areaChips() const;
    QString content() const;
    bool allInstalled() const;
    QVariantList cards() const;

    Q_INVOKABLE void setInstallFilter(const QString& filter);
    Q_INVOKABLE void setArea(const QString& area);
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void open(const QString& companionId);
    Q_INVOKABLE void openWebsite(const QString& companionId);
    Q_INVOKABLE void openUpdater();

  protected:
    void refreshRows() override;
    // Every visit rescans, without a toast; until the first scan has answered the page shows
    // its loading state.
    void attached() override;

  private:
    QVariantList relatedChips(const PelmSystemCompanion& companion) const;
    std::vector<PelmSystemCompanionStatus> statuses() const;

    PelmSystemRecommendationsUIState state_;
    bool scanned_ = false;
    PageRowsModel* cardRows_ = new PageRowsModel(QStringLiteral("id"), this);
};

}  // namespace dovrel
