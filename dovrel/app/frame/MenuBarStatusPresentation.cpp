#include "dovrel/app/frame/MenuBarStatusPresentation.h"

#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <string>

namespace dovrel {

MenuBarStatusPresentation MenuBarStatusPresentation::make(std::optional<int> modifiedCount,
                                                          int pendingCount,
                                                          pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return pelm::pelmText(en, tr, std::nullopt, language);
    };
    const std::string modified =
        modifiedCount ? std::to_string(*modifiedCount) : std::string(LiveValuesLoading::mark);
    MenuBarStatusPresentation presentation;
    const bool pending = pendingCount > 0;
    presentation.semibold = pending;
    presentation.amber = pending;
    presentation.isTemplate = !pending;
    presentation.accessibilityDescription = pending ? "Dovrel Pending Restart" : "Dovrel";
    presentation.title = modifiedCount.value_or(0) > 0 ? " " + modified : "";
    // The number is always the modified count; how many services wait is not shown.
    if (pending) {
        presentation.toolTip = "Dovrel · " + text("Restart pending", "Yeniden başlatma bekliyor") +
                               " (" + modified + ")";
    } else if (modifiedCount) {
        presentation.toolTip = "Dovrel · " + modified + " " +
                               text("modified tweaks", "aktif ayar") + " (\u2303\u2325T)";
    } else {
        presentation.toolTip = "Dovrel · " +
                               text(LiveValuesLoading::textEN, LiveValuesLoading::textTR) +
                               " (\u2303\u2325T)";
    }
    return presentation;
}

}  // namespace dovrel
