#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace INTERNATIONAL {

/// A language that the player can choose.
struct LanguageEntry {
    std::u16string caption;
    std::uint16_t langid = 0;

    friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
};

/// A candidate face for a font role.
struct FontEntry {
    std::string face; ///< UTF-8.
    std::int32_t weight = 400;

    friend bool operator==(const FontEntry&, const FontEntry&) = default;
};

using font_list_t = std::vector<FontEntry>;

/// The languages that dialogs and the menu bar come in.
enum class resource_language_t : std::int32_t { english, japanese, simplified_chinese, traditional_chinese };

/// The description of one language. The initial values are the built-in English one.
struct LocalizeInfo {
    std::vector<std::string> errors;      ///< Why the built-in description is in use; empty when it is not.
    std::vector<std::string> warnings;    ///< Files and entries that were passed over.
    std::vector<LanguageEntry> languages; ///< Those whose content is installed, sorted by caption.

    std::u16string caption = u"English";
    std::u16string tag = u"en-US";
    std::uint16_t langid = 1033;
    std::uint32_t lcid = 1033;
    std::uint16_t codepage = 1252;
    resource_language_t resource_language = resource_language_t::english;
    std::string clocale_ansi = "ENU_USA.1252";
    std::string clocale_utf8 = "ENU_USA.UTF8";
    std::array<bool, 2> wrap{true, true}; ///< The line-breaking switches of scenario text.
    std::u16string folder = u"lang_en-US";
    bool worddivider = true; ///< Words are divided by spaces.
    bool halfwidth = false;  ///< Menus show the half-width comma and full stop.
    bool monomessage = false;
    bool monointerfacem = false;
    bool condensedinterfacep = true;
    std::uint32_t density = 50; ///< Percent: how much one character counts in scenario messages.
    std::uint8_t charset = 0;
    std::int32_t consolesize = 14;
    float space = 1.0F / 6.0F; ///< Glyphs are drawn this share of the font height to the left of their cell.
};

/// A description with its candidate faces, best first.
struct LocalizeInfoEx : LocalizeInfo {
    font_list_t proportional;
    font_list_t condensed;
    font_list_t traditional;
    font_list_t monospace;
    font_list_t monospace_wo_anti;
    font_list_t console;
    font_list_t monostep;
};

/// Reads the lang_*.json files of the program folder and chooses a language. It never fails: see errors.
[[nodiscard]] LocalizeInfoEx load_localize_info();

/// The player's choice of a language.
[[nodiscard]] std::optional<std::uint16_t> stored_language();
bool store_language(std::uint16_t langid);

} // namespace INTERNATIONAL

/// The current language, loaded on the first call from any thread. It stays for the run, unless start-up forgets it
/// for a choice made at the first start (reset_localization).
[[nodiscard]] const INTERNATIONAL::LocalizeInfoEx& GetLocalizeInfo();

/// Gives the current language's folder to the file layer, and its code page to narrow text. Start-up does this first.
void apply_localization();

/// Forgets the language, its messages and its font sets, so that the game can start afresh in this process.
/// Nothing may still refer to any of them.
void reset_localization();
