#include "dovrel/app/viewmodels/StudioFileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

TEST(StudioFileNames, SnapshotsAreOfferedUnderTheirSanitisedName) {
    struct Case {
        std::string name;
        std::string fileName;
    };
    const Case cases[] = {
        {"My Setup 2", "my-setup-2.dovrel.json"}, {"Çalışma", "al-ma.dovrel.json"},
        {"Ünlü Ayar!", "nl-ayar.dovrel.json"},    {"!!!", "snapshot.dovrel.json"},
        {"---", "snapshot.dovrel.json"},          {"a_b - c", "a_b---c.dovrel.json"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StudioFileNames::snapshotExport(testCase.name), testCase.fileName)
            << testCase.name;
    }
}

TEST(StudioFileNames, WiFiCodesKeepTheLettersCase) {
    struct Case {
        std::string network;
        std::string fileName;
    };
    const Case cases[] = {
        {"Home WiFi 5G", "wifi-Home-WiFi-5G.png"},
        {"Café", "wifi-Caf.png"},
        {"***", "wifi-network.png"},
        {"Office/2.4GHz", "wifi-Office-2-4GHz.png"},
        {"", "wifi-network.png"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StudioFileNames::wifiQRCode(testCase.network), testCase.fileName)
            << testCase.network;
    }
}

TEST(StudioFileNames, CustomProfilesAreOfferedUnderTheirId) {
    EXPECT_EQ(StudioFileNames::customProfileExport("custom-desk-1a2b"),
              "custom-desk-1a2b.dovrel-profile.json");
}

}  // namespace
}  // namespace dovrel
