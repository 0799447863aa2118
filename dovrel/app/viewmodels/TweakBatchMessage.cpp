#include "dovrel/app/viewmodels/TweakBatchMessage.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <algorithm>

namespace dovrel {

std::string tweakBatchMessage(std::string_view name, const TweakBatchReport& report,
                              std::string_view alreadyActiveEN, std::string_view alreadyActiveTR,
                              bool restartRequested, pelm::PelmLanguage language) {
    const auto text = [language](const std::string& en, const std::string& tr) {
        return pelm::pelmText(en, tr, std::nullopt, language);
    };
    const std::string quoted = "'" + std::string(name) + "'";
    const auto applied = std::to_string(report.applied.size());
    const auto skipped = std::to_string(report.skipped.size());
    if (!report.applied.empty() && !report.skipped.empty()) {
        return text("Applied " + quoted + ": " + applied + " updated (" + skipped +
                        " sandboxed app tweaks need Full Disk Access).",
                    quoted + " uygulandı: " + applied + " ayar güncellendi (" + skipped +
                        " korumalı uygulama ayarı için Tam Disk Erişimi gerekli).");
    }
    if (!report.applied.empty() && restartRequested && !report.restartedTargets.empty()) {
        return text("Applied " + quoted + " (" + applied + " tweaks) & refreshed services.",
                    quoted + " uygulandı (" + applied + " ayar) ve servisler yenilendi.");
    }
    if (!report.applied.empty()) {
        return text("Applied " + quoted + " (" + applied + " tweaks updated).",
                    quoted + " uygulandı (" + applied + " ayar güncellendi).");
    }
    if (!report.skipped.empty()) {
        return text(skipped +
                        " protected app tweak(s) need Full Disk Access — open System "
                        "Settings above.",
                    skipped +
                        " korumalı uygulama ayarı için Tam Disk Erişimi gerekiyor — "
                        "yukarıdan Sistem Ayarlarını açın.");
    }
    return text(std::string(alreadyActiveEN), std::string(alreadyActiveTR));
}

std::string tweakBatchProgressText(std::size_t done, std::size_t total,
                                   pelm::PelmLanguage language) {
    const std::string at = std::to_string(std::min(done + 1, total));
    const std::string of = std::to_string(total);
    return pelm::pelmText("Applying " + at + " of " + of + "…",
                          at + "/" + of + " ayar uygulanıyor…", std::nullopt, language);
}

double tweakBatchProgressFraction(std::size_t done, std::size_t total) {
    return total == 0 ? 0.0
                      : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
}

}  // namespace dovrel
