// dovrel-studio as a user starts it, which in addition applies a custom profile once the first
// reload of the live values has ended: a batch under way in the real program, for the tests of
// how the program ends (a lost display, a logout's signal). The profile's id comes from
// DOVREL_TEST_APPLY_PROFILE; without it the program is dovrel-studio itself.
#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <QObject>

#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    const char* profileId = std::getenv("DOVREL_TEST_APPLY_PROFILE");
    return dovrel::DovrelMain::main(argc, argv, [profileId](dovrel::DovrelAppDelegate& delegate) {
        if (profileId == nullptr) {
            return;
        }
        dovrel::TweakStudioViewModel& viewModel = delegate.viewModel();
        auto applied = std::make_shared<bool>(false);
        QObject::connect(
            &viewModel, &dovrel::TweakStudioViewModel::isLoadingChanged, &viewModel,
            [&viewModel, applied, id = std::string(profileId)] {
                if (viewModel.isLoading() || *applied) {
                    return;
                }
                *applied = true;
                if (const auto profile = dovrel::TweakSnapshotStore().customProfile(id)) {
                    viewModel.profiles().applyProfile(*profile, false);
                }
            });
    });
}
