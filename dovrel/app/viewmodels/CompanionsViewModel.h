#pragma once

#include "dovrel/core/companions/PelmSystemCompanion.h"
#include "dovrel/core/models/TweakCategory.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <set>
#include <vector>

namespace dovrel {

class StudioSession;

// The suite's companion applications: which are installed, the suggestions a category page
// shows (and hides for this run), and opening an application or its page on the maker's site.
class CompanionsViewModel : public QObject {
    Q_OBJECT
    // Maps of "id", "name", "isInstalled" and "installedURL", catalog order.
    Q_PROPERTY(QVariantList systemCompanionStatuses READ systemCompanionStatusesForView NOTIFY
                   systemCompanionStatusesChanged)
    Q_PROPERTY(QStringList dismissedInlineCompanionCategories READ
                   dismissedInlineCompanionCategoriesForView NOTIFY
                       dismissedInlineCompanionCategoriesChanged)
    Q_PROPERTY(
        bool isBelvastInstalled READ isBelvastInstalled NOTIFY systemCompanionStatusesChanged)

  public:
    explicit CompanionsViewModel(StudioSession& session, QObject* parent = nullptr);

    const std::vector<PelmSystemCompanionStatus>& systemCompanionStatuses() const {
        return systemCompanionStatuses_;
    }
    std::vector<PelmSystemCompanionStatus> installedSystemCompanions() const;
    bool isBelvastInstalled() const;
    // The category's suggestions: none once the user hid them.
    std::vector<PelmSystemCompanionStatus> uninstalledCompanions(TweakCategory category) const;
    // Hides the category's companion suggestion until the application quits.
    void dismissInlineCompanions(TweakCategory category);

    Q_INVOKABLE void refreshSystemCompanions(bool showToastOnComplete);
    // The updater when it is installed, else the maker's site.
    Q_INVOKABLE void openBelvast();
    // A companion by its id: the installed application, or else its page; an unknown id opens
    // nothing.
    Q_INVOKABLE void openCompanionApp(const QString& companionId);
    Q_INVOKABLE void openCompanionWebsite(const QString& companionId);

    QVariantList systemCompanionStatusesForView() const;
    QStringList dismissedInlineCompanionCategoriesForView() const;

  signals:
    void systemCompanionStatusesChanged();
    void dismissedInlineCompanionCategoriesChanged();

  private:
    const PelmSystemCompanionStatus* status(const QString& companionId) const;
    void openCompanionApp(const PelmSystemCompanionStatus& status);
    void openCompanionWebsite(const PelmSystemCompanion& companion);

    StudioSession& session_;
    std::vector<PelmSystemCompanionStatus> systemCompanionStatuses_;
    std::set<TweakCategory> dismissedInlineCompanionCategories_;
};

}  // namespace dovrel
