#pragma once

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The Studio window root's texts: the banner of values that could not be read with their number
// and cause, the Full Disk Access banner with the protected apps' names and how many changes wait
// for the access, and the pending-restart banner with the queued services, in the current
// language.
class StudioRootPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY textsChanged)
    // "unreadTitle", "unreadExplanation", "reload", "fdaTitle", "fdaExplanation",
    // "fullDiskAccess", "relaunch", "dismiss", "restartTitle", "restartDetail", "later",
    // "applyRestart".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    // The selected page is the catalog (a category, all, favourites or modified); the other
    // pages have views of their own.
    Q_PROPERTY(bool showsCatalog READ showsCatalog NOTIFY textsChanged)

  public:
    using QObject::QObject;

    // What the banners tell.
    struct Banners {
        // The Full Disk Access banner: domains as it lists them (sorted), and how many changes
        // they held back.
        std::vector<std::string> blockedDomains;
        int skippedCount = 0;
        // The banner of values that could not be read: how many, and why.
        int unreadCount = 0;
        std::optional<std::string> unreadReason;
        // The restart banner: the services as the view model queues them.
        std::vector<TweakServiceTarget> pending;
    };
    static std::map<std::string, QString> rootTexts(pelm::PelmLanguage language,
                                                    const Banners& banners);

    // Where a plain scrolling key takes a scrolling area whose top is at `contentY`: an arrow by
    // a line, Page Up and Page Down by what shows less a line, Home and End to an end, kept
    // between `top` and `bottom`; NaN for any other key.
    Q_INVOKABLE double keyScrollTarget(int key, double contentY, double top, double bottom,
                                       double viewHeight) const;

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantMap texts() const;
    bool showsCatalog() const;

  signals:
    void textsChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
};

}  // namespace dovrel
