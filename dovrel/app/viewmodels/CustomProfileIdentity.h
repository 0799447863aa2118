#pragma once

#include <string>
#include <string_view>

namespace dovrel {

// The id of a new custom profile, made from its name.
namespace CustomProfileIdentity {

// The name folded as the catalog search folds it, every run of characters other than a-z and
// 0-9 one hyphen, hyphens trimmed, then cut after 20 characters (a hyphen at the cut stays).
std::string slug(std::string_view name);
// "custom-<slug>-<suffix>", or "custom-<suffix>" for an empty slug.
std::string id(std::string_view name, std::string_view suffix);
// Four lower-case hexadecimal digits from a new random UUID.
std::string randomSuffix();

}  // namespace CustomProfileIdentity

}  // namespace dovrel
