// How a table effect's row hands its second value on. A row may mark the value as a whole number: the stage then
// passes it as one, its fraction dropped, and a number that pops up over its point reads it as a switch for its
// larger form, which a fraction alone no longer turns on.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "effect/billboard.h"
#include "effect/classes/popup.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "interface/stage_facade.h"
#include "settings/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The popped number 42 in the damage colour, its second value 0.4 marked as a whole number.
constexpr std::int32_t whole_fraction = 0x10001780;
/// The same, its 0.4 left as it is.
constexpr std::int32_t plain_fraction = 0x10001781;
/// The same, its second value 1 marked as a whole number.
constexpr std::int32_t whole_one = 0x10001782;

class ProvingEffectValues : public cellars_fixture_t {
protected:
    ProvingEffectValues() : cellars_fixture_t("effect_values", ground_t::proving) {}

    struct popped_t {
        std::string digits;
        std::vector<float> widths;
    };

    /// Plays the row from Mira towards the cell below her, as her action would, and reads the number it popped up:
    /// its digits and the width of each digit it drew.
    popped_t pop(std::int32_t row) {
        constexpr std::int32_t overlay_group = efEffect::CPopup::overlay_group;
        const auto player = mira();
        const math::point_t below = south_of_mira();
        const Interface::effect_source_t source{player->rect, player->record()->id, 0};
        const std::vector<Interface::cell_point_t> targets{
            {static_cast<float>(below.x) + 0.5f, static_cast<float>(below.y) + 0.5f}};
        std::set<const CBillboard*> before;
        if (const CVertexMgr* batcher = CVertexMgr::Find(overlay_group)) {
            before.insert(batcher->Billboards().begin(), batcher->Billboards().end());
        }
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.action_effect(row, source, player->dir, targets, targets, nullptr, 0));
        popped_t popped;
        for (int frame = 0; frame < 60 && popped.digits.empty(); ++frame) {
            game->frames(1);
            for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
                if (const auto* number = dynamic_cast<const efEffect::CPopup*>(CEffect::TableEntry(slot))) {
                    popped.digits = number->Digits();
                }
            }
        }
        if (const CVertexMgr* batcher = CVertexMgr::Find(overlay_group)) {
            for (const CBillboard* made : batcher->Billboards()) {
                if (!before.contains(made)) {
                    popped.widths.push_back(made->initial.size.x);
                }
            }
        }
        return popped;
    }
};

TEST_F(ProvingEffectValues, ASecondValueMarkedWholeLosesItsFractionOnTheWay) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    wait_for_turn();
    const float digit = efEffect::CPopup::digit_width * static_cast<float>(settings::screen().scale);
    struct case_t {
        std::int32_t row;
        float width;
        const char* why;
    };
    for (const case_t& c : {case_t{whole_fraction, digit, "0.4 as a whole number is 0: the plain size"},
                            case_t{plain_fraction, 1.5f * digit, "0.4 as it is turns on the larger form"},
                            case_t{whole_one, 1.5f * digit, "1 as a whole number turns on the larger form"}}) {
        const popped_t popped = pop(c.row);
        EXPECT_EQ(popped.digits, "42") << c.why;
        ASSERT_EQ(popped.widths.size(), 2u) << c.why;
        for (const float width : popped.widths) {
            EXPECT_FLOAT_EQ(width, c.width) << c.why;
        }
        game->frames(10);
        shot(c.row == whole_fraction ? "plain_number" : c.row == plain_fraction ? "larger_number" : "larger_one");
        game->frames(80);
    }
}

} // namespace
} // namespace test
