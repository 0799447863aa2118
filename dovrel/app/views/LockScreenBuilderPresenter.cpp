/*
 * Connects the lock-screen builder on one tweak card to the card store and to the view model's
 * dock extras. The draft and the status line live in the store's drafts for the tweak with
 * kTweakId. They are read through the store and written with updateDrafts, never held here. Three
 * things re-emit builderChanged: the store's stateChanged for that id, the login-text reading flag
 * and a language change. Commands are only built, copied to the clipboard and described. Opening
 * Terminal reports its result later, through a guarded store pointer.
 */
#include "dovrel/app/views/LockScreenBuilderPresenter.h"

#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/LockScreenMessageBuilder.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"

#include <string_view>

namespace dovrel {

namespace {

// The builder's status line, in the store's language.
void writeFeedback(TweakCardStateStore& store, std::string_view en, std::string_view tr,
                   bool isError) {
    // If the store has no such tweak there are no drafts to hold the line, so nothing is written.
    const TweakDescriptor* tweak = store.tweak(std::string(LockScreenMessageBuilder::kTweakId));
    if (tweak == nullptr) {
        return;
    }
    // The language comes from the store's own view model, so the Terminal callback can word the
    // line after the presenter is gone. The line is turned into a std::string once, before the
    // lambda stores it.
    const std::string line = stdText(viewText(viewLanguage(store.viewModel()), en, tr));
    store.updateDrafts(*tweak, [&](TweakCardDrafts& drafts) {
        drafts.lastActionFeedback = line;
        drafts.lastActionFeedbackIsError = isError;
    });
}

}  // namespace

QVariantMap LockScreenBuilderPresenter::builderFacts(const Inputs& inputs,
                                                     pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    // A message that was read but is empty counts as none, the same as one never read. Otherwise
    // it is quoted, e.g. Hi becomes "Hi".
    const bool hasMessage = inputs.currentMessage && !inputs.currentMessage->empty();
    return {
        {"reading", inputs.isReading},
        {"currentLabel", text("Current Lock Screen Message:", "Mevcut Kilit Ekranı Mesajı:")},
        {"currentMessage",
         hasMessage ? QStringLiteral("\"") + qText(*inputs.currentMessage) + QStringLiteral("\"")
                    : QString()},
        {"notSet", text("Not set", "Ayarlı değil")},
        {"checkLive", text("Check Live", "Canlı Oku")},
        {"placeholder",
         text("Type lost-Mac contact message (e.g. If found, call +90 5xx... or "
              "owner@example.com)",
              "Kilit ekranında görünecek mesajı yazın (örn: Kaybolursa +90 5xx... veya "
              "owner@example.com)")},
        {"setCommand",
         qText(LockScreenMessageBuilder::setCommand(inputs.drafts.draftLoginMessage, language))},
        {"copySet", text("Copy Set Command", "Yazma Komutunu Kopyala")},
        {"copyRemove", text("Copy Remove", "Silme Komutu")},
        {"openTerminal", text("Open Terminal", "Terminal'i Aç")},
        {"feedback", qTextOrEmpty(inputs.drafts.lastActionFeedback)},
        {"feedbackIsError", inputs.drafts.lastActionFeedbackIsError},
    };
}

void LockScreenBuilderPresenter::setStore(TweakCardStateStore* store) {
    // Setting the same store again neither rewires anything nor emits a signal.
    if (store_ == store) {
        return;
    }
    // The old connections go first, so signals from a previous store or view model no longer reach
    // this builder. Qt's disconnect returns false for a connection never made, so the first call
    // needs no check.
    for (const auto& connection : {storeConnection_, readingConnection_, languageConnection_}) {
        disconnect(connection);
    }
    store_ = store;
    if (store_) {
        storeConnection_ =
            connect(store_, &TweakCardStateStore::stateChanged, this, [this](const QString& id) {
                // stateChanged carries the id of whichever card changed. Only this tweak's id
                // re-emits.
                if (id == qText(LockScreenMessageBuilder::kTweakId)) {
                    emit builderChanged();
                }
            });
        // If the store has no view model, only the store connection is made; the other two stay
        // disconnected from the loop above.
        if (auto* model = store_->viewModel()) {
            readingConnection_ =
                connect(&model->dockExtras(), &DockExtrasViewModel::isReadingLoginWindowTextChanged,
                        this, &LockScreenBuilderPresenter::builderChanged);
            languageConnection_ = connect(model, &TweakStudioViewModel::languageChanged, this,
                                          &LockScreenBuilderPresenter::builderChanged);
        }
    }
    // Emitted even when the store is cleared, so QML rereads facts, which are then an empty map.
    emit builderChanged();
}

const TweakDescriptor* LockScreenBuilderPresenter::tweak() const {
    return store_ ? store_->tweak(std::string(LockScreenMessageBuilder::kTweakId)) : nullptr;
}

TweakStudioViewModel* LockScreenBuilderPresenter::viewModel() const {
    return store_ ? store_->viewModel() : nullptr;
}

pelm::PelmLanguage LockScreenBuilderPresenter::language() const {
    return viewLanguage(viewModel());
}

TweakCardDrafts LockScreenBuilderPresenter::drafts() const {
    const TweakDescriptor* descriptor = tweak();
    // Without the tweak, default drafts are returned, so the draft reads as empty.
    return descriptor != nullptr ? store_->drafts(*descriptor) : TweakCardDrafts();
}

QVariantMap LockScreenBuilderPresenter::facts() const {
    TweakStudioViewModel* model = viewModel();
    // An empty map tells QML there is nothing to show, rather than a half-filled builder.
    if (model == nullptr || tweak() == nullptr) {
        return {};
    }
    return builderFacts({model->dockExtras().currentLoginWindowText(),
                         model->dockExtras().isReadingLoginWindowText(), drafts()},
                        model->language());
}

QString LockScreenBuilderPresenter::draft() const {
    return qText(drafts().draftLoginMessage);
}

// Nothing is emitted here; only the connections made in setStore emit builderChanged.
void LockScreenBuilderPresenter::setDraft(const QString& text) {
    if (const TweakDescriptor* descriptor = tweak()) {
        store_->updateDrafts(*descriptor, [&](TweakCardDrafts& drafts) {
            drafts.draftLoginMessage = stdText(text);
        });
    }
}

void LockScreenBuilderPresenter::setFeedback(std::string_view en, std::string_view tr,
                                             bool isError) {
    if (store_) {
        writeFeedback(*store_, en, tr, isError);
    }
}

void LockScreenBuilderPresenter::checkLive() {
    TweakStudioViewModel* model = viewModel();
    if (model == nullptr) {
        return;
    }
    // The read returns at once and reports later, so this line shows until its result replaces
    // it.
    model->dockExtras().refreshLoginWindowText(true);
    setFeedback("Checking live /Library/Preferences/com.apple.loginwindow…",
                "Canlı kilit ekranı mesajı okunuyor…");
}

void LockScreenBuilderPresenter::copySetCommand() {
    TweakStudioViewModel* model = viewModel();
    if (model == nullptr) {
        return;
    }
    const TweakCardDrafts held = drafts();
    // isBlank trims first, so a draft of only spaces also counts as blank. The status line and the
    // toast carry the same wording.
    if (LockScreenMessageBuilder::isBlank(held.draftLoginMessage)) {
        const std::string_view en =
            "Type your message in the box above first, then copy the command.";
        const std::string_view tr =
            "Önce yukarıdaki kutuya kilit ekranı mesajınızı yazın, ardından komutu kopyalayın.";
        setFeedback(en, tr);
        model->showToast(stdText(viewText(language(), en, tr)), false);
        return;
    }
    copyCommand(LockScreenMessageBuilder::setCommand(held.draftLoginMessage, language()),
                {"Lock Screen command copied — paste in Terminal to apply.",
                 "Kilit ekranı komutu kopyalandı — uygulamak için Terminal'e yapıştırın."},
                {"✓ Set command copied — paste into Terminal & enter your Mac password.",
                 "✓ Komut kopyalandı — Terminal'e yapıştırıp yönetici parolanızı girin."});
}

void LockScreenBuilderPresenter::copyRemoveCommand() {
    // The remove command is fixed and needs no draft, so it copies even while the draft is blank.
    copyCommand(
        std::string(LockScreenMessageBuilder::kRemoveCommand),
        {"Lock Screen remove command copied.", "Kilit ekranı mesajı silme komutu kopyalandı."},
        {"✓ Delete command copied — run in Terminal to clear the message.",
         "✓ Silme komutu kopyalandı — mesajı kaldırmak için Terminal'de çalıştırın."});
}

void LockScreenBuilderPresenter::copyCommand(const std::string& command, const Wording& toast,
                                             const Wording& feedback) {
    TweakStudioViewModel* model = viewModel();
    // If the clipboard write fails, neither a toast nor a status line appears, so the card never
    // claims a copy that did not happen.
    if (model == nullptr || !model->copyTextToClipboard(command)) {
        return;
    }
    model->showToast(stdText(viewText(language(), toast.en, toast.tr)), false);
    setFeedback(feedback.en, feedback.tr);
}

void LockScreenBuilderPresenter::openTerminal() {
    TweakStudioViewModel* model = viewModel();
    if (model == nullptr) {
        return;
    }
    // The line waits for the launch: a Terminal that did not start must not read as opened. The
    // card may be gone by then; its state in the store is not.
    QPointer<TweakCardStateStore> store(store_);
    // The callback captures only the QPointer. Once the store is destroyed it reads as null and
    // the result is dropped.
    model->dockExtras().openTerminalApp([store](bool started) {
        if (!store) {
            return;
        }
        if (started) {
            writeFeedback(
                *store, "✓ Opened Terminal.app — paste (⌘V) your copied command and press Enter.",
                "✓ Terminal açıldı — kopyaladığınız komutu yapıştırıp (⌘V) Enter'a basın.", false);
        } else {
            // The failure is stored as an error, so facts report feedbackIsError as true.
            writeFeedback(*store,
                          "Terminal could not be opened — open it yourself and paste (⌘V) your "
                          "copied command.",
                          "Terminal açılamadı — kendiniz açıp kopyaladığınız komutu yapıştırın "
                          "(⌘V).",
                          true);
        }
    });
}

}  // namespace dovrel
