#include "dovrel/app/pages/WiFiQRPagePresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

WiFiQRConfiguration wifi(std::string ssid, std::string password, WiFiSecurityType security) {
    return {std::move(ssid), std::move(password), security, false};
}

TEST(WiFiQRPagePresenter, PreviewMasksThePasswordUnlessShownOrOpen) {
    struct Case {
        WiFiQRConfiguration configuration;
        bool show;
        std::string preview;
        bool concealed;
    };
    const Case cases[] = {
        {wifi("Home", "a-very-long-password-123", WiFiSecurityType::wpa), false,
         "WIFI:T:WPA;S:Home;P:••••••••;;", true},
        {wifi("Home", "x", WiFiSecurityType::wep), false, "WIFI:T:WEP;S:Home;P:••••••••;;", true},
        {wifi("Home", "p;w", WiFiSecurityType::wpa), true, "WIFI:T:WPA;S:Home;P:p\\;w;;", true},
        {wifi("Home", "", WiFiSecurityType::wpa), false, "WIFI:T:WPA;S:Home;P:;;", false},
        // Blanks are a password too.
        {wifi("Home", "  ", WiFiSecurityType::wpa), false, "WIFI:T:WPA;S:Home;P:••••••••;;", true},
        {wifi("Cafe", "secret", WiFiSecurityType::nopass), false, "WIFI:T:nopass;S:Cafe;;", false},
        {wifi(" \n", "secret", WiFiSecurityType::wpa), true, "", true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(WiFiQRPagePresenter::previewText(testCase.configuration, testCase.show),
                  testCase.preview);
        EXPECT_EQ(WiFiQRPagePresenter::copyIsConcealed(testCase.configuration), testCase.concealed);
    }
}

TEST(WiFiQRPagePresenter, PlaceholderTellsABlankNameFromATooLongPayload) {
    EXPECT_EQ(WiFiQRPagePresenter::placeholderText(wifi("  ", "pw", WiFiSecurityType::wpa),
                                                   pelm::PelmLanguage::en),
              "Enter an SSID to render QR");
    EXPECT_EQ(WiFiQRPagePresenter::placeholderText(wifi("", "pw", WiFiSecurityType::wpa),
                                                   pelm::PelmLanguage::tr),
              "QR oluşturmak için ağ adı girin");
    EXPECT_EQ(WiFiQRPagePresenter::placeholderText(wifi("Home", "pw", WiFiSecurityType::wpa),
                                                   pelm::PelmLanguage::en),
              std::nullopt);
    EXPECT_EQ(
        WiFiQRPagePresenter::placeholderText(
            wifi("Home", std::string(3000, 'p'), WiFiSecurityType::wpa), pelm::PelmLanguage::en),
        "The network name and password are too long for a QR code.");
}

}  // namespace
}  // namespace dovrel
