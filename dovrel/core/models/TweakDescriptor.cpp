#include "dovrel/core/models/TweakDescriptor.h"

#include "dovrel/core/models/JsonFields.h"
#include "dovrel/core/models/ShellQuote.h"
#include "pelmkit/core/files/PelmPathNormalization.h"

#include <nlohmann/json.hpp>

#include <utility>

#include <array>
#include <filesystem>
#include <string_view>

namespace dovrel {

namespace {

struct ContainerName {
    std::string_view domain;
    std::string_view english;
    std::string_view turkish;
};

constexpr std::array<ContainerName, 8> kContainerNames = {{
    {"com.apple.mail", "Mail", "Mail"},
    {"com.apple.Safari", "Safari", "Safari"},
    {"com.apple.TextEdit", "TextEdit", "TextEdit"},
    {"com.apple.QuickTimePlayerX", "QuickTime", "QuickTime"},
    {"com.apple.archiveutility", "Archive Utility", "Arşiv İzlencesi"},
    {"com.apple.helpviewer", "Help Viewer", "Yardım"},
    {"com.apple.systempreferences", "System Settings", "Sistem Ayarları"},
    {"com.apple.Music", "Music", "Müzik"},
}};

constexpr std::string_view kManualGuideComment =
    "# Manual Terminal guide — review steps before running";

std::string withoutAppleDomainPrefix(std::string domain) {
    constexpr std::string_view kPrefix = "com.apple.";
    for (std::size_t at = domain.find(kPrefix); at != std::string::npos;
         at = domain.find(kPrefix, at)) {
        domain.erase(at, kPrefix.size());
    }
    return domain;
}

template <class Json>
TweakDescriptor readDescriptor(const Json& json) {
    using namespace json_fields;
    requireObject(json, "a tweak descriptor");
    TweakDescriptor descriptor;
    descriptor.id = requireString(json, "id");
    descriptor.category = requireMember(json, "category").template get<TweakCategory>();
    descriptor.titleEN = requireString(json, "titleEN");
    descriptor.titleTR = requireString(json, "titleTR");
    descriptor.descriptionEN = requireString(json, "descriptionEN");
    descriptor.descriptionTR = requireString(json, "descriptionTR");
    descriptor.domain = requireString(json, "domain");
    descriptor.key = requireString(json, "key");
    descriptor.useCurrentHost = requireBool(json, "useCurrentHost");
    descriptor.valueType = requireMember(json, "valueType").template get<TweakValueType>();
    descriptor.recommendedValue =
        requireMember(json, "recommendedValue").template get<TweakValue>();
    descriptor.macOSDefaultValue =
        requireMember(json, "macOSDefaultValue").template get<TweakValue>();
    descriptor.safetyLevel = requireMember(json, "safetyLevel").template get<TweakSafetyLevel>();
    descriptor.restartTarget =
        requireMember(json, "restartTarget").template get<TweakServiceTarget>();
    if (const Json* range = optionalMember(json, "numericRange")) {
        descriptor.numericRange = range->template get<TweakNumericRange>();
    }
    descriptor.guidedStepsEN = optionalString(json, "guidedStepsEN");
    descriptor.guidedStepsTR = optionalString(json, "guidedStepsTR");
    descriptor.guidedCommand = optionalString(json, "guidedCommand");
    return descriptor;
}

// The folder a path value names, in one spelling: our own home for a leading "~", "." and ".."
// resolved and no trailing slash. Nothing for a path that is not absolute after that ("~name"
// stays as written), which then only matches itself.
std::optional<std::string> comparableFolder(const std::string& path) {
    const std::optional<std::string> expanded = pelm::expandingOwnHomeTilde(path);
    if (!expanded || !std::filesystem::path(*expanded).is_absolute()) {
        return std::nullopt;
    }
    return pelm::standardizedFileLocation(*expanded);
}

}  // namespace

bool TweakDescriptor::holdsHomeFolderPath() const {
    // The same setting the executor expands before writing (ScreenshotLocation).
    return !useCurrentHost && domain == "com.apple.screencapture" && key == "location";
}

bool TweakDescriptor::valuesMatch(const TweakValue& value, const TweakValue& other) const {
    if (value.matches(other)) {
        return true;
    }
    if (!holdsHomeFolderPath()) {
        return false;
    }
    const std::optional<std::string> text = value.stringValue();
    const std::optional<std::string> otherText = other.stringValue();
    if (!text || !otherText) {
        return false;
    }
    const std::optional<std::string> folder = comparableFolder(*text);
    return folder && folder == comparableFolder(*otherText);
}

bool TweakDescriptor::requiresFullDiskAccess() const {
    if (safetyLevel == TweakSafetyLevel::guidedManual) {
        return false;
    }
    return sandboxedContainerDomains().contains(domain);
}

std::string TweakDescriptor::commandPreview(const TweakValue& value) const {
    if (safetyLevel == TweakSafetyLevel::guidedManual) {
        return guidedCommand.value_or(std::string(kManualGuideComment));
    }
    const std::string host = useCurrentHost ? "-currentHost " : "";
    const std::string location = shellQuote(domain) + " " + shellQuote(key);
    if (value.isUnset()) {
        return "defaults " + host + "delete " + location;
    }
    std::string command = "defaults " + host + "write " + location + " " +
                          value.defaultsTypeFlag().value_or("") + " " +
                          shellQuote(value.defaultsCLIArgument().value_or(""));
    if (std::optional<std::string_view> process = processName(restartTarget)) {
        command += " && killall ";
        command += *process;
    }
    return command;
}

const std::set<std::string>& TweakDescriptor::sandboxedContainerDomains() {
    static const std::set<std::string> domains = [] {
        std::set<std::string> set;
        for (const ContainerName& container : kContainerNames) {
            set.emplace(container.domain);
        }
        return set;
    }();
    return domains;
}

std::string TweakDescriptor::friendlyContainerName(const std::string& domain, bool turkish) {
    for (const ContainerName& container : kContainerNames) {
        if (container.domain == domain) {
            return std::string(turkish ? container.turkish : container.english);
        }
    }
    return withoutAppleDomainPrefix(domain);
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakDescriptor& descriptor) {
    Json built = Json::object();
    built["id"] = descriptor.id;
    built["category"] = descriptor.category;
    built["titleEN"] = descriptor.titleEN;
    built["titleTR"] = descriptor.titleTR;
    built["descriptionEN"] = descriptor.descriptionEN;
    built["descriptionTR"] = descriptor.descriptionTR;
    built["domain"] = descriptor.domain;
    built["key"] = descriptor.key;
    built["useCurrentHost"] = descriptor.useCurrentHost;
    built["valueType"] = descriptor.valueType;
    built["recommendedValue"] = descriptor.recommendedValue;
    built["macOSDefaultValue"] = descriptor.macOSDefaultValue;
    built["safetyLevel"] = descriptor.safetyLevel;
    built["restartTarget"] = descriptor.restartTarget;
    if (descriptor.numericRange) {
        built["numericRange"] = *descriptor.numericRange;
    }
    if (descriptor.guidedStepsEN) {
        built["guidedStepsEN"] = *descriptor.guidedStepsEN;
    }
    if (descriptor.guidedStepsTR) {
        built["guidedStepsTR"] = *descriptor.guidedStepsTR;
    }
    if (descriptor.guidedCommand) {
        built["guidedCommand"] = *descriptor.guidedCommand;
    }
    json = std::move(built);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakDescriptor& descriptor) {
    descriptor = readDescriptor(json);
}

template void to_json(nlohmann::json&, const TweakDescriptor&);
template void to_json(nlohmann::ordered_json&, const TweakDescriptor&);
template void from_json(const nlohmann::json&, TweakDescriptor&);
template void from_json(const nlohmann::ordered_json&, TweakDescriptor&);

}  // namespace dovrel
