// The proving ground's warps and the rest of its skill kinds, used on the running floor: Mira's warps, one for each
// way of choosing where she lands, with the floor's sight, map and camera going along with her; her strike that
// feeds her and her call into the reserve; and the enemies' uses on her, resolved on the running floor as their own
// turns do. Every row checks one thing that its kind's rule does on the live scene.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"
#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"
#include "stratum/cell.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t stairs = 0x01000001, trap = 0x01000002;
constexpr std::int32_t wisp = 40, tib = 41;
/// The proving ground's ember pot, which an enemy throws.
constexpr std::int32_t ember_pot = 130;

/// Mira's warps: of herself to a free cell near her, of herself to the floor's traps, of herself to the way out, and
/// of the foe ahead.
constexpr std::int32_t warp_near = 0x10000440, warp_to_traps = 0x10000441, warp_to_exit = 0x1000044C,
                       warp_foe = 0x10000442;
constexpr std::int32_t feeding_strike = 0x10000443, reserve_call = 0x10000444;
constexpr std::int32_t theft_with_step = 0x10000445, summons_round_party = 0x10000446, thrown_pots = 0x10000447,
                       ring_traps = 0x10000448, room_traps = 0x10000449, tuned_traps = 0x1000044A,
                       summons_by_elite = 0x1000044B;

std::int32_t apart(math::point_t a, math::point_t b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

class ProvingSkillKindsRest : public cellars_fixture_t {
protected:
    ProvingSkillKindsRest() : cellars_fixture_t("proving_skill_kinds_rest", ground_t::proving) {}

    /// Mira performs the skill as a handed-over use, and the frames run until her next turn.
    void use(std::int32_t skill) { hand_over_use(skill); }

    [[nodiscard]] static std::vector<math::point_t> cells_of(std::int32_t object) {
        std::vector<math::point_t> cells;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == object) {
                cells.push_back(entry.object->position());
            }
        }
        return cells;
    }

    /// Lays one of the proving ground's traps on the cell through the script functions.
    void lay_trap(math::point_t cell) {
        const std::size_t before = cells_of(trap).size();
        (void)add_unit_at(trap, cell);
        const auto now = cells_of(trap);
        ASSERT_EQ(now.size(), before + 1);
        ASSERT_THAT(now, testing::Contains(cell));
    }

    static void remove_traps() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == trap) {
                ids.push_back(entry.object->id());
            }
        }
        for (const gameid::UNIT_ID id : ids) {
            scene().remove_floor_object(id);
        }
    }

    /// The first cell, row by row, of bare ground in one of the floor's rooms that `wanted` accepts; (-1, -1) for none.
    [[nodiscard]] static math::point_t room_cell(const std::function<bool(math::point_t)>& wanted) {
        const stratum::stratum_t& floor = *scene().floor();
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::point_t cell{x, y};
                bool bare = floor.cell(cell).ground && floor.cell(cell).is_room();
                for (const auto& [id, object] : scene().units()) {
                    bare = bare && !object->area().contains(cell);
                }
                for (const auto& entry : scene().floor_objects()) {
                    bare = bare && !entry.object->area().contains(cell);
                }
                if (bare && wanted(cell)) {
                    return cell;
                }
            }
        }
        return {-1, -1};
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> units_of(std::int32_t race) {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            if (object->record() != nullptr && object->record()->id == race) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    /// The floor, the stage and the camera follow Mira onto her cell: the map knows it, her actor is drawn there and
    /// the camera looks at it.
    static void expect_everything_follows_mira() {
        const math::point_t at = mira()->position();
        EXPECT_EQ(scene().player()->position(), at);
        EXPECT_NE(scene().floor()->cell(at).flags & stratum::knowledge::any, 0u) << "the map knows Mira's cell";
        const math::vec3_t place = grid_cell_world(at);
        const auto actor = stage().stage().find_actor(mira()->id());
        ASSERT_TRUE(actor && actor->draw_position());
        EXPECT_LT(std::hypot(actor->draw_position()->x - place.x, actor->draw_position()->z - place.z), 0.01f);
        const math::vec3_t camera = scene().scene().active.camera.position;
        EXPECT_LT(std::hypot(camera.x - place.x, camera.z - place.z), 0.5f) << "the camera is over Mira";
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> enemies() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && (unit->type & 0xffu) == 0) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

/// A use of one kind: `prepare` sets the floor up and gives the check of what the use did.
struct kind_use_t {
    std::string what;
    std::int32_t skill;
    std::function<std::function<void()>()> prepare;
};

// Each of Mira's warps of herself, one after the other from where the one before left her.
TEST_F(ProvingSkillKindsRest, MirasWarpsLandWhereTheirDestinationAllowsAndTheFloorFollows) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(find_race(wisp));
    const std::vector<kind_use_t> uses{
        {"a free cell near her", warp_near,
         [] {
             const math::point_t from = mira()->position();
             return [from] {
                 EXPECT_NE(mira()->position(), from);
                 EXPECT_LE(apart(mira()->position(), from), 3) << "within the cells round her";
                 EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] slips away through the dark."));
             };
         }},
        {"the traps, the far ones first", warp_to_traps,
         [this] {
             remove_traps();
             const math::point_t from = mira()->position();
             const math::point_t near = room_cell([from](math::point_t cell) { return apart(cell, from) == 2; });
             const math::point_t far = room_cell([from](math::point_t cell) { return apart(cell, from) > 6; });
             EXPECT_GE(near.x, 0);
             EXPECT_GE(far.x, 0);
             lay_trap(near);
             lay_trap(far);
             return [far] { EXPECT_EQ(mira()->position(), far); };
         }},
        // Of two far traps, the one that the dungeon's warp word picks, the word moved on by one draw.
        {"two far traps: the warp word's pick", warp_to_traps,
         [this] {
             remove_traps();
             const math::point_t from = mira()->position();
             const math::point_t first = room_cell([from](math::point_t cell) { return apart(cell, from) > 6; });
             EXPECT_GE(first.x, 0);
             lay_trap(first);
             const math::point_t second = room_cell(
                 [from, first](math::point_t cell) { return apart(cell, from) > 6 && apart(cell, first) > 1; });
             EXPECT_GE(second.x, 0);
             lay_trap(second);
             auto word = data::dungeon_word(data::dungeon_word_t::warp);
             const std::vector<math::point_t> traps = cells_of(trap);
             const math::point_t picked = traps.at(word.next() % traps.size());
             return [picked, word] {
                 EXPECT_EQ(mira()->position(), picked);
                 EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::warp).state(), word.state());
             };
         }},
        {"no trap left: a free cell near her", warp_to_traps,
         [] {
             remove_traps();
             const math::point_t from = mira()->position();
             return [from] {
                 EXPECT_NE(mira()->position(), from);
                 EXPECT_LE(apart(mira()->position(), from), 3);
             };
         }},
        {"a trap under a unit: the cells round it", warp_to_traps,
         [this] {
             remove_traps();
             const math::point_t from = mira()->position();
             const math::point_t covered = room_cell(
                 [from](math::point_t cell) { return apart(cell, from) > 6 && free_cell_beside(cell).has_value(); });
             EXPECT_GE(covered.x, 0);
             lay_trap(covered);
             EXPECT_TRUE(add_unit_at(rat, covered)) << "a rat stands on the trap";
             return [covered] {
                 EXPECT_NE(mira()->position(), covered);
                 EXPECT_GE(apart(mira()->position(), covered), 1);
                 EXPECT_LE(apart(mira()->position(), covered), 3);
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE(each.what);
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
        expect_everything_follows_mira();
    }
    shot("warped_to_a_trap");

    // The way out sets her on the stairs, where the game asks whether she goes down.
    SCOPED_TRACE("the way out");
    const auto way_out = cells_of(stairs);
    ASSERT_EQ(way_out.size(), 1u);
    scene().push_handover({.skill = info::skillinf_lookup(warp_to_exit), .key = 0});
    for (int frame = 0; frame < 600 && mira()->position() != way_out.front(); ++frame) {
        game->frames();
    }
    game->frames(60);
    EXPECT_EQ(mira()->position(), way_out.front());
    expect_everything_follows_mira();
    shot("warped_to_the_stairs");
}

// The wisp travels with Mira: the warp sets it down beside her, on the side away from where it faces.
TEST_F(ProvingSkillKindsRest, MirasWarpTakesTheWispAlongBesideHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    for (const std::int32_t skill : {warp_near, warp_to_exit}) {
        SCOPED_TRACE(std::to_string(skill & 0xfff));
        const math::point_t from = companion->position();
        const auto action = resolve_use(*mira(), skill, true);
        ASSERT_TRUE(action);
        EXPECT_NE(companion->position(), from);
        EXPECT_EQ(apart(companion->position(), mira()->position()), 1);
        wait_for_turn(900);
    }
}

// Mira's warp of the rat ahead sets it down near where it stood, and the log names it.
TEST_F(ProvingSkillKindsRest, MirasWarpOfTheFoeAheadSetsItDownNearby) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const math::point_t from = foe->position();
    mira()->dir = 4;
    ASSERT_NO_FATAL_FAILURE(use(warp_foe));
    EXPECT_NE(foe->position(), from);
    EXPECT_LE(apart(foe->position(), from), 3);
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] is whisked away."));
}

// Mira's strike that feeds her, and her call into the reserve.
TEST_F(ProvingSkillKindsRest, MirasFeedingStrikeAndReserveCallDoTheirWork) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    (void)foe->set_hp(foe->max_hp() * 100, false);
    game->lua("BTL_AddValet(" + std::to_string(tib) + ")");
    const std::vector<kind_use_t> uses{
        {"the strike feeds her", feeding_strike,
         [foe] {
             battle::unit::player_set_tp(50);
             const double hp = foe->hp();
             return [foe, hp] {
                 EXPECT_LT(foe->hp(), hp) << "the strike hurts the rat";
                 EXPECT_EQ(battle::unit::player_tp_capped(), 60);
                 EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] feels fuller by"));
             };
         }},
        {"the reserve's companion comes", reserve_call,
         [] {
             EXPECT_THAT(units_of(tib), testing::IsEmpty());
             return [] {
                 EXPECT_THAT(units_of(tib), testing::SizeIs(1));
                 EXPECT_TRUE(data::dungeon_data().reserve_called);
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE(each.what);
        mira()->dir = 4;
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
    }
    shot("tib_called");
}

// The enemies' kinds, used by the rat below Mira, which faces her: it resolves each use on the running floor as its
// own turn does.
TEST_F(ProvingSkillKindsRest, TheEnemiesKindsDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto user = rat_ahead(1);
    ASSERT_TRUE(user);
    const auto traps_within = [](math::point_t centre, std::int32_t reach) {
        std::size_t count = 0;
        for (const math::point_t cell : cells_of(trap)) {
            count += apart(cell, centre) <= reach;
        }
        return count;
    };
    const auto room_ground = [] {
        const stratum::stratum_t& floor = *scene().floor();
        std::vector<math::point_t> cells;
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                if (floor.cell({x, y}).ground && floor.cell({x, y}).is_room()) {
                    cells.push_back({x, y});
                }
            }
        }
        return cells;
    };
    const std::vector<kind_use_t> uses{
        // Two and three cells out from Mira or the wisp, or the nearest free cell to such a cell.
        {"new rats round the party", summons_round_party,
         [] {
             const auto before = enemies();
             return [before] {
                 const std::vector<std::shared_ptr<battle::unit::unit_t>> party{mira(), find_race(wisp)};
                 std::size_t came = 0;
                 for (const gameid::UNIT_ID id : enemies()) {
                     if (std::find(before.begin(), before.end(), id) != before.end()) {
                         continue;
                     }
                     ++came;
                     const math::point_t at = scene().units().at(id)->area().origin();
                     EXPECT_TRUE(std::any_of(party.begin(), party.end(),
                                             [at](const auto& member) {
                                                 return member && apart(at, member->position()) >= 1 &&
                                                        apart(at, member->position()) <= 4;
                                             }))
                         << at.x << "," << at.y;
                 }
                 EXPECT_EQ(came, 2u);
                 EXPECT_THAT(log_text(), testing::HasSubstr("More of them come scurrying."));
             };
         }},
        {"two ember pots", thrown_pots,
         [] {
             return [] {
                 EXPECT_THAT(units_of(ember_pot), testing::SizeIs(2));
                 EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] hurls Ember Pot!"));
             };
         }},
        {"traps round the rat", ring_traps,
         [user, traps_within] {
             const std::size_t before = traps_within(user->position(), 1);
             return [user, before, traps_within] { EXPECT_EQ(traps_within(user->position(), 1), before + 2); };
         }},
        // One cell in twenty of the rooms' ground, rounded half to even.
        {"traps over the rooms", room_traps,
         [room_ground] {
             const std::size_t before = cells_of(trap).size();
             const auto expected =
                 static_cast<std::size_t>(std::nearbyint(static_cast<float>(room_ground().size()) * 0.05f));
             EXPECT_GT(expected, 0u);
             return [before, expected] { EXPECT_EQ(cells_of(trap).size(), before + expected); };
         }},
        // One cell in twenty of the rooms' ground that Mira and the floor objects leave free.
        {"traps from the skill's tuning", tuned_traps,
         [room_ground] {
             const auto objects = scene().floor_objects();
             std::size_t free = 0;
             for (const math::point_t cell : room_ground()) {
                 free += cell != mira()->position() &&
                         std::none_of(objects.begin(), objects.end(),
                                      [cell](const auto& entry) { return entry.object->area().contains(cell); });
             }
             const std::size_t before = cells_of(trap).size();
             const auto expected = static_cast<std::size_t>(std::nearbyint(static_cast<double>(free) * 0.05));
             return [before, expected] { EXPECT_EQ(cells_of(trap).size(), before + expected); };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE(each.what);
        user->dir = 0;
        const std::function<void()> check = each.prepare();
        resolve_use(*user, each.skill, true);
        game->frames(60);
        check();
    }
    shot("after_enemy_kinds");
}

// A theft with a step to follow: the rat takes the loaf and is given another step, as no elite stands on the floor.
TEST_F(ProvingSkillKindsRest, ATheftGivesTheThiefAnotherStep) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto thief = rat_ahead(1);
    ASSERT_TRUE(thief);
    thief->dir = 0;
    data::item_record_t loaf{.id = bread, .info = info::find_unitinf(bread)};
    data::edit_item_list(data::item_container_t::items).records.push_back(loaf);
    const std::size_t packed = data::item_list(data::item_container_t::items).records.size();
    battle::act::order_list_t orders;
    std::weak_ptr<battle::act::action_t> made;
    battle::logic::level_result_ctx_t request(info::skill_table.find(theft_with_step), 0, nullptr, 0);
    battle::logic::resolve_options_t options;
    EXPECT_EQ(battle::logic::resolve_skill(orders, made, *thief, request, options),
              battle::logic::resolve_result::extra_step);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), packed - 1);
}

// The summons beside the floor's elite: two rats come within two cells of a rat that the script made a key enemy.
TEST_F(ProvingSkillKindsRest, TheSummonsByAnEliteBringsRatsBesideIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto user = add_unit_at(rat, below, key_enemy);
    ASSERT_TRUE(user);
    ASSERT_NE(user->type & battle::unit::type_bit::boss, 0u);
    user->dir = 0;
    const auto before = enemies();
    resolve_use(*user, summons_by_elite, true);
    game->frames(60);
    std::vector<gameid::UNIT_ID> came;
    for (const gameid::UNIT_ID id : enemies()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) {
            came.push_back(id);
        }
    }
    ASSERT_THAT(came, testing::SizeIs(2));
    for (const gameid::UNIT_ID id : came) {
        const auto& unit = scene().units().at(id);
        EXPECT_LE(apart(unit->area().origin(), user->position()), 2);
        EXPECT_EQ(unit->record()->id, rat);
    }
    EXPECT_THAT(log_text(), testing::HasSubstr("More of them come scurrying."));
}

} // namespace
} // namespace test
