#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// What every error text that may quote a server's words is passed through before it reaches the
// user's screen or a report: each of `secrets` (keys, tokens, codes a request carried) is
// replaced by "[hidden]" wherever it stands, as written, percent-encoded (all of it or some of
// its characters, as in an address a server echoes), with its "/" escaped as "\/" (as some JSON
// writers do) and as a JSON string writes it ("\n" for a line break, and so on), and so is
// whatever follows the word Bearer (any letter case, then white space), which is how a server
// that echoes a request's Authorization line shows a credential nobody told us about. Secrets that
// are empty or not UTF-8 are skipped.
std::string withSecretsHidden(std::string_view text, const std::vector<std::string>& secrets);

}  // namespace pelm
