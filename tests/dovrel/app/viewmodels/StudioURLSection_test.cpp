#include "dovrel/app/viewmodels/StudioURLSection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

TEST(StudioURLSection, EachSectionWordOpensItsPage) {
    using Kind = TweakSidebarDestination::Kind;
    struct Case {
        std::optional<std::string> section;
        Kind page;
    };
    const Case cases[] = {
        {std::nullopt, Kind::all},
        {"modified", Kind::modified},
        {"audit", Kind::audit},
        {"health", Kind::audit},
        {"score", Kind::audit},
        {"profiles", Kind::profiles},
        {"perapp", Kind::perApp},
        {"per-app", Kind::perApp},
        {"app-overrides", Kind::perApp},
        {"apps", Kind::systemApps},
        {"suite", Kind::systemApps},
        {"ecosystem", Kind::systemApps},
        {"companions", Kind::systemApps},
        {"snapshots", Kind::snapshots},
        {"history", Kind::snapshots},
        {"wifi", Kind::wifiQR},
        {"wifiqr", Kind::wifiQR},
        {"qr", Kind::wifiQR},
        {"logs", Kind::versionAndLogs},
        {"version", Kind::versionAndLogs},
        // No word leads to the favourites or a category.
        {"favorites", Kind::all},
        {"dock", Kind::all},
        {"category", Kind::all},
        {"Audit", Kind::all},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(destinationForURLSection(testCase.section),
                  TweakSidebarDestination::plain(testCase.page))
            << testCase.section.value_or("(none)");
    }
}

}  // namespace
}  // namespace dovrel
