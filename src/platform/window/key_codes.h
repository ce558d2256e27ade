/*
 * Names the keys and mouse buttons by one-byte numbers, so that any code can index the feed's
 * 256-bit sets. Letters are capitals only: 'a' is 0x61, which here means VK_NUMPAD1. Some ranges
 * and neighbours matter to the code that uses them, so the numbers cannot be rearranged.
 */
#pragma once

#include <cstdint>

// Virtual-key codes. Key configurations and scripts store these numbers. The digit and letter keys have the codes
// of '0' to '9' and 'A' to 'Z'.

inline constexpr std::uint8_t VK_LBUTTON = 0x01;
inline constexpr std::uint8_t VK_RBUTTON = 0x02;
// Lies between the mouse buttons' codes, so those cannot be tested as one range.
inline constexpr std::uint8_t VK_CANCEL = 0x03;
inline constexpr std::uint8_t VK_MBUTTON = 0x04;
inline constexpr std::uint8_t VK_XBUTTON1 = 0x05;
inline constexpr std::uint8_t VK_XBUTTON2 = 0x06;
inline constexpr std::uint8_t VK_BACK = 0x08;
inline constexpr std::uint8_t VK_TAB = 0x09;
inline constexpr std::uint8_t VK_CLEAR = 0x0C;
inline constexpr std::uint8_t VK_RETURN = 0x0D;
// The three unsided modifiers are used in messages and queries. The feed records the sided codes
// instead, and turns an unsided one into the left key.
inline constexpr std::uint8_t VK_SHIFT = 0x10;
inline constexpr std::uint8_t VK_CONTROL = 0x11;
// This is the Alt key.
inline constexpr std::uint8_t VK_MENU = 0x12;
inline constexpr std::uint8_t VK_PAUSE = 0x13;
inline constexpr std::uint8_t VK_CAPITAL = 0x14;
inline constexpr std::uint8_t VK_KANA = 0x15;
inline constexpr std::uint8_t VK_KANJI = 0x19;
inline constexpr std::uint8_t VK_ESCAPE = 0x1B;
inline constexpr std::uint8_t VK_CONVERT = 0x1C;
inline constexpr std::uint8_t VK_NONCONVERT = 0x1D;
inline constexpr std::uint8_t VK_ACCEPT = 0x1E;
inline constexpr std::uint8_t VK_MODECHANGE = 0x1F;
inline constexpr std::uint8_t VK_SPACE = 0x20;
// Page Up, with Page Down as VK_NEXT.
inline constexpr std::uint8_t VK_PRIOR = 0x21;
inline constexpr std::uint8_t VK_NEXT = 0x22;
inline constexpr std::uint8_t VK_END = 0x23;
inline constexpr std::uint8_t VK_HOME = 0x24;
inline constexpr std::uint8_t VK_LEFT = 0x25;
inline constexpr std::uint8_t VK_UP = 0x26;
inline constexpr std::uint8_t VK_RIGHT = 0x27;
inline constexpr std::uint8_t VK_DOWN = 0x28;
inline constexpr std::uint8_t VK_SNAPSHOT = 0x2C;
// Equals the character '-', as VK_DELETE equals '.': a code must go through `character_of` before
// it is used as text.
inline constexpr std::uint8_t VK_INSERT = 0x2D;
inline constexpr std::uint8_t VK_DELETE = 0x2E;
inline constexpr std::uint8_t VK_LWIN = 0x5B;
inline constexpr std::uint8_t VK_RWIN = 0x5C;
inline constexpr std::uint8_t VK_APPS = 0x5D;
inline constexpr std::uint8_t VK_SLEEP = 0x5F;

// The ten keypad digits must stay in sequence, because `character_of` subtracts this code:
// VK_NUMPAD7 gives 0x67 - 0x60 = 7. They differ from the digit row, whose codes are '0' to '9'.
inline constexpr std::uint8_t VK_NUMPAD0 = 0x60;
inline constexpr std::uint8_t VK_NUMPAD1 = 0x61;
inline constexpr std::uint8_t VK_NUMPAD2 = 0x62;
inline constexpr std::uint8_t VK_NUMPAD3 = 0x63;
inline constexpr std::uint8_t VK_NUMPAD4 = 0x64;
inline constexpr std::uint8_t VK_NUMPAD5 = 0x65;
inline constexpr std::uint8_t VK_NUMPAD6 = 0x66;
inline constexpr std::uint8_t VK_NUMPAD7 = 0x67;
inline constexpr std::uint8_t VK_NUMPAD8 = 0x68;
inline constexpr std::uint8_t VK_NUMPAD9 = 0x69;
inline constexpr std::uint8_t VK_MULTIPLY = 0x6A;
// The keypad's plus; the main block's key for = and + is VK_OEM_PLUS.
inline constexpr std::uint8_t VK_ADD = 0x6B;
inline constexpr std::uint8_t VK_SEPARATOR = 0x6C;
inline constexpr std::uint8_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint8_t VK_DECIMAL = 0x6E;
inline constexpr std::uint8_t VK_DIVIDE = 0x6F;
/// Messages report the keypad's Enter as an extended VK_RETURN; the input layer gives it this code.
inline constexpr std::uint8_t VK_NUMPADENTER = 0xC3;

inline constexpr std::uint8_t VK_F1 = 0x70;
inline constexpr std::uint8_t VK_F2 = 0x71;
inline constexpr std::uint8_t VK_F3 = 0x72;
inline constexpr std::uint8_t VK_F4 = 0x73;
inline constexpr std::uint8_t VK_F5 = 0x74;
inline constexpr std::uint8_t VK_F6 = 0x75;
inline constexpr std::uint8_t VK_F7 = 0x76;
inline constexpr std::uint8_t VK_F8 = 0x77;
inline constexpr std::uint8_t VK_F9 = 0x78;
inline constexpr std::uint8_t VK_F10 = 0x79;
inline constexpr std::uint8_t VK_F11 = 0x7A;
inline constexpr std::uint8_t VK_F12 = 0x7B;
inline constexpr std::uint8_t VK_F13 = 0x7C;
// The codes from VK_F13 run on without a gap: 0x7C + 11 = 0x87.
inline constexpr std::uint8_t VK_F24 = 0x87;

inline constexpr std::uint8_t VK_NUMLOCK = 0x90;
inline constexpr std::uint8_t VK_SCROLL = 0x91;
// Each right key must directly follow its left one, because `is_down` adds 1 to the left code to
// find the other side. Alt is the pair 0xA4 and 0xA5.
inline constexpr std::uint8_t VK_LSHIFT = 0xA0;
inline constexpr std::uint8_t VK_RSHIFT = 0xA1;
inline constexpr std::uint8_t VK_LCONTROL = 0xA2;
inline constexpr std::uint8_t VK_RCONTROL = 0xA3;
inline constexpr std::uint8_t VK_LMENU = 0xA4;
inline constexpr std::uint8_t VK_RMENU = 0xA5;

// Punctuation, whose meaning depends on the keyboard layout.
inline constexpr std::uint8_t VK_OEM_1 = 0xBA;
// Named after its shifted character; on the US layout it types = without Shift.
inline constexpr std::uint8_t VK_OEM_PLUS = 0xBB;
inline constexpr std::uint8_t VK_OEM_COMMA = 0xBC;
inline constexpr std::uint8_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint8_t VK_OEM_PERIOD = 0xBE;
inline constexpr std::uint8_t VK_OEM_2 = 0xBF;
inline constexpr std::uint8_t VK_OEM_3 = 0xC0;
inline constexpr std::uint8_t VK_OEM_4 = 0xDB;
inline constexpr std::uint8_t VK_OEM_5 = 0xDC;
inline constexpr std::uint8_t VK_OEM_6 = 0xDD;
inline constexpr std::uint8_t VK_OEM_7 = 0xDE;
inline constexpr std::uint8_t VK_OEM_8 = 0xDF;
// Belongs to the extra key that ISO keyboards have beside the left Shift. The table of places
// gives it to one Japanese key as well.
inline constexpr std::uint8_t VK_OEM_102 = 0xE2;
inline constexpr std::uint8_t VK_OEM_CLEAR = 0xFE;
