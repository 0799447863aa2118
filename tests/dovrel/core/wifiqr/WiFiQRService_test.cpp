// The Wi-Fi joining text, its QR image and PNG. The PNG is read back with a real QR reader
// (zbarimg), so the test does not only compare the encoder with itself.

#include "dovrel/core/wifiqr/WiFiQRService.h"

#include "dovrel/core/wifiqr/WiFiQRError.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "tests/support/ScopedTestHome.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace dovrel {
namespace {

namespace fs = std::filesystem;

WiFiQRConfiguration wifi(std::string ssid, std::string password, WiFiSecurityType security,
                         bool hidden = false) {
    return {std::move(ssid), std::move(password), security, hidden};
}

std::optional<WiFiQRError::Case> thrownCase(const std::function<void()>& body) {
    try {
        body();
    } catch (const WiFiQRError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST(WiFiQREscapeTest, SpecialCharactersGetOneBackslash) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a;b,c:d", "a\\;b\\,c\\:d"},
        {"\\", "\\\\"},
        {"\"", "\\\""},
        {"", ""},
        // Backslashes are doubled first: the ones added for ";" are not doubled again.
        {"\\;", "\\\\\\;"},
        {"Café ☕", "Café ☕"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WiFiQRService::escapeField(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(WiFiQRService::escapeField("a;b,c:d").size(), 10U);
}

TEST(WiFiQRPayloadTest, JoiningTexts) {
    struct Case {
        WiFiQRConfiguration configuration;
        const char* expected;
    };
    const Case cases[] = {
        {wifi("Home", "pa;ss", WiFiSecurityType::wpa), "WIFI:T:WPA;S:Home;P:pa\\;ss;;"},
        {wifi("Home", "secret", WiFiSecurityType::wpa, true),
         "WIFI:T:WPA;S:Home;P:secret;H:true;;"},
        {wifi("Cafe", "ignored", WiFiSecurityType::nopass), "WIFI:T:nopass;S:Cafe;;"},
        {wifi("Cafe", "ignored", WiFiSecurityType::nopass, true), "WIFI:T:nopass;S:Cafe;H:true;;"},
        {wifi("Old:Net", "", WiFiSecurityType::wep), "WIFI:T:WEP;S:Old\\:Net;P:;;"},
        // The name is not trimmed.
        {wifi(" Home ", "x", WiFiSecurityType::wpa), "WIFI:T:WPA;S: Home ;P:x;;"},
        {wifi("   ", "x", WiFiSecurityType::wpa), "WIFI:T:WPA;S:   ;P:x;;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WiFiQRService::payload(c.configuration), c.expected);
    }
}

TEST(WiFiSecurityTypeTest, RawValuesLabelsAndJson) {
    EXPECT_EQ(wifiSecurityTypeFromRaw("WPA"), WiFiSecurityType::wpa);
    EXPECT_EQ(wifiSecurityTypeFromRaw("wpa"), std::nullopt);
    EXPECT_EQ(wifiSecurityTypeFromRaw("nopass"), WiFiSecurityType::nopass);
    EXPECT_EQ(wifiSecurityTypeFromRaw("NOPASS"), std::nullopt);
    ASSERT_EQ(allWiFiSecurityTypes().size(), 3U);
    EXPECT_EQ(allWiFiSecurityTypes()[1], WiFiSecurityType::wep);
    EXPECT_EQ(labelEN(WiFiSecurityType::wep), "WEP (Legacy)");
    EXPECT_EQ(labelTR(WiFiSecurityType::nopass), "Açık Ağ (Şifresiz)");
    EXPECT_EQ(nlohmann::json(WiFiSecurityType::nopass), "nopass");
    EXPECT_EQ(nlohmann::json("WEP").get<WiFiSecurityType>(), WiFiSecurityType::wep);
    EXPECT_ANY_THROW((void)nlohmann::json("wep").get<WiFiSecurityType>());
    EXPECT_NE(wifi("a", "b", WiFiSecurityType::wpa), wifi("a", "b", WiFiSecurityType::wpa, true));
}

// ---------------------------------------------------------------------------------------------
// Images

TEST(WiFiQRImageTest, ScaleMultipliesTheSideAndKeepsModulesSquare) {
    const auto one = WiFiQRService::generateCGImage("WIFI:T:WPA;S:Home;P:x;;", 1, "M");
    ASSERT_TRUE(one.has_value());
    // A version-2 symbol (25 modules) and the quiet zone.
    EXPECT_EQ(one->width, 25 + 2 * WiFiQRService::quietZoneModules);
    EXPECT_EQ(one->height, one->width);

    // Below 1 (or not a number) draws at 1.
    for (const double scale : {0.5, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto image = WiFiQRService::generateCGImage("WIFI:T:WPA;S:Home;P:x;;", scale, "M");
        ASSERT_TRUE(image.has_value()) << scale;
        EXPECT_EQ(image->pixels, one->pixels) << scale;
    }

    const auto sixteen = WiFiQRService::generateCGImage("WIFI:T:WPA;S:Home;P:x;;", 16, "M");
    ASSERT_TRUE(sixteen.has_value());
    ASSERT_EQ(sixteen->width, 16 * one->width);
    ASSERT_EQ(sixteen->height, 16 * one->height);
    for (int y = 0; y < sixteen->height; ++y) {
        for (int x = 0; x < sixteen->width; ++x) {
            ASSERT_EQ(sixteen->isDark(x, y), one->isDark(x / 16, y / 16)) << x << "," << y;
        }
    }
    // The quiet zone is light, the finder pattern's corner dark.
    const int zone = WiFiQRService::quietZoneModules;
    for (int i = 0; i < one->width; ++i) {
        EXPECT_FALSE(one->isDark(i, zone - 1));
        EXPECT_FALSE(one->isDark(zone - 1, i));
    }
    EXPECT_TRUE(one->isDark(zone, zone));
}

TEST(WiFiQRImageTest, WhatGivesNoImage) {
    EXPECT_EQ(WiFiQRService::generateCGImage("", 1, "M"), std::nullopt);
    EXPECT_EQ(WiFiQRService::generateCGImage("text", 1, "X"), std::nullopt);
    EXPECT_EQ(WiFiQRService::generateCGImage("\xff\xfe", 1, "M"), std::nullopt);
    EXPECT_EQ(WiFiQRService::generateCGImage("text", 1e9, "M"), std::nullopt);
    EXPECT_EQ(WiFiQRService::generateCGImage("text", std::numeric_limits<double>::infinity(), "M"),
              std::nullopt);

    // A blank network name: no image, no PNG, although there is a payload.
    const auto blank = wifi(" \n ", "secret", WiFiSecurityType::wpa);
    EXPECT_FALSE(WiFiQRService::payload(blank).empty());
    EXPECT_EQ(WiFiQRService::generateNSImage(blank, 260), std::nullopt);
    EXPECT_EQ(WiFiQRService::pngData(blank, 16), std::nullopt);
    EXPECT_EQ(thrownCase([&] { WiFiQRService::makePNG(blank, 16); }),
              WiFiQRError::Case::emptyNetworkName);
}

TEST(WiFiQRImageTest, HigherCorrectionNeedsALargerSymbol) {
    const std::string text(100, 'x');
    const auto low = WiFiQRService::generateCGImage(text, 1, "L");
    const auto high = WiFiQRService::generateCGImage(text, 1, "H");
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->width, high->width);
}

TEST(WiFiQRImageTest, PageImageIsScaleTwelveInTheRequestedSquare) {
    const auto configuration = wifi("Home", "secret", WiFiSecurityType::wpa);
    const auto shown = WiFiQRService::generateNSImage(configuration, 260);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->pointSize, 260);
    EXPECT_EQ(
        shown->bitmap.pixels,
        WiFiQRService::generateCGImage(WiFiQRService::payload(configuration), 12, "M")->pixels);
}

TEST(WiFiQRImageTest, TooLongIsAnErrorOfItsOwn) {
    // Level M holds at most 2331 bytes.
    const auto tooLong = wifi("Home", std::string(2400, 'a'), WiFiSecurityType::wpa);
    EXPECT_EQ(WiFiQRService::pngData(tooLong, 16), std::nullopt);
    EXPECT_EQ(WiFiQRService::generateNSImage(tooLong, 260), std::nullopt);
    EXPECT_EQ(thrownCase([&] { WiFiQRService::makePNG(tooLong, 16); }),
              WiFiQRError::Case::payloadTooLong);
    EXPECT_EQ(thrownCase([&] { WiFiQRService::makeImage(std::string(2332, 'a'), 1, "M"); }),
              WiFiQRError::Case::payloadTooLong);
    EXPECT_EQ(thrownCase([&] { WiFiQRService::makeImage(std::string(2331, 'a'), 1, "M"); }),
              std::nullopt);

    const WiFiQRError error(WiFiQRError::Case::payloadTooLong);
    const WiFiQRError blank(WiFiQRError::Case::emptyNetworkName);
    EXPECT_EQ(error.errorDescription(pelm::PelmLanguage::en),
              "The network name and password are too long for a QR code.");
    EXPECT_EQ(error.errorDescription(pelm::PelmLanguage::tr),
              "Ağ adı ve şifre bir QR kodu için çok uzun.");
    EXPECT_EQ(blank.errorDescription(pelm::PelmLanguage::en), "Enter a Wi-Fi SSID first.");
    EXPECT_EQ(blank.errorDescription(pelm::PelmLanguage::tr), "Önce bir Wi-Fi SSID adı girin.");
}

// ---------------------------------------------------------------------------------------------
// The PNG read back by a QR reader

std::uint32_t bigEndian(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
    }
    return value;
}

class WiFiQRDecodeTest : public ::testing::Test {
  protected:
    // What zbarimg reads from the PNG, without its closing line feed.
    std::string decoded(const std::string& png) {
        const auto reader = pelm::PelmBinaryLocator::locate("zbarimg", std::nullopt, {});
        if (!reader) {
            ADD_FAILURE() << "zbarimg is missing: install zbar-tools (scripts/packages.txt)";
            return {};
        }
        const fs::path file = home_.root() / ("code" + std::to_string(++count_) + ".png");
        std::ofstream(file, std::ios::binary) << png;
        const auto result = pelm::PelmProcessRunner::run(*reader, {"--raw", "-q", file.string()});
        EXPECT_EQ(result.exitCode, 0) << result.stderrString();
        std::string text = result.stdoutBytes;
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    test_support::ScopedTestHome home_;
    int count_ = 0;
};

TEST_F(WiFiQRDecodeTest, PngDecodesBackToThePayload) {
    const WiFiQRConfiguration configurations[] = {
        wifi("Home", "pa;ss,wo:rd\"\\", WiFiSecurityType::wpa),
        wifi("Cafe", "unused", WiFiSecurityType::nopass, true),
        wifi("Old Router", "", WiFiSecurityType::wep),
        wifi("Kafe Şişli ☕", "şifre-123", WiFiSecurityType::wpa),
        wifi("Office/2.4GHz", std::string(600, 'k'), WiFiSecurityType::wpa, true),
    };
    for (const auto& configuration : configurations) {
        SCOPED_TRACE(configuration.ssid);
        const auto png = WiFiQRService::pngData(configuration, 16);
        ASSERT_TRUE(png.has_value());
        ASSERT_GE(png->size(), 24U);
        EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
        // Every module is 16 by 16 pixels.
        const auto image =
            WiFiQRService::generateCGImage(WiFiQRService::payload(configuration), 1, "M");
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(bigEndian(*png, 16), static_cast<std::uint32_t>(16 * image->width));
        EXPECT_EQ(bigEndian(*png, 20), static_cast<std::uint32_t>(16 * image->height));

        EXPECT_EQ(decoded(*png), WiFiQRService::payload(configuration));
    }
}

}  // namespace
}  // namespace dovrel
