#include "pelmkit/ui/frame/PelmHotkeyDescriptor.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace pelm {

namespace {

std::uint32_t readUInt32(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number_integer()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"") + key + "\" is not an unsigned 32-bit integer", &value);
    }
    const bool negative =
        value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
    if (negative || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        throw nlohmann::json::out_of_range::create(
            406, std::string("\"") + key + "\" is outside the unsigned 32-bit range", &value);
    }
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const PelmHotkeyDescriptor& descriptor) {
    json = nlohmann::ordered_json::object();
    json["keyCode"] = descriptor.keyCode;
    json["carbonModifiers"] = descriptor.carbonModifiers;
}

void to_json(nlohmann::json& json, const PelmHotkeyDescriptor& descriptor) {
    json = {{"keyCode", descriptor.keyCode}, {"carbonModifiers", descriptor.carbonModifiers}};
}

void from_json(const nlohmann::json& json, PelmHotkeyDescriptor& descriptor) {
    descriptor.keyCode = readUInt32(json, "keyCode");
    descriptor.carbonModifiers = readUInt32(json, "carbonModifiers");
}

}  // namespace pelm
