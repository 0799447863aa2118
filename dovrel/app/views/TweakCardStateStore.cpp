#include "dovrel/app/views/TweakCardStateStore.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/LockScreenMessageBuilder.h"
#include "dovrel/app/views/StudioPresenterSupport.h"

#include <set>
#include <vector>

namespace dovrel {

QObject* TweakCardStateStore::viewModelObject() const {
    return viewModel_;
}

void TweakCardStateStore::setViewModelObject(QObject* viewModel) {
    if (viewModel_ == viewModel) {
        return;
    }
    if (viewModel_) {
        forgetViewModel(*viewModel_, this);
    }
    viewModel_ = qobject_cast<TweakStudioViewModel*>(viewModel);
    entries_.clear();
    catalog_.clear();
    if (viewModel_) {
        if (const auto& catalog = viewModel_->catalog().catalogState().catalog) {
            for (const auto& tweak : *catalog) {
                catalog_[tweak.id] = &tweak;
            }
        }
        connect(&viewModel_->catalog(), &CatalogViewModel::catalogViewChanged, this,
                &TweakCardStateStore::followList);
        connect(&viewModel_->catalog(), &CatalogViewModel::tweaksChanged, this,
                &TweakCardStateStore::followTweaks);
        connect(viewModel_, &TweakStudioViewModel::languageChanged, this,
                &TweakCardStateStore::followLanguage);
        connect(&viewModel_->dockExtras(), &DockExtrasViewModel::currentLoginWindowTextChanged,
                this, &TweakCardStateStore::followLoginMessage);
        connect(&viewModel_->dockExtras(), &DockExtrasViewModel::lastLoginWindowCheckDateChanged,
                this, &TweakCardStateStore::followLoginCheck);
    }
    emit viewModelChanged();
}

const TweakDescriptor* TweakCardStateStore::tweak(const std::string& id) const {
    const auto found = catalog_.find(id);
    return found != catalog_.end() ? found->second : nullptr;
}

TweakValue TweakCardStateStore::liveValue(const TweakDescriptor& tweak) const {
    return viewModel_ ? viewModel_->catalog().catalogState().liveValue(tweak) : TweakValue();
}

TweakLiveKnowledge TweakCardStateStore::liveKnowledge(const TweakDescriptor& tweak) const {
    if (!viewModel_) {
        return TweakLiveKnowledge::known;
    }
    const auto& state = viewModel_->catalog().catalogState();
    return state.isUnread(tweak)    ? TweakLiveKnowledge::readFailed
           : state.isUnknown(tweak) ? TweakLiveKnowledge::notRead
                                    : TweakLiveKnowledge::known;
}

TweakCardDrafts& TweakCardStateStore::drafts(const TweakDescriptor& tweak) {
    auto [entry, created] = entries_.try_emplace(tweak.id);
    if (created) {
        entry->second.shown = shown(tweak);
        syncDraftFromEffective(entry->second.drafts, tweak,
                               tweakEffectiveValue(tweak, entry->second.shown.liveValue));
        if (tweak.id == LockScreenMessageBuilder::kTweakId && viewModel_) {
            LockScreenMessageBuilder::seedLoginMessageIfNeeded(
                entry->second.drafts, viewModel_->dockExtras().currentLoginWindowText());
        }
    }
    return entry->second.drafts;
}

void TweakCardStateStore::updateDrafts(const TweakDescriptor& tweak,
                                       const std::function<void(TweakCardDrafts&)>& change) {
    TweakCardDrafts& held = drafts(tweak);
    TweakCardDrafts changed = held;
    change(changed);
    if (held == changed) {
        return;
    }
    held = std::move(changed);
    emit stateChanged(qText(tweak.id));
}

void TweakCardStateStore::followLoginMessage() {
    const auto found = entries_.find(std::string(LockScreenMessageBuilder::kTweakId));
    if (found == entries_.end()) {
        return;
    }
    LockScreenMessageBuilder::seedLoginMessageIfNeeded(
        found->second.drafts, viewModel_->dockExtras().currentLoginWindowText());
    emit stateChanged(qText(found->first));
}

// A card made after a read does not react to it: only reads that complete while it exists do.
void TweakCardStateStore::followLoginCheck() {
    const auto found = entries_.find(std::string(LockScreenMessageBuilder::kTweakId));
    const auto& checked = viewModel_->dockExtras().lastLoginWindowCheckDate();
    if (found == entries_.end() || !checked) {
        return;
    }
    const auto& message = viewModel_->dockExtras().currentLoginWindowText();
    LockScreenMessageBuilder::reactToCheck(found->second.drafts, message && !message->empty(),
                                           viewModel_->timeText(*checked), viewModel_->language());
    emit stateChanged(qText(found->first));
}

TweakCardStateStore::Shown TweakCardStateStore::shown(const TweakDescriptor& tweak) const {
    if (!viewModel_) {
        return {};
    }
    const auto& state = viewModel_->catalog().catalogState();
    return {state.liveValue(tweak), liveKnowledge(tweak), state.isModified(tweak),
            state.favoriteTweakIDs.count(tweak.id) != 0};
}

void TweakCardStateStore::followList() {
    std::set<std::string> listed;
    for (const auto& row : viewModel_->catalog().filteredTweaksModel()->rows()) {
        listed.insert(stdText(row.id));
    }
    std::erase_if(entries_, [&listed](const auto& entry) { return !listed.contains(entry.first); });
}

// Only an exact change of a live value re-seeds, so a reload that reads the same value keeps what
// the user typed, and only a card that would look different is told.
void TweakCardStateStore::followTweaks(const QStringList& tweakIds) {
    std::vector<std::string> changed;
    for (const QString& tweakId : tweakIds) {
        const std::string id = stdText(tweakId);
        const auto found = entries_.find(id);
        const TweakDescriptor* descriptor = tweak(id);
        if (found == entries_.end() || descriptor == nullptr) {
            continue;
        }
        Entry& entry = found->second;
        const TweakValue live = liveValue(*descriptor);
        if (!(live == entry.shown.liveValue)) {
            syncDraftFromEffective(entry.drafts, *descriptor,
                                   tweakEffectiveValue(*descriptor, live));
        }
        if (auto now = shown(*descriptor); !(now == entry.shown)) {
            entry.shown = std::move(now);
            changed.push_back(id);
        }
    }
    for (const auto& id : changed) {
        emit stateChanged(qText(id));
    }
}

// Every card's texts are in the interface language.
void TweakCardStateStore::followLanguage() {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : entries_) {
        ids.push_back(id);
    }
    for (const auto& id : ids) {
        emit stateChanged(qText(id));
    }
}

}  // namespace dovrel
