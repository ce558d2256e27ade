/*
 * Checks the names shown for keys and pad buttons, including the numbered names used when nothing
 * better is known.
 */
#include "device/input/di_application.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyNames, FallBackFromTheLanguageToTheKeyboardToTheNumber) {
    EXPECT_EQ(DIApplication::GetKeyNameByVk(VK_NUMPAD0), u"NumPad0");
    EXPECT_EQ(DIApplication::GetKeyNameByVk(VK_SHIFT), u"Shift");
    EXPECT_EQ(DIApplication::GetKeyNameByVk(VK_LEFT), u"Left");
    EXPECT_EQ(DIApplication::GetKeyNameByVk(0xE9), u"VkE9");
    EXPECT_EQ(DIApplication::GetKeyName(0x001E0001, 0), u"A");
    // Bits 16 to 23 hold the scan code 6B, and bit 24, the extended flag, adds the E0.
    EXPECT_EQ(DIApplication::GetKeyName(0x016B0001, 0), u"Sc6B.E0");
    EXPECT_EQ(DIApplication::GetKeyName(0, 0), u"");
}

TEST(KeyNames, PadButtonsGoByTheirTable) {
    using names_t = DIApplication::button_names_t;
    EXPECT_EQ(DIApplication::GetButtonName(0), u"[67ff00]A[]");
    EXPECT_EQ(DIApplication::GetButtonName(12, names_t::xinput), u"12");
    // DirectInput names count from one, XInput names from zero.
    EXPECT_EQ(DIApplication::GetButtonName(12, names_t::direct_input), u"13");
    EXPECT_EQ(DIApplication::GetButtonName(-1), u"");
}

} // namespace
