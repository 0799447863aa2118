#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/ui/ai/PelmAIUnifiedSettingsUIState.h"
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

class PelmAIModelCatalogStore;

// The AI settings card for QML: the host's configuration, the card's own state and the model
// catalog store. Every choice rewrites the configuration in one assignment and is announced
// once through configChanged, which the host listens to and persists. Keys go to the host's
// callbacks, which answer whether they were saved.
class PelmAISettingsCardObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AISettingsCardModel)
    QML_UNCREATABLE("The host makes the card's model over its stores.")

    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(pelm::PelmCreditsAccountObject* account READ account CONSTANT)
    Q_PROPERTY(QString endpointURL READ endpointURL NOTIFY changed)
    Q_PROPERTY(QString model READ model NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY changed)

  public:
    struct Host {
        bool hasSavedAPIKey = false;
        // Absent when the key was saved (removed), else the reason to show.
        std::function<PelmAIUnifiedSettingsUIState::KeyResult(const std::string&)> saveAPIKey;
        std::function<PelmAIUnifiedSettingsUIState::KeyResult()> clearAPIKey;
        std::function<void()> connectIlvane;
    };

    PelmAISettingsCardObject(PelmAIConfig config, Host host, PelmAIModelCatalogStore& catalog,
                             PelmCreditsAccountObject* account, QObject* parent = nullptr);
    ~PelmAISettingsCardObject() override;
    PelmAISettingsCardObject(const PelmAISettingsCardObject&) = delete;
    PelmAISettingsCardObject& operator=(const PelmAISettingsCardObject&) = delete;

    const PelmAIConfig& config() const { return config_; }
    // The host's own change (another window, a restore): no configChanged back to it.
    void setConfig(const PelmAIConfig& config);
    void setHasSavedAPIKey(bool saved);
    const PelmAIUnifiedSettingsUIState& state() const { return state_; }

    int revision() const { return revision_; }
    PelmCreditsAccountObject* account() const { return account_; }
    QString endpointURL() const { return QString::fromStdString(config_.endpointURL); }
    QString model() const { return QString::fromStdString(config_.model); }
    QString searchQuery() const { return QString::fromStdString(state_.searchQuery); }
    bool isSyncing() const;

    Q_INVOKABLE QVariantMap quickPicks(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap browser(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap providers(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap advanced(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap sections(int revision) const;

    Q_INVOKABLE void pickRow(const QString& rowId);
    Q_INVOKABLE void selectProvider(const QString& provider);
    Q_INVOKABLE void setSearchQuery(const QString& query);
    Q_INVOKABLE void setSelectedCategory(const QString& category);
    Q_INVOKABLE void setAPIKeyInput(const QString& key);
    Q_INVOKABLE void saveAPIKey(const QString& code);
    Q_INVOKABLE void clearAPIKey(const QString& code);
    Q_INVOKABLE void connectIlvane();
    Q_INVOKABLE void setEndpointURL(const QString& endpoint);
    Q_INVOKABLE void setModel(const QString& model);
    // "showBudgetEditor", "showAllModels", "showOwnKeySection" or "showAdvancedSettings".
    Q_INVOKABLE void toggleSection(const QString& flag);
    // The account when it is stale, then the catalog with local discovery, one after the other.
    Q_INVOKABLE void cameOnScreen();
    Q_INVOKABLE void updateModelList();

    // The rows as the card shows them now, for the language of `code`.
    std::vector<PelmUnifiedModelRowItem> rows(const QString& code) const;

  signals:
    void changed();
    // One per choice of the user, after the new configuration is in place.
    void configChanged();

  private:
    void assign(const PelmAIConfig& config);
    void stateChanged();
    void refreshCatalog(bool force);

    PelmAIConfig config_;
    Host host_;
    PelmAIModelCatalogStore& catalog_;
    QPointer<PelmCreditsAccountObject> account_;
    PelmAIUnifiedSettingsUIState state_;
    QFuture<void> catalogRefresh_;
    int revision_ = 0;
};

}  // namespace pelm
