#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The programs with which an agent reads and operates a web page that a host shows, and two
// helpers around them. Each builder returns one self-contained JavaScript program (an immediately
// invoked function whose first statements declare its inputs as constants); run in the page, it
// gives a JSON text whose "ok" says whether it did what was asked. Running it is the host's part,
// and the host should run it in an isolated script world where its web view has one (Qt
// WebEngine's ApplicationWorld, a named world in WebKit): the programs keep their state in
// window globals and call page functions such as JSON.stringify and click, which a hostile page
// can replace in its own world but not in another.
//
// Element references ("@e3", or "@3") come from the last snapshot; a target may also be
// "text=" followed by words, or a CSS selector.
class PelmWebPageAgentBridge {
  public:
    // The interactive elements of the page (mode "all", "forms", "buttons" or "links") and its
    // text; with `diff`, only what changed since the previous snapshot of the same address.
    // A field's value is masked when its type, autocomplete hint, name, id, label (a <label>,
    // aria-labelledby, or short text just before it among its siblings), description
    // (aria-describedby), placeholder (a secret's name, or bullets) or styling says it holds a
    // secret; what such a field holds is masked in the page's text and in other elements'
    // labels too (as in extractTextScript).
    static std::string snapshotScript(int maxNodes, int maxTextChars, std::string_view mode,
                                      bool diff);
    static std::string extractTextScript(int maxChars);
    static std::string inspectTargetScript(std::string_view target);
    static std::string clickScript(std::string_view target, std::optional<std::string_view> label);
    static std::string fillScript(std::string_view target, std::string_view value,
                                  std::optional<std::string_view> label);
    // Enter or Return while an editable field has the focus sends what it holds in most chat and
    // search pages, so the program refuses it ("risky": true) unless `confirmed` says the user
    // agreed, as a host does for a risky click or fill.
    static std::string pressKeyScript(std::string_view key, bool confirmed = false);
    static std::string scrollScript(std::string_view direction, int amount);

    // The snapshot program's JSON as compact text for a language model; any other text comes
    // back unchanged.
    static std::string formatCompactSnapshot(std::string_view json);
    // Whether an action's target looks like sending, paying, ordering, deleting, blocking,
    // reporting or transferring, in English or Turkish.
    static bool isRiskyAction(std::string_view target, std::optional<std::string_view> label,
                              std::optional<std::string_view> resolvedElementText);
    // A JSON string literal, quotes included, that no input can break out of. Ill-formed UTF-8 is
    // replaced by U+FFFD.
    static std::string jsonStringLiteral(std::string_view text);
};

}  // namespace pelm
