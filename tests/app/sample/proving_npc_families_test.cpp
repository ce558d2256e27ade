// The proving ground's companions and foes in the rarer turns of play: an apt wisp that learns a skill as a foe's
// wasting lifts it a level, told in the log and flashed over it; a lantern ward that ends while a use plays, told at
// the end of the motion; a thing thrown at a rat two cells wide, which flies to its nearest cell; and that rat's steps
// up to Mira, which catch her Second Wind as they bring it within reach. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/resolve/cells.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "effect/classes/large_attacks.h"
#include "effect/effect.h"
#include "interface/actor/actor.h"
#include "interface/actor/steps.h"
#include "puppet/implement.h"
#include "store/valets/valets.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t first_floor = 1001;
/// A companion that learns the lantern ward at its second level, and a rat worth enough to lift it there.
constexpr std::int32_t apt_wisp = 450, plump_rat = 451;
/// The ward of light, and the line that puts it out.
constexpr gameid::SKILL_ID lantern_ward = 0x100012C0, snuff_ward = 0x100012C1;
constexpr gameid::CONDITION_ID ward = 0x24000015;
/// A sure poisoning line and its antidote, whose use has the snuffing's motion.
constexpr gameid::SKILL_ID sure_sting = 0x100005A1, antidote = 0x10000603;
constexpr gameid::CONDITION_ID poison = 0x24000001;
/// A line whose condition takes a hit point at each of its carrier's turns.
constexpr gameid::SKILL_ID wasting_line = 0x10000950;
constexpr gameid::CONDITION_ID wasting = 0x24000831;
/// A plain floor, a charm whose thrown things leave afterimages along their flight, a tin charm to throw, and a rat
/// two cells wide.
constexpr float cell_size = 5;
constexpr std::int32_t plain_floor = 9030, trail_charm = 0x05000980, tin_charm = 0x05000981, big_rat = 305;
/// Worn, the watchful charm holds passives 152 and 153, each naming Mira's Second Wind (10 HP) at a sure chance.
constexpr std::int32_t watchful_charm = 0x05000880;
/// The floor's flash over a unit that learned something draws this effect on the proving ground.
bool learning_flash_shown() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (dynamic_cast<const efEffect::CDarkMagic*>(CEffect::TableEntry(slot)) != nullptr) {
            return true;
        }
    }
    return false;
}

class ProvingNpcFamilies : public cellars_fixture_t {
protected:
    /// A cell for Mira from which every offset names a cell where a rat could stand, or none.
    [[nodiscard]] static std::optional<math::point_t> open_cells(std::initializer_list<math::point_t> offsets) {
        const auto open = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(plump_rat), 1, 1, {cell.x, cell.y});
        };
        const auto& floor = *scene().floor();
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                if (std::ranges::all_of(offsets, [&](math::point_t d) { return open({x + d.x, y + d.y}); })) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// How often the log says that Mira got 10 hit points back.
    [[nodiscard]] static std::size_t second_winds() {
        const std::string log = log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("recovers 10 HP"); at != std::string::npos;
             at = log.find("recovers 10 HP", at + 1)) {
            ++count;
        }
        return count;
    }

    /// The afterimages that the stage shows.
    [[nodiscard]] static std::vector<const Interface::blur_t::fadeout_t*> afterimages() {
        std::vector<const Interface::blur_t::fadeout_t*> shown;
        scene().advancers().for_each([&shown](advancer::node_t& node) {
            if (const auto* image = dynamic_cast<const Interface::blur_t::fadeout_t*>(&node)) {
                shown.push_back(image);
            }
        });
        return shown;
    }

    ProvingNpcFamilies() : cellars_fixture_t("npc_families", ground_t::proving) {}

    /// A unit of the race on the cell below Mira, cleared first, with Mira facing it.
    std::shared_ptr<battle::unit::unit_t> foe_below(std::int32_t race) {
        clear_cell(south_of_mira());
        auto foe = add_unit_at(race, south_of_mira());
        mira()->dir = 4;
        return foe;
    }

    /// Bare ground near Mira, three cells or more from `cell`.
    static std::optional<math::point_t> bare_cell_away_from(math::point_t cell) {
        const stratum::stratum_t& floor = *scene().floor();
        const math::point_t from = mira()->position();
        std::optional<math::point_t> best;
        const auto chebyshev = [](math::point_t a, math::point_t b) {
            return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
        };
        for (std::int32_t y = from.y - 6; y <= from.y + 6; ++y) {
            for (std::int32_t x = from.x - 6; x <= from.x + 6; ++x) {
                const math::point_t c{x, y};
                if (x < 0 || y < 0 || x >= floor.width() || y >= floor.height() || !floor.cell(c).ground ||
                    floor.cell(c).is_wall() || chebyshev(c, cell) < 3 ||
                    std::ranges::any_of(scene().units(),
                                        [c](const auto& entry) { return entry.second->area().contains(c); })) {
                    continue;
                }
                if (!best || chebyshev(c, from) < chebyshev(*best, from)) {
                    best = c;
                }
            }
        }
        return best;
    }

    /// A facing of Mira's whose cell no unit stands on, so that her swing there strikes nobody.
    static std::int32_t empty_facing() {
        for (const std::int32_t dir : {0, 2, 6, 1, 7, 3, 5}) {
            const math::point_t step = battle::logic::direction_step(dir);
            const math::point_t cell{mira()->position().x + step.x, mira()->position().y + step.y};
            if (std::ranges::none_of(scene().units(),
                                     [cell](const auto& entry) { return entry.second->area().contains(cell); })) {
                return dir;
            }
        }
        return 0;
    }
};

// Mira lays a wasting on a plump rat with the apt wisp beside her, and the rat dies of it at its turn: the wisp's share
// lifts it past its first level, and at its second it learns the lantern ward. The log tells it, and the learning flash
// plays over the wisp.
TEST_F(ProvingNpcFamilies, ACompanionThatLearnsASkillAtItsLevelIsToldAndFlashed) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(450)\n    BTL_SetValetActive(450, true)\n"));
    const auto wisp = find_race(apt_wisp);
    ASSERT_TRUE(wisp);
    ASSERT_EQ(wisp->level(), 1);
    const auto foe = foe_below(plump_rat);
    ASSERT_TRUE(foe);
    const gameid::UNIT_ID foe_id = foe->id();
    ASSERT_TRUE(resolve_use(*mira(), wasting_line));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(wasting));
    foe->set_hp(1.0, false);
    // Mira steps back out of the rat's reach, so that her swings in the turns to come strike nobody.
    const std::optional<math::point_t> away = bare_cell_away_from(foe->position());
    ASSERT_TRUE(away);
    carry_mira_to(*game, *away, 0);
    ASSERT_FALSE(learning_flash_shown());

    bool flashed = false;
    for (int turn = 0; turn < 4 && !flashed && scene().units().contains(foe_id); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = empty_facing();
        game->key("Return");
        for (int frame = 0; frame < 600 && !flashed; ++frame) {
            game->frames();
            flashed = learning_flash_shown();
        }
    }
    shot("learned");
    EXPECT_TRUE(flashed) << "the flash over the wisp\n" << log_text();
    wait_for_turn();
    EXPECT_FALSE(scene().units().contains(foe_id));
    const data::valet_record_t* record = data::edit_valet(apt_wisp);
    ASSERT_NE(record, nullptr);
    EXPECT_GE(record->level.level, 2);
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Apt Wisp[] learned [ff80ff]Lantern Ward[]."));
}

// Mira lays the lantern ward and a poison on a rat, and draws each out again with a use of the same motion. The
// poison's end is told as the rat reacts; the ward's, only at the end of the motion.
TEST_F(ProvingNpcFamilies, AWardThatEndsInAUseIsToldAtTheEndOfTheMotion) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(plump_rat);
    ASSERT_TRUE(foe);
    for (const gameid::SKILL_ID given : {lantern_ward, sure_sting}) {
        ASSERT_TRUE(resolve_use(*mira(), given));
        game->frames(120);
    }
    ASSERT_TRUE(foe->has_condition(ward)) << log_text();
    ASSERT_TRUE(foe->has_condition(poison)) << log_text();

    // The frames from the use until its line is in the log.
    const auto frames_until_told = [&](gameid::SKILL_ID skill, const std::string& line) {
        EXPECT_THAT(log_text(), Not(HasSubstr(line)));
        EXPECT_TRUE(resolve_use(*mira(), skill));
        int frames = 0;
        while (frames < 300 && log_text().find(line) == std::string::npos) {
            game->frames();
            ++frames;
        }
        EXPECT_THAT(log_text(), HasSubstr(line));
        game->frames(120);
        return frames;
    };
    const int poison_told = frames_until_told(antidote, "[ff8000]Plump Rat[] is no longer poisoned.");
    const int ward_told = frames_until_told(snuff_ward, "[ff8000]Plump Rat[]'s ward is spent.");
    EXPECT_FALSE(foe->has_condition(ward));
    EXPECT_GT(ward_told, poison_told);
}

// Mira, wearing the trail charm, throws a tin charm up the line she faces at a big rat that stands across it, its
// right half on the line. The charm flies to the rat's nearest cell on her line, not to the farther one of that column
// that comes first among the rat's cells.
TEST_F(ProvingNpcFamilies, AThrowAtABigFoeFliesToItsNearestCellOnTheLine) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(trail_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    clear_enemies();
    const auto open = [](math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(plump_rat), 1, 1, {cell.x, cell.y});
    };
    const auto& floor = *scene().floor();
    std::optional<math::point_t> stand;
    for (std::int32_t y = 3; !stand && y < floor.height(); ++y) {
        for (std::int32_t x = 1; !stand && x < floor.width(); ++x) {
            bool fits = true;
            for (const math::point_t d : {math::point_t{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}, {-1, -3}}) {
                fits = fits && open({x + d.x, y + d.y});
            }
            stand = fits ? std::optional{math::point_t{x, y}} : std::nullopt;
        }
    }
    ASSERT_TRUE(stand);
    carry_mira_to(*game, *stand, 0);
    const auto foe = add_unit_at(big_rat, {stand->x - 1, stand->y - 3});
    ASSERT_TRUE(foe);
    ASSERT_EQ(foe->rect, (math::rect_t{stand->x - 1, stand->y - 3, stand->x + 1, stand->y - 1}));
    wait_for_turn();
    mira()->dir = 0;
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(tin_charm));

    // The afterimages' places, the first and the one farthest from it.
    std::optional<math::vec3_t> first;
    float farthest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        game->frames(1);
        for (const auto* image : afterimages()) {
            const math::vec3_t at = image->copy()->shared_implementation()->position;
            first = first ? first : std::optional{at};
            farthest = std::max(farthest, std::hypot(at.x - first->x, at.z - first->z));
        }
    }
    wait_for_turn();
    ASSERT_TRUE(first) << "the charm leaves a trail";
    EXPECT_NEAR(farthest, 2 * cell_size, 0.25f * cell_size) << "the charm flies two cells, to the rat's nearer cell";
}

// With the watchful charm worn, Mira paces to and fro on her row while a big rat three cells below her comes up. The
// rat's steps are measured from its nearest corner: the step of the rat's that brings its bite within reach of her
// catches her Second Wind at once, once for each of the charm's two passives, and none before it.
TEST_F(ProvingNpcFamilies, ABigFoeThatComesWithinReachCatchesMirasSecondWind) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(watchful_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(152) && mira()->has_passive(153));
    clear_enemies();
    const std::optional<math::point_t> stand =
        open_cells({{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 4}});
    ASSERT_TRUE(stand);
    carry_mira_to(*game, *stand, 0);
    const auto foe = add_unit_at(big_rat, {stand->x, stand->y + 3});
    ASSERT_TRUE(foe);
    ASSERT_EQ(foe->rect, (math::rect_t{stand->x, stand->y + 3, stand->x + 2, stand->y + 5}));
    wait_for_turn();
    (void)mira()->set_hp(10, true);

    // Mira steps right and back until the rat stands beside her; the winds that each turn caught.
    std::vector<std::size_t> winds;
    std::size_t before = second_winds();
    const auto beside = [&] {
        const math::rect_t& r = foe->rect;
        const math::point_t m = mira()->position();
        return m.x >= r.left - 1 && m.x <= r.right && m.y >= r.top - 1 && m.y <= r.bottom;
    };
    for (int turn = 0; turn < 4 && !beside(); ++turn) {
        const math::point_t from = mira()->position();
        const std::string key = turn % 2 == 0 ? "Right" : "Left";
        game->hold(key);
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release(key);
        wait_for_turn();
        ASSERT_NE(mira()->position(), from) << "Mira stepped";
        winds.push_back(second_winds() - before);
        before = second_winds();
    }
    shot("big_rat_within_reach");
    ASSERT_TRUE(beside()) << "the rat came up to Mira";
    ASSERT_GE(winds.size(), 2u);
    EXPECT_EQ(winds.back(), 2u) << log_text();
    for (std::size_t turn = 0; turn + 1 < winds.size(); ++turn) {
        EXPECT_EQ(winds[turn], 0u) << "turn " << turn << "\n" << log_text();
    }
}

} // namespace
} // namespace test
