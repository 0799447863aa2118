#pragma once

#include "dovrel/app/viewmodels/PageRowsModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace dovrel {

// The sidebar's rows with their badges, its section captions and its footer's texts, in the
// current language. Counts are worked out from the view model once per change of its state and
// kept: the sidebar's rows each read `rows`, so building them on every read grew with the square of
// their number.
class TweakSidebarPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY viewModelChanged)
    // Maps of "id", "section" (0 to 2), "symbol", "title", "badge" (empty: none), "highlighted".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The same rows as a list model keyed by "id" (role "row"): a changed count changes its row
    // in place, so the sidebar keeps its row items instead of making them all anew.
    Q_PROPERTY(QObject* rowModel READ rowModel CONSTANT)
    // "overview", "categories", "workspace", "tagline", "hotkeyHelp", "restartHelp",
    // "reloadHelp".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY rowsChanged)
    // Maps of "target" (raw value) and "title", in menu order.
    Q_PROPERTY(QVariantList restartItems READ restartItems NOTIFY rowsChanged)

  public:
    explicit TweakSidebarPresenter(QObject* parent = nullptr);

    // What the badges count.
    struct Counts {
        int catalogSize = 0;
        int auditScore = 0;
        // False when nothing the audit checks could be read: then there is no score to show.
        bool auditHasScore = true;
        int favorites = 0;
        int modified = 0;
        // Tweaks whose value could not be read: with none known to be modified, nobody knows
        // whether any is.
        int unread = 0;
        // False until the first live values are read: then there is no score and no modified
        // count to show, only that they are being read.
        bool liveValuesLoaded = true;
        // Per category in allTweakCategories() order: modified and total.
        std::array<int, 12> categoryModified{};
        std::array<int, 12> categoryTotal{};
        int builtInProfiles = 0;
        int customProfiles = 0;
        int appsWithOverrides = 0;
        int companions = 0;
        int uninstalledCompanions = 0;
        int snapshots = 0;
    };
    struct Row {
        std::string id;
        int section = 0;
        std::string symbol;
        QString title;
        std::string badge;  // empty: no badge
        bool highlighted = false;
    };
    static std::vector<Row> sidebarRows(const Counts& counts, pelm::PelmLanguage language);
    static std::map<std::string, QString> sidebarTexts(pelm::PelmLanguage language);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantList rows() const { return rowModel_.rows(); }
    QObject* rowModel() { return &rowModel_; }
    QVariantMap texts() const { return texts_; }
    QVariantList restartItems() const { return restartItems_; }
    Counts counts() const;

  signals:
    void viewModelChanged();
    // Sent only when the rows, texts or restart items differ from the ones shown.
    void rowsChanged();

  private:
    void refresh();

    QPointer<TweakStudioViewModel> viewModel_;
    PageRowsModel rowModel_{QStringLiteral("id")};
    QVariantMap texts_;
    QVariantList restartItems_;
};

}  // namespace dovrel
