// dovrel-studio as a user starts it, for the tests of how the program ends (a lost display, a
// logout's signal), with two additions once the first reload of the live values has ended:
// - DOVREL_TEST_APPLY_PROFILE names a custom profile to apply: a batch under way in the real
//   program;
// - DOVREL_TEST_BUSY_GUI names a file to write when the GUI thread stops coming back to its
//   event loop for good, as when a list's polish pass never ended;
// - DOVREL_TEST_FAIL_AT_LAUNCH makes the start throw an exception that nothing catches once the
//   delegate exists: "std" a std::exception, any other word one of no standard type.
// Without them the program is dovrel-studio itself.
#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Calls `act` once, when the first reload has ended.
void afterFirstReload(dovrel::TweakStudioViewModel& viewModel, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(&viewModel, &dovrel::TweakStudioViewModel::isLoadingChanged, &viewModel,
                     [&viewModel, done, act = std::move(act)] {
                         if (!viewModel.isLoading() && !*done) {
                             *done = true;
                             act();
                         }
                     });
}

void applyProfile(dovrel::TweakStudioViewModel& viewModel, const std::string& id) {
    if (const auto profile = dovrel::TweakSnapshotStore().customProfile(id)) {
        viewModel.profiles().applyProfile(*profile, false);
    }
}

[[noreturn]] void keepTheGuiThreadBusy(const std::string& told) {
    std::ofstream(told) << "busy\n";
    std::atomic<unsigned long> spins{0};
    for (;;) {
        spins.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* profileId = std::getenv("DOVREL_TEST_APPLY_PROFILE");
    const char* busyFile = std::getenv("DOVREL_TEST_BUSY_GUI");
    const char* failure = std::getenv("DOVREL_TEST_FAIL_AT_LAUNCH");
    return dovrel::DovrelMain::main(
        argc, argv, [profileId, busyFile, failure](dovrel::DovrelAppDelegate& delegate) {
            if (failure != nullptr) {
                if (std::string(failure) == "std") {
                    throw std::runtime_error("a failure nobody caught");
                }
                throw 42;
            }
            dovrel::TweakStudioViewModel& viewModel = delegate.viewModel();
            if (profileId != nullptr) {
                afterFirstReload(viewModel, [&viewModel, id = std::string(profileId)] {
                    applyProfile(viewModel, id);
                });
            }
            if (busyFile != nullptr) {
                // A turn of the loop later: the window is shown by then.
                afterFirstReload(viewModel, [told = std::string(busyFile)] {
                    QTimer::singleShot(0, [told] { keepTheGuiThreadBusy(told); });
                });
            }
        });
}
