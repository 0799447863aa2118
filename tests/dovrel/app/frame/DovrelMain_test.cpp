#include "dovrel/app/frame/DovrelMain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dovrel::DovrelMain;
using ::testing::ElementsAre;

TEST(DovrelMain, EachStartAsksTheRunningInstanceForWhatItWasGiven) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {{}, {"reopen"}},
        {{"--toggle"}, {"toggle"}},
        {{"dovrel://category/dock", "dovrel://open?section=audit"},
         {"open dovrel://category/dock", "open dovrel://open?section=audit"}},
        {{"--toggle", "dovrel://profile?id=focus"}, {"open dovrel://profile?id=focus", "toggle"}},
        {{"DOVREL://open?section=audit"}, {"open DOVREL://open?section=audit"}},
        // Only our own scheme is an address; Qt's options and their values are none.
        {{"-platform", "xcb"}, {"reopen"}},
        {{"-display", ":0"}, {"reopen"}},
        {{"--display", ":0", "dovrel://category/dock"}, {"open dovrel://category/dock"}},
        {{"-qwindowtitle", "dovrel://open"}, {"reopen"}},
        {{"https://example.com/", "file:///tmp/a.json", "dovrel:"}, {"reopen"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.empty() ? "(none)" : test.arguments.front());
        EXPECT_EQ(DovrelMain::parseArguments(test.arguments).instanceRequests(), test.requests);
    }
}

TEST(DovrelMain, VersionAndRelaunchAreTheStartsOwn) {
    const auto version = DovrelMain::parseArguments({"--version"});
    EXPECT_TRUE(version.printVersion);
    EXPECT_FALSE(version.relaunch);
    EXPECT_TRUE(DovrelMain::parseArguments({"--relaunch"}).relaunch);
    EXPECT_EQ(DovrelMain::versionLine(), "Dovrel v1.0.0 (100)");
}

}  // namespace
