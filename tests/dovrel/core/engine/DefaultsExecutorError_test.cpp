/*
 * Pins the English and Turkish text of every DefaultsExecutorError case and the English fallback
 * for other languages. It also checks that what() follows the preferred language at the time it is
 * called, that equality compares the case and every payload field, and that the accessors return
 * the payload as received. A table of DescriptionCase rows drives the description test, with each
 * row's name shown in the failure trace.
 */
#include "dovrel/core/engine/DefaultsExecutorError.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

struct DescriptionCase {
    // Shown through SCOPED_TRACE so a failure names its row.
    const char* name;
    DefaultsExecutorError error;
    std::string english;
    std::string turkish;
};

// Built fresh on each call, so no row is shared between tests.
std::vector<DescriptionCase> descriptionCases() {
    return {
        {"invalidIdentifier", DefaultsExecutorError::invalidIdentifier(" com.apple.dock"),
         "Rejected invalid defaults domain or key: ' com.apple.dock'.",
         "Geçersiz defaults alanı veya anahtarı reddedildi: ' com.apple.dock'."},
        {"disallowedProcess", DefaultsExecutorError::disallowedProcess("loginwindow"),
         "Process 'loginwindow' is not in the Dovrel restart allowlist.",
         "'loginwindow' süreci Dovrel yeniden başlatma izin listesinde değil."},
        {"invalidValue", DefaultsExecutorError::invalidValue("bad language code"),
         "Invalid tweak value: bad language code", "Geçersiz ayar değeri: bad language code"},
        // Names the domain only, never the key.
        {"containerPermissionDenied",
         DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "ShowFullURL"),
         "macOS protected container 'com.apple.Safari' requires Full Disk Access. Enable Dovrel "
         "in System Settings → Privacy & Security → Full Disk Access.",
         "macOS korumalı uygulama konteyneri ('com.apple.Safari') için Tam Disk Erişimi "
         "gerekiyor. Sistem Ayarları → Gizlilik ve Güvenlik → Tam Disk Erişimi'nden Dovrel'e izin "
         "verin."},
        // A command failure is English in every language; a blank standard error gives the
        // "exit" form, anything else is quoted trimmed.
        {"commandFailed blank stderr",
         DefaultsExecutorError::commandFailed("defaults write com.apple.dock tilesize", 1, "  \n"),
         "defaults write com.apple.dock tilesize failed (exit 1).",
         "defaults write com.apple.dock tilesize failed (exit 1)."},
        {"commandFailed with stderr",
         DefaultsExecutorError::commandFailed("defaults write com.apple.dock tilesize", 1,
                                              "boom\n"),
         "defaults write com.apple.dock tilesize failed (1): boom",
         "defaults write com.apple.dock tilesize failed (1): boom"},
        {"commandFailed time-out",
         DefaultsExecutorError::commandFailed("defaults delete com.apple.finder AppleShowAllFiles",
                                              -1, "Timed out waiting for macOS defaults."),
         "defaults delete com.apple.finder AppleShowAllFiles failed (-1): Timed out waiting for "
         "macOS defaults.",
         "defaults delete com.apple.finder AppleShowAllFiles failed (-1): Timed out waiting for "
         "macOS defaults."},
        {"commandFailed negative exit, blank stderr",
         DefaultsExecutorError::commandFailed("killall Dock", -1, ""),
         "killall Dock failed (exit -1).", "killall Dock failed (exit -1)."},
    };
}

// Every row is checked in both languages plus German, which has no text of its own.
TEST(DefaultsExecutorErrorTest, DescribesEveryCaseInEnglishAndTurkish) {
    for (const auto& c : descriptionCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.errorDescription(PelmLanguage::en), c.english);
        EXPECT_EQ(c.error.errorDescription(PelmLanguage::tr), c.turkish);
        // A language without its own literal and without a pack falls back to English.
        EXPECT_EQ(c.error.errorDescription(PelmLanguage::de), c.english);
    }
}

// The description follows the interface language in effect when it is asked for.
TEST(DefaultsExecutorErrorTest, WhatFollowsTheCurrentLanguage) {
    // Installs an empty in-memory shared defaults store for the test; it is reset to null at the
    // end.
    pelm::PelmUserDefaults::setShared(std::make_shared<pelm::PelmInMemoryUserDefaults>());
    // A preferred language of "tr-TR" selects Turkish.
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"tr-TR"}; });
    const auto error = DefaultsExecutorError::invalidValue("x");
    // The same error object gives different text once the language changes, so what() is worked
    // out at each call.
    EXPECT_STREQ(error.what(), "Geçersiz ayar değeri: x");
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"en-US"}; });
    EXPECT_STREQ(error.what(), "Invalid tweak value: x");
    // Both globals are reset so the language and store do not carry over into later tests.
    PelmLanguage::setPreferredLanguagesProvider({});
    pelm::PelmUserDefaults::setShared(nullptr);
}

TEST(DefaultsExecutorErrorTest, EqualityComparesCaseAndEveryPayload) {
    using E = DefaultsExecutorError;
    EXPECT_EQ(E::containerPermissionDenied("com.apple.mail", "a"),
              E::containerPermissionDenied("com.apple.mail", "a"));
    EXPECT_NE(E::containerPermissionDenied("com.apple.mail", "a"),
              E::containerPermissionDenied("com.apple.mail", "b"));
    // The same payload under different cases is not equal.
    EXPECT_NE(E::invalidIdentifier("x"), E::disallowedProcess("x"));
    EXPECT_NE(E::commandFailed("c", 1, "e"), E::commandFailed("c", 2, "e"));
    // Standard error text is compared exactly, so a trailing newline makes two errors differ.
    EXPECT_NE(E::commandFailed("c", 1, "e"), E::commandFailed("c", 1, "e\n"));
    EXPECT_EQ(E::commandFailed("c", 1, "e"), E::commandFailed("c", 1, "e"));
}

TEST(DefaultsExecutorErrorTest, CarriesItsPayload) {
    // The standard error text has leading spaces and a trailing newline, to show that the accessor
    // keeps them.
    const auto failed = DefaultsExecutorError::commandFailed("killall Dock", 2, "  oops\n");
    EXPECT_EQ(failed.errorCase(), DefaultsExecutorError::Case::commandFailed);
    EXPECT_EQ(failed.command(), "killall Dock");
    EXPECT_EQ(failed.exitCode(), 2);
    EXPECT_EQ(failed.stderrText(), "  oops\n");  // as received; only the text trims it
    const auto denied = DefaultsExecutorError::containerPermissionDenied("com.apple.mail", "k");
    EXPECT_EQ(denied.domain(), "com.apple.mail");
    EXPECT_EQ(denied.key(), "k");
}

}  // namespace
}  // namespace dovrel
