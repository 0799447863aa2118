#include "pelmkit/core/agent/PelmAgentToolSchema.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelm {

namespace {

std::optional<std::string> problemOf(const AnySendableValue& value,
                                     const AnySendableValue::Object& schema,
                                     const std::string& path);

const AnySendableValue* member(const AnySendableValue::Object& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

bool hasType(const AnySendableValue& value, const std::string& type) {
    using Kind = AnySendableValue::Kind;
    if (type == "integer") {
        const double* number = value.asNumber();
        return number != nullptr && std::isfinite(*number) && std::trunc(*number) == *number;
    }
    static const std::vector<std::pair<std::string, Kind>> kinds = {
        {"string", Kind::string}, {"number", Kind::number}, {"boolean", Kind::boolean},
        {"array", Kind::array},   {"object", Kind::object}, {"null", Kind::null}};
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [&](const auto& entry) { return entry.first == type; });
    // A type name we do not know restricts nothing.
    return found == kinds.end() || value.kind() == found->second;
}

std::optional<std::string> typeProblem(const AnySendableValue& value, const AnySendableValue& type,
                                       const std::string& path) {
    std::vector<std::string> names;
    if (const std::string* name = type.asString()) {
        names.push_back(*name);
    } else if (const AnySendableValue::Array* list = type.asArray()) {
        for (const AnySendableValue& entry : *list) {
            if (const std::string* entryName = entry.asString()) {
                names.push_back(*entryName);
            }
        }
    }
    if (names.empty() || std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return hasType(value, name);
        })) {
        return std::nullopt;
    }
    std::string expected;
    for (const std::string& name : names) {
        expected += (expected.empty() ? "" : " or ") + name;
    }
    return path + " must be " + expected + ".";
}

std::optional<std::string> objectProblem(const AnySendableValue::Object& object,
                                         const AnySendableValue::Object& schema,
                                         const std::string& path) {
    const AnySendableValue* properties = member(schema, "properties");
    const AnySendableValue::Object* declared = properties ? properties->asObject() : nullptr;
    if (const AnySendableValue* required = member(schema, "required")) {
        if (const AnySendableValue::Array* names = required->asArray()) {
            for (const AnySendableValue& name : *names) {
                if (name.asString() && !object.contains(*name.asString())) {
                    return path + "." + *name.asString() + " is required.";
                }
            }
        }
    }
    const AnySendableValue* additional = member(schema, "additionalProperties");
    for (const auto& [key, value] : object) {
        const std::string memberPath = path + "." + key;
        const AnySendableValue* propertySchema = declared ? member(*declared, key) : nullptr;
        if (propertySchema == nullptr && additional != nullptr) {
            if (additional->asBoolean() && !*additional->asBoolean()) {
                return memberPath + " is not a declared argument.";
            }
            propertySchema = additional->asObject() ? additional : nullptr;
        }
        if (propertySchema != nullptr && propertySchema->asObject()) {
            if (auto problem = problemOf(value, *propertySchema->asObject(), memberPath)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> problemOf(const AnySendableValue& value,
                                     const AnySendableValue::Object& schema,
                                     const std::string& path) {
    if (const AnySendableValue* type = member(schema, "type")) {
        if (auto problem = typeProblem(value, *type, path)) {
            return problem;
        }
    }
    if (const AnySendableValue* allowed = member(schema, "enum")) {
        if (const AnySendableValue::Array* choices = allowed->asArray()) {
            if (std::find(choices->begin(), choices->end(), value) == choices->end()) {
                return path + " is not one of the allowed values.";
            }
        }
    }
    if (const AnySendableValue::Object* object = value.asObject()) {
        return objectProblem(*object, schema, path);
    }
    if (const AnySendableValue::Array* elements = value.asArray()) {
        const AnySendableValue* items = member(schema, "items");
        if (items != nullptr && items->asObject()) {
            for (std::size_t index = 0; index < elements->size(); ++index) {
                if (auto problem = problemOf((*elements)[index], *items->asObject(),
                                             path + "[" + std::to_string(index) + "]")) {
                    return problem;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PelmAgentToolSchema::argumentProblem(
    const AnySendableValue::Object& arguments, const AnySendableValue::Object& schema) {
    return problemOf(AnySendableValue::object(arguments), schema, "arguments");
}

}  // namespace pelm
