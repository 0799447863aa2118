#pragma once

#include "dovrel/app/views/TweakCardStateStore.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The lock-screen message builder of the guided lock-screen tweak's card: the live message, the
// draft, the two commands to copy and the status line. Its draft and status live in the page's
// card store with the card's other drafts; nothing here ever runs a command.
class LockScreenBuilderPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dovrel::TweakCardStateStore* store READ store WRITE setStore NOTIFY builderChanged)
    // "reading", "currentMessage" (quoted; empty when none), "notSet", "currentLabel",
    // "checkLive", "placeholder", "setCommand", "copySet", "copyRemove", "openTerminal",
    // "feedback" (empty: no status line) and "feedbackIsError".
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY builderChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY builderChanged)

  public:
    using QObject::QObject;

    struct Inputs {
        std::optional<std::string> currentMessage;
        bool isReading = false;
        TweakCardDrafts drafts;
    };
    static QVariantMap builderFacts(const Inputs& inputs, pelm::PelmLanguage language);

    TweakCardStateStore* store() const { return store_; }
    void setStore(TweakCardStateStore* store);
    QVariantMap facts() const;
    QString draft() const;
    void setDraft(const QString& text);

    // Reads the live message again, with a toast when done.
    Q_INVOKABLE void checkLive();
    // Copies the set command; a blank draft copies nothing and says why.
    Q_INVOKABLE void copySetCommand();
    Q_INVOKABLE void copyRemoveCommand();
    Q_INVOKABLE void openTerminal();

  signals:
    void builderChanged();

  private:
    const TweakDescriptor* tweak() const;
    TweakStudioViewModel* viewModel() const;
    pelm::PelmLanguage language() const;
    TweakCardDrafts drafts() const;
    void setFeedback(std::string_view en, std::string_view tr, bool isError = false);
    struct Wording {
        std::string_view en;
        std::string_view tr;
    };
    // Puts the command on the clipboard, then says so in a toast and on the status line.
    void copyCommand(const std::string& command, const Wording& toast, const Wording& feedback);

    QPointer<TweakCardStateStore> store_;
    QMetaObject::Connection storeConnection_;
    QMetaObject::Connection readingConnection_;
    QMetaObject::Connection languageConnection_;
};

}  // namespace dovrel
