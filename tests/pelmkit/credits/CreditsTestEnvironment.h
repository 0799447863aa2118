#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// What every credits test starts from: a test home, no account or gateway overrides in the
// environment, empty in-memory user defaults and English as the interface language.
class CreditsTestEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        pelm::PelmUserDefaults::setShared(defaults_);
        pelm::PelmLanguage::setPreferredLanguagesProvider(
            [] { return std::vector<std::string>{"en"}; });
    }
    void TearDown() override {
        pelm::PelmLanguage::setPreferredLanguagesProvider({});
        pelm::PelmUserDefaults::setShared(nullptr);
    }

    static void setLanguage(pelm::PelmLanguage language) {
        pelm::PelmLanguage::setCurrent(language);
    }

    ScopedTestHome home_;
    ScopedEnvironmentVariable accountDirectory_{"FENNIMOR_ACCOUNT_DIR", std::nullopt};
    ScopedEnvironmentVariable legacyDirectory_{"TARROWIN_ACCOUNT_DIR", std::nullopt};
    ScopedEnvironmentVariable gatewayVariable_{"FENNIMOR_API_URL", std::nullopt};
    std::shared_ptr<pelm::PelmInMemoryUserDefaults> defaults_ =
        std::make_shared<pelm::PelmInMemoryUserDefaults>();
};

}  // namespace test_support
