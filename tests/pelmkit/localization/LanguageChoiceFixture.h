#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// For tests of the stored interface language: the kit's user defaults are `defaults` while the
// test runs, the user's preferred languages are fixed (en-US unless a test says otherwise), and
// every language change the kit posts is collected in `posted_`.
class LanguageChoiceFixture : public ::testing::Test {
  protected:
    using PelmLanguage = pelm::PelmLanguage;
    using PelmUserDefaults = pelm::PelmUserDefaults;

    explicit LanguageChoiceFixture(std::shared_ptr<PelmUserDefaults> defaults)
        : defaults_(std::move(defaults)) {}

    void SetUp() override {
        PelmUserDefaults::setShared(defaults_);
        setPreferred({"en-US"});
        observerToken_ = PelmLanguage::addChangeObserver(
            [this](PelmLanguage language) { posted_.push_back(language); });
    }
    void TearDown() override {
        PelmLanguage::removeChangeObserver(observerToken_);
        PelmLanguage::setPreferredLanguagesProvider({});
        PelmUserDefaults::setShared(nullptr);
    }

    static void setPreferred(std::vector<std::string> tags) {
        PelmLanguage::setPreferredLanguagesProvider([tags] { return tags; });
    }
    void store(const std::string& value) {
        defaults_->setString(PelmUserDefaults::applicationDomain(),
                             std::string(PelmLanguage::defaultsKey), value);
    }
    std::optional<std::string> stored() const {
        return defaults_->string(PelmUserDefaults::applicationDomain(),
                                 std::string(PelmLanguage::defaultsKey));
    }

    std::shared_ptr<PelmUserDefaults> defaults_;
    std::vector<PelmLanguage> posted_;
    std::uint64_t observerToken_ = 0;
};

}  // namespace test_support
