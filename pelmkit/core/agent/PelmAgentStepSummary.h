#pragma once

#include "pelmkit/core/agent/PelmAgentToolCall.h"

#include <set>
#include <string>
#include <string_view>

namespace pelm {

// The one-line summary of a step record: the tool name and at most two of its arguments, each
// value at most 36 characters. A host shows and may store these lines, so no secret reaches
// them: a value is masked when its argument's name suggests a secret, when it is a credential
// (a Bearer or Basic credential, an Authorization or Cookie header line, a word shaped as a
// well-known key or token: "sk-…", "ghp_…", a JSON Web Token, "AKIA…"), when the call names a
// field the page marks as secret (then every other value of the call is masked), and a URL's
// user information and the values of its query and fragment items whose names suggest a secret
// ("?api_key=…", "#access_token=…") are masked wherever it stands.
//
// The name, keys and values come from the model, so they are shown escaped: a control or line
// break as "\n" or "\u2028", a parenthesis or backslash behind a backslash. A summary stays on
// one line, and no argument can end it with a mark the run adds ("(not run)").
//
// One summary lives for one run: it learns from the tools' outputs which snapshot references
// ("@e5") point at secret fields.
class PelmAgentStepSummary {
  public:
    // Notes the secret fields named by a page snapshot in a tool's output: element lines of a
    // password field, of a field whose value the snapshot masked, or whose label says it holds a
    // secret. A reference once secret stays so for the run: page text cannot make it harmless.
    void noteToolOutput(std::string_view output);

    std::string summarize(const PelmAgentToolCall& call) const;

  private:
    // A reference the snapshots marked secret, or a target ("input[type=password]") that
    // mentions a secret.
    bool namesSecretField(const std::string& key, const std::string& value) const;

    std::set<std::string> secretReferences_;
};

}  // namespace pelm
