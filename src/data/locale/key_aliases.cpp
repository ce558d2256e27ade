/*
 * Translates the name of a key into its numeric code. A name with the VK_ prefix is looked up in a
 * constant table of runs, where its position within a run gives the code; any other name has to be
 * a decimal number from end to end.
 */
#include "data/locale/key_aliases.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view prefix = "VK_";

/// Names, without their prefix and divided by spaces, of keys with consecutive codes.
struct run_t {
    std::int32_t first_code;
    std::string_view names;
};

// A new run starts where the codes skip. KANJI is the tenth name of the run at 0x10, which gives
// 0x10 + 9 = 0x19. Exactly one space must divide two names, also where a string continues on the
// next line: a missing space would merge them and lower the codes of the rest by one.
constexpr run_t runs[] = {
    {0x01, "LBUTTON RBUTTON CANCEL MBUTTON XBUTTON1 XBUTTON2"},
    {0x08, "BACK TAB"},
    {0x0C, "CLEAR RETURN"},
    {0x10, "SHIFT CONTROL MENU PAUSE CAPITAL KANA IME_ON JUNJA FINAL KANJI IME_OFF ESCAPE CONVERT NONCONVERT ACCEPT "
           "MODECHANGE"},
    {0x20, "SPACE PRIOR NEXT END HOME LEFT UP RIGHT DOWN SELECT PRINT EXECUTE SNAPSHOT INSERT DELETE HELP"},
    {0x5B, "LWIN RWIN APPS"},
    {0x5F, "SLEEP"},
    {0x60, "NUMPAD0 NUMPAD1 NUMPAD2 NUMPAD3 NUMPAD4 NUMPAD5 NUMPAD6 NUMPAD7 NUMPAD8 NUMPAD9"},
    {0x6A, "MULTIPLY ADD SEPARATOR SUBTRACT DECIMAL DIVIDE"},
    {0x70, "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 F13 F14 F15 F16 F17 F18 F19 F20 F21 F22 F23 F24"},
    {0x88, "NAVIGATION_VIEW NAVIGATION_MENU NAVIGATION_UP NAVIGATION_DOWN NAVIGATION_LEFT NAVIGATION_RIGHT "
           "NAVIGATION_ACCEPT NAVIGATION_CANCEL"},
    {0x90, "NUMLOCK SCROLL OEM_FJ_JISHO OEM_FJ_MASSHOU OEM_FJ_TOUROKU OEM_FJ_LOYA OEM_FJ_ROYA"},
    {0xA0, "LSHIFT RSHIFT LCONTROL RCONTROL LMENU RMENU"},
    {0xA6, "BROWSER_BACK BROWSER_FORWARD BROWSER_REFRESH BROWSER_STOP BROWSER_SEARCH BROWSER_FAVORITES BROWSER_HOME"},
    {0xAD, "VOLUME_MUTE VOLUME_DOWN VOLUME_UP MEDIA_NEXT_TRACK MEDIA_PREV_TRACK MEDIA_STOP MEDIA_PLAY_PAUSE"},
    {0xB4, "LAUNCH_MAIL LAUNCH_MEDIA_SELECT LAUNCH_APP1 LAUNCH_APP2"},
    {0xBA, "OEM_1 OEM_PLUS OEM_COMMA OEM_MINUS OEM_PERIOD OEM_2 OEM_3"},
    {0xC3, "GAMEPAD_A GAMEPAD_B GAMEPAD_X GAMEPAD_Y GAMEPAD_RIGHT_SHOULDER GAMEPAD_LEFT_SHOULDER GAMEPAD_LEFT_TRIGGER "
           "GAMEPAD_RIGHT_TRIGGER"},
    {0xCB, "GAMEPAD_DPAD_UP GAMEPAD_DPAD_DOWN GAMEPAD_DPAD_LEFT GAMEPAD_DPAD_RIGHT GAMEPAD_MENU GAMEPAD_VIEW"},
    {0xD1, "GAMEPAD_LEFT_THUMBSTICK_BUTTON GAMEPAD_RIGHT_THUMBSTICK_BUTTON"},
    {0xD3, "GAMEPAD_LEFT_THUMBSTICK_UP GAMEPAD_LEFT_THUMBSTICK_DOWN GAMEPAD_LEFT_THUMBSTICK_RIGHT "
           "GAMEPAD_LEFT_THUMBSTICK_LEFT"},
    {0xD7, "GAMEPAD_RIGHT_THUMBSTICK_UP GAMEPAD_RIGHT_THUMBSTICK_DOWN GAMEPAD_RIGHT_THUMBSTICK_RIGHT "
           "GAMEPAD_RIGHT_THUMBSTICK_LEFT"},
    {0xDB, "OEM_4 OEM_5 OEM_6 OEM_7 OEM_8"},
    {0xE1, "OEM_AX OEM_102 ICO_HELP ICO_00 PROCESSKEY ICO_CLEAR PACKET"},
    {0xE9, "OEM_RESET OEM_JUMP OEM_PA1 OEM_PA2 OEM_PA3 OEM_WSCTRL OEM_CUSEL OEM_ATTN OEM_FINISH OEM_COPY OEM_AUTO "
           "OEM_ENLW OEM_BACKTAB"},
    {0xF6, "ATTN CRSEL EXSEL EREOF PLAY ZOOM NONAME PA1 OEM_CLEAR"},

    // Second names.
    {0x08, "BACKSPACE"},
    {0x0D, "ENTER"},
    {0x12, "ALT"},
    {0x14, "CAPSLOCK HANGUL"},
    {0x15, "HANGEUL"},
    {0x19, "HANJA"},
    {0x21, "PGUP PGDN"},
    {0x25, "LEFTARROW UPARROW RIGHTARROW DOWNARROW"},
    {0x6A, "NUMPADSTAR NUMPADPLUS"},
    {0x6D, "NUMPADMINUS NUMPADPERIOD NUMPADSLASH"},
    {0x92, "OEM_NEC_EQUAL"},
    {0xA4, "LALT RALT"},
    {0xC3, "NUMPADENTER"},
};

// The comparison is exact, so case matters. Several names may share a code, as KANJI and HANJA do.
std::optional<std::int32_t> find_alias(std::string_view name) {
    // The binding copies the run, so the inner loop can use it up: for RBUTTON it drops LBUTTON
    // and counts from 0x01 to 0x02.
    for (auto [code, names] : runs) {
        for (; !names.empty(); ++code) {
            const std::string_view first = names.substr(0, names.find(' '));
            if (first == name) {
                return code;
            }
            // The last name has no space after it; min() then removes just the name, and the empty
            // rest ends the loop.
            names.remove_prefix(std::min(first.size() + 1, names.size()));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> parse_key_id(std::string_view name) {
    if (name.starts_with(prefix)) {
        return find_alias(name.substr(prefix.size()));
    }
    std::int32_t id = 0;
    const char* const end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, id);
    // Both tests are needed: from_chars() stops at the first foreign character, so "13x" reads 13
    // without an error but leaves stop short of end. Empty text and numbers beyond 32 bits report
    // an error.
    return error == std::errc() && stop == end ? std::optional(id) : std::nullopt;
}
