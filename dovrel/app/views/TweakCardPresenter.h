#pragma once

#include "dovrel/app/views/TweakCardFacts.h"
#include "dovrel/app/views/TweakCardStateStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace dovrel {

// One tweak card's facts, drafts and actions. Cards are made and destroyed as the list scrolls;
// their drafts stay in the page's store.
class TweakCardPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dovrel::TweakCardStateStore* store READ store WRITE setStore NOTIFY cardChanged)
    Q_PROPERTY(QString tweakId READ tweakId WRITE setTweakId NOTIFY cardChanged)
    // The card's texts and states (TweakCardFacts by field name; "pills" and "options" as lists
    // of maps, "slider" as a map of "min", "max", "step").
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY cardChanged)
    // The slider's draft: an int tweak's whole number or a float tweak's value. Integers travel
    // as doubles (QML's int has 32 bits); the catalog's ranges lie far inside 2^53.
    Q_PROPERTY(double draftNumber READ draftNumber WRITE setDraftNumber NOTIFY cardChanged)
    Q_PROPERTY(QString draftString READ draftString WRITE setDraftString NOTIFY cardChanged)
    Q_PROPERTY(QString draftNumberText READ draftNumberText NOTIFY cardChanged)
    Q_PROPERTY(bool applyEnabled READ applyEnabled NOTIFY cardChanged)
    Q_PROPERTY(bool showGuideSteps READ showGuideSteps WRITE setShowGuideSteps NOTIFY cardChanged)

  public:
    using QObject::QObject;

    TweakCardStateStore* store() const { return store_; }
    void setStore(TweakCardStateStore* store);
    QString tweakId() const { return tweakId_; }
    void setTweakId(const QString& id);

    QVariantMap facts() const;
    double draftNumber() const;
    // An int tweak's draft is rounded to the nearest whole number, halves away from zero.
    void setDraftNumber(double value);
    QString draftString() const;
    void setDraftString(const QString& text);
    QString draftNumberText() const;
    bool applyEnabled() const;
    bool showGuideSteps() const;
    void setShowGuideSteps(bool shown);

    // The switch's new position; the switch itself keeps showing the live value.
    Q_INVOKABLE void flipSwitch(bool on);
    Q_INVOKABLE void chooseOption(const QString& optionId);
    Q_INVOKABLE void applyDraft();
    Q_INVOKABLE void applyRecommended();
    Q_INVOKABLE void rollback();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void chooseFolder();
    Q_INVOKABLE void openFolder();
    // Copies the preview's command and says so in a toast.
    Q_INVOKABLE void copyCommand();

  signals:
    void cardChanged();

  private:
    void followInStore();
    const TweakDescriptor* tweak() const;
    TweakCardDrafts drafts() const;
    void updateDrafts(const std::function<void(TweakCardDrafts&)>& change);
    void write(const TweakValue& value, bool autoRestart);

    QPointer<TweakCardStateStore> store_;
    QString tweakId_;
    // The store tells the card of every change of what it shows, the language included.
    QMetaObject::Connection storeConnection_;
};

}  // namespace dovrel
