#include "pelmkit/ui/frame/PelmHotkeyDescriptor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>

namespace {

using pelm::PelmHotkeyDescriptor;

TEST(PelmHotkeyDescriptor, ControlOptionTIsWrittenWithKeyCodeFirst) {
    const PelmHotkeyDescriptor controlOptionT{17, 0x1800};
    EXPECT_EQ(nlohmann::ordered_json(controlOptionT).dump(),
              R"({"keyCode":17,"carbonModifiers":6144})");
    EXPECT_EQ(PelmHotkeyDescriptor::cmdShiftFlag, 768U);
    EXPECT_EQ(PelmHotkeyDescriptor::cmdOptionFlag, 2304U);
}

TEST(PelmHotkeyDescriptor, ReadingBackGivesAnEqualDescriptor) {
    const PelmHotkeyDescriptor original{4294967295U, PelmHotkeyDescriptor::cmdOptionFlag};
    EXPECT_EQ(nlohmann::json(original).get<PelmHotkeyDescriptor>(), original);
}

TEST(PelmHotkeyDescriptor, ReadingRefusesMissingAndOutOfRangeFields) {
    for (const char* text :
         {R"({"keyCode":17})", R"({"carbonModifiers":6144})",
          R"({"keyCode":-1,"carbonModifiers":0})", R"({"keyCode":4294967296,"carbonModifiers":0})",
          R"({"keyCode":"17","carbonModifiers":0})", R"({"keyCode":1.5,"carbonModifiers":0})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<PelmHotkeyDescriptor>(),
                     nlohmann::json::exception);
    }
}

TEST(PelmHotkeyDescriptor, EqualDescriptorsHashAlikeAndDifferentOnesAreKeptApart) {
    const std::unordered_set<PelmHotkeyDescriptor> keys{{17, 0x1800}, {17, 0x1800}, {0x1800, 17}};
    EXPECT_EQ(keys.size(), 2U);
}

}  // namespace
