#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

TweakSkippedItem refused(std::string tweakId, std::string domain) {
    return {std::move(tweakId), std::move(domain), "refused", true};
}

// Each refused change counts once, whatever it was refused beside: a Safari refusal and a Mail
// refusal are two things the user has to unlock, the same Safari tweak refused again is not a
// third.
TEST(FullDiskAccessBanner, SingleRefusalsCountWhatWasRefusedEachOnce) {
    struct Refusal {
        const char* domain;
        const char* item;
    };
    struct Case {
        const char* name;
        std::vector<Refusal> refusals;
        std::vector<std::string> domains;
        int count;
    };
    const Case cases[] = {
        {"one", {{"com.apple.Safari", "privacy.safari-dnt"}}, {"com.apple.Safari"}, 1},
        {"two containers",
         {{"com.apple.Safari", "privacy.safari-dnt"}, {"com.apple.mail", "apps.mail-threads"}},
         {"com.apple.Safari", "com.apple.mail"},
         2},
        {"two tweaks of one container",
         {{"com.apple.Safari", "privacy.safari-dnt"}, {"com.apple.Safari", "apps.safari-url"}},
         {"com.apple.Safari"},
         2},
        {"the same tweak refused again",
         {{"com.apple.mail", "apps.mail-threads"},
          {"com.apple.Safari", "privacy.safari-dnt"},
          {"com.apple.mail", "apps.mail-threads"}},
         {"com.apple.Safari", "com.apple.mail"},
         2},
        {"an application's overrides, refused twice",
         {{"com.example.beta", "com.example.beta"}, {"com.example.beta", "com.example.beta"}},
         {"com.example.beta"},
         1},
    };
    for (const auto& c : cases) {
        FullDiskAccessBanner banner;
        for (const auto& refusal : c.refusals) {
            banner.record(refusal.domain, refusal.item);
        }
        EXPECT_EQ(banner.blockedDomains, c.domains) << c.name;
        EXPECT_EQ(banner.skippedCount(), c.count) << c.name;
    }
}

TEST(FullDiskAccessBanner, BatchesReplaceSingleRefusalsAccumulate) {
    FullDiskAccessBanner banner;
    banner.record("com.apple.Safari", "privacy.safari-dnt");
    banner.record("com.apple.mail", "apps.mail-threads");
    const FullDiskAccessBanner refusedTwice{{"com.apple.Safari", "com.apple.mail"},
                                            {"apps.mail-threads", "privacy.safari-dnt"}};
    ASSERT_EQ(banner, refusedTwice);

    TweakChangeRecord written;
    struct Step {
        const char* name;
        TweakBatchReport report;
        FullDiskAccessBanner after;
    };
    const Step steps[] = {
        {"nothing written, nothing refused: stays", {}, refusedTwice},
        {"two refused tweaks of one domain, one reported twice, and a plain failure",
         {{},
          {refused("apps.a", "com.apple.Safari"),
           refused("apps.b", "com.apple.Safari"),
           refused("apps.b", "com.apple.Safari"),
           {"dock.x", "com.apple.dock", "failed", false}},
          {}},
         {{"com.apple.Safari"}, {"apps.a", "apps.b"}}},
        {"written and nothing refused: cleared", {{written}, {}, {}}, {}},
    };
    for (const auto& step : steps) {
        banner.update(step.report);
        EXPECT_EQ(banner, step.after) << step.name;
    }
    // After a batch, a refusal of a tweak it already counted adds its domain but not a count.
    banner.update(steps[1].report);
    banner.record("com.apple.mail", "apps.b");
    EXPECT_EQ(banner,
              (FullDiskAccessBanner{{"com.apple.Safari", "com.apple.mail"}, {"apps.a", "apps.b"}}));
}

}  // namespace
}  // namespace dovrel
