// The edit form over the real view model: a save keeps each stored language's own text unless
// the user changed that field.

#include "dovrel/app/pages/TweakProfilesUIState.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

// Stores one custom profile with distinct English and Turkish names and descriptions, so each save
// can be checked per language.
class TweakProfilesEditing : public test_support::StudioViewModelFixture {
  protected:
    TweakProfilesEditing() {
        TweakProfile profile;
        profile.id = "custom-desk-1a2b";
        profile.nameEN = profile.shortLabelEN = "Office Desk";
        profile.nameTR = profile.shortLabelTR = "Ofis Masası";
        profile.descriptionEN = "Two monitors.";
        profile.descriptionTR = "İki monitör.";
        profile.symbolName = "briefcase.fill";
        profile.tier = TweakProfileTier::custom;
        profile.values = {{"dock.magnification", TweakValue::makeBool(true)}};
        // Saved through the store before any test runs, and every test below reads it back as the
        // first custom profile.
        store->saveCustomProfile(profile);
    }

    // Saves the form as the page does and returns the stored profile once it has changed.
    std::optional<TweakProfile> save(const TweakProfilesUIState& form) {
        auto& model = viewModel();
        // The profile before the save is kept so the wait below can tell when the update has
        // landed.
        const auto before = model.profiles().customProfiles().at(0);
        // The call only reports whether the update was accepted. The stored list changes later, so
        // the result is read only after waiting.
        EXPECT_TRUE(model.profiles().updateCustomProfile(before, form.editName,
                                                         form.editDescription, form.editSymbolName,
                                                         form.editRefreshSource));
        // Waits until the first custom profile's symbol differs from before, and returns no
        // profile if the wait gives up.
        if (!test_support::processEventsUntil([&] {
                return model.profiles().customProfiles().at(0).symbolName != before.symbolName;
            })) {
            return std::nullopt;
        }
        return model.profiles().customProfiles().at(0);
    }
};

TEST_F(TweakProfilesEditing, UneditedFieldsKeepBothLanguagesAndEditedOnesReplaceBoth) {
    struct Case {
        pelm::PelmLanguage language;
        std::optional<std::string> typedName;
        std::optional<std::string> typedDescription;
        std::string nameEN, nameTR, descriptionEN, descriptionTR;
    };
    // Each save starts from the one before.
    const Case cases[] = {
        {pelm::PelmLanguage::tr, std::nullopt, std::nullopt, "Office Desk", "Ofis Masası",
         "Two monitors.", "İki monitör."},
        {pelm::PelmLanguage::en, std::nullopt, std::nullopt, "Office Desk", "Ofis Masası",
         "Two monitors.", "İki monitör."},
        {pelm::PelmLanguage::en, std::nullopt, std::string("One screen."), "Office Desk",
         "Ofis Masası", "One screen.", "One screen."},
        {pelm::PelmLanguage::tr, std::string("Gece Masası"), std::nullopt, "Gece Masası",
         "Gece Masası", "One screen.", "One screen."},
    };
    // The two symbols alternate, so every save changes the icon relative to the previous one,
    // which is what save() waits for.
    const char* symbols[] = {"moon.stars.fill", "star.fill"};
    int round = 0;
    for (const auto& testCase : cases) {
        // The interface language is switched before beginEditing so that the form loads that
        // language's texts.
        viewModel().setLanguage(testCase.language);
        TweakProfilesUIState form;
        form.beginEditing(viewModel().profiles().customProfiles().at(0), testCase.language);
        // An untyped field keeps the text that beginEditing loaded.
        form.editName = testCase.typedName.value_or(form.editName);
        form.editDescription = testCase.typedDescription.value_or(form.editDescription);
        // A changed icon tells the saved profile from the one before.
        form.editSymbolName = symbols[round++ % 2];
        const auto saved = save(form);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->nameEN, testCase.nameEN);
        EXPECT_EQ(saved->nameTR, testCase.nameTR);
        EXPECT_EQ(saved->descriptionEN, testCase.descriptionEN);
        EXPECT_EQ(saved->descriptionTR, testCase.descriptionTR);
    }
}

TEST_F(TweakProfilesEditing, WiFiCodeTooLongForAQRCodeSaysSo) {
    auto& model = viewModel();
    model.wifi().setWifiSSIDText(QStringLiteral("Home"));
    // A 3000-character password makes the payload too long for a QR code, so saving raises an
    // error toast.
    model.wifi().setWifiPasswordText(QString(3000, QLatin1Char('p')));
    EXPECT_EQ(toastOf([&] { model.wifi().saveWiFiQRAsPNG(); }),
              "The network name and password are too long for a QR code.");
    EXPECT_TRUE(model.toastIsError());
    // A whitespace-only network name counts as empty and gets its own message.
    model.wifi().setWifiSSIDText(QStringLiteral("  "));
    EXPECT_EQ(toastOf([&] { model.wifi().saveWiFiQRAsPNG(); }), "Enter a Wi-Fi SSID first.");
}

}  // namespace
}  // namespace dovrel
