#pragma once

#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <map>
#include <string>
#include <vector>

namespace dovrel {

class TweakStudioViewModel;

// What the Studio window's frame shows besides the view model's own values: the pages as the
// sidebar lists them (id, title in the current language, and for a category the number of its
// modified tweaks), the selected page's title, and the frame's texts in the current language.
// Follows the language, the live values and the selection.
class StudioFramePresenter : public QObject {
    Q_OBJECT
    // "modifiedCount", "linkedProfileLead", "apply", "dismiss", "pageNotBuilt", "openStudio",
    // "reload", "restartPendingLead".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY frameChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY frameChanged)

  public:
    explicit StudioFramePresenter(TweakStudioViewModel& viewModel, QObject* parent = nullptr);

    struct Item {
        std::string id;
        std::string title;
        int modifiedCount = 0;  // categories only
    };
    // Every page, in sidebar order: the overview pages, the twelve categories, the tools.
    std::vector<Item> sidebarItems() const;
    static std::string title(const TweakSidebarDestination& destination,
                             pelm::PelmLanguage language);

    QVariantMap texts() const;
    // The frame's texts for `modifiedCount` modified tweaks in `language`, by key.
    static std::map<std::string, std::string> frameTexts(int modifiedCount,
                                                         pelm::PelmLanguage language);
    QString selectedTitle() const;

  signals:
    void frameChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
};

}  // namespace dovrel
