#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The languages offered for an application's language override. The raw value is also the id;
// `systemDefault` ("default") means no override.
enum class PerAppLanguageOption { systemDefault, en, tr, de, fr, es, ja, zhHans, ar, ko, ptBR };

const std::array<PerAppLanguageOption, 11>& allPerAppLanguageOptions();
std::string_view rawValue(PerAppLanguageOption option);
// The code written into AppleLanguages; nothing for `systemDefault`.
std::optional<std::string_view> appleLanguageCode(PerAppLanguageOption option);
std::string_view labelEN(PerAppLanguageOption option);
std::string_view labelTR(PerAppLanguageOption option);

// The option that shows a stored code: an exact match without regard to case, else the first
// option whose code begins with the code's first two characters ("pt-PT" shows as pt-BR,
// "zh-Hant" as zh-Hans), else `systemDefault`. No code or a blank one is `systemDefault`.
PerAppLanguageOption perAppLanguageOptionFromRawCode(const std::optional<std::string>& code);

}  // namespace dovrel
