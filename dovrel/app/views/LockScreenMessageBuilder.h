#pragma once

#include "dovrel/app/views/TweakCardFacts.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The rules of the lock-screen message builder on the card of the guided lock-screen tweak: the
// `sudo defaults` commands it offers for copying (never run by Dovrel: they ask for the
// administrator's password in the user's own Terminal), and how its draft and status line follow
// the view model's reads of the live message.
struct LockScreenMessageBuilder {
    static constexpr std::string_view kTweakId = "privacy.guided-login-message";
    static constexpr std::string_view kRemoveCommand =
        "sudo defaults delete /Library/Preferences/com.apple.loginwindow LoginwindowText";

    // The message a command carries while the draft is blank.
    static std::string fallbackMessage(pelm::PelmLanguage language);
    // The draft without white space at either end, quoted as one shell word; the fallback
    // message while the draft is blank.
    static std::string setCommand(std::string_view draft, pelm::PelmLanguage language);
    static bool isBlank(std::string_view draft);

    // Fills the draft from the first live message the card's state sees, once.
    static void seedLoginMessageIfNeeded(TweakCardDrafts& drafts,
                                         const std::optional<std::string>& message);
    // After a completed read at `time` (the locale's clock time): the status line says what was
    // found; a "no message" line only replaces a line the user already has.
    static void reactToCheck(TweakCardDrafts& drafts, bool hasMessage, const std::string& time,
                             pelm::PelmLanguage language);
};

}  // namespace dovrel
