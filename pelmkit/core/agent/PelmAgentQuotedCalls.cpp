#include "pelmkit/core/agent/PelmAgentQuotedCalls.h"

#include "pelmkit/core/agent/PelmAgentChatEngine.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace pelm {

namespace {

// JSON text inside a JSON string (a page's text inside a tool's JSON result) is read this many
// strings deep.
constexpr std::size_t kStringLevels = 4;

// What JSON allows outside strings: spacing, punctuation, numbers and true, false and null.
bool mayStandOutsideStrings(char c) {
    return std::string_view(" \t\n\r,:0123456789+-.eEtruefalsn").find(c) != std::string_view::npos;
}

// Where the object opening at each "{" of a text ends if it is JSON: brackets matched outside
// strings, with nothing between them that JSON does not allow, no deeper than the parser takes.
// The objects are measured from the last "{" to the first, each one inside another looked up
// rather than read again, and each string read once, so that a text full of braces costs about
// one reading.
class ObjectEnds {
  public:
    explicit ObjectEnds(std::string_view text) : text_(text) {
        for (std::size_t open = text.rfind('{'); open != std::string_view::npos;
             open = open == 0 ? std::string_view::npos : text.rfind('{', open - 1)) {
            spans_.emplace(open, measure(open));
        }
    }

    // One past the "}" that closes the object opening at `open`; absent when none does.
    std::optional<std::size_t> after(std::size_t open) const {
        const auto found = spans_.find(open);
        if (found == spans_.end() || !found->second) {
            return std::nullopt;
        }
        return found->second->end;
    }

  private:
    struct Span {
        std::size_t end;
        std::size_t depth;
    };

    std::optional<Span> measure(std::size_t open) {
        std::size_t arrays = 0;
        std::size_t depth = 1;
        for (std::size_t at = open + 1; at < text_.size();) {
            const char c = text_[at];
            if (c == '"') {
                const std::optional<std::size_t> end = stringEnd(at);
                if (!end) {
                    return std::nullopt;
                }
                at = *end;
                continue;
            }
            if (c == '{') {
                const std::optional<Span>& inner = spans_.at(at);
                if (!inner) {
                    return std::nullopt;
                }
                depth = std::max(depth, 1 + arrays + inner->depth);
                at = inner->end;
            } else if (c == '}') {
                return arrays == 0 ? std::optional(Span{at + 1, depth}) : std::nullopt;
            } else if (c == '[') {
                depth = std::max(depth, 1 + ++arrays);
                ++at;
            } else if (c == ']' && arrays > 0) {
                --arrays;
                ++at;
            } else if (mayStandOutsideStrings(c)) {
                ++at;
            } else {
                return std::nullopt;
            }
            if (depth > maximumOutsideJSONDepth) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // One past the quote that closes the string opening at `quote`; absent when the text ends
    // first or a control character, which JSON strings never hold, stands before it.
    std::optional<std::size_t> stringEnd(std::size_t quote) {
        const auto [found, added] = strings_.try_emplace(quote);
        if (added) {
            found->second = readString(quote);
        }
        return found->second;
    }

    std::optional<std::size_t> readString(std::size_t quote) const {
        for (std::size_t at = quote + 1; at < text_.size(); ++at) {
            const auto c = static_cast<unsigned char>(text_[at]);
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                return at + 1;
            } else if (c < 0x20) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::unordered_map<std::size_t, std::optional<Span>> spans_;
    std::unordered_map<std::size_t, std::optional<std::size_t>> strings_;
};

AnySendableValue::Object withPlainBlanks(const AnySendableValue::Object& members);

// The value with every text's spacing plain, keys included.
AnySendableValue withPlainBlanks(const AnySendableValue& value) {
    if (const std::string* text = value.asString()) {
        return AnySendableValue::string(unicode::withPlainBlanks(*text));
    }
    if (const AnySendableValue::Array* elements = value.asArray()) {
        AnySendableValue::Array plain;
        plain.reserve(elements->size());
        for (const AnySendableValue& element : *elements) {
            plain.push_back(withPlainBlanks(element));
        }
        return AnySendableValue::array(std::move(plain));
    }
    if (const AnySendableValue::Object* members = value.asObject()) {
        return AnySendableValue::object(withPlainBlanks(*members));
    }
    return value;
}

AnySendableValue::Object withPlainBlanks(const AnySendableValue::Object& members) {
    AnySendableValue::Object plain;
    for (const auto& [key, member] : members) {
        plain.emplace(unicode::withPlainBlanks(key), withPlainBlanks(member));
    }
    return plain;
}

PelmAgentToolCall comparable(const PelmAgentToolCall& call) {
    return {{},
            unicode::trimmed(unicode::withPlainBlanks(call.name)),
            withPlainBlanks(call.arguments),
            std::nullopt};
}

// An output that carried JSON text inside a JSON string ("{\"tool\":...}") as the model read it.
std::string withoutJSONEscapes(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 1 < text.size() &&
            std::string_view("\"\\/").find(text[index + 1]) != std::string_view::npos) {
            ++index;
        }
        plain += text[index];
    }
    return plain;
}

void collectCalls(std::string_view text, std::size_t levels, std::vector<PelmAgentToolCall>& calls);

void collectCallsIn(const nlohmann::json& value, std::size_t levels,
                    std::vector<PelmAgentToolCall>& calls) {
    if (value.is_string()) {
        if (levels > 0) {
            collectCalls(value.get_ref<const std::string&>(), levels - 1, calls);
        }
        return;
    }
    if (std::optional<PelmAgentToolCall> call = PelmAgentChatEngine::writtenToolCall(value)) {
        calls.push_back(comparable(*call));
    }
    if (value.is_structured()) {
        for (const nlohmann::json& member : value) {
            collectCallsIn(member, levels, calls);
        }
    }
}

// Every JSON object of the text, read where it stands, and what it holds. An object that reads
// as JSON is taken whole; the braces inside it are its own.
void collectCalls(std::string_view text, std::size_t levels,
                  std::vector<PelmAgentToolCall>& calls) {
    if (text.find('{') == std::string_view::npos) {
        return;
    }
    // A page may space JSON with no-break spaces, which the model reads as blanks.
    const std::string plain = unicode::withPlainBlanks(text);
    const ObjectEnds ends(plain);
    for (std::size_t open = plain.find('{'); open != std::string::npos;) {
        std::size_t next = open + 1;
        if (const std::optional<std::size_t> end = ends.after(open)) {
            const nlohmann::json object =
                parseOutsideJSON(std::string_view(plain).substr(open, *end - open));
            if (object.is_object()) {
                collectCallsIn(object, levels, calls);
                next = *end;
            }
        }
        open = plain.find('{', next);
    }
}

}  // namespace

void PelmAgentQuotedCalls::noteToolOutput(std::string_view output) {
    collectCalls(output, kStringLevels, calls_);
    // JSON text of a string whose surrounding JSON was cut short (a long output ends in a mark),
    // so that no string holds it.
    if (output.find("\\\"") != std::string_view::npos) {
        collectCalls(withoutJSONEscapes(output), kStringLevels, calls_);
    }
}

bool PelmAgentQuotedCalls::contains(const PelmAgentToolCall& call) const {
    const PelmAgentToolCall wanted = comparable(call);
    return std::any_of(calls_.begin(), calls_.end(), [&](const PelmAgentToolCall& quoted) {
        return quoted.name == wanted.name && quoted.arguments == wanted.arguments;
    });
}

}  // namespace pelm
