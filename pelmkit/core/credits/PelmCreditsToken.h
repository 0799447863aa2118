#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// A bearer token as the credits account keeps and sends it: without white space at either end;
// absent when nothing remains or when it holds anything but visible ASCII. A blank, a control
// character or a line break inside would otherwise end up in the Authorization header line.
std::optional<std::string> normalizedAccountToken(std::string_view token);

}  // namespace pelm
