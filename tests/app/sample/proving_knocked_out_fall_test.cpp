// A foe that is only knocked out, not killed, falls inside a use on the proving ground: Mira knocks it into a post, and
// the use's general handling settles the fall as one whose body leaves without dying. The story still hears of it
// through its "kill" label, told the foe's kind and whether it is a special foe, and the body leaves without the
// removal's mark of a unit taken away. FOLGRIN_SHOTS keeps a picture once it has gone.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "effect/classes/heal.h"
#include "effect/effect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
/// The proving ground's spare copy of the rat, laid here as a rat that is only knocked out.
constexpr std::int32_t knocked_out_rat = 1015;
/// The strike that knocks its target two cells back, and a post that nothing moves.
constexpr gameid::SKILL_ID knockback = 0x10000400;
constexpr std::int32_t post = 125;
/// The script's mark of a special foe: the second side byte's bit 2, which the story's hook is told.
constexpr std::int32_t special_enemy = 2;
/// The removal's mark of a unit taken away, laid here as the heal's number so that it can be seen.
constexpr std::int32_t taken_away_singly = 31;
constexpr std::int32_t heal_effect = 281;

/// Both fall labels count what they are told.
constexpr const char* fall_labels = R"(
function labels.kill()
    SetVar("kills", GetVar("kills") + 1)
    SetVar("fallen_kind", GetVar("BtlParam"))
    SetVar("fallen_result", GetVar("BtlResult"))
end
function labels.seize()
    SetVar("seizures", GetVar("seizures") + 1)
end
)";

bool heal_in_table() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (dynamic_cast<const efEffect::CSimpleHeal*>(CEffect::TableEntry(slot)) != nullptr) {
            return true;
        }
    }
    return false;
}

class ProvingKnockedOutFall : public cellars_fixture_t {
protected:
    ProvingKnockedOutFall() : cellars_fixture_t("knocked_out_fall", ground_t::proving) {}

    [[nodiscard]] static bool open(math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    }
};

TEST_F(ProvingKnockedOutFall, AKnockedOutFoeThatFallsInAUseRunsTheKillLabel) {
    lay_proving_table("btUnit", [](std::string& text) {
        const std::string row =
            R"({"id": 1015, "kind": 1, "appearance": 101, "size": 1, "initial_level": 1, "growth": 3,
     "growth_base": [9, 4, 1, 0], "base_experience": 3})";
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos) << "the proving ground's row 1015";
        text.replace(at, row.size(), R"({"id": 1015, "kind": 1, "appearance": 101, "size": 1, "initial_level": 1,
     "growth": 3, "growth_base": [9, 4, 1, 0], "base_experience": 3, "flags": [0, 64, 0, 0, 0, 0, 0, 0]})");
    });
    lay_proving_table("btSingly", [](std::string& text) {
        const std::string next = R"({"id": 38,)";
        const std::size_t at = text.find(next);
        ASSERT_NE(at, std::string::npos) << "the proving ground's row 38";
        text.insert(at, R"({"id": )" + std::to_string(taken_away_singly) + R"(, "effect_number": )" +
                            std::to_string(heal_effect) + R"(, "height_factor": 0.5, "scale_factor": 1},
    )");
    });
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, {}, fall_labels));
    ASSERT_TRUE(info::find_unitinf(knocked_out_rat)->has(info::unit_flag_t::knocked_out_not_killed));
    clear_enemies();
    const math::point_t at = mira()->position();
    std::int32_t dir = -1;
    for (const std::int32_t d : {4, 0, 2, 6}) {
        const math::point_t one = at + battle::unit::direction_offset(d);
        if (open(one) && open(one + battle::unit::direction_offset(d))) {
            dir = d;
            break;
        }
    }
    ASSERT_GE(dir, 0) << "two open cells in a row beside Mira";
    const math::point_t one = at + battle::unit::direction_offset(dir);
    const auto foe = add_unit_at(knocked_out_rat, one, special_enemy);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(add_unit_at(post, one + battle::unit::direction_offset(dir)));
    (void)foe->set_hp(1, false);
    const gameid::UNIT_ID id = foe->id();

    mira()->dir = dir;
    const auto use = resolve_use(*mira(), knockback);
    ASSERT_TRUE(use);
    ASSERT_TRUE(use->use.marks.contains(id));
    EXPECT_EQ(use->use.marks.at(id).dead_reason, 5) << "the rat went down without dying";
    bool taken_away_mark = false;
    for (int frame = 0; frame < 240; ++frame) {
        game->frames();
        taken_away_mark = taken_away_mark || heal_in_table();
    }
    shot("gone");
    ASSERT_FALSE(scene().units().contains(id)) << "the rat fell\n" << log_text();
    EXPECT_EQ(script_var("kills"), 1) << log_text();
    EXPECT_EQ(script_var("seizures"), 0);
    EXPECT_EQ(script_var("fallen_kind"), knocked_out_rat);
    EXPECT_EQ(script_var("fallen_result"), 1) << "the special foe's bit";
    EXPECT_FALSE(taken_away_mark) << "singly entry " << taken_away_singly;
}

} // namespace
} // namespace test
