#pragma once

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/TweakCardFacts.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <string>

namespace dovrel {

// The catalog page's card states by tweak id, and the one route by which a card learns that what
// it shows changed. A list destroys the cards it scrolls away, so a card's unapplied drafts live
// here: an entry is seeded when its card first asks for it, seeded again only when the tweak's
// live value really changes, and dropped when the tweak leaves the visible list (coming back
// starts afresh). stateChanged names only the tweaks whose card would look different: its drafts,
// its live value (or whether it is known), its modified mark or its star changed, or the
// language did. Only the cards of the tweaks the catalog names as changed are looked at, so a
// change of one tweak costs the same however many cards are made.
class TweakCardStateStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY viewModelChanged)

  public:
    using QObject::QObject;

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    TweakStudioViewModel* viewModel() const { return viewModel_; }

    // Null for an id the catalog does not hold.
    const TweakDescriptor* tweak(const std::string& id) const;
    TweakValue liveValue(const TweakDescriptor& tweak) const;
    // What is known of the tweak's live value (known without a view model).
    TweakLiveKnowledge liveKnowledge(const TweakDescriptor& tweak) const;
    // The tweak's drafts, created and seeded on first use.
    TweakCardDrafts& drafts(const TweakDescriptor& tweak);
    // Makes the tweak's entry now: changes are told only for tweaks with an entry, and a card
    // that reads no draft (a switch, a guided tweak) must still hear of its live value.
    void follow(const TweakDescriptor& tweak) { drafts(tweak); }
    // Changes the tweak's drafts and tells the card when they differ.
    void updateDrafts(const TweakDescriptor& tweak,
                      const std::function<void(TweakCardDrafts&)>& change);
    bool holds(const std::string& id) const { return entries_.count(id) != 0; }

  signals:
    void viewModelChanged();
    // What the tweak's card shows changed.
    void stateChanged(const QString& tweakId);

  private:
    // The lock-screen builder's draft takes the first live message its card's state sees, and
    // its status line follows each completed read.
    void followLoginMessage();
    void followLoginCheck();
    // What a card shows of its tweak besides the drafts and the language.
    struct Shown {
        TweakValue liveValue;
        TweakLiveKnowledge knowledge = TweakLiveKnowledge::known;
        bool isModified = false;
        bool isFavorite = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    struct Entry {
        TweakCardDrafts drafts;  // last seeded from shown.liveValue
        Shown shown;             // as the card was last told
    };
    Shown shown(const TweakDescriptor& tweak) const;
    // Drops the entries of the tweaks that left the visible list.
    void followList();
    void followTweaks(const QStringList& tweakIds);
    void followLanguage();

    QPointer<TweakStudioViewModel> viewModel_;
    std::map<std::string, const TweakDescriptor*> catalog_;
    std::map<std::string, Entry> entries_;
};

}  // namespace dovrel
