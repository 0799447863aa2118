#pragma once

#include "pelmkit/core/agent/PelmAgentToolCall.h"

#include <string_view>
#include <vector>

namespace pelm {

// The calls that the outputs of a run's tools hold written out as a model without native tools
// writes one ({"tool": ..., "arguments": {...}}): a page can put such a call before the model,
// which may then repeat it as its own. They are found wherever they stand in an output, inside
// its JSON strings too and in JSON text whose quotes the output escaped, and compared as values:
// the tool name and the arguments as JSON values, so that the order of keys, escapes, the way a
// number is written and no-break spaces in place of blanks make no call a new one.
//
// One list lives for one run.
class PelmAgentQuotedCalls {
  public:
    void noteToolOutput(std::string_view output);

    // Whether an output noted so far holds `call` (its name and arguments; the id aside).
    bool contains(const PelmAgentToolCall& call) const;

  private:
    // The calls found, their texts with plain blanks.
    std::vector<PelmAgentToolCall> calls_;
};

}  // namespace pelm
