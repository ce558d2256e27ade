/*
 * Checks the numbers and markers that pop up over a point. A popup creates its pieces in the
 * overlay group on construction, one quad per digit or one for a marker, and lives until its last
 * piece has finished. Offsets on screen are held in the pivot, measured in half-sizes of the quad,
 * so pixel distances are divided by the half-width or half-height. The tests compare these values
 * on the logical screen and again on a larger one, where sizes grow but the ratios stay.
 */
#include "effect/billboard.h"
#include "effect/classes/popup.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"
#include "settings/screen.h"

#include <gmock/gmock.h>

#include <climits>

namespace test {
namespace {

using efEffect::CPopup;

class Popup : public effect_recorder_t {
protected:
    // The sizes below are worked out on the logical screen; the recorder's own is far smaller.
    Popup() { settings::set_screen_size(settings::logical_screen); }

    // Collects the live pieces in the batcher's order, which is digit order for a number. Empty
    // slots are skipped, and the list is empty when the group has no batcher.
    static std::vector<CBillboard*> pieces() {
        std::vector<CBillboard*> found;
        if (CVertexMgr* batcher = CVertexMgr::Find(CPopup::overlay_group)) {
            for (CBillboard* made : batcher->Billboards()) {
                if (made != nullptr) {
                    found.push_back(made);
                }
            }
        }
        return found;
    }
};

TEST_F(Popup, DamageNumbersShowTheTruncatedMagnitudeDigitByDigit) {
    EffectParam param;
    param.number = 707;
    // The fraction is cut off, not rounded: 12.7 shows as 12.
    param.set_first(12.7f);
    EXPECT_FALSE(CreateEffect(param));
    const std::vector<CPopup*> made = effects_of<CPopup>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Digits(), "12");
    const std::vector<CBillboard*> digits = pieces();
    ASSERT_EQ(digits.size(), 2u);
    // 18 pixels apart about the point: the pivot moves a quad of half-width 10 by that many half-widths.
    EXPECT_FLOAT_EQ(digits[0]->initial.pivot.x, 0.9f);
    EXPECT_FLOAT_EQ(digits[1]->initial.pivot.x, -0.9f);
    // The rise is a pivot too, so 30 pixels are divided by the half-height of 14.
    EXPECT_FLOAT_EQ(digits[0]->animPivot.a.y, 30.0f / 14) << "rises 30 pixels";
    // "1" and "2" of the ten cells of the sheet.
    EXPECT_FLOAT_EQ(digits[0]->initial.uv.x, 0.1f);
    EXPECT_FLOAT_EQ(digits[1]->initial.uv.x, 0.2f);
    EXPECT_EQ(digits[0]->initial.color, CPopup::NumberColour(CPopup::damage));
    EXPECT_EQ(digits[1]->age, -CPopup::digit_lag);
    frame(0);
    // At 1.0 s the first digit is done but the second has run only 0.97 s, and the popup must wait
    // for it. The next 0.05 s passes 1.03 s.
    frame(1.0);
    EXPECT_EQ(effects_of<CPopup>().size(), 1u) << "the second digit started 0.03 s late";
    frame(0.05);
    EXPECT_TRUE(effects_of<CPopup>().empty());
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Popup, NumbersPickTheirKindAndReadTheirValue) {
    struct row_t {
        std::int32_t number;
        std::int32_t kind;
    };
    for (const row_t& row :
         {row_t{704, 0}, row_t{705, 3}, row_t{706, 0}, row_t{707, 1}, row_t{708, 2}, row_t{709, 3}, row_t{710, 4}}) {
        EffectParam param;
        param.number = row.number;
        // 704 takes its value as an integer and the other numbers take a float. The two setters
        // are kept apart so that each number gets the form it reads.
        if (row.number == 704) {
            param.set_first_int(345);
        } else {
            param.set_first(345.0f);
        }
        param.set_second_int(row.number == 708 ? 1 : 0);
        (void)CreateEffect(param);
        const std::vector<CPopup*> made = effects_of<CPopup>();
        ASSERT_EQ(made.size(), 1u) << row.number;
        EXPECT_EQ(made[0]->Kind(), row.kind) << row.number;
        EXPECT_EQ(made[0]->Digits(), "345") << row.number;
        // 708 is the one given a second value of 1, which makes the digits half as large again: 14
        // x 1.5 = 21.
        EXPECT_FLOAT_EQ(pieces().front()->initial.size.y, row.number == 708 ? 21.0f : 14.0f) << "emphasis";
        CEffect::ClearAll();
    }
    // The magnitude of INT_MIN is one more than INT_MAX and does not fit the same type, so the
    // digits must come from a wider or unsigned value.
    new CPopup({0, 0, 0}, INT_MIN, 1, false);
    EXPECT_EQ(effects_of<CPopup>().front()->Digits(), "2147483648");
}

TEST_F(Popup, MarkersSwellOverThePointAndGo) {
    for (const std::int32_t number : {702, 703}) {
        (void)CreateEffectAt(number, {1, 2, 3});
        const std::vector<CBillboard*> made = pieces();
        ASSERT_EQ(made.size(), 1u);
        // The two markers share one sheet, 702 using the left half and 703 the right.
        EXPECT_FLOAT_EQ(made[0]->initial.uv.x, number == 702 ? 0.0f : 0.5f);
        EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{1, 2, 3}));
        frame(0);
        frame(0.16);
        // 0.16 s is a fifth of 0.8 s, where the size peaks at 20 x 1.2 = 24.
        EXPECT_NEAR(made[0]->current.size.x, 24.0f, 1e-3f) << "a fifth of the way: swollen a fifth past its size";
        frame(0.7);
        EXPECT_TRUE(effects_of<CPopup>().empty()) << "gone after 0.8 s";
        CEffect::ClearAll();
    }
}

// On a back buffer of 1920 x 1080 the numbers and marks are half as large again, as the rest of the HUD is, and rise
// half as far again.
TEST_F(Popup, FollowTheScreenScale) {
    // This replaces the size set by the fixture and comes before the popup is made, because the
    // initial sizes are read with no frame in between.
    settings::set_screen_size({1920, 1080});
    new CPopup({0, 0, 0}, 12, CPopup::damage, false);
    const std::vector<CBillboard*> digits = pieces();
    ASSERT_EQ(digits.size(), 2u);
    // The scale is 1.5, so the half-sizes of 10 by 14 become 15 by 21.
    EXPECT_FLOAT_EQ(digits[0]->initial.size.x, 15.0f);
    EXPECT_FLOAT_EQ(digits[0]->initial.size.y, 21.0f);
    EXPECT_FLOAT_EQ(digits[0]->initial.pivot.x, 0.9f) << "27 pixels apart: still 0.9 half-widths of 15";
    // Distance and half-height grow alike, so 45 / 21 is the same ratio as 30 / 14 on the logical
    // screen.
    EXPECT_FLOAT_EQ(digits[0]->animPivot.a.y, 45.0f / 21) << "rises 45 pixels";
    CEffect::ClearAll();

    new CPopup({0, 0, 0}, CPopup::marker);
    const std::vector<CBillboard*> marks = pieces();
    ASSERT_EQ(marks.size(), 1u);
    frame(0);
    frame(0.16);
    // 20 x 1.5 = 30, and the swell of a fifth gives 36.
    EXPECT_NEAR(marks[0]->current.size.x, 36.0f, 1e-3f) << "30 pixels, swollen a fifth past";
}

} // namespace
} // namespace test
