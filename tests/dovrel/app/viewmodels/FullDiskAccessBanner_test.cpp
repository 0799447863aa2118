#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

TweakSkippedItem refused(std::string tweakId, std::string domain) {
    return {std::move(tweakId), std::move(domain), "refused", true};
}

TEST(FullDiskAccessBanner, BatchesReplaceSingleRefusalsAccumulate) {
    FullDiskAccessBanner banner;
    banner.record({"com.apple.Safari"}, 1);
    banner.record({"com.apple.mail"}, 1);
    banner.record({"com.apple.Safari"}, 1);
    EXPECT_EQ(banner, (FullDiskAccessBanner{{"com.apple.Safari", "com.apple.mail"}, 1}));

    TweakChangeRecord written;
    struct Step {
        const char* name;
        TweakBatchReport report;
        FullDiskAccessBanner after;
    };
    const Step steps[] = {
        {"nothing written, nothing refused: stays",
         {},
         {{"com.apple.Safari", "com.apple.mail"}, 1}},
        {"two refused tweaks of one domain, one reported twice, and a plain failure",
         {{},
          {refused("apps.a", "com.apple.Safari"),
           refused("apps.b", "com.apple.Safari"),
           refused("apps.b", "com.apple.Safari"),
           {"dock.x", "com.apple.dock", "failed", false}},
          {}},
         {{"com.apple.Safari"}, 2}},
        {"written and nothing refused: cleared", {{written}, {}, {}}, {}},
    };
    for (const auto& step : steps) {
        banner.update(step.report);
        EXPECT_EQ(banner, step.after) << step.name;
    }
}

}  // namespace
}  // namespace dovrel
