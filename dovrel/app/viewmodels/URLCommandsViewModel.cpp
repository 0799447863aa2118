/*
 * Turns parsed dovrel URL commands into navigation in the Studio and, for a profile command, into
 * a pending offer that the user applies or dismisses. handleURLCommand logs the command, runs the
 * open-the-Studio action if one is set, and sets the catalog's sidebar destination.
 * requestedProfileID_ is the only state, and every change to it goes through setRequestedProfile
 * so that both signals fire. The offer's readers look the profile up by id on each read, so a
 * profile removed in the meantime yields an empty list or map. The constructor re-emits the
 * offer's signal on catalog, language and custom-profile changes while a request is pending.
 */
#include "dovrel/app/viewmodels/URLCommandsViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilePendingChanges.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/StudioURLSection.h"

#include <type_traits>
#include <utility>

namespace dovrel {

namespace {

// Builds the log text: an ApplyProfile with id "work" gives "applyProfile(work)", and an Open with
// no section gives "open()".
std::string describe(const TweakURLCommand& command) {
    return std::visit(
        [](const auto& payload) -> std::string {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, TweakURLCommand::ApplyProfile>) {
                return "applyProfile(" + payload.id + ")";
            } else if constexpr (std::is_same_v<Payload, TweakURLCommand::OpenCategory>) {
                return "openCategory(" + std::string(rawValue(payload.category)) + ")";
            } else {
                return "open(" + payload.section.value_or("") + ")";
            }
        },
        command.command);
}

}  // namespace

URLCommandsViewModel::URLCommandsViewModel(StudioSession& session, CatalogViewModel& catalog,
                                           ProfilesViewModel& profiles, QObject* parent)
    : QObject(parent), session_(session), catalog_(catalog), profiles_(profiles) {
    // The offer lists what applying would change now: the Mac, the language or the profile
    // itself may change while it is shown.
    const auto follow = [this] {
        // Only a pending request has an offer that needs redrawing.
        if (requestedProfileID_) {
            emit requestedProfileChangesChanged();
        }
    };
    connect(&catalog_, &CatalogViewModel::liveValuesChanged, this, follow);
    connect(&session_, &StudioSession::languageChanged, this, follow);
    connect(&profiles_, &ProfilesViewModel::customProfilesChanged, this, follow);
}

void URLCommandsViewModel::handleURLCommand(const TweakURLCommand& command) {
    session_.logLater(pelm::PelmLogLevel::info, "url",
                      "Handling URL command: " + describe(command));
    // The Studio is brought forward before the destination changes, for every kind of command.
    if (onOpenStudioRequested_) {
        onOpenStudioRequested_();
    }
    if (const auto* category = std::get_if<TweakURLCommand::OpenCategory>(&command.command)) {
        catalog_.setSelectedDestination(TweakSidebarDestination::category(category->category));
    } else if (const auto* open = std::get_if<TweakURLCommand::Open>(&command.command)) {
        catalog_.setSelectedDestination(destinationForURLSection(open->section));
    } else if (const auto* apply = std::get_if<TweakURLCommand::ApplyProfile>(&command.command)) {
        catalog_.setSelectedDestination(
            TweakSidebarDestination::plain(TweakSidebarDestination::Kind::profiles));
        // The id is checked at once; an unknown id shows an error toast and leaves any earlier
        // request as it was.
        if (const auto found = profiles_.profile(apply->id)) {
            // Any web page can open an address: the user sees what would change and applies it
            // with the page's own button.
            setRequestedProfile(found->id);
        } else {
            session_.showToast(session_.text("Unknown profile '" + apply->id + "'.",
                                             "Bilinmeyen profil '" + apply->id + "'."),
                               true);
        }
    }
}

// Both signals fire on every call, even when the id does not change.
void URLCommandsViewModel::setRequestedProfile(std::optional<std::string> profileId) {
    requestedProfileID_ = std::move(profileId);
    emit requestedProfileChanged();
    emit requestedProfileChangesChanged();
}

// The profile is looked up again because it may have been removed since the request. The request
// is cleared before applyProfile runs, so the offer is gone even if applying changes the profiles.
void URLCommandsViewModel::applyRequestedProfile() {
    if (!requestedProfileID_) {
        return;
    }
    const auto requested = profiles_.profile(*requestedProfileID_);
    setRequestedProfile(std::nullopt);
    if (requested) {
        profiles_.applyProfile(*requested);
    }
}

void URLCommandsViewModel::dismissRequestedProfile() {
    setRequestedProfile(std::nullopt);
}

QString URLCommandsViewModel::requestedProfileIDText() const {
    return qTextOrEmpty(requestedProfileID_);
}

// Returns no rows when nothing is requested or the id no longer names a profile; values are shown
// through compactDisplay.
QVariantList URLCommandsViewModel::requestedProfileDiffForView() const {
    const auto requested =
        requestedProfileID_ ? profiles_.profile(*requestedProfileID_) : std::nullopt;
    QVariantList rows;
    if (!requested) {
        return rows;
    }
    for (const auto& item : profiles_.profileDiff(*requested)) {
        rows.append(QVariantMap{
            {"tweakId", qText(item.descriptor.id)},
            {"title", qText(session_.text(item.descriptor.titleEN, item.descriptor.titleTR))},
            {"currentValue", qText(item.currentValue.compactDisplay())},
            {"targetValue", qText(item.targetValue.compactDisplay())}});
    }
    return rows;
}

// ProfilePendingChanges builds the heading, the rows and the overflow line in the session's
// language; an unknown profile yields an empty map.
QVariantMap URLCommandsViewModel::requestedProfileChanges() const {
    const auto requested =
        requestedProfileID_ ? profiles_.profile(*requestedProfileID_) : std::nullopt;
    if (!requested) {
        return {};
    }
    const auto changes =
        ProfilePendingChanges::of(profiles_.profileDiff(*requested), session_.language());
    QVariantList rows;
    for (const auto& row : changes.rows) {
        rows.append(QVariantMap{{"tweakId", qText(row.tweakId)},
                                {"title", qText(row.title)},
                                {"values", qText(row.values)}});
    }
    // The note is an empty string unless the count is 0.
    return {
        {"count", static_cast<int>(changes.count)},
        {"heading", qText(changes.heading)},
        {"rows", rows},
        {"overflowLine", qText(changes.overflowLine)},
        {"note", changes.count == 0
                     ? qText(session_.text("This Mac already has every setting of this profile.",
                                           "Bu Mac profilin tüm ayarlarına zaten sahip."))
                     : QString()},
    };
}

}  // namespace dovrel
