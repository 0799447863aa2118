/*
 * Checks the JSON form of a localization pack: the six-key object round-trips, and missing or null
 * keys count as absent while a wrong type rejects the whole pack. It also covers flat packs,
 * objects of strings only, and parse failures. Every failure surfaces as
 * PelmLocalizationPackError.
 */
#include "pelmkit/core/localization/PelmLocalizationPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pelm {
namespace {

// An empty object decodes to a default-constructed pack.
TEST(PelmLocalizationPack, EncodesAllSixKeysAndReadsThemBack) {
    const PelmLocalizationPack pack{
        "ar", "العربية", "Arabic", true, {{"Apply", "تطبيق"}}, {{"{0} files", "{0} ملفات"}}};
    const nlohmann::json json = pack;
    EXPECT_EQ(json, nlohmann::json::parse(R"({
        "code": "ar", "nativeName": "العربية", "englishName": "Arabic", "isRTL": true,
        "strings": {"Apply": "تطبيق"}, "templates": {"{0} files": "{0} ملفات"}})"));
    EXPECT_EQ(json.get<PelmLocalizationPack>(), pack);
    EXPECT_EQ(PelmLocalizationPack::fromJSON(nlohmann::json::object()), PelmLocalizationPack{});
}

// Null counts the same as missing, unknown keys are ignored and empty translations are accepted.
// One mistyped field, or a non-object, throws PelmLocalizationPackError.
TEST(PelmLocalizationPack, MissingOrNullKeysAreAbsentAWrongTypeFailsTheWholePack) {
    struct Case {
        const char* json;
        bool decodes;
    };
    const Case cases[] = {
        {R"({"code": null, "isRTL": null, "strings": null, "extra": [1, 2]})", true},
        {R"({"strings": {"Save": ""}, "templates": {}})", true},
        {R"({"code": 7})", false},
        {R"({"isRTL": "true"})", false},
        {R"({"strings": {"Save": 1}})", false},
        {R"({"templates": ["{0}"]})", false},
        {R"(["not", "an", "object"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const nlohmann::json json = nlohmann::json::parse(c.json);
        if (c.decodes) {
            EXPECT_NO_THROW((void)PelmLocalizationPack::fromJSON(json));
        } else {
            EXPECT_THROW((void)PelmLocalizationPack::fromJSON(json), PelmLocalizationPackError);
        }
    }
}

// flatFromJSON needs an object whose values are all strings, the empty key included. A bool or a
// nested object anywhere, or a non-object, gives nullopt, so a six-key pack is not taken as flat.
TEST(PelmLocalizationPack, FlatPacksHoldOnlyStrings) {
    using TextMap = PelmLocalizationPack::TextMap;
    struct Case {
        const char* json;
        std::optional<TextMap> expected;
    };
    const Case cases[] = {
        {R"({"Save": "Speichern", "": ""})", TextMap{{"Save", "Speichern"}, {"", ""}}},
        {R"({})", TextMap{}},
        {R"({"code": "de", "isRTL": false})", std::nullopt},
        {R"({"strings": {"Save": "Speichern"}})", std::nullopt},
        {R"("Save")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(PelmLocalizationPack::flatFromJSON(nlohmann::json::parse(c.json)), c.expected);
    }
    // Truncated JSON, and input nested 100000 levels deep, both come out as the pack error.
    EXPECT_THROW((void)PelmLocalizationPack::parse("{\"Save\": "), PelmLocalizationPackError);
    EXPECT_THROW((void)PelmLocalizationPack::parse(R"({"Save": )" + std::string(100000, '[') +
                                                   std::string(100000, ']') + "}"),
                 PelmLocalizationPackError);
}

}  // namespace
}  // namespace pelm
