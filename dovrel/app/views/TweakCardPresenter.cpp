#include "dovrel/app/views/TweakCardPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/StudioViewText.h"

#include <QVariantList>

#include <cmath>

namespace dovrel {

void TweakCardPresenter::setStore(TweakCardStateStore* store) {
    if (store_ == store) {
        return;
    }
    disconnect(storeConnection_);
    store_ = store;
    if (store_) {
        storeConnection_ =
            connect(store_, &TweakCardStateStore::stateChanged, this, [this](const QString& id) {
                if (id == tweakId_) {
                    emit cardChanged();
                }
            });
    }
    followInStore();
    emit cardChanged();
}

void TweakCardPresenter::setTweakId(const QString& id) {
    if (tweakId_ == id) {
        return;
    }
    tweakId_ = id;
    followInStore();
    emit cardChanged();
}

// Otherwise a card whose controls read no draft would keep the live value and badges it was
// first shown with.
void TweakCardPresenter::followInStore() {
    if (const TweakDescriptor* descriptor = tweak()) {
        store_->follow(*descriptor);
    }
}

const TweakDescriptor* TweakCardPresenter::tweak() const {
    return store_ ? store_->tweak(stdText(tweakId_)) : nullptr;
}

TweakCardDrafts TweakCardPresenter::drafts() const {
    const TweakDescriptor* descriptor = tweak();
    return descriptor != nullptr ? store_->drafts(*descriptor) : TweakCardDrafts();
}

void TweakCardPresenter::updateDrafts(const std::function<void(TweakCardDrafts&)>& change) {
    if (const TweakDescriptor* descriptor = tweak()) {
        store_->updateDrafts(*descriptor, change);
    }
}

QVariantMap TweakCardPresenter::facts() const {
    const TweakDescriptor* descriptor = tweak();
    TweakStudioViewModel* viewModel = store_ ? store_->viewModel() : nullptr;
    if (descriptor == nullptr || viewModel == nullptr) {
        return {};
    }
    const auto& state = viewModel->catalog().catalogState();
    const TweakCardFacts facts =
        tweakCardFacts(*descriptor, state.liveValue(*descriptor),
                       store_->liveKnowledge(*descriptor), state.isModified(*descriptor),
                       state.favoriteTweakIDs.count(descriptor->id) != 0, viewModel->language());
    QVariantList pills;
    for (const auto& pill : facts.pills) {
        pills.append(QVariantMap{{QStringLiteral("symbol"), QVariant(qText(pill.symbol))},
                                 {QStringLiteral("text"), QVariant(pill.text)}});
    }
    QVariantList options;
    for (const auto& option : facts.options) {
        options.append(QVariantMap{
            {"id", qText(option.id)}, {"label", option.label}, {"selected", option.selected}});
    }
    return {
        {"title", facts.title},
        {"description", facts.description},
        {"modified", facts.modified},
        {"modifiedMarker", facts.modifiedMarker},
        {"safetyText", facts.safetyText},
        {"safetySymbol", qText(facts.safetySymbol)},
        {"safetyTone", qText(facts.safetyTone)},
        {"pills", pills},
        {"livePill", facts.livePill},
        {"favorite", facts.favorite},
        {"favoriteHelp", facts.favoriteHelp},
        {"guided", facts.guided},
        {"showRecommended", facts.showRecommended},
        {"recommendedLabel", facts.recommendedLabel},
        {"recommendedHelp", facts.recommendedHelp},
        {"resetLabel", facts.resetLabel},
        {"resetHelp", facts.resetHelp},
        {"control", qText(facts.control)},
        {"switchOn", facts.switchOn},
        {"switchLabel", facts.switchLabel},
        {"defaultNote", facts.defaultNote},
        {"options", options},
        {"slider",
         QVariantMap{
             {"min", facts.slider.min}, {"max", facts.slider.max}, {"step", facts.slider.step}}},
        {"placeholder", facts.placeholder},
        {"applyLabel", facts.applyLabel},
        {"isScreenshotLocation", facts.isScreenshotLocation},
        {"chooseFolderLabel", facts.chooseFolderLabel},
        {"openFolderLabel", facts.openFolderLabel},
        {"showLockScreenBuilder", facts.showLockScreenBuilder},
        {"guidedLead", facts.guidedLead},
        {"guidedSteps", facts.guidedSteps},
        {"showStepsLabel", facts.showStepsLabel},
        {"hideStepsLabel", facts.hideStepsLabel},
        {"command", facts.command},
        {"copyHelp", facts.copyHelp},
        {"liveCompact", facts.liveCompact},
        {"unread", facts.unread},
    };
}

double TweakCardPresenter::draftNumber() const {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor == nullptr) {
        return 0;
    }
    const TweakCardDrafts held = drafts();
    return descriptor->valueType.kind() == TweakValueType::Kind::floating
               ? held.draftFloat
               : static_cast<double>(held.draftInt);
}

void TweakCardPresenter::setDraftNumber(double value) {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor == nullptr || !std::isfinite(value)) {
        return;
    }
    const bool isFloat = descriptor->valueType.kind() == TweakValueType::Kind::floating;
    updateDrafts([&](TweakCardDrafts& drafts) {
        if (isFloat) {
            drafts.draftFloat = value;
        } else {
            drafts.draftInt = static_cast<std::int64_t>(std::round(value));
        }
    });
}

QString TweakCardPresenter::draftString() const {
    return qText(drafts().draftString);
}

void TweakCardPresenter::setDraftString(const QString& text) {
    updateDrafts([&](TweakCardDrafts& drafts) { drafts.draftString = stdText(text); });
}

QString TweakCardPresenter::draftNumberText() const {
    const TweakDescriptor* descriptor = tweak();
    return descriptor != nullptr ? tweakDraftNumberText(drafts(), *descriptor) : QString();
}

bool TweakCardPresenter::applyEnabled() const {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor == nullptr) {
        return false;
    }
    // Whatever the draft holds may differ from a value nobody read.
    const TweakStudioViewModel* viewModel = store_->viewModel();
    if (viewModel != nullptr && viewModel->catalog().catalogState().isUnknown(*descriptor)) {
        return true;
    }
    return tweakDraftDiffers(drafts(), *descriptor,
                             tweakEffectiveValue(*descriptor, store_->liveValue(*descriptor)));
}

bool TweakCardPresenter::showGuideSteps() const {
    return drafts().showGuideSteps;
}

void TweakCardPresenter::setShowGuideSteps(bool shown) {
    updateDrafts([&](TweakCardDrafts& drafts) { drafts.showGuideSteps = shown; });
}

void TweakCardPresenter::write(const TweakValue& value, bool autoRestart) {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor != nullptr && store_->viewModel() != nullptr) {
        store_->viewModel()->catalog().applyValue(value, *descriptor, autoRestart);
    }
}

void TweakCardPresenter::flipSwitch(bool on) {
    write(TweakValue::makeBool(on), false);
}

void TweakCardPresenter::chooseOption(const QString& optionId) {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor == nullptr) {
        return;
    }
    for (const auto& option : descriptor->valueType.options()) {
        if (qText(option.id) == optionId) {
            write(option.value, false);
            return;
        }
    }
}

void TweakCardPresenter::applyDraft() {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor == nullptr) {
        return;
    }
    // Only the screenshot folder takes effect at once: the other services wait in the banner.
    write(tweakDraftValue(drafts(), *descriptor), descriptor->id == "screenshots.location");
}

void TweakCardPresenter::applyRecommended() {
    if (const TweakDescriptor* descriptor = tweak()) {
        write(descriptor->recommendedValue, false);
    }
}

void TweakCardPresenter::rollback() {
    const TweakDescriptor* descriptor = tweak();
    if (descriptor != nullptr && store_->viewModel() != nullptr) {
        store_->viewModel()->catalog().rollbackTweak(*descriptor);
    }
}

void TweakCardPresenter::toggleFavorite() {
    if (store_ && store_->viewModel()) {
        store_->viewModel()->catalog().toggleFavorite(stdText(tweakId_));
    }
}

void TweakCardPresenter::chooseFolder() {
    if (store_ && store_->viewModel()) {
        store_->viewModel()->catalog().chooseScreenshotFolder();
    }
}

void TweakCardPresenter::openFolder() {
    if (store_ && store_->viewModel()) {
        store_->viewModel()->catalog().revealFolderInFinder(draftString());
    }
}

void TweakCardPresenter::copyCommand() {
    TweakStudioViewModel* viewModel = store_ ? store_->viewModel() : nullptr;
    if (viewModel == nullptr) {
        return;
    }
    if (!viewModel->copyTextToClipboard(
            stdText(facts().value(QStringLiteral("command")).toString()))) {
        return;
    }
    viewModel->showToast(stdText(viewText(viewModel->language(), "Command copied to clipboard.",
                                          "Komut panoya kopyalandı.")),
                         false);
}

}  // namespace dovrel
