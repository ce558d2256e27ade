// The bodies of units that leave the floor outside a blow of their own, on the proving ground laid over with the floor
// object that strikes whoever stands on it at its turn: a foe that its wasting or that object fells at its own turn, a
// companion that the object fells at hers, a foe whose lent turns run out, and a key foe felled by Mira's blow. In
// each case the test lets the unit go as the game does, and nothing of it may stay drawn: its actor, its body and its
// gauge leave the stage. A clinger that falls at its turn start, or to Mira's blow, lets Mira go. FOLGRIN_SHOTS keeps a
// picture of the stage after each.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t wisp = 40;
/// A condition that takes a hit point at each of its holder's turns.
constexpr gameid::CONDITION_ID wasting = 0x24000831;
/// Mira's spell that lends the foe ahead a few turns on the floor, after which it fades away.
constexpr gameid::SKILL_ID fleeting_spell = 0x10001408;
constexpr gameid::CONDITION_ID fleeting = 0x24000028;
/// Mira's keen look, which strikes nobody.
constexpr gameid::SKILL_ID keen_look = 0x10001409;
/// The condition that a foe's clinging line lays on the player while she holds the clinger.
constexpr gameid::CONDITION_ID held_condition = 0x24000007;
constexpr std::int32_t south = 4, north = 0;

/// What the stage draws of a unit, held weakly so that it shows whether the stage let it go.
struct drawn_t {
    std::weak_ptr<const Interface::actor_t> actor;
    std::weak_ptr<const puppet::implement_t> body;
    std::weak_ptr<const Interface::footer_t> footer;

    [[nodiscard]] bool gone() const { return actor.expired() && body.expired() && footer.expired(); }
};

class ProvingBodiesLeaving : public cellars_fixture_t {
protected:
    ProvingBodiesLeaving() : cellars_fixture_t("proving_bodies_leaving", ground_t::proving) {}

    /// The unit's actor, body and gauge on the stage; a failure when it has none of them.
    static drawn_t drawn(const battle::unit::unit_t& unit) {
        drawn_t seen;
        const auto standing = actor_of(unit);
        EXPECT_TRUE(standing) << "the unit stands on the stage";
        if (standing) {
            EXPECT_TRUE(standing->footer()) << "its gauge is drawn under it";
            seen.actor = standing;
            seen.body = standing->body()->shared_implementation();
            seen.footer = standing->footer();
        }
        return seen;
    }

    /// Mira swings at the air at full health until the unit has left the floor, `turns` at most; whether it left.
    bool swing_until_gone(gameid::UNIT_ID id, std::int32_t facing, int turns) {
        for (int turn = 0; turn < turns && scene().units().contains(id); ++turn) {
            mira()->set_hp(mira()->max_hp(), true);
            mira()->dir = facing;
            command("Return");
        }
        return !scene().units().contains(id);
    }
};

// A rat with one hit point falls at its own turn start, once to its wasting and once to the striking object under it.
// Either way it is told as defeated and leaves the floor, and its body and gauge leave the stage.
TEST_F(ProvingBodiesLeaving, AFoeFelledAtItsOwnTurnStartLeavesTheStage) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    const info::conditioninf_t* wasting_row = info::find_conditioninf(wasting);
    ASSERT_TRUE(wasting_row);
    const struct {
        bool on_the_object;
        const char* what;
    } cases[] = {{false, "wasting"}, {true, "struck"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        clear_cell(south_of_mira());
        const std::optional<math::point_t> cell = cell_apart_from_mira();
        ASSERT_TRUE(cell) << "no bare cell two cells from Mira";
        auto foe = add_unit_at(rat, *cell);
        ASSERT_TRUE(foe);
        if (c.on_the_object) {
            strike_at(*cell);
        } else {
            ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *wasting_row, 5).changed);
        }
        (void)foe->set_hp(1.0, false);
        const gameid::UNIT_ID id = foe->id();
        const drawn_t seen = drawn(*foe);
        const std::string before = log_text();
        // Nothing of the game holds a fallen unit: neither does the test from here on.
        foe.reset();

        ASSERT_TRUE(swing_until_gone(id, south, 1)) << log_text();
        EXPECT_NE(log_text().substr(before.size()).find("was defeated."), std::string::npos) << log_text();
        game->frames(120);
        shot(c.what);
        EXPECT_TRUE(seen.gone()) << "the fallen rat is still drawn";
    }
}

// The wisp, down to her last hit point, stands on the striking object and falls to it at her own turn start: she
// leaves the floor, and her body, her gauge and her row in the HUD leave the stage.
TEST_F(ProvingBodiesLeaving, ACompanionFelledAtHerTurnStartLeavesTheStage) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, R"(
    BTL_AddValet(40)
    BTL_SetValetActive(40, true)
)"));
    clear_enemies();
    auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira";
    const gameid::UNIT_ID id = companion->id();
    strike_at(companion->position());
    (void)companion->set_hp(1.0, false);
    const drawn_t seen = drawn(*companion);
    const std::optional<math::point_t> air = free_cell_beside(mira()->position());
    ASSERT_TRUE(air);
    const std::int32_t facing = facing_toward(*air);
    companion.reset();

    ASSERT_TRUE(stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(id))) << "the wisp has her row";

    ASSERT_TRUE(swing_until_gone(id, facing, 1)) << log_text();
    game->frames(120);
    shot("companion_struck");
    EXPECT_TRUE(seen.gone()) << "the fallen wisp is still drawn";
    EXPECT_FALSE(stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(id))) << "her row stays up";
}

// Mira's fleeting spell lends the rat below her a few turns; when they run out it fades away, and its body and gauge
// leave the stage with it.
TEST_F(ProvingBodiesLeaving, AFoeWhoseLentTurnsRunOutLeavesTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), fleeting_spell));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(fleeting)) << log_text();
    const gameid::UNIT_ID id = foe->id();
    const drawn_t seen = drawn(*foe);
    foe.reset();

    ASSERT_TRUE(swing_until_gone(id, north, 6)) << "the rat never faded away\n" << log_text();
    EXPECT_NE(log_text().find("fades away."), std::string::npos) << log_text();
    game->frames(120);
    shot("faded");
    EXPECT_TRUE(seen.gone()) << "the faded rat is still drawn";
}

// A key rat with one hit point stands below Mira, and her blow fells it: its body and gauge leave the stage.
TEST_F(ProvingBodiesLeaving, AKeyFoeFelledByMirasBlowLeavesTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    auto foe = add_unit_at(rat, below, key_enemy);
    ASSERT_TRUE(foe);
    (void)foe->set_hp(1.0, false);
    const gameid::UNIT_ID id = foe->id();
    const drawn_t seen = drawn(*foe);
    foe.reset();

    ASSERT_TRUE(swing_until_gone(id, south, 3)) << log_text();
    game->frames(120);
    shot("key_felled");
    EXPECT_TRUE(seen.gone()) << "the felled key rat is still drawn";
}

// A rat clings to Mira, and its wasting fells it at its own turn start: the hold ends with its fall, and Mira, who
// held it, is no longer held fast. The hold's own condition is left out of what the change tells, so no line says so.
TEST_F(ProvingBodiesLeaving, AClingerFelledAtItsTurnStartLetsMiraGo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const info::conditioninf_t* wasting_row = info::find_conditioninf(wasting);
    ASSERT_TRUE(wasting_row);
    auto foe = cling_to_mira(rat);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->has_condition(held_condition)) << log_text();
    ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *wasting_row, 5).changed);
    (void)foe->set_hp(1.0, false);
    const gameid::UNIT_ID id = foe->id();
    const drawn_t seen = drawn(*foe);
    const std::size_t said = log_text().size();
    foe.reset();

    // A blow of Mira's would strike the rat that clings to her: she takes a look round instead.
    mira()->set_hp(mira()->max_hp(), true);
    ASSERT_NO_FATAL_FAILURE(hand_over_use(keen_look));
    ASSERT_FALSE(scene().units().contains(id)) << log_text();
    game->frames(120);
    shot("clinger_fallen");
    const std::string told = log_text().substr(said);
    EXPECT_FALSE(mira()->has_condition(held_condition)) << told;
    EXPECT_FALSE(mira()->holding());
    EXPECT_TRUE(seen.gone()) << "the fallen clinger is still drawn";
}

// A rat clings to Mira and her blow fells it: the hold ends with its fall, as with a fall at its own turn, and Mira is
// no longer held fast, well before the hold's three turns have run out.
TEST_F(ProvingBodiesLeaving, AClingerFelledByMirasBlowLetsHerGo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    math::point_t from{};
    auto foe = cling_to_mira(rat, &from);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->has_condition(held_condition)) << log_text();
    ASSERT_TRUE(mira()->holding());
    (void)foe->set_hp(1.0, false);
    const gameid::UNIT_ID id = foe->id();
    const drawn_t seen = drawn(*foe);
    foe.reset();

    ASSERT_TRUE(swing_until_gone(id, facing_toward(from), 2)) << log_text();
    game->frames(120);
    shot("clinger_struck");
    EXPECT_FALSE(mira()->has_condition(held_condition)) << log_text();
    EXPECT_FALSE(mira()->holding());
    EXPECT_TRUE(seen.gone()) << "the felled clinger is still drawn";
}

// A cell cleared for a test takes the bodies of what stood and lay on it off the stage as well.
TEST_F(ProvingBodiesLeaving, AClearedCellLeavesNothingDrawnOnIt) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    const std::optional<math::point_t> cell = cell_apart_from_mira();
    ASSERT_TRUE(cell);
    auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);
    strike_at(*cell);
    std::weak_ptr<const Interface::actor_t> object_actor;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->area().contains(*cell)) {
            object_actor = stage().stage().find_actor(entry.object->id());
        }
    }
    ASSERT_FALSE(object_actor.expired()) << "the striking object lies drawn on the cell";
    const drawn_t seen = drawn(*foe);
    foe.reset();

    clear_cell(*cell);
    game->frames(10);
    shot("cleared");
    EXPECT_TRUE(seen.gone()) << "the rat is still drawn";
    EXPECT_TRUE(object_actor.expired()) << "the striking object is still drawn";
}

} // namespace
} // namespace test
