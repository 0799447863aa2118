#pragma once

#include "dovrel/app/viewmodels/PageRowsModel.h"
#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakProfile.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The quick-mode bar's pills (how far the Mac already matches each mode, its colour and help)
// and texts, in the current language.
class QuickModePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY barChanged)
    // Maps of "id", "symbol", "label", "counter", "active", "accent" (a Tokens palette name),
    // "strongOutline" and "helpText", in the view model's quick-mode order.
    Q_PROPERTY(QVariantList pills READ pills NOTIFY barChanged)
    // The same pills as a list model keyed by "id" (role "row"): a changed counter changes its
    // pill in place instead of the bar making every pill anew.
    Q_PROPERTY(QObject* pillModel READ pillModel CONSTANT)
    // "title", "autoRestart", "autoRestartHelp".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY barChanged)

  public:
    explicit QuickModePresenter(QObject* parent = nullptr);

    struct Pill {
        std::string id;
        std::string symbol;
        QString label;
        QString counter;
        bool active = false;
        std::string accent;
        bool strongOutline = false;
        QString helpText;
    };
    // Without a progress (the live values not loaded yet) no mode is active and the counter
    // says the values are being read.
    static Pill modePill(const TweakProfile& profile, std::optional<ProfileMatchProgress> progress,
                         pelm::PelmLanguage language);
    // The quick-mode colour table: a palette name.
    static std::string modeAccent(const std::string& profileId);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantList pills() const;
    QObject* pillModel() { return &pillModel_; }
    QVariantMap texts() const;

    // Applies the mode with the Auto-Restart setting as it is now.
    Q_INVOKABLE void applyMode(const QString& profileId);

  signals:
    void barChanged();

  private:
    QPointer<TweakStudioViewModel> viewModel_;
    PageRowsModel pillModel_{QStringLiteral("id")};
};

}  // namespace dovrel
