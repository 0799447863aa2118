#include "dovrel/app/viewmodels/CompanionsViewModel.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace dovrel {

namespace {

constexpr const char* kBelvastCompanionId = "belvast";

}  // namespace

CompanionsViewModel::CompanionsViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

void CompanionsViewModel::refreshSystemCompanions(bool showToastOnComplete) {
    auto statuses = std::make_shared<std::vector<PelmSystemCompanionStatus>>();
    session_.runOffGuiThread(
        [companions = session_.dependencies().companions, statuses] {
            *statuses = companions->scanStatuses();
        },
        [this, statuses, showToastOnComplete](std::exception_ptr error) {
            if (error) {
                return;
            }
            systemCompanionStatuses_ = std::move(*statuses);
            emit systemCompanionStatusesChanged();
            if (!showToastOnComplete) {
                return;
            }
            const auto missing =
                PelmSystemCompanionService::uninstalled(systemCompanionStatuses_).size();
            const auto count = std::to_string(missing);
            const auto total = std::to_string(systemCompanionStatuses_.size());
            session_.showToast(
                missing > 0
                    ? session_.text(count + " Fennimor system app(s) available to install.",
                                    "Kurulabilecek " + count + " Fennimor sistem ürünü öneriliyor.")
                    : session_.text("All " + total + " Fennimor system apps are installed.",
                                    "Tüm " + total + " Fennimor sistem ürünü kurulu."),
                false);
        });
}

std::vector<PelmSystemCompanionStatus> CompanionsViewModel::installedSystemCompanions() const {
    std::vector<PelmSystemCompanionStatus> installed;
    std::copy_if(systemCompanionStatuses_.begin(), systemCompanionStatuses_.end(),
                 std::back_inserter(installed),
                 [](const auto& status) { return status.isInstalled(); });
    return installed;
}

bool CompanionsViewModel::isBelvastInstalled() const {
    const auto found =
        std::find_if(systemCompanionStatuses_.begin(), systemCompanionStatuses_.end(),
                     [](const auto& status) { return status.id() == kBelvastCompanionId; });
    return found != systemCompanionStatuses_.end() && found->isInstalled();
}

std::vector<PelmSystemCompanionStatus> CompanionsViewModel::uninstalledCompanions(
    TweakCategory category) const {
    if (dismissedInlineCompanionCategories_.count(category) != 0) {
        return {};
    }
    return PelmSystemCompanionService::uninstalled(category, systemCompanionStatuses_);
}

void CompanionsViewModel::dismissInlineCompanions(TweakCategory category) {
    dismissedInlineCompanionCategories_.insert(category);
    emit dismissedInlineCompanionCategoriesChanged();
}

const PelmSystemCompanionStatus* CompanionsViewModel::status(const QString& companionId) const {
    for (const auto& status : systemCompanionStatuses_) {
        if (qText(status.id()) == companionId) {
            return &status;
        }
    }
    return nullptr;
}

void CompanionsViewModel::openCompanionWebsite(const PelmSystemCompanion& companion) {
    session_.launch(
        [url = companion.websiteURL()](StudioWorkspace& workspace) { workspace.openURL(url); });
}

void CompanionsViewModel::openCompanionApp(const PelmSystemCompanionStatus& status) {
    if (!status.installedURL) {
        openCompanionWebsite(status.companion);
        return;
    }
    session_.launch([application = *status.installedURL](StudioWorkspace& workspace) {
        workspace.openApplication(application);
    });
}

void CompanionsViewModel::openBelvast() {
    for (const auto& status : systemCompanionStatuses_) {
        if (status.id() == kBelvastCompanionId && status.isInstalled()) {
            openCompanionApp(status);
            return;
        }
    }
    session_.launch([](StudioWorkspace& workspace) {
        workspace.openURL(std::string(PelmSystemCompanion::kMakerWebsiteURLString));
    });
}

void CompanionsViewModel::openCompanionApp(const QString& companionId) {
    if (const auto* found = status(companionId)) {
        openCompanionApp(*found);
    }
}

void CompanionsViewModel::openCompanionWebsite(const QString& companionId) {
    if (const auto* found = status(companionId)) {
        openCompanionWebsite(found->companion);
    }
}

QVariantList CompanionsViewModel::systemCompanionStatusesForView() const {
    QVariantList list;
    for (const auto& status : systemCompanionStatuses_) {
        list.append(
            QVariantMap{{"id", qText(status.id())},
                        {"name", qText(status.companion.name)},
                        {"isInstalled", status.isInstalled()},
                        {"installedURL",
                         status.installedURL ? qText(status.installedURL->string()) : QString()}});
    }
    return list;
}

QStringList CompanionsViewModel::dismissedInlineCompanionCategoriesForView() const {
    return rawValueTexts(dismissedInlineCompanionCategories_);
}

}  // namespace dovrel
