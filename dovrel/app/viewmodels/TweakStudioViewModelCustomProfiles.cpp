// The user's own profiles: captured from the live values, edited, refreshed, deleted, and moved
// to and from files.

#include "dovrel/app/viewmodels/CustomProfileIdentity.h"
#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"

namespace dovrel {

namespace {

// Badge texts stamped on every profile created here. saveEditedCustomProfile fills them in only
// where a profile has no badge of its own, so a badge that came with an import or an earlier save
// is kept.
constexpr const char* kBadgeEN = "CUSTOM";
constexpr const char* kBadgeTR = "ÖZEL";

// Trims by round-tripping through Qt, so whitespace is stripped at both ends: "  Work  " becomes
// "Work", and "   " becomes empty. Names, descriptions and the stored texts they are compared with
// all pass through here.
std::string trimmed(const std::string& text) {
    return stdText(qText(text).trimmed());
}

// The ids and aliases of the built-in profiles, which no custom profile may take.
std::vector<std::string> builtInProfileNames() {
    // Each built-in profile adds its id and then all its aliases, with duplicates kept as they
    // are. The whole list goes to the store as names a new custom id must not take.
    std::vector<std::string> names;
    for (const auto& profile : TweakCatalog::profiles()) {
        names.push_back(profile.id);
        names.insert(names.end(), profile.aliases.begin(), profile.aliases.end());
    }
    return names;
}

}  // namespace

// Builds the capture pool from the chosen source, then drops every tweak the catalog has not read.
// The modified and favorite pools come from the catalog state unchanged. The all-live case walks
// the whole catalog and skips tweaks that need full disk access, unless protected apps are
// included in modes. An empty result is what callers report as nothing to capture.
std::vector<const TweakDescriptor*> TweakStudioViewModel::customProfileCandidates(
    CustomProfileSource source) const {
    std::vector<const TweakDescriptor*> pool;
    switch (source) {
        case CustomProfileSource::modifiedTweaks:
            pool = catalog_->catalogState().modifiedTweaks();
            break;
        case CustomProfileSource::favoriteTweaks:
            pool = catalog_->catalogState().favoriteTweaks();
            break;
        case CustomProfileSource::allLiveCoreTweaks:
            for (const auto& tweak : *catalog_->catalogState().catalog) {
                if (!tweak.requiresFullDiskAccess() || catalog_->includeProtectedAppsInModes()) {
                    pool.push_back(&tweak);
                }
            }
            break;
    }
    // Guided tweaks have no value to capture; a value that was never read would be captured as
    // the macOS default and put back over the user's real setting when the profile is applied.
    std::erase_if(pool,
                  [this](const TweakDescriptor* tweak) { return !catalog_->wasRead(*tweak); });
    return pool;
}

// An unknown source text gives 0, the same answer as a known source with an empty pool.
int TweakStudioViewModel::customProfileCandidateCount(const QString& source) const {
    const auto parsed = customProfileSourceFromRaw(stdText(source));
    return parsed ? static_cast<int>(customProfileCandidates(*parsed).size()) : 0;
}

// Keys each captured value by tweak id and takes the effective value from the catalog state. If a
// tweak appears twice in the list, the later assignment overwrites the earlier one, so the map
// size counts distinct tweaks.
std::map<std::string, TweakValue> TweakStudioViewModel::capturedValues(
    const std::vector<const TweakDescriptor*>& tweaks) const {
    std::map<std::string, TweakValue> values;
    for (const auto* tweak : tweaks) {
        values[tweak->id] = catalog_->catalogState().effectiveValue(*tweak);
    }
    return values;
}

// Gate in front of every capture from live values. Until the session reports the values loaded, it
// posts the reload hint as the profile action status and returns false, so no capture is made.
bool TweakStudioViewModel::liveValuesReadyForCapture() {
    if (session_->liveValuesLoaded()) {
        return true;
    }
    report(&TweakStudioViewModel::lastProfileActionStatus_,
           &TweakStudioViewModel::lastProfileActionStatusChanged,
           text("Live values are not loaded yet — reload first.",
                "Canlı değerler henüz yüklenmedi — önce yenileyin."),
           false);
    return false;
}

// Shared path for every change to the stored custom profiles. The change and a full reload of the
// custom list both run in one off-thread job against the store. On error, only the failed callback
// runs with the session's description, and customProfiles_ is left as it was. On success, the list
// is replaced, the signal is emitted, and done receives the profile the change returned.
void TweakStudioViewModel::changeCustomProfiles(
    std::function<TweakProfile(TweakSnapshotStore&)> change,
    std::function<void(const TweakProfile&)> done, std::function<void(const std::string&)> failed) {
    // The work and completion callables are separate, so these heap cells carry the job's results
    // across to the completion.
    auto changed = std::make_shared<TweakProfile>();
    auto stored = std::make_shared<std::vector<TweakProfile>>();
    session_->runOffGuiThread(
        [store = session_->dependencies().store, change = std::move(change), changed, stored] {
            *changed = change(*store);
            *stored = store->loadCustomProfiles();
        },
        [this, changed, stored, done = std::move(done),
         failed = std::move(failed)](std::exception_ptr error) {
            if (error) {
                failed(session_->errorDescription(error));
                return;
            }
            // The list is taken whole from the store rather than patched. It therefore matches
            // what is stored, including an id the store picked itself while saving.
            customProfiles_ = std::move(*stored);
            emit customProfilesChanged();
            // Called after the list and signal, so anything done triggers already sees the new
            // list.
            done(*changed);
        });
}

// Takes the profile by value and swaps its values out wholesale, so a refresh or edit never merges
// with the old values map here. The id is left untouched, which is what lets the store replace the
// existing entry.
void TweakStudioViewModel::saveEditedCustomProfile(TweakProfile profile,
                                                   TweakProfile::Values values,
                                                   std::function<void(const TweakProfile&)> done,
                                                   std::function<void(const std::string&)> failed) {
    profile.badgeEN = profile.badgeEN.value_or(kBadgeEN);
    profile.badgeTR = profile.badgeTR.value_or(kBadgeTR);
    // Forced on every save, whatever tier the incoming profile carried.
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

// Checks run in order: name, then live values loaded, then a non-empty pool. Each failure posts a
// status and returns false. A true result only means the save was started; success or failure
// arrives later through the done or statusError callbacks.
bool TweakStudioViewModel::createCustomProfile(const std::string& name,
                                               const std::string& description,
                                               const std::string& symbolName,
                                               CustomProfileSource source) {
    const auto statusError = [this](const std::string& message) {
        report(&TweakStudioViewModel::lastProfileActionStatus_,
               &TweakStudioViewModel::lastProfileActionStatusChanged, message, true);
    };
    // A name of only spaces trims to empty and is refused.
    const auto profileName = trimmed(name);
    if (profileName.empty()) {
        statusError(text("Enter a name for your custom profile first.",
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
                ? text(
                      "No modified tweaks yet — change a few settings first or choose 'All Live "
                      "Core Tweaks'.",
                      "Henüz değiştirilmiş ayar yok — önce birkaç ayarı değiştirin veya 'Tüm "
                      "Canlı Ayarlar' kaynağını seçin.")
            : source == CustomProfileSource::favoriteTweaks
                ? text(
                      "No starred favorite tweaks yet — star tweaks with ★ first or pick another "
                      "source.",
                      "Henüz yıldızlı favori ayar yok — önce ayarları ★ ile favorileyin veya "
                      "başka bir kaynak seçin.")
                : text("No executable tweaks available.", "Kaydedilecek uygun ayar bulunamadı.");
        report(&TweakStudioViewModel::lastProfileActionStatus_,
               &TweakStudioViewModel::lastProfileActionStatusChanged, message, false);
        return false;
    }
    TweakProfile profile;
    profile.values = capturedValues(candidates);
    // Taken from the captured map before the id is drawn. With 12 captured tweaks, "12" goes into
    // the default description, the log line and the status text.
    const auto count = std::to_string(profile.values.size());
    // Only a first try: the store may draw a fresh suffix if this id is taken or clashes with a
    // built-in name.
    profile.id = CustomProfileIdentity::id(profileName, CustomProfileIdentity::randomSuffix());
    // All four name and label fields get the same typed text; there is no separate translation.
    profile.nameEN = profile.nameTR = profile.shortLabelEN = profile.shortLabelTR = profileName;
    profile.badgeEN = kBadgeEN;
    profile.badgeTR = kBadgeTR;
    // A typed description wins. Otherwise a text is built from the source: modified tweaks with a
    // count of 5 gives "Custom profile captured from 5 active modified tweaks."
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
    // The store receives the built-in names to avoid and a generator that pairs the same name with
    // a new suffix on each call. The profile it returns carries the id actually used.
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
            // Logs saved.id rather than profile.id, because the store may have replaced the first
            // drawn id.
            session_->logLater(pelm::PelmLogLevel::info, "profile",
                               "Created custom profile '" + saved.id + "' (" + count +
                                   " tweaks, source=" + std::string(rawValue(source)) + ")");
            report(&TweakStudioViewModel::lastProfileActionStatus_,
                   &TweakStudioViewModel::lastProfileActionStatusChanged,
                   text("✓ Saved custom profile '" + profileName + "' (" + count + " tweaks).",
                        "✓ '" + profileName + "' özel profili kaydedildi (" + count + " ayar)."),
                   false);
        },
        statusError);
    // Returned while the save is still running in the background.
    return true;
}

// With no refresh source, the profile keeps its stored values and only the texts and symbol
// change. With a source, the values are captured anew, and stored values that could not be read
// this time are carried over.
bool TweakStudioViewModel::updateCustomProfile(const TweakProfile& profile, const std::string& name,
                                               const std::string& description,
                                               const std::string& symbolName,
                                               std::optional<CustomProfileSource> refreshSource) {
    const auto statusError = [this](const std::string& message) {
        report(&TweakStudioViewModel::lastProfileActionStatus_,
               &TweakStudioViewModel::lastProfileActionStatusChanged, message, true);
    };
    const auto profileName = trimmed(name);
    if (profileName.empty()) {
        statusError(text("Profile name cannot be empty.", "Profil adı boş olamaz."));
        return false;
    }
    // Starting point for the no-refresh case; replaced below when a refresh source is given.
    auto values = profile.values;
    if (refreshSource) {
        if (!liveValuesReadyForCapture()) {
            return false;
        }
        const auto candidates = customProfileCandidates(*refreshSource);
        if (candidates.empty()) {
            report(&TweakStudioViewModel::lastProfileActionStatus_,
                   &TweakStudioViewModel::lastProfileActionStatusChanged,
                   text("Selected refresh source has 0 tweaks — keep existing settings or pick "
                        "another source.",
                        "Seçilen kaynakta 0 ayar var — mevcut ayarları koruyun veya başka bir "
                        "kaynak seçin."),
                   false);
            return false;
        }
        // Worked case: the profile holds A, B and C, the source captures A and D, and C was not
        // read. The result is A (new), D and C (old), while B was read but is not in the source,
        // so it drops out. emplace cannot clash with a capture, because captured tweaks are all
        // read ones.
        values = capturedValues(candidates);
        // What could not be read this time keeps the value the profile holds.
        for (const auto& [tweakId, stored] : profile.values) {
            // An id no longer in the catalog gives null and is dropped. Guided tweaks are never
            // carried over.
            const auto* tweak = TweakCatalog::tweak(tweakId);
            if (tweak && tweak->safetyLevel != TweakSafetyLevel::guidedManual &&
                !catalog_->wasRead(*tweak)) {
                values.emplace(tweakId, stored);
            }
        }
    }
    // Copied so the comparisons below still see the texts the profile had before the edit.
    TweakProfile changed = profile;
    // The edit form is prefilled in the interface language; a text saved as it is matches one of
    // the stored ones and leaves both languages as they were, so an edit made in Turkish never
    // overwrites an English text the user did not touch.
    const auto isStored = [](const std::string& typed, const std::string& en,
                             const std::string& tr) { return typed == en || typed == tr; };
    // If nameEN is "Work", nameTR is "İş" and the user leaves "İş" in the form, both stay. Any
    // other text replaces all four name and label fields.
    if (!isStored(profileName, trimmed(profile.nameEN), trimmed(profile.nameTR))) {
        changed.nameEN = changed.nameTR = changed.shortLabelEN = changed.shortLabelTR = profileName;
    }
    // An empty description is ignored, so descriptions cannot be cleared from this form.
    if (const auto typed = trimmed(description);
        !typed.empty() &&
        !isStored(typed, trimmed(profile.descriptionEN), trimmed(profile.descriptionTR))) {
        changed.descriptionEN = changed.descriptionTR = typed;
    }
    // Always overwritten with what the form sent, even when that is empty.
    changed.symbolName = symbolName;
    saveEditedCustomProfile(
        std::move(changed), std::move(values),
        [this, profileName](const TweakProfile& saved) {
            const auto count = std::to_string(saved.values.size());
            session_->logLater(pelm::PelmLogLevel::info, "profile",
                               "Updated custom profile '" + saved.id + "' (" + count + " tweaks)");
            // Time of the save, shown after the count in the status.
            const auto time = session_->timeText(session_->dependencies().now());
            report(
                &TweakStudioViewModel::lastProfileActionStatus_,
                &TweakStudioViewModel::lastProfileActionStatusChanged,
                text("✓ Updated '" + profileName + "' (" + count + " tweaks) · " + time,
                     "✓ '" + profileName + "' profili güncellendi (" + count + " ayar) · " + time),
                false);
            // Republished after the store's list has already replaced customProfiles_.
            liveTile_->publish();
        },
        statusError);
    return true;
}

// Keeps the profile's own set of tweak ids and texts and only renews their values; no source pool
// is consulted. Unknown and guided tweaks are dropped, and unread ones keep their stored value.
void TweakStudioViewModel::refreshCustomProfileFromLive(const TweakProfile& profile) {
    if (!liveValuesReadyForCapture()) {
        return;
    }
    std::map<std::string, TweakValue> values;
    int changedCount = 0;
    for (const auto& [tweakId, stored] : profile.values) {
        const auto* tweak = TweakCatalog::tweak(tweakId);
        if (!tweak || tweak->safetyLevel == TweakSafetyLevel::guidedManual) {
            continue;  // dropped from the profile
        }
        // A value the engine did not read (left out, unreadable) keeps what the profile holds.
        const auto captured =
            catalog_->wasRead(*tweak) ? catalog_->catalogState().effectiveValue(*tweak) : stored;
        // Counts entries whose new value does not match the stored one. With 10 entries of which 3
        // differ, the status reads "3 value(s) updated". With 0, it says the profile already
        // matches and shows the saved count instead.
        changedCount += captured.matches(stored) ? 0 : 1;
        values[tweakId] = captured;
    }
    // Empty only when every entry was dropped or the profile had none; nothing is saved then.
    if (values.empty()) {
        showToast(text("No live tweaks found to refresh.", "Güncellenecek canlı ayar bulunamadı."),
                  false);
        return;
    }
    // The profile goes in unchanged, so names, descriptions and symbol stay and only the values
    // map is replaced.
    saveEditedCustomProfile(
        profile, std::move(values),
        [this, changedCount](const TweakProfile& saved) {
            const auto name = text(saved.nameEN, saved.nameTR);
            const auto time = session_->timeText(session_->dependencies().now());
            const auto changedText = std::to_string(changedCount);
            const auto count = std::to_string(saved.values.size());
            const auto message =
                changedCount > 0
                    ? text("✓ Synced '" + name + "' from live Mac (" + changedText +
                               " value(s) updated) · " + time,
                           "✓ '" + name + "' canlı Mac ayarlarıyla güncellendi (" + changedText +
                               " değer yenilendi) · " + time)
                    : text("✓ '" + name + "' already matches current live macOS values (" + count +
                               " tweaks) · " + time,
                           "✓ '" + name + "' zaten mevcut canlı macOS değerleriyle eşleşiyor (" +
                               count + " ayar) · " + time);
            session_->logLater(pelm::PelmLogLevel::info, "profile",
                               "Synced custom profile '" + saved.id + "' from live state (" +
                                   changedText + " updated)");
            report(&TweakStudioViewModel::lastProfileActionStatus_,
                   &TweakStudioViewModel::lastProfileActionStatusChanged, message, false);
        },
        [this](const std::string& reason) { showToast(reason, true); });
}

// The change returns the profile it was given, so done can name it and compare its id after the
// store has removed it.
void TweakStudioViewModel::deleteCustomProfile(const TweakProfile& profile) {
    changeCustomProfiles(
        [profile](TweakSnapshotStore& store) {
            store.deleteCustomProfile(profile.id);
            return profile;
        },
        [this](const TweakProfile& deleted) {
            // Clears the remembered last applied profile when it is the one just deleted, so
            // nothing keeps pointing at a missing id.
            if (lastAppliedProfileID_ == deleted.id) {
                lastAppliedProfileID_.reset();
                emit lastAppliedProfileIDChanged();
            }
            session_->logLater(pelm::PelmLogLevel::info, "profile",
                               "Deleted custom profile '" + deleted.id + "'");
            report(&TweakStudioViewModel::lastProfileActionStatus_,
                   &TweakStudioViewModel::lastProfileActionStatusChanged,
                   text("✓ Deleted custom profile '" + deleted.nameEN + "'.",
                        "✓ '" + deleted.nameTR + "' özel profili silindi."),
                   false);
            liveTile_->publish();
        },
        [this](const std::string& reason) { showToast(reason, true); });
}

// Suggests a file name built from the profile id and offers a JSON filter. A cancelled dialog
// gives no path and ends here without a message. The write runs off the GUI thread, and its error
// surfaces only as a toast.
void TweakStudioViewModel::exportCustomProfileToDisk(const TweakProfile& profile) {
    const auto file = session_->askSaveLocation(
        text("Export Custom Profile JSON", "Özel Profil JSON Dışa Aktar"),
        StudioFileNames::customProfileExport(profile.id), {{"JSON", {"*.json"}}});
    if (!file) {
        return;
    }
    session_->runOffGuiThread(
        [store = session_->dependencies().store, profile, file = *file] {
            store->exportCustomProfile(profile, file);
        },
        [this, profile, name = file->filename().string()](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            // Status names just the file, not the full folder path.
            report(&TweakStudioViewModel::lastProfileActionStatus_,
                   &TweakStudioViewModel::lastProfileActionStatusChanged,
                   text("✓ Exported '" + profile.nameEN + "' to " + name + ".",
                        "✓ '" + profile.nameTR + "' profili " + name + " olarak dışa aktarıldı."),
                   false);
        });
}

// Two stages: the session reads the chosen file, then the store imports the bytes inside
// changeCustomProfiles. The same failed handler reports a read error and an import error alike as
// the profile action status.
void TweakStudioViewModel::importCustomProfileFromDisk() {
    const auto file = session_->askFileToOpen(
        text("Import Dovrel Custom Profile JSON", "Dovrel Özel Profil JSON İçe Aktar"));
    if (!file) {
        return;
    }
    const auto failed = [this](const std::string& reason) {
        report(&TweakStudioViewModel::lastProfileActionStatus_,
               &TweakStudioViewModel::lastProfileActionStatusChanged, reason, true);
    };
    session_->readImportFile(
        *file,
        [this, failed](std::string bytes) {
            changeCustomProfiles(
                [bytes = std::move(bytes)](TweakSnapshotStore& store) {
                    // Whatever profile the store returns from the import, including its id, is
                    // what done reports and logs.
                    return store.importCustomProfileData(bytes, TweakCatalog::allTweaks());
                },
                [this](const TweakProfile& imported) {
                    const auto count = std::to_string(imported.values.size());
                    session_->logLater(
                        pelm::PelmLogLevel::info, "profile",
                        "Imported custom profile '" + imported.id + "' (" + count + " tweaks)");
                    report(&TweakStudioViewModel::lastProfileActionStatus_,
                           &TweakStudioViewModel::lastProfileActionStatusChanged,
                           text("✓ Imported custom profile '" + imported.nameEN + "' (" + count +
                                    " tweaks).",
                                "✓ '" + imported.nameTR + "' özel profili içe aktarıldı (" + count +
                                    " ayar)."),
                           false);
                    liveTile_->publish();
                },
                failed);
        },
        failed);
}

// Linear search over the cached list, which is refreshed only by changeCustomProfiles. It returns
// a copy, or nullopt when no id matches.
std::optional<TweakProfile> TweakStudioViewModel::customProfileByID(
    const QString& profileId) const {
    for (const auto& custom : customProfiles_) {
        if (qText(custom.id) == profileId) {
            return custom;
        }
    }
    return std::nullopt;
}

// An unparsable source returns false with no status message, unlike the checks inside the std
// overload.
bool TweakStudioViewModel::createCustomProfile(const QString& name, const QString& description,
                                               const QString& symbolName, const QString& source) {
    const auto parsed = customProfileSourceFromRaw(stdText(source));
    return parsed &&
           createCustomProfile(stdText(name), stdText(description), stdText(symbolName), *parsed);
}

// An unknown id, or a non-empty refresh source that does not parse, is refused without a message.
// Otherwise the parse result, possibly empty, is passed on as the refresh source.
bool TweakStudioViewModel::updateCustomProfile(const QString& profileId, const QString& name,
                                               const QString& description,
                                               const QString& symbolName,
                                               const QString& refreshSource) {
    const auto profile = customProfileByID(profileId);
    const auto source = customProfileSourceFromRaw(stdText(refreshSource));
    if (!profile || (!refreshSource.isEmpty() && !source)) {
        return false;
    }
    return updateCustomProfile(*profile, stdText(name), stdText(description), stdText(symbolName),
                               source);
}

// An id not in the cached list is ignored silently.
void TweakStudioViewModel::refreshCustomProfileFromLive(const QString& profileId) {
    if (const auto profile = customProfileByID(profileId)) {
        refreshCustomProfileFromLive(*profile);
    }
}

// An id not in the cached list is ignored silently, so nothing is deleted.
void TweakStudioViewModel::deleteCustomProfile(const QString& profileId) {
    if (const auto profile = customProfileByID(profileId)) {
        deleteCustomProfile(*profile);
    }
}

// An id not in the cached list is ignored, so no save dialog opens.
void TweakStudioViewModel::exportCustomProfileToDisk(const QString& profileId) {
    if (const auto profile = customProfileByID(profileId)) {
        exportCustomProfileToDisk(*profile);
    }
}

}  // namespace dovrel
