#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// What a tweak card's value controls hold while the user edits: the drafts, seeded from the
// effective value, and the lock-screen message builder's draft and status line.
struct TweakCardDrafts {
    std::int64_t draftInt = 0;
    double draftFloat = 0;
    std::string draftString;
    bool showGuideSteps = false;
    std::string draftLoginMessage;
    bool hasSeededLoginMessage = false;
    std::optional<std::string> lastActionFeedback;
    // The status line reports a failure (drawn as a warning, not with the success colour).
    bool lastActionFeedbackIsError = false;

    friend bool operator==(const TweakCardDrafts&, const TweakCardDrafts&) = default;
};

// The slider of a numeric tweak: its range, or the kind's default, with the step never below
// the kind's floor.
struct TweakSliderBounds {
    double min = 0;
    double max = 0;
    double step = 0;
    std::optional<std::string> unit;

    friend bool operator==(const TweakSliderBounds&, const TweakSliderBounds&) = default;
};

// What a card knows of its tweak's live value: a value not known shows as unknown, never as the
// `unset` standing in for it.
enum class TweakLiveKnowledge {
    known,
    // Never read: not loaded yet, or left out of the reload (a protected container).
    notRead,
    // Its read failed.
    readFailed,
};

// Everything a tweak card shows, worked out from the tweak, its live value and the view model's
// flags, in the given language.
struct TweakCardFacts {
    struct Pill {
        std::string symbol;
        QString text;
    };
    struct Option {
        std::string id;
        QString label;
        bool selected = false;
    };

    QString title;
    QString description;
    bool modified = false;
    QString modifiedMarker;
    QString safetyText;
    std::string safetySymbol;
    std::string safetyTone;   // "success", "warning" or "accent"
    std::vector<Pill> pills;  // current host, Full Disk Access, restarted service
    QString livePill;         // empty for a guided tweak
    bool favorite = false;
    QString favoriteHelp;
    bool guided = false;
    bool showRecommended = false;
    QString recommendedLabel;
    QString recommendedHelp;
    QString resetLabel;
    QString resetHelp;
    // "switch", "choice", "int", "float", "string" or "guided".
    std::string control;
    bool switchOn = false;
    QString switchLabel;
    QString defaultNote;
    std::vector<Option> options;
    TweakSliderBounds slider;
    QString placeholder;
    QString applyLabel;
    bool isScreenshotLocation = false;
    QString chooseFolderLabel;
    QString openFolderLabel;
    // The lock-screen message builder stands in this card's guided section.
    bool showLockScreenBuilder = false;
    QString guidedLead;
    QString guidedSteps;
    QString showStepsLabel;
    QString hideStepsLabel;
    QString liveCompact;  // the effective value's compact form, or the word for unknown
    // The live value is not known: the card shows it as unknown, not as the default.
    bool unread = false;
    QString command;
    QString copyHelp;
};

// The words a card shows for a value: a choice's option label, else ON/OFF for a bool, else
// the value's compact form.
QString tweakDisplayLabel(const TweakDescriptor& tweak, const TweakValue& value,
                          pelm::PelmLanguage language);
TweakSliderBounds tweakSliderBounds(const TweakDescriptor& tweak);
// The live value, or the macOS default while the live value is unset.
TweakValue tweakEffectiveValue(const TweakDescriptor& tweak, const TweakValue& live);
// Unless the value is known, `live` (unset) stands for nothing.
TweakCardFacts tweakCardFacts(const TweakDescriptor& tweak, const TweakValue& live,
                              TweakLiveKnowledge knowledge, bool modified, bool favorite,
                              pelm::PelmLanguage language);

// Seeds the draft of the tweak's kind from the effective value, else from the macOS default.
void syncDraftFromEffective(TweakCardDrafts& drafts, const TweakDescriptor& tweak,
                            const TweakValue& effective);
// Apply is enabled unless the draft already equals the effective value.
bool tweakDraftDiffers(const TweakCardDrafts& drafts, const TweakDescriptor& tweak,
                       const TweakValue& effective);
// The number beside a slider, with the unit when the range has one.
QString tweakDraftNumberText(const TweakCardDrafts& drafts, const TweakDescriptor& tweak);
// The value Apply writes.
TweakValue tweakDraftValue(const TweakCardDrafts& drafts, const TweakDescriptor& tweak);

}  // namespace dovrel
