#pragma once

#include "pelmkit/core/agent/PelmAgentToolCall.h"
#include "pelmkit/core/agent/PelmAgentToolDefinition.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace pelm {

// The one-line summary of a step record: the tool name and at most two of its arguments (those
// the tool requires, in its schema's order, then the others it declares, then those the model
// added), each value at most 36 characters, and how many arguments it leaves out
// ("open(url=https://a.test, tab=new, +1 more)"). A web address keeps its scheme and its whole
// host in view and loses its path instead. A host shows and may store these lines, so no secret
// reaches them: a value is masked when its argument's name suggests a secret, when it is a
// credential (a Bearer or Basic credential, an Authorization or Cookie header line, a word
// shaped as a well-known key or token: "sk-…", "ghp_…", a JSON Web Token, "AKIA…"), when the call
// names a field the page marks as secret (then every other value of the call is masked; a
// declared argument's only when a declared argument names the field), and a URL's user
// information and the values of its query and fragment items whose names suggest a secret
// ("?api_key=…", "#access_token=…") are masked wherever it stands.
//
// The name, keys and values come from the model, so they are shown escaped: an ASCII control
// or line break as "\n" or "\u001b", a parenthesis, comma, equals sign or backslash behind a
// backslash, and outside ASCII every character but letters, marks and digits of any script
// (punctuation, symbols, separators, controls, format characters, variation selectors, and
// whatever draws as nothing) as "\ufe59". A summary stays on one line, no argument can write a
// pair of its own or end the line with a mark the run adds ("(not run)"), no invisible
// character hides part of a value, and each part (the name, a key, a value) is at most
// mostPartBytes long, its "…" included. Of a long value only the start is masked and shown: a
// summary costs time in proportion to what the model sent, or less.
//
// One summary lives for one run: it learns from the tools' outputs which snapshot references
// ("@e5") point at secret fields.
class PelmAgentStepSummary {
  public:
    // The most bytes a tool name, a key or a value takes in a summary, escapes and "…" included:
    // one letter may carry thousands of combining marks, and a summary is one line that a host
    // shows and stores. Far more than 36 characters of any script need.
    static constexpr std::size_t mostPartBytes = 512;

    // Notes the secret fields named by a page snapshot in a tool's output: element lines of a
    // password field, of a field whose value the snapshot masked, or whose label says it holds a
    // secret. A reference once secret stays so for the run: page text cannot make it harmless.
    void noteToolOutput(std::string_view output);

    // `tool`: the called tool's declaration, when it has one.
    std::string summarize(const PelmAgentToolCall& call,
                          const PelmAgentToolDefinition* tool = nullptr) const;

    // A tool name as summaries write it, which step records carry too.
    static std::string shownToolName(std::string_view name);

  private:
    // A reference the snapshots marked secret, or a target ("input[type=password]") that
    // mentions a secret.
    bool namesSecretField(const std::string& key, const std::string& value) const;

    std::set<std::string> secretReferences_;
};

}  // namespace pelm
