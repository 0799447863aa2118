#include "dovrel/core/engine/TweakBookkeepingError.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace dovrel {

TweakBookkeepingError::TweakBookkeepingError(Case errorCase, std::string tweakId,
                                             std::filesystem::path folder, std::string reason)
    : case_(errorCase),
      tweakId_(std::move(tweakId)),
      folder_(std::move(folder)),
      reason_(std::move(reason)) {}

TweakBookkeepingError TweakBookkeepingError::journalUnusable(std::filesystem::path folder,
                                                             std::string reason) {
    return TweakBookkeepingError(Case::journalUnusable, {}, std::move(folder), std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::recordNotWritten(std::string tweakId,
                                                              std::filesystem::path folder,
                                                              std::string reason) {
    return TweakBookkeepingError(Case::recordNotWritten, std::move(tweakId), std::move(folder),
                                 std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::historyUnusable(std::filesystem::path historyFile,
                                                             std::string reason) {
    return TweakBookkeepingError(Case::historyUnusable, {}, std::move(historyFile),
                                 std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::outcomeUnknown(std::string tweakId,
                                                            std::filesystem::path folder,
                                                            std::string reason) {
    return TweakBookkeepingError(Case::outcomeUnknown, std::move(tweakId), std::move(folder),
                                 std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::recordsWaiting(
    std::filesystem::path historyFile, std::string reason,
    std::vector<std::string> waitingTweakIds) {
    TweakBookkeepingError error(Case::recordsWaiting, {}, std::move(historyFile),
                                std::move(reason));
    error.waitingTweakIds_ = std::move(waitingTweakIds);
    return error;
}

std::string TweakBookkeepingError::reasonOf(const std::exception& failure) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
        return fileError->code().message();
    }
    return failure.what();
}

std::string TweakBookkeepingError::errorDescription(
    std::optional<pelm::PelmLanguage> language) const {
    const std::string folder = folder_.string();
    std::string waiting;
    for (const std::string& tweakId : waitingTweakIds_) {
        waiting += (waiting.empty() ? "'" : ", '") + tweakId + "'";
    }
    switch (case_) {
        case Case::journalUnusable:
            return pelm::pelmText(
                "Nothing was changed: Dovrel cannot keep track of the changes under way in the "
                "folder '" +
                    folder + "' (" + reason_ + ").",
                "Hiçbir şey değiştirilmedi: Dovrel yapılmakta olan değişiklikleri '" + folder +
                    "' klasöründe izleyemiyor (" + reason_ + ").",
                std::nullopt, language);
        case Case::recordNotWritten:
            return pelm::pelmText(
                "'" + tweakId_ +
                    "' was changed, but the change could not be added to the history (" + reason_ +
                    "). It is kept in the folder '" + folder +
                    "' and added to the history once it can be written; nothing further was "
                    "changed.",
                "'" + tweakId_ + "' değiştirildi, ancak değişiklik geçmişe eklenemedi (" + reason_ +
                    "). '" + folder +
                    "' klasöründe tutuluyor ve geçmiş yazılabildiğinde eklenecek; başka bir şey "
                    "değiştirilmedi.",
                std::nullopt, language);
        case Case::historyUnusable:
            return pelm::pelmText(
                "Nothing was changed: Dovrel cannot add records to its history '" + folder + "' (" +
                    reason_ + "). Move it out of the way and try again.",
                "Hiçbir şey değiştirilmedi: Dovrel geçmişine ('" + folder +
                    "') kayıt ekleyemiyor (" + reason_ +
                    "). Onu başka bir yere taşıyıp yeniden deneyin.",
                std::nullopt, language);
        case Case::outcomeUnknown:
            return pelm::pelmText(
                "The new value of '" + tweakId_ + "' may have been written: " + reason_ +
                    " The change is kept in the folder '" + folder +
                    "' and added to the history once its value is found in place; nothing "
                    "further was changed.",
                "'" + tweakId_ + "' için yeni değer yazılmış olabilir: " + reason_ +
                    " Değişiklik '" + folder +
                    "' klasöründe tutuluyor ve değeri yerinde bulunduğunda geçmişe eklenecek; "
                    "başka bir şey değiştirilmedi.",
                std::nullopt, language);
        case Case::recordsWaiting:
            return pelm::pelmText(
                "Nothing was changed: the changes of " + waiting +
                    " are waiting for their records, which could not be added to the history '" +
                    folder + "' (" + reason_ + "). They are added once it can be written.",
                "Hiçbir şey değiştirilmedi: " + waiting +
                    " değişiklikleri kayıtlarını bekliyor; bu kayıtlar '" + folder +
                    "' geçmişine eklenemedi (" + reason_ +
                    "). Geçmiş yazılabildiğinde eklenecekler.",
                std::nullopt, language);
    }
    return reason_;
}

const char* TweakBookkeepingError::what() const noexcept {
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "the change could not be kept track of";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
