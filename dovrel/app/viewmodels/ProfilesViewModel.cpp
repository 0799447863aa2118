/*
 * Serves the profiles page: it looks profiles up, applies one through the session's engine
 * operation, and creates, edits, refreshes from live values, deletes, imports and exports custom
 * profiles and their scripts. Store work runs off the GUI thread through the session. Each
 * finished store change reloads the whole custom list from the store before its callback runs.
 * Values are captured from CatalogViewModel's catalog state, and only once the session reports
 * live values loaded. lastProfileActionStatus_ holds the latest outcome line. A "still being read"
 * line is flagged by statusWaitsForTheRead_ and cleared by the constructor's isLoadingChanged
 * handler when the read ends.
 */
#include "dovrel/app/viewmodels/ProfilesViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CustomProfileIdentity.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace dovrel {

namespace {

// The badge given to custom profiles; saveEditedCustomProfile sets it only on a profile that has
// none.
constexpr const char* kBadgeEN = "CUSTOM";
constexpr const char* kBadgeTR = "ÖZEL";

// Uses QString's notion of whitespace at both ends, so "  Work  " becomes "Work" and a name of
// only spaces becomes empty.
std::string trimmed(const std::string& text) {
    return stdText(qText(text).trimmed());
}

// The ids and aliases of the built-in profiles, which no custom profile may take.
std::vector<std::string> builtInProfileNames() {
    std::vector<std::string> names;
    // Rebuilt on each call from the catalog. Both ids and aliases are collected, because a custom
    // id equal to either would be ambiguous in profile().
    for (const auto& profile : TweakCatalog::profiles()) {
        names.push_back(profile.id);
        names.insert(names.end(), profile.aliases.begin(), profile.aliases.end());
    }
    return names;
}

}  // namespace

// The built-in lists are copied from the catalog once, here. customProfiles_ stays empty until
// reloadCustomProfiles or a store change fills it.
ProfilesViewModel::ProfilesViewModel(StudioSession& session, const CatalogViewModel& catalog,
                                     FullDiskAccessViewModel& fullDiskAccess,
                                     LiveTilePublisher& liveTile, QObject* parent)
    : QObject(parent),
      session_(session),
      catalog_(catalog),
      fullDiskAccess_(fullDiskAccess),
      liveTile_(liveTile),
      profiles_(TweakCatalog::profiles()),
      quickModeProfiles_(TweakCatalog::quickModeProfiles()),
      workflowProfiles_(TweakCatalog::workflowProfiles()) {
    // "Still being read" speaks of the read, not of an outcome: it goes when the read ends.
    connect(&session_, &StudioSession::isLoadingChanged, this, [this] {
        // The flag is set only by liveValuesReadyForCapture, and any later setStatus clears it. A
        // status that has since replaced the waiting line therefore survives the end of the read.
        if (!session_.isLoading() && statusWaitsForTheRead_) {
            setStatus(std::nullopt);
        }
    });
}

std::optional<TweakProfile> ProfilesViewModel::profile(const std::string& profileId) const {
    // Built-ins are tried first, so a built-in wins over a custom profile that answers to the same
    // name.
    if (const auto* builtIn = TweakCatalog::profile(profileId)) {
        return *builtIn;
    }
    // Custom ids and aliases compare without case, so "focus-1234" finds a custom profile stored
    // as "Focus-1234".
    const auto sameIgnoringCase = [&profileId](const std::string& candidate) {
        return QString::compare(qText(candidate), qText(profileId), Qt::CaseInsensitive) == 0;
    };
    for (const auto& custom : customProfiles_) {
        if (sameIgnoringCase(custom.id) ||
            std::any_of(custom.aliases.begin(), custom.aliases.end(), sameIgnoringCase)) {
            return custom;
        }
    }
    return std::nullopt;
}

std::optional<ProfileMatchProgress> ProfilesViewModel::profileMatchProgress(
    const TweakProfile& profile) const {
    const auto& state = catalog_.catalogState();
    // Before live values are loaded there is no progress to show, rather than one computed from
    // values that were never read.
    if (!state.liveValuesLoaded) {
        return std::nullopt;
    }
    return state.profileMatchProgress(profile);
}

std::vector<TweakProfileDiffItem> ProfilesViewModel::profileDiff(
    const TweakProfile& profile) const {
    // Unlike profileMatchProgress, this does not check whether live values are loaded.
    return catalog_.catalogState().profileDiff(profile);
}

void ProfilesViewModel::reloadCustomProfiles() {
    // The list lives in a shared pointer so that the worker fills it and the completion takes it.
    // On failure the current list is kept, nothing is emitted and no status is set.
    auto profiles = std::make_shared<std::vector<TweakProfile>>();
    session_.runOffGuiThread([store = session_.dependencies().store,
                              profiles] { *profiles = store->loadCustomProfiles(); },
                             [this, profiles](std::exception_ptr error) {
                                 if (!error) {
                                     takeStoredProfiles(std::move(*profiles));
                                 }
                             });
}

void ProfilesViewModel::takeStoredProfiles(std::vector<TweakProfile> profiles) {
    customProfiles_ = std::move(profiles);
    emit customProfilesChanged();
}

void ProfilesViewModel::setStatus(std::optional<std::string> status) {
    // Every status change clears the waiting flag, which is why liveValuesReadyForCapture sets the
    // flag only after its report.
    lastProfileActionStatus_ = std::move(status);
    statusWaitsForTheRead_ = false;
    emit lastProfileActionStatusChanged();
}

void ProfilesViewModel::report(const std::string& message, bool isError) {
    setStatus(message);
    session_.showToast(message, isError);
}

void ProfilesViewModel::dismissActionStatus() {
    setStatus(std::nullopt);
}

// --- Applying a profile --------------------------------------------------------------------------

void ProfilesViewModel::applyProfile(const TweakProfile& profile, std::optional<bool> autoRestart) {
    // An explicit argument wins. Otherwise only a quick-mode profile restarts, and only when the
    // catalog's autoRestartOnQuickMode is on; applyProfile(p, std::nullopt) for any other profile
    // gives false.
    const bool restart =
        autoRestart.value_or(profile.isQuickMode() && catalog_.autoRestartOnQuickMode());
    // Read once on the GUI thread and captured, so the engine call and the log line use the same
    // value.
    const bool containers = catalog_.includeProtectedAppsInModes();
    // The report is shared between the engine job, which fills it, and the completion, which reads
    // it.
    auto report = std::make_shared<TweakBatchReport>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [profile, restart, containers, report](TweakEngine& engine) {
            *report = engine.applyProfileWithReport(profile, restart, containers);
        },
        [this, profile, restart, containers, report](std::exception_ptr error) {
            if (error) {
                // On failure the error is logged and shown, while lastAppliedProfileID_ and the
                // status line stay as they were.
                session_.logAndShowError("profile",
                                         "Failed to apply profile '" + profile.id + "': ", error);
                return;
            }
            lastAppliedProfileID_ = profile.id;
            emit lastAppliedProfileIDChanged();
            fullDiskAccess_.update(*report);
            const auto name = session_.text(profile.nameEN, profile.nameTR);
            session_.logLater(pelm::PelmLogLevel::info, "profile",
                              "Applied profile '" + profile.id + "' (" +
                                  std::to_string(report->applied.size()) + " changes, " +
                                  std::to_string(report->skipped.size()) +
                                  " skipped, autoRestart=" + (restart ? "true" : "false") +
                                  ", containers=" + (containers ? "true" : "false") + ")");
            // The last two texts are what the toast shows when nothing needed changing. Copying
            // the toast into the status line keeps the banner and the toast in agreement.
            session_.presentBatchToast(name, *report, "'" + name + "' is already active.",
                                       "'" + name + "' modu zaten etkin.", restart);
            setStatus(session_.toastMessage());
        });
}

// --- Custom profiles -----------------------------------------------------------------------------

std::vector<const TweakDescriptor*> ProfilesViewModel::customProfileCandidates(
    CustomProfileSource source) const {
    const auto& state = catalog_.catalogState();
    std::vector<const TweakDescriptor*> pool;
    switch (source) {
        case CustomProfileSource::modifiedTweaks:
            pool = state.modifiedTweaks();
            break;
        case CustomProfileSource::favoriteTweaks:
            pool = state.favoriteTweaks();
            break;
        case CustomProfileSource::allLiveCoreTweaks:
            // All live core tweaks means every catalog tweak, leaving out those that need Full
            // Disk Access unless protected apps are included in modes.
            for (const auto& tweak : *state.catalog) {
                if (!tweak.requiresFullDiskAccess() || state.includeProtectedAppsInModes) {
                    pool.push_back(&tweak);
                }
            }
            break;
    }
    // Guided tweaks have no value to capture; a value that was never read would be captured as
    // the macOS default and put back over the user's real setting when the profile is applied.
    std::erase_if(pool, [this](const TweakDescriptor* tweak) { return !catalog_.wasRead(*tweak); });
    return pool;
}

std::map<std::string, TweakValue> ProfilesViewModel::capturedValues(
    const std::vector<const TweakDescriptor*>& tweaks) const {
    const auto& state = catalog_.catalogState();
    std::map<std::string, TweakValue> values;
    for (const auto* tweak : tweaks) {
        // The key is the tweak id, so two pointers to tweaks with the same id give a single entry,
        // the later value winning.
        values[tweak->id] = state.effectiveValue(*tweak);
    }
    return values;
}

bool ProfilesViewModel::liveValuesReadyForCapture() {
    // Returns true at once when values are loaded. Otherwise it reports a non-error status and
    // returns false.
    if (session_.liveValuesLoaded()) {
        return true;
    }
    report(session_.liveValuesNotLoadedText(), false);
    // This must come after report, whose setStatus clears the flag. When no read is in progress
    // the flag stays false and the message is not cleared later.
    statusWaitsForTheRead_ = session_.isLoading();
    return false;
}

void ProfilesViewModel::changeCustomProfiles(
    std::function<TweakProfile(TweakSnapshotStore&)> change,
    std::function<void(const TweakProfile&)> done, std::function<void(const std::string&)> failed) {
    // Both results are shared between the worker and the completion. The worker applies the change
    // and then reloads the stored list in the same job, so the published list is what the store
    // holds after the change.
    auto changed = std::make_shared<TweakProfile>();
    auto stored = std::make_shared<std::vector<TweakProfile>>();
    session_.runOffGuiThread(
        [store = session_.dependencies().store, change = std::move(change), changed, stored] {
            *changed = change(*store);
            *stored = store->loadCustomProfiles();
        },
        [this, changed, stored, done = std::move(done),
         failed = std::move(failed)](std::exception_ptr error) {
            if (error) {
                // On failure customProfiles_ is left as it was and only `failed` hears of it, with
                // the session's description of the error.
                failed(session_.errorDescription(error));
                return;
            }
            customProfiles_ = std::move(*stored);
            emit customProfilesChanged();
            // `done` runs after the list has been replaced and customProfilesChanged emitted, so
            // it sees the new list. It gets the profile `change` returned, which may differ from
            // the one passed in.
            done(*changed);
        });
}

void ProfilesViewModel::saveEditedCustomProfile(TweakProfile profile, TweakProfile::Values values,
                                                std::function<void(const TweakProfile&)> done,
                                                std::function<void(const std::string&)> failed) {
    // Existing badges are kept and only missing ones get the custom badge; the tier is forced to
    // custom and the values are replaced whole.
    profile.badgeEN = profile.badgeEN.value_or(kBadgeEN);
    profile.badgeTR = profile.badgeTR.value_or(kBadgeTR);
    profile.tier = TweakProfileTier::custom;
    profile.values = std::move(values);
    changeCustomProfiles(
        [profile](TweakSnapshotStore& store) {
            // Replaces the stored profile of the same id, in its place.
            store.saveCustomProfile(profile);
            return profile;
        },
        std::move(done), std::move(failed));
}

// Returns true once the save has been started, not when it succeeded; the outcome arrives later
// through report. The name is checked before the live values, so an empty name is reported even
// while the read is still running.
bool ProfilesViewModel::createCustomProfile(const std::string& name, const std::string& description,
                                            const std::string& symbolName,
                                            CustomProfileSource source) {
    const auto statusError = [this](const std::string& message) { report(message, true); };
    const auto profileName = trimmed(name);
    if (profileName.empty()) {
        statusError(session_.text("Enter a name for your custom profile first.",
                                  "Önce özel profiliniz için bir ad girin."));
        return false;
    }
    if (!liveValuesReadyForCapture()) {
        return false;
    }
    const auto candidates = customProfileCandidates(source);
    if (candidates.empty()) {
        const auto message =
            source == CustomProfileSource::modifiedTweaks
                ? session_.text(
                      "No modified tweaks yet — change a few settings first or choose 'All Live "
                      "Core Tweaks'.",
                      "Henüz değiştirilmiş ayar yok — önce birkaç ayarı değiştirin veya 'Tüm "
                      "Canlı Ayarlar' kaynağını seçin.")
            : source == CustomProfileSource::favoriteTweaks
                ? session_.text(
                      "No starred favorite tweaks yet — star tweaks with ★ first or pick another "
                      "source.",
                      "Henüz yıldızlı favori ayar yok — önce ayarları ★ ile favorileyin veya "
                      "başka bir kaynak seçin.")
                : session_.text("No executable tweaks available.",
                                "Kaydedilecek uygun ayar bulunamadı.");
        report(message, false);
        return false;
    }
    TweakProfile profile;
    profile.values = capturedValues(candidates);
    // The number of captured values, fixed before saving and used in the generated description and
    // in both messages.
    const auto count = std::to_string(profile.values.size());
    profile.id = CustomProfileIdentity::id(profileName, CustomProfileIdentity::randomSuffix());
    // One typed name serves both languages and both short labels.
    profile.nameEN = profile.nameTR = profile.shortLabelEN = profile.shortLabelTR = profileName;
    profile.badgeEN = kBadgeEN;
    profile.badgeTR = kBadgeTR;
    // A typed description wins. Otherwise one is generated from the source and count, so 12
    // modified tweaks give "Custom profile captured from 12 active modified tweaks."
    if (const auto typed = trimmed(description); !typed.empty()) {
        profile.descriptionEN = profile.descriptionTR = typed;
    } else if (source == CustomProfileSource::modifiedTweaks) {
        profile.descriptionEN =
            "Custom profile captured from " + count + " active modified tweaks.";
        profile.descriptionTR = count + " aktif değiştirilmiş ayardan oluşturulan özel profil.";
    } else if (source == CustomProfileSource::favoriteTweaks) {
        profile.descriptionEN =
            "Custom profile captured from " + count + " starred favorite tweaks.";
        profile.descriptionTR = count + " yıldızlı favori ayardan oluşturulan özel profil.";
    } else {
        profile.descriptionEN =
            "Full custom profile snapshot of " + count + " live macOS core tweaks.";
        profile.descriptionTR = count + " canlı temel macOS ayarının tam özel profili.";
    }
    profile.symbolName = symbolName;
    profile.tier = TweakProfileTier::custom;
    changeCustomProfiles(
        [profile, profileName](TweakSnapshotStore& store) {
            // Four random digits collide now and then: a taken id is drawn again, never replaced.
            return store.saveCustomProfileUnderFreeId(
                profile, builtInProfileNames(), [profileName] {
                    return CustomProfileIdentity::id(profileName,
                                                     CustomProfileIdentity::randomSuffix());
                });
        },
        [this, source, profileName, count](const TweakProfile& saved) {
            // saved.id is the id the store actually used, which may be a redrawn one rather than
            // profile.id.
            session_.logLater(pelm::PelmLogLevel::info, "profile",
                              "Created custom profile '" + saved.id + "' (" + count +
                                  " tweaks, source=" + std::string(rawValue(source)) + ")");
            report(session_.text(
                       "✓ Saved custom profile '" + profileName + "' (" + count + " tweaks).",
                       "✓ '" + profileName + "' özel profili kaydedildi (" + count + " ayar)."),
                   false);
        },
        statusError);
    return true;
}

// Values are captured again only when refreshSource is given; otherwise the profile's stored
// values are saved unchanged. Like createCustomProfile, it returns true once the save has started.
bool ProfilesViewModel::updateCustomProfile(const TweakProfile& profile, const std::string& name,
                                            const std::string& description,
                                            const std::string& symbolName,
                                            std::optional<CustomProfileSource> refreshSource) {
    const auto statusError = [this](const std::string& message) { report(message, true); };
    const auto profileName = trimmed(name);
    if (profileName.empty()) {
        statusError(session_.text("Profile name cannot be empty.", "Profil adı boş olamaz."));
        return false;
    }
    auto values = profile.values;
    if (refreshSource) {
        if (!liveValuesReadyForCapture()) {
            return false;
        }
        const auto candidates = customProfileCandidates(*refreshSource);
        if (candidates.empty()) {
            report(session_.text(
                       "Selected refresh source has 0 tweaks — keep existing settings or pick "
                       "another source.",
                       "Seçilen kaynakta 0 ayar var — mevcut ayarları koruyun veya başka bir "
                       "kaynak seçin."),
                   false);
            return false;
        }
        // Starts from the fresh capture. The loop then adds back stored values for tweaks that
        // still exist, are not guided, and were not read. Stored ids the catalog no longer knows,
        // and guided ones, are dropped.
        values = capturedValues(candidates);
        // What could not be read this time keeps the value the profile holds.
        for (const auto& [tweakId, stored] : profile.values) {
            const auto* tweak = TweakCatalog::tweak(tweakId);
            if (tweak && tweak->safetyLevel != TweakSafetyLevel::guidedManual &&
                !catalog_.wasRead(*tweak)) {
                // emplace never overwrites, so a captured value always beats the stored one. With
                // stored A and B where only A was read, A gets its live value and B keeps its
                // stored one.
                values.emplace(tweakId, stored);
            }
        }
    }
    TweakProfile changed = profile;
    // The edit form is prefilled in the interface language; a text saved as it is matches one of
    // the stored ones and leaves both languages as they were, so an edit made in Turkish never
    // overwrites an English text the user did not touch.
    const auto isStored = [](const std::string& typed, const std::string& en,
                             const std::string& tr) { return typed == en || typed == tr; };
    // Stored texts are trimmed before comparing. With stored "Focus" and "Odak", leaving "Odak"
    // changes nothing, while typing "Deep" sets both languages and both short labels to "Deep".
    if (!isStored(profileName, trimmed(profile.nameEN), trimmed(profile.nameTR))) {
        changed.nameEN = changed.nameTR = changed.shortLabelEN = changed.shortLabelTR = profileName;
    }
    // An empty description leaves both stored descriptions as they were, so a description cannot
    // be cleared here.
    if (const auto typed = trimmed(description);
        !typed.empty() &&
        !isStored(typed, trimmed(profile.descriptionEN), trimmed(profile.descriptionTR))) {
        changed.descriptionEN = changed.descriptionTR = typed;
    }
    // The symbol is always taken from the form, even when it is unchanged.
    changed.symbolName = symbolName;
    saveEditedCustomProfile(
        std::move(changed), std::move(values),
        [this, profileName](const TweakProfile& saved) {
            const auto count = std::to_string(saved.values.size());
            session_.logLater(pelm::PelmLogLevel::info, "profile",
                              "Updated custom profile '" + saved.id + "' (" + count + " tweaks)");
            const auto time = session_.timeText(session_.now());
            report(session_.text("✓ Updated '" + profileName + "' (" + count + " tweaks) · " + time,
                                 "✓ '" + profileName + "' profili güncellendi (" + count +
                                     " ayar) · " + time),
                   false);
            liveTile_.publish();
        },
        statusError);
    return true;
}

// Keeps the profile's own set of tweaks and adds none. Unknown and guided tweaks are dropped, and
// unread ones keep their stored values.
void ProfilesViewModel::refreshCustomProfileFromLive(const TweakProfile& profile) {
    if (!liveValuesReadyForCapture()) {
        return;
    }
    const auto& state = catalog_.catalogState();
    std::map<std::string, TweakValue> values;
    int changedCount = 0;
    for (const auto& [tweakId, stored] : profile.values) {
        const auto* tweak = TweakCatalog::tweak(tweakId);
        if (!tweak || tweak->safetyLevel == TweakSafetyLevel::guidedManual) {
            continue;  // dropped from the profile
        }
        // A value the engine did not read (left out, unreadable) keeps what the profile holds.
        const auto captured = catalog_.wasRead(*tweak) ? state.effectiveValue(*tweak) : stored;
        // Counts, by the tweak's own valuesMatch, each captured value that differs from the stored
        // one. Unread tweaks are compared against their own stored value.
        changedCount += tweak->valuesMatch(captured, stored) ? 0 : 1;
        values[tweakId] = captured;
    }
    // Empty when the profile had no values or only unknown or guided ones. Then a toast says so
    // and nothing is saved.
    if (values.empty()) {
        session_.showToast(session_.text("No live tweaks found to refresh.",
                                         "Güncellenecek canlı ayar bulunamadı."),
                           false);
        return;
    }
    // The profile is passed as it is, so its name, description and badges are kept and only its
    // values are replaced.
    saveEditedCustomProfile(
        profile, std::move(values),
        [this, changedCount](const TweakProfile& saved) {
            const auto name = session_.text(saved.nameEN, saved.nameTR);
            const auto time = session_.timeText(session_.now());
            const auto changedText = std::to_string(changedCount);
            const auto count = std::to_string(saved.values.size());
            const auto message =
                changedCount > 0
                    ? session_.text("✓ Synced '" + name + "' from live Mac (" + changedText +
                                        " value(s) updated) · " + time,
                                    "✓ '" + name + "' canlı Mac ayarlarıyla güncellendi (" +
                                        changedText + " değer yenilendi) · " + time)
                    : session_.text("✓ '" + name + "' already matches current live macOS values (" +
                                        count + " tweaks) · " + time,
                                    "✓ '" + name +
                                        "' zaten mevcut canlı macOS değerleriyle eşleşiyor (" +
                                        count + " ayar) · " + time);
            session_.logLater(pelm::PelmLogLevel::info, "profile",
                              "Synced custom profile '" + saved.id + "' from live state (" +
                                  changedText + " updated)");
            report(message, false);
        },
        [this](const std::string& reason) { session_.showToast(reason, true); });
}

void ProfilesViewModel::deleteCustomProfile(const TweakProfile& profile) {
    changeCustomProfiles(
        [profile](TweakSnapshotStore& store) {
            store.deleteCustomProfile(profile.id);
            return profile;
        },
        [this](const TweakProfile& deleted) {
            // A deleted profile that was the last one applied is no longer reported as applied.
            if (lastAppliedProfileID_ == deleted.id) {
                lastAppliedProfileID_.reset();
                emit lastAppliedProfileIDChanged();
            }
            session_.logLater(pelm::PelmLogLevel::info, "profile",
                              "Deleted custom profile '" + deleted.id + "'");
            // Each language names the profile by its own stored name.
            report(session_.text("✓ Deleted custom profile '" + deleted.nameEN + "'.",
                                 "✓ '" + deleted.nameTR + "' özel profili silindi."),
                   false);
            liveTile_.publish();
        },
        [this](const std::string& reason) { session_.showToast(reason, true); });
}

void ProfilesViewModel::exportCustomProfileToDisk(const TweakProfile& profile) {
    const auto file = session_.askSaveLocation(
        session_.text("Export Custom Profile JSON", "Özel Profil JSON Dışa Aktar"),
        StudioFileNames::customProfileExport(profile.id), {{"JSON", {"*.json"}}});
    // A cancelled save dialog ends here with no message.
    if (!file) {
        return;
    }
    session_.runOffGuiThread(
        [store = session_.dependencies().store, profile, file = *file] {
            store->exportCustomProfile(profile, file);
        },
        [this, profile, name = file->filename().string()](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            report(session_.text(
                       "✓ Exported '" + profile.nameEN + "' to " + name + ".",
                       "✓ '" + profile.nameTR + "' profili " + name + " olarak dışa aktarıldı."),
                   false);
        });
}

void ProfilesViewModel::importCustomProfileFromDisk() {
    const auto file = session_.askFileToOpen(
        session_.text("Import Dovrel Custom Profile JSON", "Dovrel Özel Profil JSON İçe Aktar"));
    if (!file) {
        return;
    }
    const auto failed = [this](const std::string& reason) { report(reason, true); };
    // Both a failed file read and a failed store import reach `failed`, which reports an error
    // status.
    session_.readImportFile(
        *file,
        [this, failed](std::string bytes) {
            changeCustomProfiles(
                [bytes = std::move(bytes)](TweakSnapshotStore& store) {
                    // The store is given every tweak in the catalog along with the file's
                    // contents.
                    return store.importCustomProfileData(bytes, TweakCatalog::allTweaks());
                },
                [this](const TweakProfile& imported) {
                    const auto count = std::to_string(imported.values.size());
                    session_.logLater(
                        pelm::PelmLogLevel::info, "profile",
                        "Imported custom profile '" + imported.id + "' (" + count + " tweaks)");
                    report(session_.text("✓ Imported custom profile '" + imported.nameEN + "' (" +
                                             count + " tweaks).",
                                         "✓ '" + imported.nameTR +
                                             "' özel profili içe aktarıldı (" + count + " ayar)."),
                           false);
                    liveTile_.publish();
                },
                failed);
        },
        failed);
}

std::optional<TweakProfile> ProfilesViewModel::customProfileByID(const QString& profileId) const {
    // An exact, case-sensitive match on the id, unlike profile(), which ignores case and looks at
    // aliases too. A copy is returned.
    for (const auto& custom : customProfiles_) {
        if (qText(custom.id) == profileId) {
            return custom;
        }
    }
    return std::nullopt;
}

void ProfilesViewModel::refreshCustomProfileFromLive(const QString& profileId) {
    // An id that matches no custom profile is ignored without a message.
    if (const auto profile = customProfileByID(profileId)) {
        refreshCustomProfileFromLive(*profile);
    }
}

void ProfilesViewModel::deleteCustomProfile(const QString& profileId) {
    if (const auto profile = customProfileByID(profileId)) {
        deleteCustomProfile(*profile);
    }
}

// --- Scripts -------------------------------------------------------------------------------------

void ProfilesViewModel::exportProfileScriptToDisk(const TweakProfile& profile) {
    std::string script;
    try {
        // When the exporter throws, its message is shown as an error toast and no save dialog
        // appears.
        script = TweakScriptExporter::exportProfileScript(profile);
    } catch (const std::exception& failure) {
        session_.showToast(failure.what(), true);
        return;
    }
    session_.saveScriptToDisk(script, StudioFileNames::profileApplyScript(profile.id));
}

void ProfilesViewModel::copyProfileScript(const TweakProfile& profile) {
    try {
        // The success toast is shown only after the copy call returned without throwing.
        session_.copyToClipboard(TweakScriptExporter::exportProfileScript(profile));
    } catch (const std::exception& failure) {
        session_.showToast(failure.what(), true);
        return;
    }
    session_.showToast(
        session_.text("Bash script for '" + profile.nameEN + "' copied.",
                      "'" + profile.nameTR + "' için bash betiği panoya kopyalandı."),
        false);
}

void ProfilesViewModel::copyProfileRollbackScript(const TweakProfile& profile) {
    const auto& state = catalog_.catalogState();
    try {
        // The rollback script is built from the original baseline held in the catalog state,
        // together with the catalog.
        session_.copyToClipboard(TweakScriptExporter::exportProfileRollbackScript(
            profile, state.originalBaseline, *state.catalog));
    } catch (const std::exception& failure) {
        session_.showToast(failure.what(), true);
        return;
    }
    session_.showToast(
        session_.text(
            "Rollback script (rollback.sh) for '" + profile.nameEN + "' copied.",
            "'" + profile.nameTR + "' için geri alma betiği (rollback.sh) panoya kopyalandı."),
        false);
    // Unlike the profile's own script, a copied rollback script also sets the status line.
    setStatus(session_.toastMessage());
}

void ProfilesViewModel::exportProfileRollbackScriptToDisk(const TweakProfile& profile) {
    const auto& state = catalog_.catalogState();
    // The file name is built here, so a profile "focus" gives "dovrel-focus-rollback.sh".
    session_.saveScriptToDisk(TweakScriptExporter::exportProfileRollbackScript(
                                  profile, state.originalBaseline, *state.catalog),
                              "dovrel-" + profile.id + "-rollback.sh");
}

// --- Published forms -----------------------------------------------------------------------------

QVariantList ProfilesViewModel::customProfilesForView() const {
    QVariantList list;
    for (const auto& profile : customProfiles_) {
        // The name is in the interface language, and the value count is converted to int for the
        // view.
        list.append(QVariantMap{{"id", qText(profile.id)},
                                {"name", qText(session_.text(profile.nameEN, profile.nameTR))},
                                {"valueCount", static_cast<int>(profile.values.size())}});
    }
    return list;
}

QString ProfilesViewModel::lastAppliedProfileIDText() const {
    // Empty text when no profile has been applied or the last one was deleted.
    return qTextOrEmpty(lastAppliedProfileID_);
}

QString ProfilesViewModel::lastProfileActionStatusText() const {
    return qTextOrEmpty(lastProfileActionStatus_);
}

}  // namespace dovrel
