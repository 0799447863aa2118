#pragma once

#include "dovrel/app/pages/PerAppOverridesUIState.h"
#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The per-application page over its PerAppOverridesUIState: the application list, the selected
// application's header, its four override cards with their command strips, and the banner.
class PerAppPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantMap banner READ banner NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(
        bool showOverriddenOnly READ showOverriddenOnly WRITE setShowOverriddenOnly NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* appRows READ appRows CONSTANT)
    // Empty while no application is selected.
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* cardRows READ cardRows CONSTANT)

  public:
    using PageModelBase::PageModelBase;

    QAbstractItemModel* appRows() const { return appRows_; }
    QAbstractItemModel* cardRows() const { return cardRows_; }

    QVariantMap texts() const;
    QVariantMap banner() const;
    QString searchQuery() const;
    void setSearchQuery(const QString& query);
    bool showOverriddenOnly() const { return state_.showOverriddenOnly; }
    void setShowOverriddenOnly(bool only);
    QVariantList apps() const;
    QVariantMap selected() const;
    QVariantList cards() const;

    Q_INVOKABLE void selectApp(const QString& bundleIdentifier);
    Q_INVOKABLE void refreshApps();
    // The chip's value: a language code or a Boolean; null for the system default.
    Q_INVOKABLE void chooseLanguage(const QString& code);
    Q_INVOKABLE void chooseSwitch(const QString& key, const QVariant& value);
    Q_INVOKABLE void resetAll();
    Q_INVOKABLE void launchApp();
    Q_INVOKABLE void copyCommand(const QString& command);
    Q_INVOKABLE void dismissStatus();

  protected:
    void refreshRows() override;
    // The first visit with no applications starts one scan, without a toast.
    void attached() override;

  private:
    std::vector<InstalledMacApp> filtered() const;
    std::optional<InstalledMacApp> selectedApp() const;
    // Why the application's overrides are unknown; none when they were read.
    std::optional<DefaultsExecutorError> unreadFailure(const InstalledMacApp& app) const;

    PerAppOverridesUIState state_;
    PageRowsModel* appRows_ = new PageRowsModel(QStringLiteral("bundleIdentifier"), this);
    PageRowsModel* cardRows_ = new PageRowsModel(QStringLiteral("key"), this);
};

}  // namespace dovrel
