/*
 * Translates between three descriptions of a key: SDL's scancode, the scan code that messages
 * carry, and the virtual-key code. One table ties them together for the US layout, and the lookups
 * search it from either side. Letters follow the user's layout once SDL's video is running; before
 * that, the US codes hold. It also gives keys their display names and tells which ASCII character
 * a key types. Unknown keys give 0, nothing or an empty name.
 */
#include "platform/window/keyboard.h"

#include "platform/os/code_page.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace window {
namespace {

// One physical key, wherever the layout puts its letter.
struct place_t {
    SDL_Scancode sdl;
    scan_code_t scan;
    /// On the US layout.
    std::uint8_t key;
};

// Searches take the first match, so order matters where a value repeats: VK_OEM_102 stands twice,
// and `scan_code_of` gives 0x56 for it. The `true` marks an extended key, which is all that
// separates the keypad's Enter from the main one, both 0x1C.
constexpr place_t places[] = {
    {SDL_SCANCODE_ESCAPE, {0x01}, VK_ESCAPE},
    {SDL_SCANCODE_1, {0x02}, '1'},
    {SDL_SCANCODE_2, {0x03}, '2'},
    {SDL_SCANCODE_3, {0x04}, '3'},
    {SDL_SCANCODE_4, {0x05}, '4'},
    {SDL_SCANCODE_5, {0x06}, '5'},
    {SDL_SCANCODE_6, {0x07}, '6'},
    {SDL_SCANCODE_7, {0x08}, '7'},
    {SDL_SCANCODE_8, {0x09}, '8'},
    {SDL_SCANCODE_9, {0x0A}, '9'},
    {SDL_SCANCODE_0, {0x0B}, '0'},
    {SDL_SCANCODE_Q, {0x10}, 'Q'},
    {SDL_SCANCODE_W, {0x11}, 'W'},
    {SDL_SCANCODE_E, {0x12}, 'E'},
    {SDL_SCANCODE_R, {0x13}, 'R'},
    {SDL_SCANCODE_T, {0x14}, 'T'},
    {SDL_SCANCODE_Y, {0x15}, 'Y'},
    {SDL_SCANCODE_U, {0x16}, 'U'},
    {SDL_SCANCODE_I, {0x17}, 'I'},
    {SDL_SCANCODE_O, {0x18}, 'O'},
    {SDL_SCANCODE_P, {0x19}, 'P'},
    {SDL_SCANCODE_A, {0x1E}, 'A'},
    {SDL_SCANCODE_S, {0x1F}, 'S'},
    {SDL_SCANCODE_D, {0x20}, 'D'},
    {SDL_SCANCODE_F, {0x21}, 'F'},
    {SDL_SCANCODE_G, {0x22}, 'G'},
    {SDL_SCANCODE_H, {0x23}, 'H'},
    {SDL_SCANCODE_J, {0x24}, 'J'},
    {SDL_SCANCODE_K, {0x25}, 'K'},
    {SDL_SCANCODE_L, {0x26}, 'L'},
    {SDL_SCANCODE_Z, {0x2C}, 'Z'},
    {SDL_SCANCODE_X, {0x2D}, 'X'},
    {SDL_SCANCODE_C, {0x2E}, 'C'},
    {SDL_SCANCODE_V, {0x2F}, 'V'},
    {SDL_SCANCODE_B, {0x30}, 'B'},
    {SDL_SCANCODE_N, {0x31}, 'N'},
    {SDL_SCANCODE_M, {0x32}, 'M'},
    {SDL_SCANCODE_MINUS, {0x0C}, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, {0x0D}, VK_OEM_PLUS},
    {SDL_SCANCODE_BACKSPACE, {0x0E}, VK_BACK},
    {SDL_SCANCODE_TAB, {0x0F}, VK_TAB},
    {SDL_SCANCODE_LEFTBRACKET, {0x1A}, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1B}, VK_OEM_6},
    {SDL_SCANCODE_RETURN, {0x1C}, VK_RETURN},
    {SDL_SCANCODE_LCTRL, {0x1D}, VK_LCONTROL},
    {SDL_SCANCODE_SEMICOLON, {0x27}, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, {0x28}, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, {0x29}, VK_OEM_3},
    {SDL_SCANCODE_LSHIFT, {0x2A}, VK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, {0x2B}, VK_OEM_5},
    {SDL_SCANCODE_COMMA, {0x33}, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, {0x34}, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, {0x35}, VK_OEM_2},
    {SDL_SCANCODE_RSHIFT, {0x36}, VK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, {0x37}, VK_MULTIPLY},
    {SDL_SCANCODE_LALT, {0x38}, VK_LMENU},
    {SDL_SCANCODE_SPACE, {0x39}, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, {0x3A}, VK_CAPITAL},
    {SDL_SCANCODE_F1, {0x3B}, VK_F1},
    {SDL_SCANCODE_F2, {0x3C}, VK_F2},
    {SDL_SCANCODE_F3, {0x3D}, VK_F3},
    {SDL_SCANCODE_F4, {0x3E}, VK_F4},
    {SDL_SCANCODE_F5, {0x3F}, VK_F5},
    {SDL_SCANCODE_F6, {0x40}, VK_F6},
    {SDL_SCANCODE_F7, {0x41}, VK_F7},
    {SDL_SCANCODE_F8, {0x42}, VK_F8},
    {SDL_SCANCODE_F9, {0x43}, VK_F9},
    {SDL_SCANCODE_F10, {0x44}, VK_F10},
    {SDL_SCANCODE_PAUSE, {0x45}, VK_PAUSE},
    {SDL_SCANCODE_SCROLLLOCK, {0x46}, VK_SCROLL},
    {SDL_SCANCODE_KP_7, {0x47}, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, {0x48}, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, {0x49}, VK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, {0x4A}, VK_SUBTRACT},
    {SDL_SCANCODE_KP_4, {0x4B}, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, {0x4C}, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, {0x4D}, VK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, {0x4E}, VK_ADD},
    {SDL_SCANCODE_KP_1, {0x4F}, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, {0x50}, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, {0x51}, VK_NUMPAD3},
    {SDL_SCANCODE_KP_0, {0x52}, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, {0x53}, VK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, VK_OEM_102},
    {SDL_SCANCODE_F11, {0x57}, VK_F11},
    {SDL_SCANCODE_F12, {0x58}, VK_F12},
    {SDL_SCANCODE_INTERNATIONAL2, {0x70}, VK_KANA},
    {SDL_SCANCODE_INTERNATIONAL1, {0x73}, VK_OEM_102},
    {SDL_SCANCODE_INTERNATIONAL4, {0x79}, VK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, {0x7B}, VK_NONCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, {0x7D}, VK_OEM_8},
    {SDL_SCANCODE_KP_ENTER, {0x1C, true}, VK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, {0x1D, true}, VK_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, {0x35, true}, VK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, {0x37, true}, VK_SNAPSHOT},
    {SDL_SCANCODE_RALT, {0x38, true}, VK_RMENU},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0x45, true}, VK_NUMLOCK},
    {SDL_SCANCODE_HOME, {0x47, true}, VK_HOME},
    {SDL_SCANCODE_UP, {0x48, true}, VK_UP},
    {SDL_SCANCODE_PAGEUP, {0x49, true}, VK_PRIOR},
    {SDL_SCANCODE_LEFT, {0x4B, true}, VK_LEFT},
    {SDL_SCANCODE_RIGHT, {0x4D, true}, VK_RIGHT},
    {SDL_SCANCODE_END, {0x4F, true}, VK_END},
    {SDL_SCANCODE_DOWN, {0x50, true}, VK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, {0x51, true}, VK_NEXT},
    {SDL_SCANCODE_INSERT, {0x52, true}, VK_INSERT},
    {SDL_SCANCODE_DELETE, {0x53, true}, VK_DELETE},
    {SDL_SCANCODE_LGUI, {0x5B, true}, VK_LWIN},
    {SDL_SCANCODE_RGUI, {0x5C, true}, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, {0x5D, true}, VK_APPS},
};

// These replace SDL's own names, such as "Return" and "Left GUI". The keypad's Enter is not among
// them and so keeps the name from SDL.
constexpr std::pair<std::uint8_t, std::u16string_view> own_names[] = {
    {VK_RETURN, u"Enter"},       {VK_ESCAPE, u"Esc"},           {VK_LWIN, u"Left Super"},   {VK_RWIN, u"Right Super"},
    {VK_PRIOR, u"Page Up"},      {VK_NEXT, u"Page Down"},       {VK_CAPITAL, u"Caps Lock"}, {VK_NUMLOCK, u"Num Lock"},
    {VK_SCROLL, u"Scroll Lock"}, {VK_SNAPSHOT, u"Print Screen"}};

/// For each key, what it types without and with Shift.
constexpr std::pair<std::uint8_t, std::u16string_view> typed_characters[] = {
    {VK_BACK, u"\b\b"},       {VK_TAB, u"\t\t"},     {VK_RETURN, u"\r\r"},  {VK_NUMPADENTER, u"\r\r"},
    {VK_ESCAPE, u"\x1b\x1b"}, {VK_SPACE, u"  "},     {VK_MULTIPLY, u"**"},  {VK_ADD, u"++"},
    {VK_SUBTRACT, u"--"},     {VK_DECIMAL, u".."},   {VK_DIVIDE, u"//"},    {VK_OEM_1, u";:"},
    {VK_OEM_PLUS, u"=+"},     {VK_OEM_COMMA, u",<"}, {VK_OEM_MINUS, u"-_"}, {VK_OEM_PERIOD, u".>"},
    {VK_OEM_2, u"/?"},        {VK_OEM_3, u"`~"},     {VK_OEM_4, u"[{"},     {VK_OEM_5, u"\\|"},
    {VK_OEM_6, u"]}"},        {VK_OEM_7, u"'\""}};

// Capitals only, as virtual-key codes have it.
constexpr bool is_letter(int key) {
    return key >= 'A' && key <= 'Z';
}

template <class Test>
const place_t* find_place(Test test) {
    const auto place = std::ranges::find_if(places, test);
    return place == std::end(places) ? nullptr : place;
}

/// The capital Latin letter that the layout puts in a place, or 0.
std::uint8_t letter_in(const place_t& place) {
    // Without video the symbol is SDLK_UNKNOWN, so no place has a letter and the callers fall back
    // on the US codes. SDL's letter symbols are lower case: on a French layout the US Q place
    // gives SDLK_a, and so 'A'.
    const SDL_Keycode symbol = video_started() ? SDL_GetKeyFromScancode(place.sdl) : SDLK_UNKNOWN;
    return symbol >= SDLK_a && symbol <= SDLK_z ? static_cast<std::uint8_t>('A' + symbol - SDLK_a) : 0;
}

// Gives the code that a place has on the present layout. On a French keyboard the US M place types
// a comma. Its table key 'M' is now held by the US semicolon place, so the comma's place takes
// that one's code, VK_OEM_1.
std::uint8_t key_in(const place_t& place) {
    if (const std::uint8_t letter = letter_in(place)) {
        return letter;
    }
    // A place whose letter has moved takes the code that the move left free, so that no two keys share one.
    std::uint8_t key = place.key;
    // The freed code may itself be a letter that has moved, so the search goes on until it reaches
    // a code that is no letter. The limit of 26 steps ends it even if the layout leads in a
    // circle.
    for (int moves = 0; is_letter(key) && moves <= 'Z' - 'A'; ++moves) {
        // Compares with `letter_in`, not `key_in`, which would call itself again.
        const place_t* const holder = find_place([key](const place_t& other) { return letter_in(other) == key; });
        // No place types this letter, as on a Cyrillic layout, so the US code stays.
        if (!holder) {
            break;
        }
        key = holder->key;
    }
    return key;
}

const place_t* place_at(scan_code_t scan) {
    // The whole scan code must match, the extended mark included: 0x45 is Pause without it and Num
    // Lock with it.
    return find_place([scan](const place_t& place) { return place.scan == scan; });
}

} // namespace

std::uint8_t key_at(scan_code_t scan) {
    const place_t* const place = place_at(scan);
    return place ? key_in(*place) : 0;
}

// The reverse of `key_at`, and it follows the layout in the same way. VK_SHIFT finds the left key,
// because the table holds sided codes only. Mouse buttons have no place and give nothing.
std::optional<scan_code_t> scan_code_of(std::uint8_t key) {
    const place_t* const place = find_place([key](const place_t& each) { return key_in(each) == left_sided(key); });
    return place ? std::optional(place->scan) : std::nullopt;
}

std::u16string key_name(scan_code_t scan) {
    const place_t* const place = place_at(scan);
    if (!place) {
        return {};
    }
    const std::uint8_t key = key_in(*place);
    // Named by the code and not by what the key types: the French digit row types & where this
    // still says 1.
    if (is_letter(key) || (key >= '0' && key <= '9')) {
        return {char16_t{key}};
    }
    for (const auto& [named, name] : own_names) {
        if (named == key) {
            return std::u16string(name);
        }
    }
    // SDL names the symbol that the layout puts there. Without video it can only name the place
    // itself, as on the US layout.
    return os::from_utf8(video_started() ? SDL_GetKeyName(SDL_GetKeyFromScancode(place->sdl))
                                         : SDL_GetScancodeName(place->sdl));
}

// Gives the US code whatever the layout is, unlike `key_of_sdl_scancode`. It takes SDL's names, so
// "Return" is found. An unknown name becomes SDL_SCANCODE_UNKNOWN, which is not in the table, and
// gives 0.
std::uint8_t key_named(std::string_view name) {
    // The copy supplies the terminating null that a string_view need not have.
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(name).c_str());
    const place_t* const place = find_place([scancode](const place_t& each) { return each.sdl == scancode; });
    return place ? place->key : 0;
}

std::uint8_t key_of_sdl_scancode(int scancode) {
    const place_t* const place = find_place([scancode](const place_t& each) { return each.sdl == scancode; });
    return place ? key_in(*place) : 0;
}

// Gives the code that messages report, for which both sides of a pair are one key and the keypad's
// Enter is VK_RETURN.
std::uint8_t unsided(std::uint8_t key) {
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    case VK_NUMPADENTER: return VK_RETURN;
    default: return key;
    }
}

// Does not undo `unsided`: VK_RSHIFT becomes VK_SHIFT there, and VK_SHIFT becomes VK_LSHIFT here.
// A key that already has a side keeps it.
std::uint8_t left_sided(std::uint8_t key) {
    switch (key) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return key;
    }
}

// Follows the layout for letters only, since their codes have already moved with it; digits and
// punctuation type what a US keyboard would. Caps Lock plays no part. Keys that type nothing, such
// as the arrows, give 0.
char16_t character_of(std::uint8_t key, bool shift) {
    if (is_letter(key)) {
        return static_cast<char16_t>(shift ? key : key - 'A' + 'a');
    }
    if (key >= '0' && key <= '9') {
        // The string starts with what Shift and 0 type, so that the digit is the index: '2' picks
        // @.
        return shift ? u")!@#$%^&*("[key - '0'] : char16_t{key};
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        // Shift makes no difference on the keypad.
        return static_cast<char16_t>(key - VK_NUMPAD0 + '0');
    }
    for (const auto& [typing, characters] : typed_characters) {
        if (typing == key) {
            return characters[shift ? 1 : 0];
        }
    }
    return 0;
}

} // namespace window
