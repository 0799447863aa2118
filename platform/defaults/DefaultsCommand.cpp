/*
 * Implements a command-line `defaults` tool over a PreferenceStore. run strips any leading
 * -currentHost flags, picks the subcommand and dispatches to read, export, write or delete. Each
 * of these checks its argument count and the domain's protection before it touches the store.
 * Values are built as libplist nodes, either from type flags or from old-style property-list text.
 * Every change goes through modifyDomain, which hands an edit callback to the store and turns the
 * store's failures into messages. Any CommandFailure or std::system_error thrown along the way is
 * caught in run, printed to the error stream, and yields status 1.
 */
#include "platform/defaults/DefaultsCommand.h"

#include "platform/defaults/OldStylePlist.h"
#include "platform/defaults/PlistDescription.h"
#include "platform/defaults/PlistDictionaryEntries.h"
#include "platform/prefstore/ProtectedContainers.h"
#include "pelmkit/core/files/PelmFileLock.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

// Exit statuses returned by run and the subcommands.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;

// Ends the command with its text on standard error and status 1.
class CommandFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failUsage(const std::string& command) {
    throw CommandFailure("defaults: wrong arguments for \"" + command +
                         "\"; \"defaults help\" shows the usage.");
}

// Shared suffix for value, parse and save failures.
const std::string kNotChanged = "\nDefaults have not been changed.";

// Only these flags take exactly one following value. -array and -dict are handled in writeValue,
// so inside an element list parseElement treats them as plain text.
bool isScalarTypeFlag(const std::string& flag) {
    return flag == "-string" || flag == "-int" || flag == "-integer" || flag == "-float" ||
           flag == "-bool" || flag == "-boolean";
}

// ASCII-only lowering, so the boolean words match in any case regardless of locale; bytes outside
// A–Z pass through unchanged.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

[[noreturn]] void failValue(const std::string& flag, const std::string& text) {
    throw CommandFailure("Invalid value (" + text + ") for " + flag + "." + kNotChanged);
}

// Matching is case-insensitive: "YES" and "No" are accepted, while "y" or "on" fail with the flag
// and the text in the message.
PlistPtr parseBoolean(const std::string& flag, const std::string& text) {
    std::string lower = lowercased(text);
    if (lower == "true" || lower == "yes" || lower == "1") {
        return PlistPtr(plist_new_bool(1));
    }
    if (lower == "false" || lower == "no" || lower == "0") {
        return PlistPtr(plist_new_bool(0));
    }
    failValue(flag, text);
}

// macOS's `defaults` stores 0 for an integer it cannot read; a typo would then silently change a
// setting, so anything but a whole signed 64-bit number is refused.
PlistPtr parseInteger(const std::string& flag, const std::string& text) {
    // from_chars takes a leading minus but no plus sign or whitespace. For example, "42" gives 42;
    // "4x" stops at x, so end differs and the value is refused; an out-of-range value sets error.
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        failValue(flag, text);
    }
    return PlistPtr(plist_new_uint(static_cast<uint64_t>(value)));
}

// Partial parses and non-finite results are refused: "1.5" passes, while "1.5s", "inf" and "nan"
// fail.
PlistPtr parseReal(const std::string& flag, const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        failValue(flag, text);
    }
    return PlistPtr(plist_new_real(value));
}

// Callers pass only scalar flags, so anything that is not string, int or float is one of the two
// boolean spellings.
PlistPtr parseTypedValue(const std::string& flag, const std::string& text) {
    if (flag == "-string") {
        return PlistPtr(plist_new_string(text.c_str()));
    }
    if (flag == "-int" || flag == "-integer") {
        return parseInteger(flag, text);
    }
    if (flag == "-float") {
        return parseReal(flag, text);
    }
    return parseBoolean(flag, text);
}

// A value without a type flag: property-list text when it looks like one, otherwise a string.
PlistPtr parsePlainValue(const std::string& text) {
    // Once the text looks like a property list, a parse failure refuses the command instead of
    // storing the text as a string.
    if (!looksLikeOldStylePlist(text)) {
        return PlistPtr(plist_new_string(text.c_str()));
    }
    try {
        return parseOldStylePlist(text);
    } catch (const OldStylePlistError&) {
        throw CommandFailure("Could not parse: " + text + ".  Try single-quoting it.");
    }
}

// One element of -array, -array-add or a -dict value: a type flag with its value, or a plain value.
PlistPtr parseElement(const std::vector<std::string>& arguments, std::size_t& index) {
    // index moves past what was consumed: two for a flag and its value, one for a plain value. For
    // example, ["-int","3","x"] from 0 yields int 3 (index 2), then string "x" (index 3).
    const std::string& argument = arguments[index];
    if (isScalarTypeFlag(argument)) {
        // A trailing flag with no value is refused rather than stored as the flag's own text.
        if (index + 1 >= arguments.size()) {
            throw CommandFailure("defaults: " + argument + " needs a value." + kNotChanged);
        }
        index += 2;
        return parseTypedValue(argument, arguments[index - 1]);
    }
    ++index;
    return parsePlainValue(argument);
}

std::vector<PlistPtr> parseElements(const std::vector<std::string>& arguments, std::size_t from) {
    std::vector<PlistPtr> elements;
    // The loop has no increment; parseElement always advances index by at least one, so the loop
    // ends.
    for (std::size_t index = from; index < arguments.size();) {
        elements.push_back(parseElement(arguments, index));
    }
    return elements;
}

std::vector<std::pair<std::string, PlistPtr>> parseDictionaryPairs(
    const std::vector<std::string>& arguments, std::size_t from) {
    std::vector<std::pair<std::string, PlistPtr>> pairs;
    // Keys are taken literally and never as flags. For example, ["a","-int","1","b","x"] yields
    // a=1 and b="x".
    for (std::size_t index = from; index < arguments.size();) {
        std::string key = arguments[index++];
        if (index >= arguments.size()) {
            throw CommandFailure("defaults: key (" + key + ") has no value." + kNotChanged);
        }
        pairs.emplace_back(std::move(key), parseElement(arguments, index));
    }
    return pairs;
}

// Keys come in the order dictionaryEntries yields them; callers that need an order sort the
// result.
std::vector<std::string> dictionaryKeys(plist_t dictionary) {
    std::vector<std::string> keys;
    for (auto& [key, value] : dictionaryEntries(dictionary)) {
        keys.push_back(std::move(key));
    }
    return keys;
}

// Exports list keys in sorted order, as macOS writes property lists, so that output is stable.
PlistPtr sortedCopy(plist_t node) {
    // Recurses so that nested dictionaries are sorted too; arrays keep their element order, and
    // scalars are copied as they are.
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            PlistPtr copy(plist_new_dict());
            std::vector<std::string> keys = dictionaryKeys(node);
            std::sort(keys.begin(), keys.end());
            for (const std::string& key : keys) {
                // release hands ownership of each copied child to the new container.
                plist_dict_set_item(copy.get(), key.c_str(),
                                    sortedCopy(plist_dict_get_item(node, key.c_str())).release());
            }
            return copy;
        }
        case PLIST_ARRAY: {
            PlistPtr copy(plist_new_array());
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
                plist_array_append_item(copy.get(),
                                        sortedCopy(plist_array_get_item(node, i)).release());
            }
            return copy;
        }
        default:
            return PlistPtr(plist_copy(node));
    }
}

std::string toXml(plist_t node) {
    char* text = nullptr;
    uint32_t length = 0;
    // A null buffer is taken as an encoding failure; a returned buffer must be freed with
    // plist_to_xml_free after it is copied.
    plist_to_xml(node, &text, &length);
    if (text == nullptr) {
        throw CommandFailure("defaults: could not encode the domain as XML.");
    }
    // The explicit length means the copy does not depend on a terminator.
    std::string xml(text, length);
    plist_to_xml_free(text);
    return xml;
}

// These three codes turn a store failure into the "Could not write domain" message; other codes
// are reported with their own text.
bool isPermissionError(const std::error_code& code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
           code == std::errc::read_only_file_system;
}

// A domain's lock file that is something else than a lock file of this user: said in words
// that name it, never as the permission failure macOS reports for a protected container.
bool isLockRefusal(const std::error_code& code) {
    return code.category() == pelm::pelmLockRefusalCategory();
}

// Keeps the system_error text as it is, so the message names the lock file.
CommandFailure lockRefusal(const std::system_error& error) {
    return CommandFailure(std::string(error.what()) + "." + kNotChanged);
}

// Strips one trailing ".plist" only when something precedes it: "/a/b.plist" becomes "/a/b", while
// ".plist" alone is kept.
std::string withoutPlistSuffix(std::string path) {
    constexpr std::string_view kSuffix = ".plist";
    if (path.size() > kSuffix.size() &&
        path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        path.resize(path.size() - kSuffix.size());
    }
    return path;
}

// The array takes ownership of each element, then the dictionary takes the array and replaces any
// earlier value under the key.
void setArrayValue(plist_t dictionary, const std::string& key, std::vector<PlistPtr> elements) {
    PlistPtr array(plist_new_array());
    for (PlistPtr& element : elements) {
        plist_array_append_item(array.get(), element.release());
    }
    plist_dict_set_item(dictionary, key.c_str(), array.release());
}

}  // namespace

// The store and both streams are held by reference, so they must outlive the command.
DefaultsCommand::DefaultsCommand(PreferenceStore& store, bool fullDiskAccess, std::ostream& out,
                                 std::ostream& err)
    : store_(store), fullDiskAccess_(fullDiskAccess), out_(out), err_(err) {}

void DefaultsCommand::printUsage(std::ostream& stream) {
    stream << "Command line interface to the Dovrel preference store, in the manner of macOS's "
              "defaults\n"
              "\n"
              "syntax:  defaults [-currentHost] <subcommand>\n"
              "\n"
              "subcommands:\n"
              "  read <domain>                         shows every key of the domain\n"
              "  read <domain> <key>                   shows the value of the key\n"
              "  write <domain> <key> <value>          writes a value: property-list text such "
              "as {a=1;} or (a,b),\n"
              "                                        otherwise a string\n"
              "  write <domain> <key> -<type> <value>  writes a value of the given type\n"
              "  write <domain> <dictionary>           replaces the whole domain\n"
              "  delete <domain>                       removes the domain\n"
              "  delete <domain> <key>                 removes the key\n"
              "  export <domain> <path | ->            writes the domain as an XML property list\n"
              "  help                                  shows this text\n"
              "\n"
              "<domain> is a domain name (com.apple.dock), NSGlobalDomain (also -g), or the path "
              "of a\n"
              "property list without its \".plist\" (/Library/Preferences/com.apple.loginwindow).\n"
              "\n"
              "<type> is one of:\n"
              "  -string <text>\n"
              "  -int[eger] <whole number>\n"
              "  -float <number>\n"
              "  -bool[ean] (true | false | yes | no | 1 | 0)\n"
              "  -array <value>...       replaces the value with an array\n"
              "  -array-add <value>...   appends to an array\n"
              "  -dict <key> <value>...  replaces the value with a dictionary\n"
              "  -dict-add <key> <value>...  adds to a dictionary\n"
              "\n"
              "-currentHost reads and writes the preferences of this machine only (ByHost).\n"
              "The domains are kept in $DOVREL_PREFERENCES_DIR (default: "
              "${XDG_DATA_HOME:-~/.local/share}/Fennimor/Preferences).\n";
}

int DefaultsCommand::run(const std::vector<std::string>& arguments) {
    try {
        std::size_t index = 0;
        // Any number of leading -currentHost flags is accepted; run never clears the member, so it
        // stays set for later calls on this object.
        while (index < arguments.size() && arguments[index] == "-currentHost") {
            currentHost_ = true;
            ++index;
        }
        // -host is recognised only right after the -currentHost flags; anywhere else it would be
        // taken as the subcommand.
        if (index < arguments.size() && arguments[index] == "-host") {
            throw CommandFailure("defaults: -host is not supported; use -currentHost.");
        }
        // With no subcommand, the usage goes to the error stream with status 1, unlike help, which
        // prints to standard output with status 0.
        if (index >= arguments.size()) {
            printUsage(err_);
            return kFailure;
        }
        const std::string& command = arguments[index];
        // rest holds only the subcommand's own arguments, so each handler finds its domain at
        // index 0.
        std::vector<std::string> rest(arguments.begin() + static_cast<long>(index) + 1,
                                      arguments.end());
        if (command == "read") {
            return read(rest);
        }
        if (command == "export") {
            return exportDomain(rest);
        }
        if (command == "write") {
            return write(rest);
        }
        if (command == "delete") {
            return remove(rest);
        }
        if (command == "help" || command == "-help" || command == "--help") {
            printUsage(out_);
            return kSuccess;
        }
        err_ << "defaults: unknown subcommand \"" << command << "\".\n";
        printUsage(err_);
        return kFailure;
    } catch (const CommandFailure& failure) {
        err_ << failure.what() << "\n";
    } catch (const std::system_error& error) {
        err_ << error.what() << "\n";
    }
    return kFailure;
}

// A protected container is refused with the texts macOS prints to a process without Full Disk
// Access; both name the container path, and callers recognise the denial by either phrase.
void DefaultsCommand::checkDomain(const std::string& domain, Access access) const {
    std::optional<std::string> canonical;
    try {
        // canonicalDomain throws for a malformed name, and that is reported as a rejected domain.
        canonical = PreferenceStore::canonicalDomain(domain);
    } catch (const InvalidDomainError& error) {
        throw CommandFailure("Rejected domain (" + domain + "): " + error.what() + ".");
    }
    // An empty canonical result, Full Disk Access, or an unprotected domain each let the command
    // continue.
    if (!canonical || fullDiskAccess_ || !isProtectedContainerDomain(*canonical)) {
        return;
    }
    std::string container = containerPreferencesPath(*canonical);
    // Reading and writing fail with different texts, and both name the container path rather than
    // the domain.
    if (access == Access::reading) {
        throw CommandFailure("Could not read domain " + container + ": Operation not permitted");
    }
    throw CommandFailure("Could not write domain " + container + "; exiting");
}

// Like macOS, any write the file system refuses is "Could not write domain"; other failures (a
// full disk) say what happened instead, since callers take that phrase for a missing permission.
void DefaultsCommand::modifyDomain(const std::string& domain,
                                   const std::function<void(plist_t)>& edit) {
    try {
        // Exceptions thrown by the edit callback itself, such as a CommandFailure from appending
        // to a non-array, are not system errors and pass through unchanged.
        store_.modifyDomain(domain, currentHost_, edit);
    } catch (const DomainTooComplexError& error) {
        throw CommandFailure("Could not save domain " +
                             store_.domainPath(domain, currentHost_).string() + ": " +
                             error.what() + "." + kNotChanged);
    } catch (const std::system_error& error) {
        // Lock refusals are checked first, so they are never reported as a missing permission.
        if (isLockRefusal(error.code())) {
            throw lockRefusal(error);
        }
        std::string file = store_.domainPath(domain, currentHost_).string();
        if (isPermissionError(error.code())) {
            // The path loses ".plist" so the message reads like the protected-container denial.
            throw CommandFailure("Could not write domain " + withoutPlistSuffix(file) +
                                 "; exiting");
        }
        throw CommandFailure("Could not save domain " + file + ": " + error.code().message() +
                             kNotChanged);
    }
}

int DefaultsCommand::read(const std::vector<std::string>& arguments) {
    // One argument prints the whole domain; two print a single top-level key.
    if (arguments.empty() || arguments.size() > 2) {
        failUsage("read");
    }
    const std::string& domain = arguments[0];
    checkDomain(domain, Access::reading);
    PlistPtr dictionary = store_.readDomain(domain, currentHost_);
    if (arguments.size() == 1) {
        // A domain with no keys is reported as not existing.
        if (plist_dict_get_size(dictionary.get()) == 0) {
            throw CommandFailure("Domain " + domain + " does not exist");
        }
        out_ << describeForRead(dictionary.get()) << "\n";
        return kSuccess;
    }
    const std::string& key = arguments[1];
    plist_t value = plist_dict_get_item(dictionary.get(), key.c_str());
    if (value == nullptr) {
        throw CommandFailure("The domain/default pair of (" + domain + ", " + key +
                             ") does not exist");
    }
    out_ << describeForRead(value) << "\n";
    return kSuccess;
}

// An absent domain exports as an empty dictionary, as on macOS.
int DefaultsCommand::exportDomain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) {
        failUsage("export");
    }
    checkDomain(arguments[0], Access::reading);
    PlistPtr dictionary = store_.readDomain(arguments[0], currentHost_);
    // Sorting first keeps key order stable; "-" as the path sends the XML to standard output.
    std::string xml = toXml(sortedCopy(dictionary.get()).get());
    if (arguments[1] == "-") {
        out_ << xml;
        return kSuccess;
    }
    // trunc overwrites any existing file, and the stream state is checked after close, so a failed
    // open and a failed write are both caught.
    std::ofstream file(arguments[1], std::ios::binary | std::ios::trunc);
    file << xml;
    file.close();
    if (!file) {
        throw CommandFailure("defaults: could not write " + arguments[1] + ".");
    }
    return kSuccess;
}

int DefaultsCommand::write(const std::vector<std::string>& arguments) {
    // Two arguments replace the whole domain; three or more write one key, with the flag and
    // values passed on.
    if (arguments.size() < 2) {
        failUsage("write");
    }
    checkDomain(arguments[0], Access::writing);
    if (arguments.size() == 2) {
        replaceDomain(arguments[0], arguments[1]);
        return kSuccess;
    }
    writeValue(arguments[0], arguments[1],
               std::vector<std::string>(arguments.begin() + 2, arguments.end()));
    return kSuccess;
}

void DefaultsCommand::writeValue(const std::string& domain, const std::string& key,
                                 const std::vector<std::string>& values) {
    // values is never empty here, since write calls this only with three or more arguments.
    const std::string& flag = values[0];
    if (flag == "-array" || flag == "-array-add") {
        // Elements are parsed before modifyDomain, so a bad element fails before the domain is
        // opened.
        std::vector<PlistPtr> elements = parseElements(values, 1);
        bool append = flag == "-array-add";
        modifyDomain(domain, [&](plist_t dictionary) {
            plist_t existing = plist_dict_get_item(dictionary, key.c_str());
            // -array always replaces the value; -array-add appends to an existing array, or
            // creates one when the key is absent. For example, existing (a) with -array-add b c
            // gives (a, b, c).
            if (!append || existing == nullptr) {
                setArrayValue(dictionary, key, std::move(elements));
                return;
            }
            if (plist_get_node_type(existing) != PLIST_ARRAY) {
                throw CommandFailure("Value for key " + key +
                                     " is not an array; cannot append.  Leaving defaults "
                                     "unchanged.");
            }
            for (PlistPtr& element : elements) {
                plist_array_append_item(existing, element.release());
            }
        });
        return;
    }
    if (flag == "-dict" || flag == "-dict-add") {
        auto pairs = parseDictionaryPairs(values, 1);
        bool add = flag == "-dict-add";
        modifyDomain(domain, [&](plist_t dictionary) {
            plist_t existing = plist_dict_get_item(dictionary, key.c_str());
            // The type check runs before anything changes, so a non-dictionary value is left as it
            // is. -dict-add merges into an existing dictionary and overwrites colliding keys.
            if (add && existing != nullptr && plist_get_node_type(existing) != PLIST_DICT) {
                throw CommandFailure("Value for key " + key +
                                     " is not a dictionary; cannot add.  Leaving defaults "
                                     "unchanged.");
            }
            if (!add || existing == nullptr) {
                plist_dict_set_item(dictionary, key.c_str(), plist_new_dict());
                // Fetched again because the dictionary now holds the fresh node, which the pairs
                // are then set into.
                existing = plist_dict_get_item(dictionary, key.c_str());
            }
            for (auto& [entryKey, entryValue] : pairs) {
                plist_dict_set_item(existing, entryKey.c_str(), entryValue.release());
            }
        });
        return;
    }
    // These flags are refused outright instead of having their values stored as plain strings.
    if (flag == "-date" || flag == "-data") {
        throw CommandFailure("defaults: " + flag + " values are not supported by this defaults." +
                             kNotChanged);
    }
    PlistPtr value;
    if (isScalarTypeFlag(flag)) {
        // A scalar flag takes exactly one value, and a plain value stands alone, so "k -int 1 2"
        // or "k a b" are usage errors.
        if (values.size() != 2) {
            failUsage("write");
        }
        value = parseTypedValue(flag, values[1]);
    } else {
        if (values.size() != 1) {
            failUsage("write");
        }
        value = parsePlainValue(flag);
    }
    modifyDomain(domain, [&](plist_t dictionary) {
        plist_dict_set_item(dictionary, key.c_str(), value.release());
    });
}

void DefaultsCommand::replaceDomain(const std::string& domain, const std::string& text) {
    PlistPtr replacement;
    // Only text that starts with '{' is parsed; anything else, such as (a,b), is refused as not a
    // dictionary.
    if (text.empty() || text.front() == '{') {
        replacement = parsePlainValue(text);
    }
    if (!replacement || plist_get_node_type(replacement.get()) != PLIST_DICT) {
        throw CommandFailure("Rep argument is not a dictionary" + kNotChanged);
    }
    modifyDomain(domain, [&](plist_t dictionary) {
        // Keys are gathered before removal, so the dictionary is not changed while it is being
        // walked. Clearing first means the domain ends with exactly the replacement's keys.
        for (const std::string& key : dictionaryKeys(dictionary)) {
            plist_dict_remove_item(dictionary, key.c_str());
        }
        for (const std::string& key : dictionaryKeys(replacement.get())) {
            plist_dict_set_item(dictionary, key.c_str(),
                                plist_copy(plist_dict_get_item(replacement.get(), key.c_str())));
        }
    });
}

int DefaultsCommand::remove(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.size() > 2) {
        failUsage("delete");
    }
    const std::string& domain = arguments[0];
    checkDomain(domain, Access::writing);
    const std::string notFound = "Domain (" + domain + ") not found." + kNotChanged;
    // Removing a whole domain goes straight to the store rather than through modifyDomain, so the
    // lock and permission mapping is repeated here; other system errors are rethrown to run.
    if (arguments.size() == 1) {
        bool removed = false;
        try {
            removed = store_.removeDomain(domain, currentHost_);
        } catch (const std::system_error& error) {
            if (isLockRefusal(error.code())) {
                throw lockRefusal(error);
            }
            if (isPermissionError(error.code())) {
                throw CommandFailure(
                    "Could not write domain " +
                    withoutPlistSuffix(store_.domainPath(domain, currentHost_).string()) +
                    "; exiting");
            }
            throw;
        }
        if (!removed) {
            throw CommandFailure(notFound);
        }
        return kSuccess;
    }
    const std::string& key = arguments[1];
    bool found = false;
    bool domainEmpty = false;
    modifyDomain(domain, [&](plist_t dictionary) {
        // domainEmpty is recorded before the removal, so it describes the domain as it was found.
        found = plist_dict_get_item(dictionary, key.c_str()) != nullptr;
        domainEmpty = plist_dict_get_size(dictionary) == 0;
        if (found) {
            plist_dict_remove_item(dictionary, key.c_str());
        }
    });
    if (!found) {
        // A missing key in an empty domain reads as a missing domain; in a non-empty domain it
        // reads as a missing pair.
        throw CommandFailure(domainEmpty ? notFound
                                         : "The domain/default pair of (" + domain + ", " + key +
                                               ") does not exist");
    }
    return kSuccess;
}

}  // namespace platform
