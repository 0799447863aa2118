#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sibling applications of the suite that Dovrel suggests where they reach further than its
// own settings, and whether each one is installed.
namespace dovrel {

// The area a companion works in. The raw value (also id and JSON form) is the case name.
enum class PelmSystemCompanionArea {
    performance,
    diskAndFiles,
    securityAndNetwork,
    interfaceAndInput,
    maintenance,
};

const std::array<PelmSystemCompanionArea, 5>& allPelmSystemCompanionAreas();
std::string_view rawValue(PelmSystemCompanionArea area);
// Exact and case-sensitive; absent for any other text.
std::optional<PelmSystemCompanionArea> pelmSystemCompanionAreaFromRaw(std::string_view raw);
std::string_view titleEN(PelmSystemCompanionArea area);
std::string_view titleTR(PelmSystemCompanionArea area);
// In the current interface language.
std::string title(PelmSystemCompanionArea area);

// One companion application.
struct PelmSystemCompanion {
    // The maker's web site: every companion's page, and the address used when a companion's own
    // text is not a usable address.
    static constexpr std::string_view kMakerWebsiteURLString = "https://fennimor.com";

    std::string id;    // lower-case word of the application, "vimbrel"
    std::string name;  // display name, never translated
    std::string bundleIdentifier;
    std::string appFileName;  // the bundle's file name, "Vimbrel.app"
    std::string symbolName;
    PelmSystemCompanionArea area = PelmSystemCompanionArea::performance;
    std::string taglineEN;
    std::string taglineTR;
    std::string descriptionEN;
    std::string descriptionTR;
    std::vector<TweakCategory> relatedCategories;  // where it is suggested, in the given order
    std::string websiteURLString;
    std::string accentKey;  // the accent the views tint it with: "cyan", "emerald", ...

    // Without an app file name, the bundle is the name followed by ".app".
    static PelmSystemCompanion make(std::string id, std::string name, std::string bundleIdentifier,
                                    std::optional<std::string> appFileName, std::string symbolName,
                                    PelmSystemCompanionArea area, std::string taglineEN,
                                    std::string taglineTR, std::string descriptionEN,
                                    std::string descriptionTR,
                                    std::vector<TweakCategory> relatedCategories,
                                    std::string websiteURLString, std::string accentKey);

    // websiteURLString when it is a well-formed address, else the maker's web site.
    std::string websiteURL() const;
    // In the current interface language.
    std::string tagline() const;
    std::string description() const;

    std::size_t hash() const;
    friend bool operator==(const PelmSystemCompanion&, const PelmSystemCompanion&) = default;
};

// Where a companion was found; no location means it is not installed.
struct PelmSystemCompanionStatus {
    PelmSystemCompanion companion;
    std::optional<std::filesystem::path> installedURL;

    const std::string& id() const { return companion.id; }
    bool isInstalled() const { return installedURL.has_value(); }

    friend bool operator==(const PelmSystemCompanionStatus&,
                           const PelmSystemCompanionStatus&) = default;
};

// Finds an installed companion on this machine.
class PelmAppInstallationChecking {
  public:
    virtual ~PelmAppInstallationChecking() = default;
    virtual std::optional<std::filesystem::path> installedURL(
        const PelmSystemCompanion& companion) const = 0;
};

// JSON form: all thirteen fields, required; the area and the categories as raw values.
template <pelm::PelmJSONValue Json>
void to_json(Json& json, PelmSystemCompanionArea area);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, PelmSystemCompanionArea& area);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const PelmSystemCompanion& companion);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, PelmSystemCompanion& companion);

}  // namespace dovrel

template <>
struct std::hash<dovrel::PelmSystemCompanion> {
    std::size_t operator()(const dovrel::PelmSystemCompanion& companion) const {
        return companion.hash();
    }
};
