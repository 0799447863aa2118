#include "dovrel/app/frame/StudioURLRouter.h"

#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/viewmodels/URLCommandsViewModel.h"
#include "dovrel/core/models/TweakURLCommand.h"
#include "pelmkit/core/localization/PelmLocalization.h"

namespace dovrel {

StudioURLRouter::StudioURLRouter(TweakStudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(&viewModel) {
    connect(&viewModel.urlCommands(), &URLCommandsViewModel::requestedProfileChanged, this,
            &StudioURLRouter::linkedProfileChanged);
    // The name follows the language and a custom profile's renaming.
    connect(&viewModel, &TweakStudioViewModel::languageChanged, this,
            &StudioURLRouter::linkedProfileChanged);
    connect(&viewModel.profiles(), &ProfilesViewModel::customProfilesChanged, this,
            &StudioURLRouter::linkedProfileChanged);
}

bool StudioURLRouter::open(const std::string& url) {
    const auto command = TweakURLCommand::parse(url);
    if (!command || !viewModel_) {
        return false;
    }
    viewModel_->urlCommands().handleURLCommand(*command);
    return true;
}

QString StudioURLRouter::linkedProfileIDText() const {
    return viewModel_ ? viewModel_->urlCommands().requestedProfileIDText() : QString();
}

QString StudioURLRouter::linkedProfileName() const {
    if (!viewModel_ || !viewModel_->urlCommands().requestedProfileID()) {
        return {};
    }
    const auto profile =
        viewModel_->profiles().profile(*viewModel_->urlCommands().requestedProfileID());
    if (!profile) {
        return {};
    }
    return QString::fromStdString(
        pelm::pelmText(profile->nameEN, profile->nameTR, std::nullopt, viewModel_->language()));
}

void StudioURLRouter::applyLinkedProfile() {
    if (viewModel_) {
        viewModel_->urlCommands().applyRequestedProfile();
    }
}

void StudioURLRouter::dismissLinkedProfile() {
    if (viewModel_) {
        viewModel_->urlCommands().dismissRequestedProfile();
    }
}

}  // namespace dovrel
