/*
 * Builds the lock-screen command the builder copies, and keeps its draft and status line in step
 * with reads of the live message. Each bilingual wording goes through one helper that picks the
 * text for the given language.
 */
#include "dovrel/app/views/LockScreenMessageBuilder.h"

#include "dovrel/core/models/ShellQuote.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace dovrel {

namespace {

std::string chosen(pelm::PelmLanguage language, std::string_view en, std::string_view tr) {
    return pelm::pelmText(en, tr, std::nullopt, language);
}

}  // namespace

std::string LockScreenMessageBuilder::fallbackMessage(pelm::PelmLanguage language) {
    return chosen(language, "If found, please contact owner@example.com",
                  "Bulursanız lütfen owner@example.com ile iletişime geçin");
}

bool LockScreenMessageBuilder::isBlank(std::string_view draft) {
    return pelm::unicode::trimmed(draft).empty();
}

std::string LockScreenMessageBuilder::setCommand(std::string_view draft,
                                                 pelm::PelmLanguage language) {
    // Worked case: a draft of "  Hi  " becomes shellQuote("Hi"). A draft of only spaces takes the
    // fallback, so the command never carries an empty message.
    const std::string message = pelm::unicode::trimmed(draft);
    return "sudo defaults write /Library/Preferences/com.apple.loginwindow LoginwindowText " +
           shellQuote(message.empty() ? fallbackMessage(language) : message);
}

void LockScreenMessageBuilder::seedLoginMessageIfNeeded(TweakCardDrafts& drafts,
                                                        const std::optional<std::string>& message) {
    // Seeding happens at most once, so later reads never overwrite what the user typed. An empty
    // live message does not count as a seed.
    if (drafts.hasSeededLoginMessage || !message || message->empty()) {
        return;
    }
    drafts.draftLoginMessage = *message;
    drafts.hasSeededLoginMessage = true;
}

void LockScreenMessageBuilder::reactToCheck(TweakCardDrafts& drafts, bool hasMessage,
                                            const std::string& time, pelm::PelmLanguage language) {
    if (hasMessage) {
        drafts.lastActionFeedback =
            chosen(language, "✓ Checked (" + time + ") — active Lock Screen message loaded.",
                   "✓ Kontrol edildi (" + time + ") — aktif kilit ekranı mesajı okundu.");
    } else if (drafts.lastActionFeedback) {
        drafts.lastActionFeedback =
            chosen(language, "✓ Checked (" + time + ") — no Lock Screen message is set yet.",
                   "✓ Kontrol edildi (" + time + ") — şu an ayarlı kilit ekranı mesajı yok.");
    } else {
        // No line was showing, so none is added, and the error flag is left as it was.
        return;
    }
    // Both written lines report a completed check, so any earlier error mark is cleared.
    drafts.lastActionFeedbackIsError = false;
}

}  // namespace dovrel
