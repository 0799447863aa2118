#include "dovrel/app/views/LockScreenMessageBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

constexpr const char* kSet =
    "sudo defaults write /Library/Preferences/com.apple.loginwindow LoginwindowText ";

TEST(LockScreenMessageBuilder, TheSetCommandQuotesTheTrimmedDraftAsOneWord) {
    struct Case {
        std::string draft;
        PelmLanguage language;
        std::string argument;
    };
    const Case cases[] = {
        {"Lost", PelmLanguage::en, "Lost"},
        {"  Lost\n", PelmLanguage::en, "Lost"},
        {"If found, call 555", PelmLanguage::en, "'If found, call 555'"},
        {"Don't panic", PelmLanguage::en, "'Don'\\''t panic'"},
        {"Bulursanız arayın", PelmLanguage::en, "'Bulursanız arayın'"},
        {"line one\nline two", PelmLanguage::en, "'line one\nline two'"},
        {"$(reboot)", PelmLanguage::en, "'$(reboot)'"},
        {"`id`; rm -rf ~", PelmLanguage::en, "'`id`; rm -rf ~'"},
        // A bare tilde would become the home folder's path.
        {"~", PelmLanguage::en, "'~'"},
        {"", PelmLanguage::en, "'If found, please contact owner@example.com'"},
        {" \n\t ", PelmLanguage::en, "'If found, please contact owner@example.com'"},
        {"", PelmLanguage::tr, "'Bulursanız lütfen owner@example.com ile iletişime geçin'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockScreenMessageBuilder::setCommand(c.draft, c.language), kSet + c.argument)
            << c.draft;
        EXPECT_EQ(LockScreenMessageBuilder::isBlank(c.draft),
                  c.argument.find("owner@") != std::string::npos)
            << c.draft;
    }
    EXPECT_EQ(LockScreenMessageBuilder::kRemoveCommand,
              "sudo defaults delete /Library/Preferences/com.apple.loginwindow LoginwindowText");
}

TEST(LockScreenMessageBuilder, TheDraftTakesTheFirstLiveMessageOnce) {
    struct Case {
        std::string typed;
        bool seeded;
        std::optional<std::string> message;
        std::string draft;
        bool seededAfter;
    };
    const Case cases[] = {
        {"", false, "Call me", "Call me", true},
        // What the user typed before the first read gives way to the live message.
        {"typed first", false, "Call me", "Call me", true},
        {"", false, std::nullopt, "", false},
        {"", false, "", "", false},
        {"mine", true, "Call me", "mine", true},
    };
    for (const auto& c : cases) {
        TweakCardDrafts drafts;
        drafts.draftLoginMessage = c.typed;
        drafts.hasSeededLoginMessage = c.seeded;
        LockScreenMessageBuilder::seedLoginMessageIfNeeded(drafts, c.message);
        EXPECT_EQ(drafts.draftLoginMessage, c.draft) << c.typed;
        EXPECT_EQ(drafts.hasSeededLoginMessage, c.seededAfter) << c.typed;
    }
}

TEST(LockScreenMessageBuilder, ACompletedReadRewritesTheStatusLine) {
    struct Case {
        std::optional<std::string> before;
        bool hasMessage;
        PelmLanguage language;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {std::nullopt, true, PelmLanguage::en,
         "✓ Checked (10:11:12) — active Lock Screen message loaded."},
        {"Checking live /Library/Preferences/com.apple.loginwindow…", false, PelmLanguage::en,
         "✓ Checked (10:11:12) — no Lock Screen message is set yet."},
        // Automatic reads add no "no message" line to an empty status.
        {std::nullopt, false, PelmLanguage::en, std::nullopt},
        {"x", false, PelmLanguage::tr,
         "✓ Kontrol edildi (10:11:12) — şu an ayarlı kilit ekranı mesajı yok."},
        {std::nullopt, true, PelmLanguage::tr,
         "✓ Kontrol edildi (10:11:12) — aktif kilit ekranı mesajı okundu."},
    };
    for (const auto& c : cases) {
        TweakCardDrafts drafts;
        drafts.lastActionFeedback = c.before;
        drafts.lastActionFeedbackIsError = true;
        LockScreenMessageBuilder::reactToCheck(drafts, c.hasMessage, "10:11:12", c.language);
        EXPECT_EQ(drafts.lastActionFeedback, c.after);
        EXPECT_EQ(drafts.lastActionFeedbackIsError, !c.after.has_value());
    }
}

}  // namespace
}  // namespace dovrel
