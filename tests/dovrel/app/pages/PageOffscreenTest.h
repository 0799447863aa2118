#pragma once

#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "tests/dovrel/app/FakeStudioDesktop.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <QQmlContext>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dovrel::test_pages {

// The pages' offscreen tests over the real view model: a temporary home with the stand-ins, an
// empty applications folder of its own, the desktop's dialogs, clipboard and workspace faked, and
// the view model (as `studio` to QML) with its first reload done (unless a test's constructor
// clears firstReloadInSetUp_).
class PageOffscreenTest : public test_support::QuickTest {
  protected:
    void SetUp() override {
        QuickTest::SetUp();
        std::filesystem::create_directories(applications_);
        auto dependencies = TweakStudioViewModel::systemDependencies();
        dependencies.dialogs = dialogs_;
        dependencies.clipboard = clipboard_;
        dependencies.workspace = workspace_;
        viewModel_ = std::make_unique<TweakStudioViewModel>(std::move(dependencies));
        engine_.rootContext()->setContextProperty(QStringLiteral("studio"), viewModel_.get());
        if (firstReloadInSetUp_) {
            viewModel_->reloadAllLiveStates(false);
            ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
        }
    }
    void TearDown() override {
        scene_ = {};
        viewModel_->tearDown();
        QuickTest::TearDown();
        viewModel_.reset();
    }

    test_support::ScopedTestHome home_;
    test_support::ScopedStandins standins_;
    std::filesystem::path applications_ = home_.root() / "Applications";
    test_support::ScopedEnvironmentVariable applicationsVariable_{"DOVREL_APPLICATIONS_DIRS",
                                                                  applications_.string()};
    std::shared_ptr<test_support::FakeStudioDialogs> dialogs_ =
        std::make_shared<test_support::FakeStudioDialogs>();
    std::shared_ptr<test_support::FakeStudioClipboard> clipboard_ =
        std::make_shared<test_support::FakeStudioClipboard>();
    std::shared_ptr<test_support::FakeStudioWorkspace> workspace_ =
        std::make_shared<test_support::FakeStudioWorkspace>();
    std::unique_ptr<TweakStudioViewModel> viewModel_;
    Scene scene_;
    bool firstReloadInSetUp_ = true;
};

}  // namespace dovrel::test_pages
