#pragma once

// Including this header gives the whole test program a temporary home (see ScopedTestHome), set up
// before the first test and removed after the last: for programs whose code under test consults the
// home, data or preference folders from anywhere, for example through the interface language.

#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace test_support {

class IsolatedHomeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { home_.emplace(); }
    void TearDown() override { home_.reset(); }

  private:
    std::optional<ScopedTestHome> home_;
};

// GoogleTest owns and deletes the environment; `inline` registers it once per program however many
// of its files include this header.
[[maybe_unused]] inline ::testing::Environment* const isolatedHome =
    ::testing::AddGlobalTestEnvironment(new IsolatedHomeEnvironment);

}  // namespace test_support
