#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Stands in a path where a language folder may go. Content and saves rely on this spelling.
inline constexpr std::u16string_view localization_point = u"@LOCALIZAE_POINT@|\\";

/// Serves files that the current language lacks. It is also the current language until another is set.
inline constexpr std::u16string_view default_language_folder = u"lang_en-US";

/// Tells the file layer the current language's folder, "lang_" and the language tag. It may be called before or after
/// mounting: the archives are indexed again when the language changes.
void SetLanguageFolder(std::u16string_view folder);
[[nodiscard]] std::u16string GetLanguageFolder();
/// The default language's folder; nothing when that is the current one.
[[nodiscard]] std::optional<std::u16string> GetFallbackLangFolder();
