#pragma once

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

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The menu-bar popover's summary, restart row, profile rows and texts, in the current language.
class PopoverPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY popoverChanged)
    // "summary", "restart" (empty while nothing waits), "quickModes", "workflows", "custom",
    // "openStudio", "refreshHelp".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY popoverChanged)
    // Rows of each section: maps of "id", "symbol", "name", "counter", "active", "tone" (a
    // Tokens palette name, empty for the popover's accent), "toneOutline" and "semibold".
    Q_PROPERTY(QVariantList quickModeRows READ quickModeRows NOTIFY popoverChanged)
    Q_PROPERTY(QVariantList workflowRows READ workflowRows NOTIFY popoverChanged)
    Q_PROPERTY(QVariantList customRows READ customRows NOTIFY popoverChanged)

  public:
    using QObject::QObject;

    enum class Section { quickMode, workflow, custom };
    struct Row {
        std::string id;
        std::string symbol;
        QString name;
        QString counter;
        bool active = false;
        std::string tone;
        bool toneOutline = false;
        bool semibold = false;
    };
    // Without a progress (the live values not loaded yet) the row is not active and its counter
    // says the values are being read.
    static Row profileRow(const TweakProfile& profile, Section section,
                          std::optional<ProfileMatchProgress> progress,
                          pelm::PelmLanguage language);
    // No audit score when nothing the audit checks could be read; no count at all until the
    // live values are loaded: the summary says they are being read.
    static std::map<std::string, QString> popoverTexts(
        std::optional<int> modifiedCount, std::optional<int> auditScore,
        const std::vector<TweakServiceTarget>& pending, pelm::PelmLanguage language);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantMap texts() const;
    QVariantList quickModeRows() const;
    QVariantList workflowRows() const;
    QVariantList customRows() const;

    // Applies the profile with the Auto-Restart setting as it is now, whatever its kind.
    Q_INVOKABLE void applyProfile(const QString& profileId);

  signals:
    void popoverChanged();

  private:
    QVariantList rows(const std::vector<TweakProfile>& profiles, Section section) const;
    QPointer<TweakStudioViewModel> viewModel_;
};

}  // namespace dovrel
