#pragma once

// Including this header gives the whole test program a QCoreApplication, made before the first
// test, and a way to let queued work arrive: the view model's results reach the GUI thread as
// queued calls, which only an event loop delivers.

#include "tests/support/QtEventLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace test_support {

class QtTestApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        // The files of one test program share its application object: one that includes another
        // application header belongs in a program of its own (see its folder's CMakeLists.txt).
        ASSERT_EQ(QCoreApplication::instance(), nullptr)
            << "a second Qt application object in one test program";
        application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

  private:
    char name_[20] = "dovrel-studio-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] inline ::testing::Environment* const qtTestApplication =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace test_support
