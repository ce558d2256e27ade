// The proving ground's skills of the kinds that push, call, merge, take, burn, forget and end the floor, each used on
// the running floor by Mira: every row checks one thing that its kind's rule does on the live scene, so a kind whose
// wiring or table row is broken fails its row.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/value_orders.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/cells.h"
#include "battle/system/battle_launch.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "store/records/item_record.h"
#include "store/records/small_records.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Pushes the foe ahead two cells straight away from Mira.
constexpr std::int32_t knockback = 0x10000400;
constexpr std::int32_t knockback_length = 2;
/// A unit that nothing moves.
constexpr std::int32_t post = 125;
constexpr std::int32_t call = 0x10000401, append = 0x10000402, retreat = 0x10000403, cremation = 0x10000404,
                       removal = 0x10000405, combine = 0x10000406, oust = 0x10000407, forget_items = 0x10000408,
                       sure_hit = 0x10000409;
/// The combine that draws the partner beside the target instead of merging the two.
constexpr std::int32_t gather = 0x10000F20;
/// The rat's own use that lays the borrowed glow on itself.
constexpr std::int32_t glow = 0x1000040A;
constexpr std::int32_t borrowed_glow = 0x24000400;
/// The combine's partner and what the two become.
constexpr std::int32_t crab = 102, moth = 104;
constexpr std::int32_t stairs = 0x01000001;
constexpr std::int32_t tinder = 0x02000002, knife = 0x03000001;
/// An item that is not known from the start, so that it can be forgotten.
constexpr std::int32_t pot = 0x02000006;
constexpr std::int32_t mira_id = 10;
/// The seal that the append gives what Mira wears.
constexpr std::int32_t appended_seal = 3;

class ProvingSkillKindsMoving : public cellars_fixture_t {
protected:
    ProvingSkillKindsMoving() : cellars_fixture_t("proving_skill_kinds_moving", ground_t::proving) {}

    void SetUp() override {
        cellars_fixture_t::SetUp();
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        remove_others();
    }

    /// Takes every unit but Mira off the floor.
    static void remove_others() {
        std::vector<gameid::UNIT_ID> others;
        for (const auto& [id, object] : scene().units()) {
            if (object.get() != mira().get()) {
                others.push_back(id);
            }
        }
        for (const gameid::UNIT_ID id : others) {
            take_off(id);
        }
    }

    /// Takes the unit off the floor and its body off the stage.
    static void take_off(gameid::UNIT_ID id) {
        scene().remove_unit(id);
        static_cast<void>(stage().driver()->push(stage().erase_actor(id)));
    }

    [[nodiscard]] static math::point_t step(math::point_t from, std::int32_t dir, std::int32_t times = 1) {
        const math::point_t offset = battle::logic::direction_step(dir);
        return {from.x + offset.x * times, from.y + offset.y * times};
    }

    [[nodiscard]] static bool wall(math::point_t cell) {
        return battle::kind_view(scene()).grid().at(cell).kind == battle::logic::floor_cell_view_t::solid_kind;
    }

    /// A cell where the placement rule lets a rat stand.
    [[nodiscard]] static bool open(math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    }

    /// The open cells in a row from Mira along the facing, from the second cell on, up to `most`.
    [[nodiscard]] static std::int32_t open_run(std::int32_t dir, std::int32_t most) {
        const math::point_t at = mira()->position();
        if (!open(step(at, dir))) {
            return -1;
        }
        std::int32_t run = 0;
        while (run < most && open(step(at, dir, run + 2))) {
            ++run;
        }
        return run;
    }

    /// A straight facing of Mira's whose row beyond the cell ahead holds `least` to `most` open cells and then, when
    /// `walled`, a wall.
    [[nodiscard]] static std::optional<std::int32_t> facing_with(std::int32_t least, std::int32_t most, bool walled) {
        for (const std::int32_t dir : {0, 2, 4, 6}) {
            const std::int32_t run = open_run(dir, most + 1);
            if (run >= least && run <= most && (!walled || wall(step(mira()->position(), dir, run + 2)))) {
                return dir;
            }
        }
        return std::nullopt;
    }

    /// Mira uses the skill as her own turn does, and the stage plays it out.
    std::shared_ptr<battle::act::action_t> use(std::int32_t skill) {
        EXPECT_TRUE(info::skillinf_lookup(skill) != nullptr) << std::hex << skill;
        auto action = resolve_use(*mira(), skill, true);
        play_out();
        return action;
    }

    /// Until the stage has run every order it was given: what it shows then is what the use left, not a moment of a
    /// motion still in flight.
    void play_out() {
        constexpr int longest_performance = 900;
        const bool done = wait_until(
            [] {
                // A use that ends the floor takes the stage with it.
                return !battle::current_battle() || (stage().driver()->empty() && stage().front_driver()->empty());
            },
            longest_performance);
        EXPECT_TRUE(done) << "the stage plays the use out";
        game->frames(2);
    }

    [[nodiscard]] static std::vector<std::shared_ptr<battle::unit::unit_t>> units_of(std::int32_t race) {
        std::vector<std::shared_ptr<battle::unit::unit_t>> found;
        for (const auto& [id, object] : scene().units()) {
            auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            if (unit && unit->record() && unit->record()->id == race) {
                found.push_back(unit);
            }
        }
        return found;
    }

    /// The first record of the item in Mira's bag, or null.
    [[nodiscard]] static data::item_record_t* carried(std::int32_t id) {
        for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
            if (item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }

    static data::item_record_t& carry(data::item_record_t item) {
        item.info = info::find_unitinf(item.id);
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        records.push_back(item);
        return records.back();
    }

    /// Whether the stage shows the unit's body on the cell: nearer its grid point than half a cell.
    [[nodiscard]] static bool shown_on(const battle::unit::unit_t& unit, math::point_t cell) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor) {
            return false;
        }
        const auto world = [](math::point_t at) {
            return grid_point_to_world({static_cast<float>(at.x), static_cast<float>(at.y)});
        };
        const math::vec3_t centre = world(cell);
        const math::vec3_t next = world({cell.x + 1, cell.y});
        const float half = 0.5f * std::hypot(next.x - centre.x, next.z - centre.z);
        const math::vec3_t at = *actor->position();
        return std::hypot(at.x - centre.x, at.z - centre.z) < half;
    }

    /// The hit points that the unit's footer on the stage shows.
    [[nodiscard]] static std::int32_t footer_hp(const battle::unit::unit_t& unit) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->footer() || !actor->footer()->hp_drawer()) {
            return -1;
        }
        return actor->footer()->hp_drawer()->tracker.target();
    }

    /// The percentage of its most hit points that a footer shows for the unit.
    [[nodiscard]] static std::int32_t percent(const battle::unit::unit_t& unit) {
        return unit.hp() < 1 ? 0 : static_cast<std::int32_t>(std::min(unit.hp(), unit.max_hp()) * 100 / unit.max_hp());
    }

    /// One percent of the unit's most hit points, as the proving ground's table gives the collision share, never
    /// below one.
    [[nodiscard]] static double collision(const battle::unit::unit_t& unit) {
        return std::max(1.0, std::nearbyint(0.01 * unit.max_hp()));
    }
};

// Knockback shoves the foe ahead away from Mira: two cells on open floor, unhurt; up to a wall, which hurts it; a
// post that nothing moves stops it where it stands and hurts it alone; a rat behind it takes the push on up to the
// wall, so the foe is hurt once and the rat twice, by the foe and the wall. The stage shows where each unit went and
// what each collision cost it, and a unit that a collision fells leaves.
TEST_F(ProvingSkillKindsMoving, KnockbackPushesTheFoeAheadAndHurtsItAtEachCollision) {
    {
        SCOPED_TRACE("open floor");
        const auto dir = facing_with(knockback_length, 99, false);
        ASSERT_TRUE(dir) << "a straight row of open cells from Mira";
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        ASSERT_TRUE(foe);
        const double hp = foe->hp();
        use(knockback);
        EXPECT_EQ(foe->position(), step(at, *dir, 1 + knockback_length));
        EXPECT_TRUE(shown_on(*foe, foe->position())) << "the stage carries it there";
        EXPECT_DOUBLE_EQ(foe->hp(), hp);
        EXPECT_THAT(log_text(), testing::HasSubstr("Cellar Rat[] is knocked flying!"));
        shot("knocked_back_on_open_floor");
        take_off(foe->id());
    }
    {
        SCOPED_TRACE("against a wall");
        const auto dir = facing_with(0, knockback_length - 1, true);
        ASSERT_TRUE(dir) << "a short row from Mira that ends at a wall";
        const std::int32_t run = open_run(*dir, knockback_length);
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        ASSERT_TRUE(foe);
        const double hp = foe->hp();
        use(knockback);
        EXPECT_EQ(foe->position(), step(at, *dir, 1 + run)) << "it stops at the wall";
        EXPECT_TRUE(shown_on(*foe, foe->position()));
        EXPECT_DOUBLE_EQ(foe->hp(), hp - collision(*foe));
        EXPECT_EQ(footer_hp(*foe), percent(*foe)) << "its gauge shows the collision";
        EXPECT_THAT(log_text(), testing::HasSubstr("slams into the wall"));
        shot("knocked_into_a_wall");
        take_off(foe->id());
    }
    {
        SCOPED_TRACE("against a unit that nothing moves");
        const auto dir = facing_with(1, 99, false);
        ASSERT_TRUE(dir);
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        const auto fixed = add_unit_at(post, step(at, *dir, 2));
        ASSERT_TRUE(foe && fixed);
        const double hp = foe->hp();
        const double post_hp = fixed->hp();
        use(knockback);
        EXPECT_EQ(foe->position(), step(at, *dir)) << "the post stops it where it stands";
        EXPECT_EQ(fixed->position(), step(at, *dir, 2));
        EXPECT_DOUBLE_EQ(foe->hp(), hp - collision(*foe));
        EXPECT_DOUBLE_EQ(fixed->hp(), post_hp) << "the post takes no damage";
        EXPECT_THAT(log_text(), testing::HasSubstr("It crashes into [ff8000]Cellar Post[]!"));
        take_off(foe->id());
        take_off(fixed->id());
    }
    {
        SCOPED_TRACE("a row of two against a wall");
        const auto dir = facing_with(knockback_length, knockback_length, true);
        ASSERT_TRUE(dir) << "a row from Mira with two open cells behind the cell ahead, then a wall";
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        const auto behind = add_unit_at(rat, step(at, *dir, 2));
        ASSERT_TRUE(foe && behind);
        // The foe falls to its one collision; the rat behind it takes two, the foe's and the wall's.
        (void)foe->set_hp(collision(*foe), false);
        const gameid::UNIT_ID foe_id = foe->id();
        const double behind_hp = behind->hp();
        use(knockback);
        // The foe's two steps pass on to the rat behind it, which goes one and meets the wall; the foe follows it one.
        EXPECT_EQ(behind->position(), step(at, *dir, 3));
        EXPECT_TRUE(shown_on(*behind, behind->position())) << "the stage carries the rat behind along";
        EXPECT_DOUBLE_EQ(behind->hp(), behind_hp - 2 * collision(*behind));
        EXPECT_EQ(footer_hp(*behind), percent(*behind));
        EXPECT_EQ(foe->position(), step(at, *dir, 2));
        EXPECT_LT(foe->hp(), 1.0);
        EXPECT_FALSE(scene().units().contains(foe_id)) << "the fallen foe leaves the floor";
        EXPECT_THAT(log_text(), testing::HasSubstr("is shoved along"));
        shot("a_row_knocked_into_a_wall");
    }
}

/// A use of one kind: `prepare` sets the floor up and gives the check of what the use did.
struct kind_use_t {
    std::int32_t kind;
    std::int32_t skill;
    std::function<std::function<void(const battle::act::action_t&)>()> prepare;
};

// The uses on a rat that Mira faces: a new rat for each.
TEST_F(ProvingSkillKindsMoving, TheKindsOnTheFoeAheadDoTheirWorkInTheRunningGame) {
    const math::point_t at = mira()->position();
    std::shared_ptr<battle::unit::unit_t> foe;
    const std::vector<kind_use_t> uses{
        {30, sure_hit,
         [&foe] {
             return [id = foe->id()](const battle::act::action_t& action) {
                 const auto subject = std::ranges::find(action.subjects, id, &battle::act::subject_t::id);
                 ASSERT_NE(subject, action.subjects.end());
                 EXPECT_EQ(subject->hit_grade, 2) << "every target counts as hit";
             };
         }},
        {13, call,
         [&foe] {
             const std::size_t rats = units_of(rat).size();
             const std::size_t all = scene().units().size();
             return [rats, all](const battle::act::action_t&) {
                 EXPECT_EQ(scene().units().size(), all + 2) << "two floor enemies come";
                 EXPECT_GE(units_of(rat).size(), rats) << "the rat stays";
                 EXPECT_THAT(log_text(), testing::HasSubstr("More of them come scurrying."));
             };
         }},
        {23, oust,
         [this, &foe] {
             (void)resolve_use(*foe, glow, false);
             EXPECT_TRUE(foe->has_condition(borrowed_glow)) << "the rat lays the glow on itself";
             EXPECT_FALSE(mira()->has_condition(borrowed_glow));
             return [foe](const battle::act::action_t&) {
                 EXPECT_TRUE(mira()->has_condition(borrowed_glow));
                 EXPECT_FALSE(foe->has_condition(borrowed_glow));
                 EXPECT_THAT(log_text(), testing::HasSubstr("takes Borrowed Glow over."));
             };
         }},
        {22, combine,
         [this, &foe, at] {
             const auto partner = add_unit_at(crab, {at.x - 2, at.y});
             EXPECT_TRUE(partner) << "a crab on the floor to merge with";
             const math::point_t cell = foe->position();
             return [foe, partner, cell](const battle::act::action_t&) {
                 EXPECT_FALSE(scene().units().contains(foe->id()));
                 EXPECT_FALSE(partner && scene().units().contains(partner->id()));
                 const auto made = units_of(moth);
                 ASSERT_EQ(made.size(), 1u);
                 EXPECT_EQ(made.front()->position(), cell) << "the two become one where the rat stood";
                 EXPECT_THAT(log_text(), testing::HasSubstr("They become one:"));
                 EXPECT_FALSE(stage().stage().find_actor(foe->id())) << "the two bodies leave the stage";
                 EXPECT_FALSE(partner && stage().stage().find_actor(partner->id()));
                 EXPECT_TRUE(stage().stage().find_actor(made.front()->id()));
             };
         }},
        {19, removal,
         [this, &foe, at] {
             const math::point_t spot{at.x - 1, at.y};
             game->lua("_DAT_MakeItem(" + std::to_string(bread) + ", 1, 0, 0); _BTL_AddSelectItem(" +
                       std::to_string(spot.x - 2) + ", " + std::to_string(spot.y - 2) + ")");
             game->frames(5);
             EXPECT_EQ(items_at(spot).size(), 1u) << "a loaf on the floor";
             return [foe, spot](const battle::act::action_t&) {
                 EXPECT_FALSE(scene().units().contains(foe->id())) << "the rat is taken out of the battle";
                 EXPECT_TRUE(items_at(spot).empty()) << "the loaf is taken away";
                 EXPECT_TRUE(std::ranges::any_of(scene().floor_objects(), [](const auto& entry) {
                     return entry.object && entry.object->record() && entry.object->record()->id == stairs;
                 })) << "the stairs are never taken";
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        mira()->dir = 4;
        remove_others();
        foe = rat_ahead(1);
        ASSERT_TRUE(foe);
        const auto check = each.prepare();
        const auto action = use(each.skill);
        ASSERT_TRUE(action);
        check(*action);
        shot("after_kind_" + std::to_string(each.kind));
    }
}

// The crab jumps into the rat that Mira's combine hits: its body travels onto the rat's. At the contact a merge takes
// both bodies off the stage for the moth they become; a gathering sets the crab down beside the rat, where the rule
// placed it.
TEST_F(ProvingSkillKindsMoving, TheCombinesPartnerJumpsIntoTheFoe) {
    const auto flat = [](const math::vec3_t& a, const math::vec3_t& b) { return std::hypot(a.x - b.x, a.z - b.z); };
    const auto body_of = [](const battle::unit::unit_t& unit) { return stage().stage().find_actor(unit.id()); };
    const float half_cell = 0.5f * flat(grid_point_to_world({0.0f, 0.0f}), grid_point_to_world({1.0f, 0.0f}));
    for (const bool merging : {true, false}) {
        SCOPED_TRACE(merging ? "merging" : "gathering");
        mira()->dir = 4;
        remove_others();
        const math::point_t at = mira()->position();
        const auto foe = rat_ahead(1);
        ASSERT_TRUE(foe);
        const auto partner = add_unit_at(crab, {at.x - 2, at.y});
        ASSERT_TRUE(partner);
        game->frames(5);
        ASSERT_TRUE(body_of(*partner) && body_of(*foe));
        const math::vec3_t goal = *body_of(*foe)->position();
        const float start = flat(*body_of(*partner)->position(), goal);

        ASSERT_TRUE(resolve_use(*mira(), merging ? combine : gather, true));
        float nearest = start;
        bool shown = false;
        for (std::int32_t frame = 0; frame < 120 && body_of(*partner); ++frame) {
            game->frames(1);
            if (const auto body = body_of(*partner)) {
                nearest = std::min(nearest, flat(*body->position(), goal));
                if (!shown && nearest < 0.5f * start) {
                    shot(merging ? "combine_partner_on_its_way" : "gathered_partner_on_its_way");
                    shown = true;
                }
            }
        }
        EXPECT_LT(nearest, half_cell) << "the crab's body travels onto the rat's";
        game->frames(60);
        if (merging) {
            EXPECT_FALSE(body_of(*partner)) << "both bodies leave the stage";
            EXPECT_FALSE(body_of(*foe));
            const auto made = units_of(moth);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_TRUE(body_of(*made.front())) << "the moth stands in their place";
            shot("combine_done");
        } else {
            EXPECT_NE(partner->position(), (math::point_t{at.x - 2, at.y})) << "the crab is drawn to the rat";
            EXPECT_TRUE(shown_on(*partner, partner->position())) << "its body stands on the cell it was drawn to";
            EXPECT_TRUE(shown_on(*foe, foe->position())) << "the rat's body stays on its cell";
            shot("gathered");
        }
    }
}

// A gathering whose crab finds no free cell near the rat: the crab stands far off, and posts take every cell that the
// search round the rat could give it. The crab jumps in and is set back on its own cell, where its body stands
// afterwards; the rat keeps its cell.
TEST_F(ProvingSkillKindsMoving, AGatheredPartnerWithNoRoomNearTheFoeStaysOnItsOwnCell) {
    mira()->dir = 4;
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const math::point_t near = foe->position();
    const info::unitinf_t& crab_record = *info::find_unitinf(crab);
    const auto open = [&](math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(crab_record, 1, static_cast<std::int32_t>(crab_record.kind),
                                                       {cell.x, cell.y});
    };
    // The search looks at 200 cells, seven rings round a point two cells from the rat.
    constexpr std::int32_t searched = 9;
    const auto distance = [&](math::point_t cell) {
        return std::max(std::abs(cell.x - near.x), std::abs(cell.y - near.y));
    };
    const stratum::stratum_t& floor = *scene().floor();
    std::optional<math::point_t> away;
    for (std::int32_t y = 0; y < floor.height() && !away; ++y) {
        for (std::int32_t x = 0; x < floor.width() && !away; ++x) {
            if (distance({x, y}) > searched + 1 && open({x, y})) {
                away = math::point_t{x, y};
            }
        }
    }
    ASSERT_TRUE(away) << "a free cell far from the rat";
    const auto partner = add_unit_at(crab, *away);
    ASSERT_TRUE(partner);

    std::string posts;
    std::vector<math::point_t> round;
    for (std::int32_t dy = -searched; dy <= searched; ++dy) {
        for (std::int32_t dx = -searched; dx <= searched; ++dx) {
            const math::point_t cell{near.x + dx, near.y + dy};
            round.push_back(cell);
            if (open(cell)) {
                posts += "assert(_BTL_AddAnyUnit(" + std::to_string(post) + ", " + std::to_string(cell.x - 2) + ", " +
                         std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)\n";
            }
        }
    }
    game->lua(posts);
    game->frames(30);
    ASSERT_TRUE(std::ranges::none_of(round, open)) << "every cell round the rat is taken";

    ASSERT_TRUE(resolve_use(*mira(), gather, true));
    play_out();
    EXPECT_EQ(partner->position(), *away) << "the crab stays where it stood";
    EXPECT_EQ(foe->position(), near);
    EXPECT_TRUE(shown_on(*partner, *away)) << "its body is set back on its own cell";
    EXPECT_TRUE(shown_on(*foe, near));
    shot("gathered_without_room");
}

// The uses on what Mira carries and wears.
TEST_F(ProvingSkillKindsMoving, TheKindsOnWhatMiraCarriesDoTheirWorkInTheRunningGame) {
    const std::vector<kind_use_t> uses{
        {15, append,
         [] {
             data::item_record_t worn{.id = knife, .owner = mira_id};
             worn.set(data::item_flag::equipment);
             carry(worn);
             return [](const battle::act::action_t&) {
                 const data::item_record_t* knife_worn = carried(knife);
                 ASSERT_TRUE(knife_worn);
                 EXPECT_THAT(knife_worn->appends, testing::Contains(appended_seal));
                 EXPECT_THAT(log_text(), testing::HasSubstr("becomes"));
             };
         }},
        {18, cremation,
         [] {
             carry({.id = tinder, .stack = 2});
             return [](const battle::act::action_t& action) {
                 const data::item_record_t* left = carried(tinder);
                 ASSERT_TRUE(left);
                 EXPECT_EQ(left->stack, 1) << "one of the two burns";
                 EXPECT_THAT(log_text(), testing::HasSubstr("to the flames."));
                 // The tinder burns up over Mira as the line is told.
                 const auto burning = std::ranges::count_if(action.suborders, [](const auto& suborder) {
                     const auto* burn = dynamic_cast<const battle::act::burn_item_t<3>*>(suborder.get());
                     return burn != nullptr && burn->item == tinder && burn->cell == mira()->position();
                 });
                 EXPECT_EQ(burning, 1);
             };
         }},
        {29, forget_items,
         [] {
             data::item_record_t known{.id = pot, .stack = 1};
             known.set(data::item_flag::identified);
             for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
                 item.set(data::item_flag::identified, false);
             }
             carry(known);
             return [](const battle::act::action_t&) {
                 const data::item_record_t* forgotten = carried(pot);
                 ASSERT_TRUE(forgotten);
                 EXPECT_FALSE(forgotten->has(data::item_flag::identified));
                 EXPECT_TRUE(forgotten->has(data::item_flag::unidentified)) << "seen, but no longer known";
                 EXPECT_THAT(log_text(), testing::HasSubstr("Mira's things look strange to her now."));
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        const auto check = each.prepare();
        const auto action = use(each.skill);
        ASSERT_TRUE(action);
        check(*action);
    }
}

// A burnt thing is told as Mira knows it: one she never came to know by its look, its true name staying hidden, and
// one she knows by that name.
TEST_F(ProvingSkillKindsMoving, ACremationNamesABurntThingAsMiraKnowsIt) {
    constexpr std::int32_t pitch_wick = 0x05000C60;
    struct case_t {
        bool known;
        const char* told;
        const char* hidden;
    };
    for (const case_t& c :
         {case_t{false, "Greasy Bundle", "Pitch Wick"}, case_t{true, "Pitch Wick", "Greasy Bundle"}}) {
        SCOPED_TRACE(c.told);
        data::edit_item_list(data::item_container_t::items).records.clear();
        data::item_record_t& wick = carry({.id = pitch_wick, .stack = 1});
        data::set_item_identified(wick, c.known);
        ASSERT_TRUE(use(cremation));
        EXPECT_EQ(carried(pitch_wick), nullptr) << "the wick burns";
        const std::string log = log_text();
        const std::size_t end = log.rfind("to the flames.");
        ASSERT_NE(end, std::string::npos) << log;
        const std::size_t start = log.rfind('\n', end);
        const std::string told = log.substr(start == std::string::npos ? 0 : start + 1, end - start);
        EXPECT_THAT(told, testing::HasSubstr(c.told)) << told;
        EXPECT_THAT(told, testing::Not(testing::HasSubstr(c.hidden))) << told;
    }
    shot("a_known_thing_burns");
}

// The retreat ends the floor: the battle's result says so, and the run leaves the floor once the use has been shown.
TEST_F(ProvingSkillKindsMoving, TheRetreatEndsTheFloor) {
    ASSERT_EQ(data::result_table().result, data::result_record_t::undecided);
    (void)use(retreat);
    EXPECT_EQ(data::result_table().result, 1);
    for (int frame = 0; frame < 600 && battle::current_battle(); ++frame) {
        game->frames();
    }
    EXPECT_FALSE(battle::current_battle()) << "the floor is left";
}

} // namespace
} // namespace test
