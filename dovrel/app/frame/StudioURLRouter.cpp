#include "dovrel/app/frame/StudioURLRouter.h"

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/log/PelmAppLogger.h"

#include <array>
#include <string_view>
#include <utility>

namespace dovrel {

namespace {

using Kind = TweakSidebarDestination::Kind;

struct SectionWord {
    std::string_view word;
    Kind kind;
};

constexpr std::array<SectionWord, 20> sectionWords{{
    {"modified", Kind::modified},
    {"audit", Kind::audit},
    {"health", Kind::audit},
    {"score", Kind::audit},
    {"profiles", Kind::profiles},
    {"perapp", Kind::perApp},
    {"per-app", Kind::perApp},
    {"app-overrides", Kind::perApp},
    {"apps", Kind::systemApps},
    {"suite", Kind::systemApps},
    {"ecosystem", Kind::systemApps},
    {"companions", Kind::systemApps},
    {"snapshots", Kind::snapshots},
    {"history", Kind::snapshots},
    {"wifi", Kind::wifiQR},
    {"wifiqr", Kind::wifiQR},
    {"qr", Kind::wifiQR},
    {"logs", Kind::versionAndLogs},
    {"version", Kind::versionAndLogs},
    {"", Kind::all},
}};

}  // namespace

StudioURLRouter::StudioURLRouter(TweakStudioViewModel& viewModel, std::function<void()> openStudio,
                                 std::shared_ptr<pelm::PelmAppLogger> logger, QObject* parent)
    : QObject(parent),
      viewModel_(&viewModel),
      openStudio_(std::move(openStudio)),
      logger_(std::move(logger)) {
    connect(&viewModel, &TweakStudioViewModel::languageChanged, this,
            &StudioURLRouter::linkedProfileChanged);
    connect(&viewModel, &TweakStudioViewModel::customProfilesChanged, this,
            &StudioURLRouter::linkedProfileChanged);
}

TweakSidebarDestination StudioURLRouter::destinationForSection(
    const std::optional<std::string>& word) {
    if (word && !word->empty()) {
        for (const auto& entry : sectionWords) {
            if (entry.word == *word) {
                return TweakSidebarDestination::plain(entry.kind);
            }
        }
    }
    return TweakSidebarDestination::all();
}

std::string StudioURLRouter::describe(const TweakURLCommand& command) {
    if (const auto* apply = std::get_if<TweakURLCommand::ApplyProfile>(&command.command)) {
        return "applyProfile(" + apply->id + ")";
    }
    if (const auto* category = std::get_if<TweakURLCommand::OpenCategory>(&command.command)) {
        return "openCategory(" + std::string(rawValue(category->category)) + ")";
    }
    const auto& open = std::get<TweakURLCommand::Open>(command.command);
    return "open(" + open.section.value_or("") + ")";
}

bool StudioURLRouter::open(const std::string& url) {
    const auto command = TweakURLCommand::parse(url);
    if (!command) {
        return false;
    }
    handleURLCommand(*command);
    return true;
}

void StudioURLRouter::handleURLCommand(const TweakURLCommand& command) {
    if (!viewModel_) {
        return;
    }
    if (logger_) {
        logger_->log(pelm::PelmLogLevel::info, "url", "Handling URL command: " + describe(command));
    }
    if (openStudio_) {
        openStudio_();
    }
    if (const auto* apply = std::get_if<TweakURLCommand::ApplyProfile>(&command.command)) {
        viewModel_->setSelectedDestination(TweakSidebarDestination::plain(Kind::profiles));
        if (!viewModel_->profile(apply->id)) {
            viewModel_->showToast(pelm::pelmText("Unknown profile '" + apply->id + "'.",
                                                 "Bilinmeyen profil '" + apply->id + "'.",
                                                 std::nullopt, viewModel_->language()),
                                  true);
            return;
        }
        linkedProfileID_ = apply->id;
        emit linkedProfileChanged();
    } else if (const auto* category =
                   std::get_if<TweakURLCommand::OpenCategory>(&command.command)) {
        viewModel_->setSelectedDestination(TweakSidebarDestination::category(category->category));
    } else {
        const auto& open = std::get<TweakURLCommand::Open>(command.command);
        viewModel_->setSelectedDestination(destinationForSection(open.section));
    }
}

QString StudioURLRouter::linkedProfileIDText() const {
    return QString::fromStdString(linkedProfileID_.value_or(""));
}

QString StudioURLRouter::linkedProfileName() const {
    if (!linkedProfileID_ || !viewModel_) {
        return {};
    }
    const auto profile = viewModel_->profile(*linkedProfileID_);
    if (!profile) {
        return {};
    }
    return QString::fromStdString(
        pelm::pelmText(profile->nameEN, profile->nameTR, std::nullopt, viewModel_->language()));
}

void StudioURLRouter::applyLinkedProfile() {
    if (!linkedProfileID_ || !viewModel_) {
        return;
    }
    if (const auto profile = viewModel_->profile(*linkedProfileID_)) {
        viewModel_->applyProfile(*profile);
    }
    dismissLinkedProfile();
}

void StudioURLRouter::dismissLinkedProfile() {
    linkedProfileID_.reset();
    emit linkedProfileChanged();
}

}  // namespace dovrel
