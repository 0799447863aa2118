#include "dovrel/app/views/TweakCardFacts.h"

#include "dovrel/app/views/LockScreenMessageBuilder.h"
#include "dovrel/app/views/StudioViewText.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace dovrel {

namespace {

constexpr std::string_view screenshotLocationID = "screenshots.location";

QString labelOf(const TweakOption& option, pelm::PelmLanguage language) {
    return viewText(language, option.labelEN, option.labelTR);
}

QString withUnit(const std::string& number, const std::optional<std::string>& unit) {
    return qText(unit ? number + " " + *unit : number);
}

}  // namespace

QString tweakDisplayLabel(const TweakDescriptor& tweak, const TweakValue& value,
                          pelm::PelmLanguage language) {
    for (const auto& option : tweak.valueType.options()) {
        if (option.value.matches(value)) {
            return labelOf(option, language);
        }
    }
    if (const auto flag = value.boolValue(); flag && value.kind() == TweakValue::Kind::boolean) {
        return *flag ? viewText(language, "ON", "AÇIK") : viewText(language, "OFF", "KAPALI");
    }
    return qText(value.compactDisplay());
}

TweakSliderBounds tweakSliderBounds(const TweakDescriptor& tweak) {
    const bool isInt = tweak.valueType.kind() == TweakValueType::Kind::integer;
    TweakSliderBounds bounds = isInt ? TweakSliderBounds{0, 100, 1, std::nullopt}
                                     : TweakSliderBounds{0, 2, 0.05, std::nullopt};
    if (tweak.numericRange) {
        bounds = {tweak.numericRange->min, tweak.numericRange->max, tweak.numericRange->step,
                  tweak.numericRange->unit};
    }
    bounds.step = std::max(bounds.step, isInt ? 1.0 : 0.005);
    return bounds;
}

TweakValue tweakEffectiveValue(const TweakDescriptor& tweak, const TweakValue& live) {
    return live.isUnset() ? tweak.macOSDefaultValue : live;
}

TweakCardFacts tweakCardFacts(const TweakDescriptor& tweak, const TweakValue& live,
                              TweakLiveKnowledge knowledge, bool modified, bool favorite,
                              pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    const TweakValue effective = tweakEffectiveValue(tweak, live);
    TweakCardFacts facts;
    facts.guided = tweak.safetyLevel == TweakSafetyLevel::guidedManual;
    facts.unread = knowledge != TweakLiveKnowledge::known && !facts.guided;
    const bool readFailed = knowledge == TweakLiveKnowledge::readFailed;
    const QString unknown = text("unknown", "bilinmiyor");
    facts.title = text(tweak.titleEN, tweak.titleTR);
    facts.description = text(tweak.descriptionEN, tweak.descriptionTR);
    facts.modified = modified && !facts.guided;
    facts.modifiedMarker = text("MODIFIED", "DEĞİŞTİRİLDİ");
    facts.safetyText = text(titleEN(tweak.safetyLevel), titleTR(tweak.safetyLevel));
    switch (tweak.safetyLevel) {
        case TweakSafetyLevel::instantSafe:
            facts.safetySymbol = "checkmark.shield.fill";
            facts.safetyTone = "success";
            break;
        case TweakSafetyLevel::restartsService:
            facts.safetySymbol = "arrow.clockwise.circle.fill";
            facts.safetyTone = "warning";
            break;
        case TweakSafetyLevel::guidedManual:
            facts.safetySymbol = "book.closed.fill";
            facts.safetyTone = "accent";
            break;
    }
    if (tweak.useCurrentHost) {
        facts.pills.push_back({"laptopcomputer", QStringLiteral("-currentHost")});
    }
    if (tweak.requiresFullDiskAccess()) {
        facts.pills.push_back({"lock.shield.fill", text("Full Disk Access", "Tam Disk Erişimi")});
    }
    if (tweak.restartTarget != TweakServiceTarget::none) {
        facts.pills.push_back({"arrow.clockwise", qText(displayName(tweak.restartTarget))});
    }
    if (facts.unread) {
        const QString why =
            readFailed ? text("could not be read", "okunamadı") : text("not read", "okunmadı");
        facts.livePill = text("Live", "Canlı") + QStringLiteral(": ") + unknown +
                         QStringLiteral(" (") + why + QStringLiteral(")");
    } else if (!facts.guided) {
        QString liveText = text("Live", "Canlı") + QStringLiteral(": ") +
                           tweakDisplayLabel(tweak, effective, language);
        if (live.isUnset()) {
            liveText += QStringLiteral(" (") + text("unset", "varsayılan") + QStringLiteral(")");
        }
        facts.livePill = liveText;
    }
    facts.favorite = favorite;
    facts.favoriteHelp = favorite ? text("Remove from Favorites", "Favorilerden çıkar")
                                  : text("Pin to Favorites", "Favorilere sabitle");
    // A value nobody read is not known to be the recommended one.
    facts.showRecommended =
        !facts.guided && (facts.unread || !tweak.valuesMatch(effective, tweak.recommendedValue));
    facts.recommendedLabel = text("Recommended", "Önerilen");
    const QString recommended = tweakDisplayLabel(tweak, tweak.recommendedValue, language);
    facts.recommendedHelp = text("Apply recommended value (", "Önerilen değeri uygula (") +
                            recommended + QStringLiteral(")");
    facts.resetLabel = text("Reset", "Geri Al");
    facts.resetHelp = text("Restore pre-Dovrel baseline", "Dovrel öncesi başlangıç değerine dön");

    switch (tweak.valueType.kind()) {
        case TweakValueType::Kind::boolean:
            facts.control = "switch";
            break;
        case TweakValueType::Kind::choice:
            facts.control = "choice";
            break;
        case TweakValueType::Kind::integer:
            facts.control = "int";
            break;
        case TweakValueType::Kind::floating:
            facts.control = "float";
            break;
        case TweakValueType::Kind::string:
            facts.control = "string";
            break;
    }
    if (facts.guided) {
        facts.control = "guided";
    }
    facts.switchOn = !facts.unread && effective.kind() == TweakValue::Kind::boolean &&
                     effective.boolValue() == true;
    facts.switchLabel = facts.unread
                            ? text("Unknown (not read)",
                                   readFailed ? "Bilinmiyor (okunamadı)" : "Bilinmiyor (okunmadı)")
                        : facts.switchOn ? text("Enabled (TRUE)", "Etkin (TRUE)")
                                         : text("Disabled (FALSE)", "Kapalı (FALSE)");
    facts.defaultNote = text("macOS Default", "macOS Varsayılanı") + QStringLiteral(": ") +
                        tweakDisplayLabel(tweak, tweak.macOSDefaultValue, language);
    for (const auto& option : tweak.valueType.options()) {
        facts.options.push_back({option.id, labelOf(option, language),
                                 !facts.unread && option.value.matches(effective)});
    }
    facts.slider = tweakSliderBounds(tweak);
    facts.placeholder = qText(tweak.macOSDefaultValue.compactDisplay());
    facts.applyLabel = text("Apply", "Uygula");
    facts.isScreenshotLocation = tweak.id == screenshotLocationID;
    facts.chooseFolderLabel = text("Choose…", "Klasör Seç…");
    facts.openFolderLabel = text("Open", "Klasörü Aç");

    facts.showLockScreenBuilder = facts.guided && tweak.id == LockScreenMessageBuilder::kTweakId;
    facts.guidedLead = text(
        "Manual Terminal step only — Dovrel never bypasses security or "
        "elevates privileges.",
        "Yalnızca manuel Terminal adımı — Dovrel güvenliği atlamaz veya "
        "otomatik yetki yükseltmez.");
    // The steps exist in English and Turkish only: every other language reads the English ones.
    const auto& steps =
        language == pelm::PelmLanguage::tr ? tweak.guidedStepsTR : tweak.guidedStepsEN;
    facts.guidedSteps = qText(steps.value_or(""));
    facts.showStepsLabel = text("Show Steps", "Adımları Göster");
    facts.hideStepsLabel = text("Hide Steps", "Adımları Gizle");
    facts.command = qText(facts.guided ? tweak.commandPreview(tweak.recommendedValue)
                                       : tweak.commandPreview(effective));
    facts.liveCompact = facts.unread ? unknown : qText(effective.compactDisplay());
    facts.copyHelp = text("Copy command", "Komutu kopyala");
    return facts;
}

void syncDraftFromEffective(TweakCardDrafts& drafts, const TweakDescriptor& tweak,
                            const TweakValue& effective) {
    const auto pick = [&](auto read) {
        auto value = read(effective);
        return value ? value : read(tweak.macOSDefaultValue);
    };
    switch (tweak.valueType.kind()) {
        case TweakValueType::Kind::integer:
            drafts.draftInt =
                pick([](const TweakValue& v) {
                    return v.kind() == TweakValue::Kind::integer ? v.intValue() : std::nullopt;
                }).value_or(0);
            break;
        case TweakValueType::Kind::floating:
            drafts.draftFloat =
                pick([](const TweakValue& v) { return v.floatValue(); }).value_or(0);
            break;
        case TweakValueType::Kind::string:
            drafts.draftString =
                pick([](const TweakValue& v) { return v.stringValue(); }).value_or("");
            break;
        case TweakValueType::Kind::boolean:
        case TweakValueType::Kind::choice:
            break;
    }
}

TweakValue tweakDraftValue(const TweakCardDrafts& drafts, const TweakDescriptor& tweak) {
    switch (tweak.valueType.kind()) {
        case TweakValueType::Kind::integer:
            return TweakValue::makeInt(drafts.draftInt);
        case TweakValueType::Kind::floating:
            return TweakValue::makeFloat(drafts.draftFloat);
        default:
            return TweakValue::makeString(drafts.draftString);
    }
}

bool tweakDraftDiffers(const TweakCardDrafts& drafts, const TweakDescriptor& tweak,
                       const TweakValue& effective) {
    const TweakValue draft = tweakDraftValue(drafts, tweak);
    if (draft.kind() != effective.kind()) {
        return true;
    }
    // Floats compare within the catalog's tolerance, ints and texts exactly.
    return !draft.matches(effective);
}

QString tweakDraftNumberText(const TweakCardDrafts& drafts, const TweakDescriptor& tweak) {
    const auto unit = tweakSliderBounds(tweak).unit;
    if (tweak.valueType.kind() == TweakValueType::Kind::floating) {
        return withUnit(TweakValue::formatFloat(drafts.draftFloat), unit);
    }
    return withUnit(std::to_string(drafts.draftInt), unit);
}

}  // namespace dovrel
