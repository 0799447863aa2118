#pragma once

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/hotcorners/HotCorners.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

namespace dovrel {

// The hot-corners card: the four corners with their actions and guards, the active count, the
// reload and Disable All buttons and the status line, in the current language. The card keeps
// nothing of its own; every change goes through the view model, which restarts the Dock.
class HotCornersCardPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY cardChanged)
    // "title", "subtitle", "badge", "anyActive", "busy", "disableAll", "disableAllEnabled",
    // "reloadHelp", "tip", "modifierHelp", "statusVisible", "statusText", "unread" and
    // "unreadText" (the corners could not be read, and why), and "corners": maps of cornerFacts
    // in grid order.
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY cardChanged)
    // The action menu's items (maps of "code", "title", "symbol") and the modifier menu's (maps
    // of "mask", "title"), in their menus' order.
    Q_PROPERTY(QVariantList actionItems READ actionItems NOTIFY cardChanged)
    Q_PROPERTY(QVariantList modifierItems READ modifierItems NOTIFY cardChanged)

  public:
    using QObject::QObject;

    // The guard written with a newly chosen action: a disabled corner drops it, any other action
    // keeps the corner's current one.
    static HotCornerModifier modifierForChosenAction(HotCornerAction chosen,
                                                     HotCornerModifier current);
    // One tile: "position" (raw), "name" (upper case), "active", "guarded", "guardBadge" (empty
    // unless active and guarded), "actionTitle", "actionSymbol", "actionCode", "modifierMask",
    // "modifierFace".
    static QVariantMap cornerFacts(HotCornerPosition position,
                                   const HotCornerAssignment& assignment,
                                   pelm::PelmLanguage language);
    // A corner that was not read: named, inactive, its action "Unknown (not read)".
    static QVariantMap unreadCornerFacts(HotCornerPosition position, pelm::PelmLanguage language);
    // With a read failure the state is not shown: every corner is unknown, the count too.
    static QVariantMap cardFacts(const HotCornersState& state, bool busy,
                                 const std::optional<std::string>& lastStatus,
                                 pelm::PelmLanguage language,
                                 const std::optional<DefaultsExecutorError>& readFailure = {});
    static QVariantList menuActions(pelm::PelmLanguage language);
    static QVariantList menuModifiers(pelm::PelmLanguage language);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantMap facts() const;
    QVariantList actionItems() const;
    QVariantList modifierItems() const;

    // The live corners again; with a toast and a status line when asked.
    Q_INVOKABLE void refresh(bool showToastOnComplete);
    // Writes even when the corner already has that action or modifier.
    Q_INVOKABLE void chooseAction(const QString& position, qint64 actionCode);
    Q_INVOKABLE void chooseModifier(const QString& position, qint64 modifierMask);
    Q_INVOKABLE void disableAll();

  signals:
    void cardChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
};

}  // namespace dovrel
