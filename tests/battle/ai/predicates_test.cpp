/*
 * Checks the same kind of rules on real units: whether they can act, move, use and pay for a
 * skill, and where a warp leaves them. The fixture loads a small unit table into a fresh store and
 * builds enemies from it, and each test then changes hit points, holds or hooks and asks the
 * predicates again. The hooks are global, so whatever a test sets must be cleared before the next
 * one runs. The menu test replaces the floor and the store by an object with settable answers.
 */
#include "battle/ai/placement.h"
#include "battle/logic/warping.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using info::unit_kind_t;

// Unscoped, so that the ids convert to std::int32_t where they are used.
enum : std::int32_t { slime = 0x100, golem };

class Predicates : public testing::Test {
protected:
    // The first growth value sets the hit points: the slime's 30 is what makes 29.5 just less than
    // full in the hit point test. The golem differs in being inanimate, which is what gives it
    // stop reason 1.
    Predicates() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = golem,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {200, 5, 5, 5}},
              .flags = {info::unit_flag_t::inanimate}}});
        unit::unit_hooks() = {};
    }
    // The destructor body runs before the members are destroyed, so the hooks are gone before the
    // store they might reach.
    ~Predicates() override { unit::unit_hooks() = {}; }

    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race) {
        return unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), {1, 1}, 2,
                                                               0x100, {1, 2, 3, 4}, nullptr),
                                     true, 1);
    }

    // Members are built in this order and destroyed in reverse, so the log capture is there before
    // the store and outlasts it.
    test::log_capture_t log;
    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(Predicates, AFixedObjectIsStoppedAndAHeldUnitCannotMove) {
    const auto slime_unit = enemy(slime);
    const auto statue = enemy(golem);
    EXPECT_EQ(stop_reason(*slime_unit), 0);
    EXPECT_TRUE(unit_can_act(*slime_unit));
    EXPECT_TRUE(unit_can_move(*slime_unit));
    EXPECT_EQ(stop_reason(*statue), 1);
    EXPECT_FALSE(unit_can_act(*statue));
    EXPECT_EQ(action_block_reason(*statue), 1);

    // Time stopped holds the enemies.
    predicate_hooks().time_stopped = [] { return true; };
    EXPECT_EQ(stop_reason(*slime_unit), 6);
    // The fixture resets only the unit hooks, so this one is cleared by hand. An ASSERT between
    // setting and clearing it could return early and leave time stopped for later tests.
    predicate_hooks() = {};

    const auto other = enemy(slime);
    // The holder comes first, the held unit second. A hold takes movement from both, but the held
    // one can still act.
    unit::unit_t::begin_hold(*other, *slime_unit);
    EXPECT_FALSE(unit_can_move(*slime_unit));
    EXPECT_FALSE(unit_can_move(*other));
    EXPECT_TRUE(unit_can_act(*slime_unit));
}

TEST_F(Predicates, ASkillForTheUnhurtWaitsForFullHitPoints) {
    const auto unit = enemy(slime);
    info::skillinf_t skill;
    skill.flags = {info::skill_flag_t::needs_full_hp};
    EXPECT_TRUE(unit_can_use(*unit, skill));
    unit->set_hp(29.5, false);
    EXPECT_FALSE(unit_can_use(*unit, skill));
    info::skillinf_t plain;
    // The unit is still hurt here, so this shows that only the flag ties a skill to full hit
    // points.
    EXPECT_TRUE(unit_can_use(*unit, plain));
    EXPECT_TRUE(unit_can_afford(*unit, plain, false));
    info::skillinf_t stance;
    stance.flags = {info::skill_flag_t::needs_stance};
    // The unit has taken no stance, so a skill that needs one is refused whatever its hit points.
    EXPECT_FALSE(unit_can_use(*unit, stance));
}

// A blow that spent more MP than there was leaves it below zero: what costs MP waits, what costs nothing does not.
TEST_F(Predicates, AFreeUseIsPaidWhileMpIsBelowZero) {
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {1, 1}, 2, 0x1, {1, 2, 3, 4}, nullptr));
    info::skillinf_t free_use;
    info::skillinf_t costly;
    // With a cost of 1, an MP of 1 is just enough and 0 is not. A bare test of MP against cost
    // would also refuse the free skill at -1, so a cost of 0 has to pass by itself.
    costly.mp_cost = 1;
    const struct {
        std::int32_t mp;
        bool free_paid;
        bool costly_paid;
    } cases[] = {{1, true, true}, {0, true, false}, {-1, true, false}};
    for (const auto& [mp, free_paid, costly_paid] : cases) {
        // The setter takes no unit: the MP is shared state, so each row has to set it before
        // asking.
        unit::player_set_mp(mp);
        EXPECT_EQ(unit_can_afford(*player, free_use, false), free_paid) << mp;
        EXPECT_EQ(unit_can_afford(*player, costly, false), costly_paid) << mp;
        EXPECT_TRUE(unit_can_afford(*player, costly, true)) << mp << ": MP-free";
    }
}

/// The floor run and the store as the menu test sees them.
struct menu_answers_t final : menu_queries_t {
    // The defaults let a plain skill through, so each row changes only the answers it is about.
    bool companions = true;
    bool player = true;
    bool refused = false;
    float dp = 0;
    float dp_cap = 0;
    bool counted = true;
    std::int32_t reserve = 0;

    bool living_companions_present() const override { return companions; }
    bool player_present() const override { return player; }
    bool summoning_refused(const info::skillinf_t& definition) const override {
        // Fails if the menu test asks about summoning for a skill of any kind but 75.
        EXPECT_EQ(definition.kind, 75);
        return refused;
    }
    float stored_dp() const override { return dp; }
    float current_dp_cap() const override { return dp_cap; }
    bool reserve_counted(const info::skillinf_t&) const override { return counted; }
    std::int32_t reserve_size() const override { return reserve; }
};

// The full test asks the unit, the floor and the reserve; the quick one keeps only the DP threshold.
TEST_F(Predicates, TheMenuTestAsksTheUnitTheFloorTheDpAndTheReserve) {
    enum : std::int32_t { plain = 0x10000001, over_companions, summoning, reserve_call, deviltry, for_stance };
    std::vector<info::skillinf_t> skills{
        {.id = plain},
        {.id = over_companions, .selector_id = 0x220000fc},
        {.id = summoning, .kind = 75},
        {.id = reserve_call, .kind = 2},
        {.id = deviltry, .dp_cost = 30},
    };
    // The reserve call's second line calls two.
    info::skillinf_t reserve_line{.id = reserve_call | info::effect_line_bit, .kind = 71};
    // The effect line is tied to its skill by the id with effect_line_bit added, and its first
    // parameter is the number called.
    reserve_line.params[0] = 2;
    skills.push_back(reserve_line);
    info::skillinf_t stance{.id = for_stance};
    stance.flags = {info::skill_flag_t::needs_stance};
    skills.push_back(stance);
    // The table must be stored after the last push_back, because the loop below looks its skills
    // up there.
    store.data.put_table(info::skill_table, skills);
    const auto unit = enemy(slime);

    using answers_t = std::function<void(menu_answers_t&)>;
    const struct {
        const char* what;
        std::int32_t skill;
        answers_t answers;
        bool full;
        bool quick;
    } cases[] = {
        {"a plain record", plain, [](menu_answers_t&) {}, true, true},
        {"no player on the floor", plain, [](menu_answers_t& a) { a.player = false; }, false, true},
        {"the companions' area without companions", over_companions, [](menu_answers_t& a) { a.companions = false; },
         false, true},
        {"the companions' area needs no player", over_companions, [](menu_answers_t& a) { a.player = false; }, true,
         true},
        {"a refused summoning", summoning, [](menu_answers_t& a) { a.refused = true; }, false, true},
        {"a summoning let through", summoning, [](menu_answers_t&) {}, true, true},
        {"DP held but over the cap", deviltry,
         [](menu_answers_t& a) {
             // The smaller of the DP held and the cap has to reach the cost: min(50, 20) is under
             // 30.
             a.dp = 50;
             a.dp_cap = 20;
         },
         false, false},
        {"DP under the cost", deviltry,
         [](menu_answers_t& a) {
             // The comparison is made on the fraction, so 29.5 is not rounded up to 30. DP rows
             // fail the quick test too, unlike the other refusals.
             a.dp = 29.5f;
             a.dp_cap = 99;
         },
         false, false},
        {"DP reaching the cost", deviltry,
         [](menu_answers_t& a) {
             a.dp = 30;
             a.dp_cap = 30;
         },
         true, true},
        {"one in reserve for a call of two", reserve_call, [](menu_answers_t& a) { a.reserve = 1; }, false, true},
        {"two in reserve", reserve_call, [](menu_answers_t& a) { a.reserve = 2; }, true, true},
        {"a call not held to the reserve", reserve_call,
         [](menu_answers_t& a) {
             a.reserve = 0;
             a.counted = false;
         },
         true, true},
        {"a skill the unit may not use", for_stance, [](menu_answers_t&) {}, false, true},
    };
    for (const auto& [what, id, answers, full, quick] : cases) {
        menu_answers_t queries;
        answers(queries);
        const info::skillinf_t* skill = info::skillinf_lookup(id);
        // An ASSERT, as the pointer is dereferenced next.
        ASSERT_NE(skill, nullptr) << what;
        EXPECT_EQ(player_can_use(*unit, *skill, false, queries), full) << what;
        EXPECT_EQ(player_can_use(*unit, *skill, true, queries), quick) << what << ", quick";
    }
}

TEST_F(Predicates, AWarperStandsOnTheMarkAndGoesBackOnce) {
    const auto warper = enemy(slime);
    warper->rect = {5, 5, 6, 6};
    warper->dir = 3;
    logic::warp_locate_t place;
    place.warper = {5, 5, 3};
    // Creating the warping_t moves the warper here at once; place.warper is kept for the way back.
    place.destination = {9, 2, 6};
    {
        logic::warping_t warping(place, nullptr, warper);
        EXPECT_EQ(warper->rect, (math::rect_t{9, 2, 10, 3}));
        EXPECT_EQ(warper->dir, 6);
        EXPECT_FALSE(warping.owner());
        warper->rect = {1, 1, 2, 2}; // whatever the skill did
        warping.relocate();
        EXPECT_EQ(warper->rect, (math::rect_t{5, 5, 6, 6}));
        EXPECT_EQ(warper->dir, 3);
        // Moved by hand to a third place, so a second return would show as a jump back to (5, 5).
        warper->rect = {7, 7, 8, 8};
        warping.relocate(); // once only
        EXPECT_EQ(warper->rect, (math::rect_t{7, 7, 8, 8}));
    }
    // Held by a partner straight above its place: onto the partner's cell, facing up.
    const auto partner = enemy(slime);
    partner->rect = {5, 2, 6, 3};
    unit::unit_t::begin_hold(*partner, *warper);
    // The facing is taken from place.warper, not from the destination: from (5, 5) the partner at
    // (5, 2) is straight up, 0, while from (9, 2) it would lie to the left.
    logic::warping_t linked(place, partner, warper);
    EXPECT_EQ(linked.owner(), partner);
    linked.relocate();
    EXPECT_EQ(warper->rect, (math::rect_t{5, 2, 6, 3}));
    EXPECT_EQ(warper->dir, 0);
}

// The link's partner is the holder: a held warper goes to its holder even while the holder is down, and a warper
// that holds another goes to the cell of its plain link with its own facing, not towards the unit it holds.
TEST_F(Predicates, AWarperReturnsThroughItsLinkByWhoHoldsWhom) {
    logic::warp_locate_t place;
    place.warper = {5, 5, 3};
    place.destination = {9, 2, 6};

    const auto held = enemy(slime);
    const auto holder = enemy(slime);
    holder->rect = {5, 2, 6, 3};
    // Zero hit points put the holder down; the link must still lead to it.
    static_cast<void>(holder->set_hp(0, false));
    unit::unit_t::begin_hold(*holder, *held);
    {
        // No partner is passed, so the way back has to be found through the hold itself.
        logic::warping_t warping(place, nullptr, held);
        warping.relocate();
    }
    EXPECT_EQ(held->rect, (math::rect_t{5, 2, 6, 3}));
    EXPECT_EQ(held->dir, 0);

    const auto warper = enemy(slime);
    const auto carried = enemy(slime);
    warper->rect = {5, 5, 6, 6};
    carried->rect = {6, 5, 7, 6};
    unit::unit_t::begin_hold(*warper, *carried);
    // Read before the warp, since that moves the warper and the link's cell could no longer be
    // taken from its starting state.
    const math::point_t link_cell = warper->holding()->held_position();
    {
        logic::warping_t warping(place, nullptr, warper);
        warping.relocate();
    }
    EXPECT_EQ(warper->position(), link_cell);
    // The carried unit is to the right, which would be facing 2; keeping 3 shows that the warper
    // does not turn to it.
    EXPECT_EQ(warper->dir, 3);
}

} // namespace
} // namespace velmora::battle::ai
