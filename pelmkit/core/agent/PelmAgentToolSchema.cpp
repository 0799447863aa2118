#include "pelmkit/core/agent/PelmAgentToolSchema.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <string_view>
#include <vector>

namespace pelm {

namespace {

using Object = AnySendableValue::Object;

constexpr std::array<std::string_view, 7> kTypeNames = {"string", "number", "integer", "boolean",
                                                        "array",  "object", "null"};

const AnySendableValue* member(const Object& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

std::string numberText(double number) {
    return AnySendableValue::number(number).stringValue().value_or("?");
}

bool isWholeNumber(const AnySendableValue& value) {
    const double* number = value.asNumber();
    return number != nullptr && std::isfinite(*number) && std::trunc(*number) == *number;
}

// ---- Patterns ----

// The code points of a text: patterns and the length keywords count characters the way the
// schema's own language does, not bytes.
std::wstring codePoints(std::string_view text) {
    const std::string valid = unicode::sanitizedUTF8(text);
    std::wstring points;
    points.reserve(valid.size());
    for (std::size_t index = 0; index < valid.size();) {
        const auto lead = static_cast<unsigned char>(valid[index]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1FU
                         : length == 3 ? lead & 0x0FU
                                       : lead & 0x07U;
        for (std::size_t next = 1; next < length && index + next < valid.size(); ++next) {
            point = (point << 6U) | (static_cast<unsigned char>(valid[index + next]) & 0x3FU);
        }
        points.push_back(static_cast<wchar_t>(point));
        index += length;
    }
    return points;
}

// The pattern compiled as the ECMAScript expression a schema holds. The GNU library can run an
// expression without back-references breadth-first, in time polynomial in the text's length, so
// a pattern such as (a+)+$ cannot be made to take exponential time by the model's text; texts
// are capped as well (longestPatternCheckedText), which bounds the work with any library.
std::optional<std::wregex> compiledPattern(const std::string& pattern) {
    auto syntax = std::regex_constants::ECMAScript;
#if defined(__GLIBCXX__)
    syntax |= std::regex_constants::__polynomial;
#endif
    try {
        return std::wregex(codePoints(pattern), syntax);
    } catch (const std::regex_error&) {
        return std::nullopt;
    }
}

// ---- The schema itself ----

std::optional<std::string> subschemaProblem(const AnySendableValue& schema,
                                            const std::string& path);

std::optional<std::string> typeNamesProblem(const AnySendableValue& type, const std::string& path) {
    const auto known = [](const AnySendableValue& name) {
        const std::string* text = name.asString();
        return text != nullptr &&
               std::find(kTypeNames.begin(), kTypeNames.end(), *text) != kTypeNames.end();
    };
    const AnySendableValue::Array* list = type.asArray();
    if (known(type) ||
        (list != nullptr && !list->empty() && std::all_of(list->begin(), list->end(), known))) {
        return std::nullopt;
    }
    return "\"type\" at " + path + " must name string, number, integer, boolean, array, object " +
           "or null, or list some of them.";
}

std::optional<std::string> propertiesProblem(const AnySendableValue& properties,
                                             const std::string& path) {
    const Object* declared = properties.asObject();
    if (declared == nullptr) {
        return "\"properties\" at " + path + " must be an object of schemas.";
    }
    for (const auto& [name, schema] : *declared) {
        if (auto problem = subschemaProblem(schema, path + ".properties." + name)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> requiredProblem(const AnySendableValue& required,
                                           const std::string& path) {
    const AnySendableValue::Array* names = required.asArray();
    if (names != nullptr && std::all_of(names->begin(), names->end(), [](const auto& name) {
            return name.asString() != nullptr;
        })) {
        return std::nullopt;
    }
    return "\"required\" at " + path + " must be a list of argument names.";
}

std::optional<std::string> keywordProblem(const std::string& keyword, const AnySendableValue& value,
                                          const std::string& path) {
    static const std::vector<std::string_view> kAnnotations = {
        "title", "description", "default", "examples", "$schema", "$comment"};
    static const std::vector<std::string_view> kCounts = {"minLength", "maxLength", "minItems",
                                                          "maxItems"};
    const std::string quoted = "\"" + keyword + "\" at " + path;
    if (std::find(kAnnotations.begin(), kAnnotations.end(), keyword) != kAnnotations.end() ||
        keyword == "const") {
        return std::nullopt;
    }
    if (keyword == "type") {
        return typeNamesProblem(value, path);
    }
    if (keyword == "properties") {
        return propertiesProblem(value, path);
    }
    if (keyword == "required") {
        return requiredProblem(value, path);
    }
    if (keyword == "additionalProperties") {
        return subschemaProblem(value, path + ".additionalProperties");
    }
    if (keyword == "items") {
        if (value.asArray() != nullptr) {
            return quoted + " lists one schema per position, which the argument check does " +
                   "not understand.";
        }
        return subschemaProblem(value, path + ".items");
    }
    if (keyword == "enum") {
        return value.asArray() ? std::nullopt
                               : std::optional<std::string>(quoted + " must be a list of values.");
    }
    if (keyword == "pattern") {
        if (value.asString() == nullptr || !compiledPattern(*value.asString())) {
            return quoted + " must be a regular expression without back-references.";
        }
        return std::nullopt;
    }
    if (std::find(kCounts.begin(), kCounts.end(), keyword) != kCounts.end()) {
        return isWholeNumber(value) && *value.asNumber() >= 0
                   ? std::nullopt
                   : std::optional<std::string>(quoted + " must be a whole number of 0 or more.");
    }
    if (keyword == "minimum" || keyword == "maximum") {
        return value.asNumber() && std::isfinite(*value.asNumber())
                   ? std::nullopt
                   : std::optional<std::string>(quoted + " must be a number.");
    }
    if (keyword == "exclusiveMinimum" || keyword == "exclusiveMaximum") {
        return (value.asNumber() && std::isfinite(*value.asNumber())) || value.asBoolean()
                   ? std::nullopt
                   : std::optional<std::string>(quoted + " must be a number or a boolean.");
    }
    return "the keyword " + quoted + " is not understood by the argument check.";
}

std::optional<std::string> objectSchemaProblem(const Object& schema, const std::string& path) {
    for (const auto& [keyword, value] : schema) {
        if (auto problem = keywordProblem(keyword, value, path)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> subschemaProblem(const AnySendableValue& schema,
                                            const std::string& path) {
    if (schema.asBoolean() != nullptr) {
        return std::nullopt;
    }
    if (const Object* object = schema.asObject()) {
        return objectSchemaProblem(*object, path);
    }
    return path + " must be a schema (an object or a boolean).";
}

// ---- Arguments ----

std::optional<std::string> problemOf(const AnySendableValue& value, const Object& schema,
                                     const std::string& path);

bool hasType(const AnySendableValue& value, const std::string& type) {
    using Kind = AnySendableValue::Kind;
    if (type == "integer") {
        return isWholeNumber(value);
    }
    static const std::vector<std::pair<std::string, Kind>> kinds = {
        {"string", Kind::string}, {"number", Kind::number}, {"boolean", Kind::boolean},
        {"array", Kind::array},   {"object", Kind::object}, {"null", Kind::null}};
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [&](const auto& entry) { return entry.first == type; });
    return found != kinds.end() && value.kind() == found->second;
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
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& name) { return hasType(value, name); })) {
        return std::nullopt;
    }
    std::string expected;
    for (const std::string& name : names) {
        expected += (expected.empty() ? "" : " or ") + name;
    }
    return path + " must be " + expected + ".";
}

std::optional<double> numberMember(const Object& schema, const std::string& key) {
    const AnySendableValue* found = member(schema, key);
    return found && found->asNumber() ? std::optional<double>(*found->asNumber()) : std::nullopt;
}

bool isTrueMember(const Object& schema, const std::string& key) {
    const AnySendableValue* found = member(schema, key);
    return found && found->asBoolean() && *found->asBoolean();
}

std::optional<std::string> textProblem(const std::string& text, const Object& schema,
                                       const std::string& path) {
    const auto shortest = numberMember(schema, "minLength");
    const auto longest = numberMember(schema, "maxLength");
    const AnySendableValue* pattern = member(schema, "pattern");
    const bool hasPattern = pattern != nullptr && pattern->asString() != nullptr;
    // A text of megabytes is not gone through when nothing of it is checked.
    if (!shortest && !longest && !hasPattern) {
        return std::nullopt;
    }
    const std::wstring points = codePoints(text);
    if (shortest && points.size() < *shortest) {
        return path + " must be at least " + numberText(*shortest) + " characters long.";
    }
    if (longest && points.size() > *longest) {
        return path + " must be at most " + numberText(*longest) + " characters long.";
    }
    if (!hasPattern) {
        return std::nullopt;
    }
    if (points.size() > PelmAgentToolSchema::longestPatternCheckedText) {
        return path + " is too long to be checked against its pattern (at most " +
               std::to_string(PelmAgentToolSchema::longestPatternCheckedText) + " characters).";
    }
    const std::optional<std::wregex> expression = compiledPattern(*pattern->asString());
    if (!expression || !std::regex_search(points, *expression)) {
        return path + " must match the pattern " + *pattern->asString() + ".";
    }
    return std::nullopt;
}

// One bound of a number: inclusive ("minimum"), or exclusive as its own number
// ("exclusiveMinimum": 3) or as a flag on the inclusive one ("exclusiveMinimum": true).
std::optional<std::string> boundProblem(double number, const Object& schema, bool lower,
                                        const std::string& path) {
    const std::string inclusiveKey = lower ? "minimum" : "maximum";
    const std::string exclusiveKey = lower ? "exclusiveMinimum" : "exclusiveMaximum";
    const auto outside = [&](double bound, bool exclusive) {
        return lower ? (exclusive ? number <= bound : number < bound)
                     : (exclusive ? number >= bound : number > bound);
    };
    const auto words = [&](bool exclusive) {
        return lower ? (exclusive ? " must be greater than " : " must be at least ")
                     : (exclusive ? " must be less than " : " must be at most ");
    };
    if (const auto bound = numberMember(schema, inclusiveKey)) {
        const bool exclusive = isTrueMember(schema, exclusiveKey);
        if (outside(*bound, exclusive)) {
            return path + words(exclusive) + numberText(*bound) + ".";
        }
    }
    if (const auto bound = numberMember(schema, exclusiveKey); bound && outside(*bound, true)) {
        return path + words(true) + numberText(*bound) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> objectProblem(const Object& object, const Object& schema,
                                         const std::string& path) {
    const AnySendableValue* properties = member(schema, "properties");
    const Object* declared = properties ? properties->asObject() : nullptr;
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
            propertySchema = additional;
        }
        if (propertySchema == nullptr) {
            continue;
        }
        if (const bool* allowed = propertySchema->asBoolean(); allowed && !*allowed) {
            return memberPath + " is not allowed.";
        }
        if (const Object* subschema = propertySchema->asObject()) {
            if (auto problem = problemOf(value, *subschema, memberPath)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> arrayProblem(const AnySendableValue::Array& elements,
                                        const Object& schema, const std::string& path) {
    if (const auto fewest = numberMember(schema, "minItems"); fewest && elements.size() < *fewest) {
        return path + " must have at least " + numberText(*fewest) + " items.";
    }
    if (const auto most = numberMember(schema, "maxItems"); most && elements.size() > *most) {
        return path + " must have at most " + numberText(*most) + " items.";
    }
    const AnySendableValue* items = member(schema, "items");
    if (items == nullptr) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const std::string elementPath = path + "[" + std::to_string(index) + "]";
        if (const bool* allowed = items->asBoolean(); allowed && !*allowed) {
            return elementPath + " is not allowed.";
        }
        if (const Object* subschema = items->asObject()) {
            if (auto problem = problemOf(elements[index], *subschema, elementPath)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> problemOf(const AnySendableValue& value, const Object& schema,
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
    if (const AnySendableValue* constant = member(schema, "const");
        constant && !(value == *constant)) {
        return path + " must be " + constant->toFoundation().dump() + ".";
    }
    if (const std::string* text = value.asString()) {
        return textProblem(*text, schema, path);
    }
    if (const double* number = value.asNumber()) {
        if (auto problem = boundProblem(*number, schema, /*lower=*/true, path)) {
            return problem;
        }
        return boundProblem(*number, schema, /*lower=*/false, path);
    }
    if (const Object* object = value.asObject()) {
        return objectProblem(*object, schema, path);
    }
    if (const AnySendableValue::Array* elements = value.asArray()) {
        return arrayProblem(*elements, schema, path);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PelmAgentToolSchema::schemaProblem(const Object& schema) {
    return objectSchemaProblem(schema, "parameters");
}

std::optional<std::string> PelmAgentToolSchema::argumentProblem(const Object& arguments,
                                                                const Object& schema) {
    if (auto problem = schemaProblem(schema)) {
        return "the tool's schema cannot be checked: " + *problem;
    }
    return problemOf(AnySendableValue::object(arguments), schema, "arguments");
}

}  // namespace pelm
