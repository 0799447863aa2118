#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelm {

// Why a file's content is not a language pack.
class PelmLocalizationPackError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A language pack file: the translations of one language, exact ones in `strings` (keyed by a
// stable text key or by the English text) and `templates` for English texts with numbered
// placeholders "{0}", "{1}", ... whose translations may use them in any order.
struct PelmLocalizationPack {
    using TextMap = std::map<std::string, std::string>;

    // The language the pack is meant for; the loader never compares it with the one it loads.
    std::string code;
    std::string nativeName;
    std::string englishName;
    bool isRTL = false;
    TextMap strings;
    TextMap templates;

    bool operator==(const PelmLocalizationPack&) const = default;

    // Each of the six keys may be missing or null; one that holds another JSON type fails the
    // whole pack. Other keys are ignored. Throws PelmLocalizationPackError.
    static PelmLocalizationPack fromJSON(const nlohmann::json& json);
    // A flat pack: an object whose values are all strings, read as exact translations.
    static std::optional<TextMap> flatFromJSON(const nlohmann::json& json);
    // The JSON text `content` parsed; throws PelmLocalizationPackError when it is not JSON.
    static nlohmann::json parse(std::string_view content);
};

// Writes all six keys.
void to_json(nlohmann::json& json, const PelmLocalizationPack& pack);
void from_json(const nlohmann::json& json, PelmLocalizationPack& pack);

}  // namespace pelm
