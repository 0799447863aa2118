#pragma once

#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <string>
#include <vector>

namespace dovrel {

class TweakStudioViewModel;

// The Studio's pages as the sidebar lists them: id, title in the current language, and for a
// category the number of its modified tweaks. Follows the language and the live values.
class StudioSidebarPresenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY itemsChanged)
    // The selected page lists tweaks (the whole catalog, favourites, modified, a category); the
    // other pages have views of their own.
    Q_PROPERTY(bool selectedListsTweaks READ selectedListsTweaks NOTIFY itemsChanged)

  public:
    explicit StudioSidebarPresenter(TweakStudioViewModel& viewModel, QObject* parent = nullptr);

    struct Item {
        std::string id;
        std::string title;
        int modifiedCount = 0;  // categories only
    };
    // Every page, in sidebar order: the overview pages, the twelve categories, the tools.
    std::vector<Item> sidebarItems() const;
    static std::string title(const TweakSidebarDestination& destination,
                             pelm::PelmLanguage language);

    QVariantList items() const;
    QString selectedTitle() const;
    bool selectedListsTweaks() const;
    static bool listsTweaks(const TweakSidebarDestination& destination);

  signals:
    void itemsChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
};

}  // namespace dovrel
