/*
 * Builds each error case through named factories that fill two string payload slots and an exit
 * code, and renders a description for each case. Four cases pass English and Turkish text, with
 * the requested language, to pelmText. commandFailed is rendered in English by commandFailedText.
 * Each call to what() refills a mutable buffer from errorDescription, so the pointer it returns
 * stays valid until the next call on the same object.
 */
#include "dovrel/core/engine/DefaultsExecutorError.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <optional>
#include <utility>

namespace dovrel {

DefaultsExecutorError DefaultsExecutorError::invalidIdentifier(std::string identifier) {
    // The cases that carry no command store exit code 0 with hasExitCode true. Their descriptions
    // ignore these fields, but equality still compares them.
    return DefaultsExecutorError(Case::invalidIdentifier, std::move(identifier), {}, 0);
}

DefaultsExecutorError DefaultsExecutorError::disallowedProcess(std::string processName) {
    return DefaultsExecutorError(Case::disallowedProcess, std::move(processName), {}, 0);
}

DefaultsExecutorError DefaultsExecutorError::invalidValue(std::string message) {
    return DefaultsExecutorError(Case::invalidValue, std::move(message), {}, 0);
}

DefaultsExecutorError DefaultsExecutorError::containerPermissionDenied(std::string domain,
                                                                       std::string key) {
    return DefaultsExecutorError(Case::containerPermissionDenied, std::move(domain), std::move(key),
                                 0);
}

DefaultsExecutorError DefaultsExecutorError::commandFailed(std::string command,
                                                           std::int32_t exitCode,
                                                           std::string stderrText) {
    return DefaultsExecutorError(Case::commandFailed, std::move(command), std::move(stderrText),
                                 exitCode);
}

DefaultsExecutorError DefaultsExecutorError::commandFailedWithoutExitCode(std::string command,
                                                                          std::string stderrText) {
    // -1 is stored, but hasExitCode false makes the description leave it out. Equality also tells
    // this apart from a commandFailed with exit -1, because hasExitCode differs.
    return DefaultsExecutorError(Case::commandFailed, std::move(command), std::move(stderrText), -1,
                                 false);
}

namespace {

std::string commandFailedText(const std::string& command, std::optional<std::int32_t> exitCode,
                              const std::string& stderrText) {
    const std::string trimmed = pelm::unicode::trimmed(stderrText);
    // Worked example: command "defaults read d k", exit 1 and stderr "  gone\n" give "defaults
    // read d k failed (1): gone". With empty stderr the result is "defaults read d k failed (exit
    // 1)." With no exit code it is "defaults read d k failed: gone".
    if (!exitCode) {
        return trimmed.empty() ? command + " failed." : command + " failed: " + trimmed;
    }
    if (trimmed.empty()) {
        return command + " failed (exit " + std::to_string(*exitCode) + ").";
    }
    return command + " failed (" + std::to_string(*exitCode) + "): " + trimmed;
}

}  // namespace

std::string DefaultsExecutorError::errorDescription(
    std::optional<pelm::PelmLanguage> language) const {
    switch (case_) {
        case Case::invalidIdentifier:
            return pelm::pelmText(
                "Rejected invalid defaults domain or key: '" + first_ + "'.",
                "Geçersiz defaults alanı veya anahtarı reddedildi: '" + first_ + "'.", std::nullopt,
                language);
        case Case::disallowedProcess:
            return pelm::pelmText(
                "Process '" + first_ + "' is not in the Dovrel restart allowlist.",
                "'" + first_ + "' süreci Dovrel yeniden başlatma izin listesinde değil.",
                std::nullopt, language);
        case Case::invalidValue:
            return pelm::pelmText("Invalid tweak value: " + first_,
                                  "Geçersiz ayar değeri: " + first_, std::nullopt, language);
        case Case::containerPermissionDenied:
            // Only the domain is quoted; the stored key is not shown.
            return pelm::pelmText(
                "macOS protected container '" + first_ +
                    "' requires Full Disk Access. Enable Dovrel in System Settings → Privacy & "
                    "Security → Full Disk Access.",
                "macOS korumalı uygulama konteyneri ('" + first_ +
                    "') için Tam Disk Erişimi gerekiyor. Sistem Ayarları → Gizlilik ve Güvenlik → "
                    "Tam Disk Erişimi'nden Dovrel'e izin verin.",
                std::nullopt, language);
        case Case::commandFailed:
            return commandFailedText(
                first_, hasExitCode_ ? std::optional<std::int32_t>(exitCode_) : std::nullopt,
                second_);
    }
    // Reached only when case_ holds a value outside the listed enumerators; the description is
    // then empty.
    return {};
}

const char* DefaultsExecutorError::what() const noexcept {
    // errorDescription builds strings and can throw, while what() is noexcept. Any exception
    // therefore falls back to a fixed text instead of terminating the program.
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "defaults executor error";
    }
    return whatText_.c_str();
}

}  // namespace dovrel
