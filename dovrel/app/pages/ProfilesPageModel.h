/*
 * Holds the profiles page's UI state in a TweakProfilesUIState and shows it to QML as properties:
 * texts, a banner, the new-profile creator form, the edit form and three row models of profile
 * cards. The form's text fields notify formChanged, while the other state-backed properties notify
 * changed. The Q_INVOKABLE actions take a profile id where they act on a single profile.
 * refreshRows and attached override PageModelBase hooks, and the private cards, card and
 * candidates helpers build the maps and counts that the properties hand out.
 */
#pragma once

#include "dovrel/app/pages/TweakProfilesUIState.h"
#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The profiles page over its TweakProfilesUIState: the cards, the creator and the edit form as
// the page shows them, and the page's actions by profile id.
class ProfilesPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantMap banner READ banner NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* quickModeRows READ quickModeRows CONSTANT)
    Q_PROPERTY(QAbstractItemModel* workflowRows READ workflowRows CONSTANT)
    Q_PROPERTY(QAbstractItemModel* customProfileRows READ customProfileRows CONSTANT)
    // "grid", "emptyCard" or "nothing".
    Q_PROPERTY(QString customSectionBody READ customSectionBody NOTIFY changed)
    Q_PROPERTY(bool creatorExpanded READ creatorExpanded NOTIFY changed)
    Q_PROPERTY(
        QString newProfileName READ newProfileName WRITE setNewProfileName NOTIFY formChanged)
    Q_PROPERTY(QString newProfileDescription READ newProfileDescription WRITE
                   setNewProfileDescription NOTIFY formChanged)
    Q_PROPERTY(QString selectedSymbolName READ selectedSymbolName WRITE setSelectedSymbolName NOTIFY
                   changed)
    Q_PROPERTY(QString selectedSource READ selectedSource WRITE setSelectedSource NOTIFY changed)
    // The creator's source chips: maps of "source", "title" and "count".
    Q_PROPERTY(QVariantList sourceChips READ sourceChips NOTIFY changed)
    Q_PROPERTY(int candidateCount READ candidateCount NOTIFY changed)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)
    Q_PROPERTY(QString editingProfileID READ editingProfileID NOTIFY changed)
    Q_PROPERTY(QString editName READ editName WRITE setEditName NOTIFY formChanged)
    Q_PROPERTY(
        QString editDescription READ editDescription WRITE setEditDescription NOTIFY formChanged)
    Q_PROPERTY(QString editSymbolName READ editSymbolName WRITE setEditSymbolName NOTIFY changed)
    // Empty keeps the stored values.
    Q_PROPERTY(
        QString editRefreshSource READ editRefreshSource WRITE setEditRefreshSource NOTIFY changed)
    Q_PROPERTY(QVariantList editSourceChips READ editSourceChips NOTIFY changed)

  public:
    using PageModelBase::PageModelBase;

    // These three row models are CONSTANT properties, so QML binds to the same objects for the
    // page model's whole life. The lists change through their rows, never by swapping the model.
    QAbstractItemModel* quickModeRows() const { return quickModeRows_; }
    QAbstractItemModel* workflowRows() const { return workflowRows_; }
    QAbstractItemModel* customProfileRows() const { return customProfileRows_; }

    QVariantMap texts() const;
    QVariantMap banner() const;
    // These are not properties or invokables, so QML cannot reach them. QML sees the cards only
    // through the three row models.
    QVariantList quickModes() const;
    QVariantList workflows() const;
    QVariantList customProfiles() const;
    QString customSectionBody() const;
    // Reads the flag directly from state_ with no conversion.
    bool creatorExpanded() const { return state_.isCreatorExpanded; }
    // The name and description of both forms notify formChanged instead of changed. A binding on
    // these text fields therefore follows only that signal.
    QString newProfileName() const;
    void setNewProfileName(const QString& name);
    QString newProfileDescription() const;
    void setNewProfileDescription(const QString& description);
    QString selectedSymbolName() const;
    void setSelectedSymbolName(const QString& symbol);
    QString selectedSource() const;
    void setSelectedSource(const QString& source);
    QVariantList sourceChips() const;
    int candidateCount() const;
    // A CONSTANT property, so QML reads the list once and never rereads it.
    QStringList symbolChoices() const;
    QString editingProfileID() const;
    QString editName() const;
    void setEditName(const QString& name);
    QString editDescription() const;
    void setEditDescription(const QString& description);
    QString editSymbolName() const;
    void setEditSymbolName(const QString& symbol);
    QString editRefreshSource() const;
    void setEditRefreshSource(const QString& source);
    QVariantList editSourceChips() const;

    // Gives C++ callers read-only access to the whole UI state. QML reaches the state only through
    // the properties above.
    const TweakProfilesUIState& state() const { return state_; }

    // Takes the profile id as QML passes it. The TweakProfilesUIState member it reaches is not
    // shown here.
    Q_INVOKABLE void toggleDiff(const QString& profileId);
    Q_INVOKABLE void toggleBuilder();
    Q_INVOKABLE void openCreator();
    // Saves through the view model; the form is reset only when the request was accepted.
    Q_INVOKABLE void saveCreator();
    Q_INVOKABLE void cancelCreator();
    Q_INVOKABLE void beginEditing(const QString& profileId);
    Q_INVOKABLE void saveEdit();
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void apply(const QString& profileId);
    // copyApply, exportApply, copyRollback, exportRollback, exportJSON or copyURL.
    Q_INVOKABLE void share(const QString& profileId, const QString& item);
    Q_INVOKABLE void copyAutomationURL();
    Q_INVOKABLE void dismissStatus();

  protected:
    void refreshRows() override;
    void attached() override;

  private:
    // Passes the same featured flag to card for every profile in the list.
    QVariantList cards(const std::vector<TweakProfile>& profiles, bool featured) const;
    QVariantMap card(const TweakProfile& profile, bool featured) const;
    // Returns a raw count for one custom-profile source. candidateCountText turns it into the text
    // that a source chip shows.
    std::size_t candidates(CustomProfileSource source) const;
    // The count a source shows: "…" until the live values are read.
    QString candidateCountText(CustomProfileSource source) const;
    void update();

    TweakProfilesUIState state_;
    // Each row model is created in the member initializer with this as its Qt parent, so it is
    // deleted with the page model. Its first constructor argument is the string "id".
    PageRowsModel* quickModeRows_ = new PageRowsModel(QStringLiteral("id"), this);
    PageRowsModel* workflowRows_ = new PageRowsModel(QStringLiteral("id"), this);
    PageRowsModel* customProfileRows_ = new PageRowsModel(QStringLiteral("id"), this);
};

}  // namespace dovrel
