/*
 * Turns a "dovrel:" URL into a TweakURLCommand. splitURL breaks the text into a scheme, a host,
 * percent-decoded path components and query items. parse then checks the scheme and, going by the
 * lower-cased host, hands the parts to studioCommand, profileCommand or categoryCommand. A
 * malformed escape, or decoded bytes that are not UTF-8, anywhere in the host, path or query
 * rejects the whole URL.
 */
#include "dovrel/core/models/TweakURLCommand.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <utility>
#include <vector>

namespace dovrel {

namespace {

// An absent value means the item had no "=" at all, which differs from an empty value such as
// "a=".
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

// The parts of a URL that the command grammar reads, split as RFC 3986 describes.
struct URLParts {
    std::string scheme;
    std::string host;  // empty when the URL has no authority
    std::vector<std::string> pathComponents;
    std::vector<QueryItem> queryItems;
};

// RFC 3986 scheme characters: a letter first, then letters, digits, "+", "-" or ".".
bool isSchemeCharacter(char character, bool first) {
    const bool letter =
        (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
    if (first) {
        return letter;
    }
    return letter || (character >= '0' && character <= '9') || character == '+' ||
           character == '-' || character == '.';
}

int hexValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

// Absent when an escape is malformed or decodes to bytes that are not UTF-8: such a URL is no URL
// the platform would hand over, so it gives no command.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            decoded += text[index];
            continue;
        }
        // An escape needs two characters after the "%". For "ab%4" the index is 2, and 2 + 2
        // reaches the size 4, so it is rejected; "%41" at index 0 passes.
        if (index + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Each escape adds one byte, e.g. "%2F" gives 2 * 16 + 15 = 47.
        decoded += static_cast<char>(high * 16 + low);
        index += 2;
    }
    // Checked only once everything is decoded, because a multi-byte character arrives as several
    // escapes that are not valid one by one.
    if (!pelm::unicode::isValidUTF8(decoded)) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<std::string> schemeOf(std::string_view url) {
    // The scheme is everything before the first colon; no colon, or a colon at the start, means no
    // scheme.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < colon; ++index) {
        if (!isSchemeCharacter(url[index], index == 0)) {
            return std::nullopt;
        }
    }
    return std::string(url.substr(0, colon));
}

// The host of an authority: without user information, port and IPv6 brackets.
std::string_view hostOfAuthority(std::string_view authority) {
    // The last "@" ends the user information, so an "@" inside it does not cut the host short.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? authority.substr(1)
                                               : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

std::optional<std::vector<std::string>> pathComponentsOf(std::string_view path) {
    std::vector<std::string> components;
    // Pieces are split on "/" before decoding, so an escaped slash stays inside its piece. Empty
    // pieces are dropped, so "/a//b/" gives a and b, and a piece that decodes to a lone "/" is
    // dropped as well.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        std::optional<std::string> decoded = percentDecoded(piece);
        if (!decoded) {
            return std::nullopt;
        }
        if (!decoded->empty() && *decoded != "/") {
            components.push_back(std::move(*decoded));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return components;
}

std::optional<std::vector<QueryItem>> queryItemsOf(std::string_view query) {
    std::vector<QueryItem> items;
    // Always yields at least one item: an empty query gives one item with an empty name and no
    // value. Only the first "=" splits, so "a=b=c" has the value "b=c", and "+" is left as it is.
    while (true) {
        const std::size_t ampersand = query.find('&');
        const std::string_view item = query.substr(0, ampersand);
        const std::size_t equals = item.find('=');
        std::optional<std::string> name = percentDecoded(item.substr(0, equals));
        if (!name) {
            return std::nullopt;
        }
        QueryItem parsed{std::move(*name), std::nullopt};
        if (equals != std::string_view::npos) {
            parsed.value = percentDecoded(item.substr(equals + 1));
            if (!parsed.value) {
                return std::nullopt;
            }
        }
        items.push_back(std::move(parsed));
        if (ampersand == std::string_view::npos) {
            break;
        }
        query.remove_prefix(ampersand + 1);
    }
    return items;
}

std::optional<URLParts> splitURL(std::string_view url) {
    std::optional<std::string> scheme = schemeOf(url);
    if (!scheme) {
        return std::nullopt;
    }
    URLParts parts;
    parts.scheme = std::move(*scheme);
    std::string_view rest = url.substr(parts.scheme.size() + 1);
    rest = rest.substr(0, rest.find('#'));

    std::optional<std::string_view> query;
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    // Without "//" there is no authority and the host stays empty, so "dovrel:profile" has the
    // path component profile, and parse treats it as the Studio.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t pathStart = rest.find('/');
        std::optional<std::string> host =
            percentDecoded(hostOfAuthority(rest.substr(0, pathStart)));
        if (!host) {
            return std::nullopt;
        }
        parts.host = std::move(*host);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    std::optional<std::vector<std::string>> components = pathComponentsOf(rest);
    if (!components) {
        return std::nullopt;
    }
    parts.pathComponents = std::move(*components);
    if (query) {
        std::optional<std::vector<QueryItem>> items = queryItemsOf(*query);
        if (!items) {
            return std::nullopt;
        }
        parts.queryItems = std::move(*items);
    }
    return parts;
}

// The first item with the name decides, even when it has no value and a later one does.
std::optional<std::string> queryValue(const URLParts& parts, std::string_view name) {
    // Names compare lower-cased and values come back trimmed; an item "id=" yields an empty
    // string, which is still a present value.
    const std::string wanted = pelm::unicode::lowercased(name);
    for (const QueryItem& item : parts.queryItems) {
        if (pelm::unicode::lowercased(item.name) == wanted) {
            if (!item.value) {
                return std::nullopt;
            }
            return pelm::unicode::trimmed(*item.value);
        }
    }
    return std::nullopt;
}

// The query item wins over the path; only the first path component is ever read.
std::optional<std::string> queryValueOrFirstComponent(const URLParts& parts,
                                                      std::string_view name) {
    // Only a missing or valueless item falls through to the path: "?id=" gives an empty answer
    // that wins over the path, while a bare "?id" falls through.
    if (std::optional<std::string> value = queryValue(parts, name)) {
        return value;
    }
    if (parts.pathComponents.empty()) {
        return std::nullopt;
    }
    return parts.pathComponents.front();
}

std::string normalised(std::string_view text) {
    return pelm::unicode::lowercased(pelm::unicode::trimmed(text));
}

TweakURLCommand studioCommand(const URLParts& parts) {
    // Only the section query item counts; the path is ignored, and a missing, valueless or blank
    // section opens the Studio with none.
    std::optional<std::string> section = queryValue(parts, "section");
    if (!section) {
        return TweakURLCommand::open();
    }
    std::string lowered = pelm::unicode::lowercased(*section);
    if (lowered.empty()) {
        return TweakURLCommand::open();
    }
    return TweakURLCommand::open(std::move(lowered));
}

std::optional<TweakURLCommand> profileCommand(const URLParts& parts) {
    std::optional<std::string> requested = queryValueOrFirstComponent(parts, "id");
    if (!requested) {
        return std::nullopt;
    }
    // Trimmed and lower-cased, so "?id=  X " asks for x; a blank result gives no command.
    std::string id = normalised(*requested);
    if (id.empty()) {
        return std::nullopt;
    }
    return TweakURLCommand::applyProfile(std::move(id));
}

std::optional<TweakURLCommand> categoryCommand(const URLParts& parts) {
    std::optional<std::string> requested = queryValueOrFirstComponent(parts, "name");
    if (!requested) {
        return std::nullopt;
    }
    // An unknown name, after trimming and lower-casing, gives no command rather than the Studio.
    if (std::optional<TweakCategory> category = tweakCategoryFromRaw(normalised(*requested))) {
        return TweakURLCommand::openCategory(*category);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TweakURLCommand> TweakURLCommand::parse(std::string_view url) {
    std::optional<URLParts> parts = splitURL(url);
    // The scheme compares lower-cased, so "DOVREL:" is accepted too.
    if (!parts || pelm::unicode::lowercased(parts->scheme) != "dovrel") {
        return std::nullopt;
    }
    const std::string host = pelm::unicode::lowercased(parts->host);
    if (host.empty() || host == "open" || host == "studio") {
        return studioCommand(*parts);
    }
    if (host == "profile") {
        return profileCommand(*parts);
    }
    if (host == "category") {
        return categoryCommand(*parts);
    }
    return std::nullopt;
}

}  // namespace dovrel
