/*
 * Turns the view model's hot-corner state into maps for QML, and sends the card's choices back to
 * the view model. The static builders take only plain values and a language, so they can be called
 * without a presenter or view model. The instance methods feed those builders the live state of
 * the followed TweakStudioViewModel. Its language signal and three hot-corner signals all re-emit
 * cardChanged, so QML rereads facts and both menus together. Writes do nothing while no view model
 * is set, or while a raw position, action code or mask matches no known value.
 */
#include "dovrel/app/views/HotCornersCardPresenter.h"

#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/UnreadReason.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"

#include <string_view>

namespace dovrel {

HotCornerModifier HotCornersCardPresenter::modifierForChosenAction(HotCornerAction chosen,
                                                                   HotCornerModifier current) {
    return isDisabled(chosen) ? HotCornerModifier::none : current;
}

QVariantMap HotCornersCardPresenter::cornerFacts(HotCornerPosition position,
                                                 const HotCornerAssignment& assignment,
                                                 pelm::PelmLanguage language) {
    const bool active = !isDisabled(assignment.action);
    const bool guarded = assignment.modifier != HotCornerModifier::none;
    // The badge is built once and used by two keys. guardBadge shows it only on an active, guarded
    // corner. modifierFace shows it on any guarded corner, active or not, and otherwise shows the
    // "Direct" wording.
    const QString badge = qText(shortBadge(assignment.modifier));
    return {
        {"position", qText(rawValue(position))},
        // QString's mapping is the locale-independent one: under Turkish rules "i" would become
        // a dotted capital.
        {"name", viewText(language, titleEN(position), titleTR(position)).toUpper()},
        {"active", active},
        {"guarded", guarded},
        {"guardBadge", active && guarded ? badge : QString()},
        {"actionTitle", viewText(language, titleEN(assignment.action), titleTR(assignment.action))},
        {"actionSymbol", qText(symbolName(assignment.action))},
        {"actionCode", static_cast<qint64>(rawValue(assignment.action))},
        {"modifierMask", static_cast<qint64>(rawValue(assignment.modifier))},
        {"modifierFace", guarded ? badge : viewText(language, "Direct", "Tuşsuz")},
    };
}

QVariantMap HotCornersCardPresenter::unreadCornerFacts(HotCornerPosition position,
                                                       pelm::PelmLanguage language) {
    // Starting from a disabled assignment supplies the position, the upper-case name and the
    // inactive, unguarded flags. The action title and symbol are then replaced. actionCode and
    // modifierMask are removed so the map carries no value that could pass for one that was read.
    QVariantMap facts = cornerFacts(position, HotCornerAssignment::disabled(), language);
    facts.insert("actionTitle", viewText(language, "Unknown (not read)", "Bilinmiyor (okunamadı)"));
    facts.insert("actionSymbol", QStringLiteral("eye.slash"));
    facts.remove("actionCode");
    facts.remove("modifierMask");
    return facts;
}

QVariantMap HotCornersCardPresenter::cardFacts(
    const HotCornersState& state, bool busy, const std::optional<std::string>& lastStatus,
    pelm::PelmLanguage language, const std::optional<DefaultsExecutorError>& readFailure) {
    // Binds the language once, so each localized pair below passes only its two wordings.
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    const bool unread = readFailure.has_value();
    // An unread state is never counted. With a count of 0, anyActive is false and the badge falls
    // back to "?".
    const int active = unread ? 0 : state.activeCount();
    QVariantList corners;
    // Every position gets exactly one map whether or not the read failed, so the corners list
    // keeps the same length and order in both cases.
    for (const auto position : allHotCornerPositions()) {
        corners.append(unread ? unreadCornerFacts(position, language)
                              : cornerFacts(position, state[position], language));
    }
    // unreadText dereferences readFailure only in the unread branch, where it holds a value.
    // Worked case for disableAllEnabled: unread and idle gives true; read with 0 active gives
    // false; busy always gives false.
    return {
        {"unread", unread},
        {"unreadText", unread ? text("Could not read the Hot Corners from the Dock's preferences: ",
                                     "Sıcak köşeler Dock tercihlerinden okunamadı: ") +
                                    qText(unreadReasonText(*readFailure, language))
                              : QString()},
        {"title", text("Hot Corners Visual Studio", "Sıcak Köşeler Stüdyosu")},
        {"subtitle",
         text("Assign Mission Control, Lock Screen, Display Sleep or Quick Note to all 4 screen "
              "corners with optional ⌘/⌥/⌃/⇧ anti-accident guards.",
              "4 ekran köşesine Mission Control, Ekranı Kilitle, Ekranı Uyut veya Hızlı Not "
              "atayın; yanlışlıkla tetiklemeyi önlemek için ⌘/⌥/⌃/⇧ koruma tuşu ekleyin.")},
        // Nobody knows how many corners act while they were not read.
        {"badge",
         (unread ? QStringLiteral("?") : QString::number(active)) + text("/4 active", "/4 aktif")},
        {"anyActive", active > 0},
        {"busy", busy},
        {"disableAll", text("Disable All", "Tümünü Kapat")},
        // Clearing needs no read: corners not known to be off may be cleared.
        {"disableAllEnabled", (unread || active > 0) && !busy},
        {"reloadHelp", text("Reload live Hot Corners", "Canlı sıcak köşeleri yenile")},
        {"tip", text("Mac Display Corners · Tip: Add ⌘ or ⌥ guard to Lock Screen / Sleep to avoid "
                     "accidental triggers",
                     "Mac Ekran Köşeleri · İpucu: Ekranı Kilitle / Uyut için ⌘ veya ⌥ koruması "
                     "eklemek kazaları önler")},
        {"modifierHelp",
         text("Optional modifier key guard", "İsteğe bağlı koruma tuşu (⌘ / ⌥ / ⌃ / ⇧)")},
        // The running write wins over the last result; neither means no line at all.
        {"statusVisible", busy || lastStatus.has_value()},
        {"statusText", busy ? text("Updating Hot Corners & refreshing Dock…",
                                   "Sıcak köşe güncelleniyor ve Dock yenileniyor…")
                            : qTextOrEmpty(lastStatus)},
        {"corners", corners},
    };
}

// Each action code is widened to qint64, the type chooseAction takes back, so a menu item's "code"
// can be passed straight to it.
QVariantList HotCornersCardPresenter::menuActions(pelm::PelmLanguage language) {
    QVariantList items;
    for (const auto action : allHotCornerActions()) {
        items.append(QVariantMap{{"code", static_cast<qint64>(rawValue(action))},
                                 {"title", viewText(language, titleEN(action), titleTR(action))},
                                 {"symbol", qText(symbolName(action))}});
    }
    return items;
}

// Likewise each modifier's "mask" is the qint64 that chooseModifier accepts.
QVariantList HotCornersCardPresenter::menuModifiers(pelm::PelmLanguage language) {
    QVariantList items;
    for (const auto modifier : allHotCornerModifiers()) {
        items.append(
            QVariantMap{{"mask", static_cast<qint64>(rawValue(modifier))},
                        {"title", viewText(language, titleEN(modifier), titleTR(modifier))}});
    }
    return items;
}

QObject* HotCornersCardPresenter::viewModelObject() const {
    return viewModel_;
}

void HotCornersCardPresenter::setViewModelObject(QObject* viewModel) {
    constexpr auto changed = &HotCornersCardPresenter::cardChanged;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            // All four followed signals map onto the single cardChanged. That signal is the NOTIFY
            // of facts, actionItems and modifierItems, so any one of them refreshes all three.
            follow(model, this, changed, &TweakStudioViewModel::languageChanged);
            follow(model.hotCorners(), this, changed, &HotCornersViewModel::hotCornersStateChanged,
                   &HotCornersViewModel::isBusyHotCornersChanged,
                   &HotCornersViewModel::lastHotCornerStatusChanged);
        },
        changed);
}

QVariantMap HotCornersCardPresenter::facts() const {
    // Without a view model the card still renders: every corner disabled, no status line, not
    // busy. It uses the language viewLanguage gives for no model. No read failure is passed, so
    // the card does not show as unread.
    if (!viewModel_) {
        return cardFacts(HotCornersState::allDisabled(), false, std::nullopt,
                         viewLanguage(nullptr));
    }
    return cardFacts(viewModel_->hotCorners().hotCornersState(),
                     viewModel_->hotCorners().isBusyHotCorners(),
                     viewModel_->hotCorners().lastHotCornerStatus(), viewModel_->language(),
                     viewModel_->hotCorners().hotCornersReadFailure());
}

// Goes through viewLanguage rather than the view model directly, so the menus also build while no
// view model is set.
QVariantList HotCornersCardPresenter::actionItems() const {
    return menuActions(viewLanguage(viewModel_));
}

QVariantList HotCornersCardPresenter::modifierItems() const {
    return menuModifiers(viewLanguage(viewModel_));
}

void HotCornersCardPresenter::refresh(bool showToastOnComplete) {
    if (viewModel_) {
        viewModel_->hotCorners().refreshHotCorners(showToastOnComplete);
    }
}

void HotCornersCardPresenter::chooseAction(const QString& position, qint64 actionCode) {
    // An unknown position string or action code turns into an empty optional, and the check below
    // then drops the whole call.
    const auto corner = hotCornerPositionFromRaw(stdText(position));
    const auto action = hotCornerActionFromRaw(actionCode);
    if (!viewModel_ || !corner || !action) {
        return;
    }
    // A guard nobody read is not kept: the corner gets the chosen action alone.
    const auto& hotCorners = viewModel_->hotCorners();
    // Worked case: a corner read with a guard that gets a new, non-disabled action keeps that
    // guard. The same choice after a failed read writes no guard.
    const HotCornerModifier current = hotCorners.hotCornersReadFailure()
                                          ? HotCornerModifier::none
                                          : hotCorners.hotCornersState()[*corner].modifier;
    viewModel_->hotCorners().updateHotCorner(*corner, *action,
                                             modifierForChosenAction(*action, current));
}

void HotCornersCardPresenter::chooseModifier(const QString& position, qint64 modifierMask) {
    const auto corner = hotCornerPositionFromRaw(stdText(position));
    const auto modifier = hotCornerModifierFromRaw(modifierMask);
    // A guard goes with the corner's action, which is unknown while the corners were not read.
    if (!viewModel_ || !corner || !modifier || viewModel_->hotCorners().hotCornersReadFailure()) {
        return;
    }
    // The action is taken from the current state, so only the guard changes on that corner.
    viewModel_->hotCorners().updateHotCorner(
        *corner, viewModel_->hotCorners().hotCornersState()[*corner].action, *modifier);
}

void HotCornersCardPresenter::disableAll() {
    // Clearing runs even after a failed read, matching how disableAllEnabled is computed.
    if (viewModel_) {
        viewModel_->hotCorners().clearAllHotCorners();
    }
}

}  // namespace dovrel
