#include "dovrel/app/viewmodels/StudioLiveTile.h"

#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <algorithm>

namespace dovrel {

namespace {

std::string secondaryMetric(const StudioLiveTileInputs& inputs, pelm::PelmLanguage language) {
    if (!inputs.pendingRestarts.empty()) {
        std::string names;
        for (const auto target : inputs.pendingRestarts) {
            names += (names.empty() ? "" : ", ") + std::string(displayName(target));
        }
        return pelm::pelmText("Restart " + names, names + " yenile", std::nullopt, language);
    }
    if (inputs.lastProfileNameEN) {
        return pelm::pelmText(*inputs.lastProfileNameEN,
                              inputs.lastProfileNameTR.value_or(*inputs.lastProfileNameEN),
                              std::nullopt, language);
    }
    if (inputs.snapshotCount > 0) {
        const auto count = std::to_string(inputs.snapshotCount);
        return pelm::pelmText(count + " snapshots", count + " anlık görüntü", std::nullopt,
                              language);
    }
    return std::to_string(inputs.executableTweakCount) + " tweaks";
}

}  // namespace

pelm::PelmLiveActivityTile makeStudioLiveTile(const StudioLiveTileInputs& inputs,
                                              pelm::PelmLanguage language,
                                              std::chrono::system_clock::time_point now,
                                              std::int32_t senderPID) {
    const int modifiedCount = inputs.modifiedCount.value_or(0);
    const auto modified = std::to_string(modifiedCount);
    const auto primary =
        !inputs.modifiedCount ? pelm::pelmText(LiveValuesLoading::shortEN,
                                               LiveValuesLoading::shortTR, std::nullopt, language)
        : modifiedCount > 0
            ? pelm::pelmText(modified + " modified", modified + " aktif", std::nullopt, language)
            : pelm::pelmText("Defaults", "Varsayılan", std::nullopt, language);
    const auto tone = !inputs.pendingRestarts.empty() ? pelm::PelmLiveActivityTile::Tone::warning
                      : modifiedCount > 0             ? pelm::PelmLiveActivityTile::Tone::active
                                                      : pelm::PelmLiveActivityTile::Tone::neutral;
    const double progress = static_cast<double>(modifiedCount) /
                            static_cast<double>(std::max(inputs.executableTweakCount, 1));
    return pelm::PelmLiveActivityTile::make(pelm::PelmSuiteApp::dovrel, now, senderPID, "Dovrel",
                                            "Dovrel", primary, secondaryMetric(inputs, language),
                                            progress, "slider.horizontal.2.square.on.square", tone,
                                            45);
}

}  // namespace dovrel
