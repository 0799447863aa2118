/*
 * Builds TweakBookkeepingError values and turns them into user-facing text. Each public factory
 * fills the private constructor with a case, the tweak id, a path and a reason, then sets
 * whichever of the remedy or the waiting ids that case carries. reasonOf and remedyFor read a
 * caught failure so callers can pass their results into those factories. errorDescription gives
 * pelmText an English and a Turkish sentence for each case, together with the optional language.
 * It then adds the remedy text or the batch text where the case calls for it. what() builds that
 * description with no language given and keeps it in a mutable member.
 */
#include "dovrel/core/engine/TweakBookkeepingError.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace dovrel {

// Private, so the factories are the only way in. remedy_ starts as moveAside, waitingTweakIds_
// starts empty and changesRecordedBefore_ starts unset until a factory or
// noteChangesRecordedBefore changes them.
TweakBookkeepingError::TweakBookkeepingError(Case errorCase, std::string tweakId,
                                             std::filesystem::path folder, std::string reason)
    : case_(errorCase),
      tweakId_(std::move(tweakId)),
      folder_(std::move(folder)),
      reason_(std::move(reason)) {}

TweakBookkeepingError TweakBookkeepingError::journalUnusable(std::filesystem::path folder,
                                                             std::string reason) {
    // No tweak is named here, so tweakId_ stays empty, and this case's description never reads it.
    return TweakBookkeepingError(Case::journalUnusable, {}, std::move(folder), std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::recordNotWritten(std::string tweakId,
                                                              std::filesystem::path folder,
                                                              std::string reason) {
    return TweakBookkeepingError(Case::recordNotWritten, std::move(tweakId), std::move(folder),
                                 std::move(reason));
}

TweakBookkeepingError TweakBookkeepingError::historyUnusable(std::filesystem::path historyFile,
                                                             std::string reason, Remedy remedy) {
    // The caller picks the remedy, typically with remedyFor on the failure it caught.
    return withRemedy(Case::historyUnusable, std::move(historyFile), std::move(reason), remedy);
}

// Shared by historyUnusable and baselineUnusable. folder_ then holds a file rather than a folder,
// which is why remedyText takes its parent path.
TweakBookkeepingError TweakBookkeepingError::withRemedy(Case errorCase, std::filesystem::path file,
                                                        std::string reason, Remedy remedy) {
    TweakBookkeepingError error(errorCase, {}, std::move(file), std::move(reason));
    error.remedy_ = remedy;
    return error;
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
    // folder_ holds history.json here. The waiting ids are listed in the description in the order
    // given.
    TweakBookkeepingError error(Case::recordsWaiting, {}, std::move(historyFile),
                                std::move(reason));
    error.waitingTweakIds_ = std::move(waitingTweakIds);
    return error;
}

TweakBookkeepingError TweakBookkeepingError::recordsWaitingElsewhere(
    std::filesystem::path historyFile, std::vector<std::string> waitingTweakIds) {
    // The reason is left empty because this case's description never uses reason_.
    TweakBookkeepingError error(Case::recordsWaitingElsewhere, {}, std::move(historyFile), {});
    error.waitingTweakIds_ = std::move(waitingTweakIds);
    return error;
}

TweakBookkeepingError TweakBookkeepingError::baselineUnusable(std::filesystem::path baselineFile,
                                                              std::string reason, Remedy remedy) {
    return withRemedy(Case::baselineUnusable, std::move(baselineFile), std::move(reason), remedy);
}

// If the failure is not a filesystem_error, its what() text is returned unchanged. For a
// filesystem_error, the cause comes from its error code. For example, a failure on path1 "/s/lock"
// with namedFile "/s/history.json" gives "/s/lock: " followed by the code's message.
std::string TweakBookkeepingError::reasonOf(const std::exception& failure,
                                            const std::filesystem::path& namedFile) {
    const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&failure);
    if (fileError == nullptr) {
        return failure.what();
    }
    std::string reason = fileError->code().message();
    // No prefix is added when path1 is empty or is the file the caller will already name. With the
    // default empty namedFile, any non-empty path1 is prefixed.
    if (!fileError->path1().empty() && fileError->path1() != namedFile) {
        reason = fileError->path1().string() + ": " + reason;
    }
    return reason;
}

// Checks are made in order, and the first match wins. Anything that is not a filesystem_error, and
// any unlisted code, ends up as moveAside.
TweakBookkeepingError::Remedy TweakBookkeepingError::remedyFor(const std::exception& failure) {
    const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&failure);
    if (fileError == nullptr) {
        return Remedy::moveAside;
    }
    const std::error_code code = fileError->code();
    // Exceeded quota is compared by its raw errno value because std::errc has no name for it. Both
    // it and a full disk map to freeSpace.
    if (code == std::errc::no_space_on_device || code.value() == EDQUOT) {
        return Remedy::freeSpace;
    }
    if (code == std::errc::read_only_file_system) {
        return Remedy::changeFolder;
    }
    // Lack of permission and an operation that is not permitted are handled alike. Only the
    // presence of a second path decides whether the file or its folder is blamed.
    if (code == std::errc::operation_not_permitted || code == std::errc::permission_denied) {
        // The folder is named beside the file when it refused the file's replacement.
        return fileError->path2().empty() ? Remedy::changeFile : Remedy::changeFolder;
    }
    return Remedy::moveAside;
}

// Gives one sentence per remedy. Only changeFolder adds a path to its text.
std::string TweakBookkeepingError::remedyText(std::optional<pelm::PelmLanguage> language) const {
    switch (remedy_) {
        case Remedy::moveAside:
            return pelm::pelmText("Move it out of the way and try again.",
                                  "Onu başka bir yere taşıyıp yeniden deneyin.", std::nullopt,
                                  language);
        case Remedy::freeSpace:
            return pelm::pelmText("Free some space on its disk and try again.",
                                  "Bulunduğu diskte yer açıp yeniden deneyin.", std::nullopt,
                                  language);
        case Remedy::changeFile:
            return pelm::pelmText(
                "The file may not be changed: check its attributes (immutable, append-only) and "
                "its permissions.",
                "Dosya değiştirilemiyor: özniteliklerini (değiştirilemez, yalnızca ekleme) ve "
                "izinlerini denetleyin.",
                std::nullopt, language);
        case Remedy::changeFolder: {
            // folder_ is the refused file, so its parent is the folder shown. For example,
            // "/a/b/baseline.json" yields "/a/b".
            const std::string folder = folder_.parent_path().string();
            return pelm::pelmText(
                "Its folder '" + folder +
                    "' may not be changed: check the folder's attributes (immutable), its "
                    "permissions and whether its disk is read-only.",
                "Klasörü ('" + folder +
                    "') değiştirilemiyor: klasörün özniteliklerini (değiştirilemez), izinlerini ve "
                    "diskinin salt okunur olup olmadığını denetleyin.",
                std::nullopt, language);
        }
    }
    // Reached only if remedy_ holds no listed enumerator. The description then ends with its lead
    // sentence and a trailing space.
    return {};
}

// Returns empty text until noteChangesRecordedBefore has been called. A count of 0 still produces
// a sentence, because only a count of 1 takes the singular form, and the Turkish text has a single
// form.
std::string TweakBookkeepingError::batchText(std::optional<pelm::PelmLanguage> language) const {
    if (!changesRecordedBefore_) {
        return {};
    }
    const std::string count = std::to_string(*changesRecordedBefore_);
    // The leading space separates this sentence from the one it follows. For a count of 3 this
    // gives " Before it, 3 values were changed and recorded."
    return " " + pelm::pelmText(*changesRecordedBefore_ == 1
                                    ? "Before it, 1 value was changed and recorded."
                                    : "Before it, " + count + " values were changed and recorded.",
                                "Bundan önce " + count + " değer değiştirildi ve kaydedildi.",
                                std::nullopt, language);
}

std::string TweakBookkeepingError::errorDescription(
    std::optional<pelm::PelmLanguage> language) const {
    // folder_ is a folder for journalUnusable, recordNotWritten and outcomeUnknown, and a file for
    // the other cases, so the same text is used as either.
    const std::string folder = folder_.string();
    std::string waiting;
    // Quotes each id and joins them with commas, so {"a","b"} becomes "'a', 'b'". An empty list
    // leaves the text empty.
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
        // Only this case and outcomeUnknown add batchText, because they are the cases where a
        // batch stopped after a value was written.
        case Case::recordNotWritten:
            return pelm::pelmText(
                       "'" + tweakId_ +
                           "' was changed, but the change could not be added to the history (" +
                           reason_ + "). It is kept in the folder '" + folder +
                           "' and added to the history once it can be written; nothing further was "
                           "changed.",
                       "'" + tweakId_ + "' değiştirildi, ancak değişiklik geçmişe eklenemedi (" +
                           reason_ + "). '" + folder +
                           "' klasöründe tutuluyor ve geçmiş yazılabildiğinde eklenecek; başka bir "
                           "şey "
                           "değiştirilmedi.",
                       std::nullopt, language) +
                   batchText(language);
        case Case::historyUnusable:
            // The sentence ends with a space so that remedyText can follow it directly.
            // baselineUnusable uses the same pattern.
            return pelm::pelmText(
                       "Nothing was changed: Dovrel cannot add records to its history '" + folder +
                           "' (" + reason_ + "). ",
                       "Hiçbir şey değiştirilmedi: Dovrel geçmişine ('" + folder +
                           "') kayıt ekleyemiyor (" + reason_ + "). ",
                       std::nullopt, language) +
                   remedyText(language);
        case Case::outcomeUnknown:
            // reason_ is placed without brackets or a closing period, so the caller's reason must
            // read as a whole sentence.
            return pelm::pelmText(
                       "The new value of '" + tweakId_ + "' may have been written: " + reason_ +
                           " The change is kept in the folder '" + folder +
                           "' and added to the history once its value is found in place; nothing "
                           "further was changed.",
                       "'" + tweakId_ + "' için yeni değer yazılmış olabilir: " + reason_ +
                           " Değişiklik '" + folder +
                           "' klasöründe tutuluyor ve değeri yerinde bulunduğunda geçmişe "
                           "eklenecek; "
                           "başka bir şey değiştirilmedi.",
                       std::nullopt, language) +
                   batchText(language);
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
        case Case::recordsWaitingElsewhere:
            return pelm::pelmText(
                "Nothing was changed: another running Dovrel holds changes of " + waiting +
                    " whose records are not in the history '" + folder +
                    "' yet. It adds them at its next reload or change; try again after that.",
                "Hiçbir şey değiştirilmedi: çalışan başka bir Dovrel, kayıtları henüz '" + folder +
                    "' geçmişinde olmayan " + waiting +
                    " değişikliklerini tutuyor. Onları bir sonraki yenilemede ya da değişiklikte "
                    "ekler; ardından yeniden deneyin.",
                std::nullopt, language);
        case Case::baselineUnusable:
            return pelm::pelmText(
                       "Nothing was changed: Dovrel cannot save the original values to '" + folder +
                           "' (" + reason_ + "). ",
                       "Hiçbir şey değiştirilmedi: Dovrel özgün değerleri '" + folder +
                           "' dosyasına kaydedemiyor (" + reason_ + "). ",
                       std::nullopt, language) +
                   remedyText(language);
    }
    // Reached only for a case value outside the listed ones. It falls back to the bare reason.
    return reason_;
}

// Because what() is noexcept, any exception from building the text is caught and a fixed English
// line is used instead. The returned pointer refers to whatText_, so it stays valid only until the
// next what() call or until the error is destroyed.
const char* TweakBookkeepingError::what() const noexcept {
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "the change could not be kept track of";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
