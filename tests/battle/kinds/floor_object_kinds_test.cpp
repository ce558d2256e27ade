/*
 * Runs the kinds that change what lies on the floor or what the player knows of it: sweeping
 * objects away, forgetting the map, forgetting items and logging burnt objects. The fixture
 * registers one record per sort of object and lays instances into world.lowers, which the kinds
 * then edit. Each test builds a skill line, makes the kind from a use_t and calls before_compute
 * for a floor-wide effect or apply for a single target. The outcome is read in three places: the
 * world, the records gathered in the order, and the logged lines.
 */
#include "battle/act/value_orders.h"
#include "battle/kinds/floor_object_kinds.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_records.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;
using test::records_of;

// The ids count up from 0x300, so spikes is 0x301 and hidden_pit 0x307. Insert new entries at the
// end, or the later ids shift.
enum object_race : std::int32_t { stairs = 0x300, spikes, zone, pillar, herb, mark, post, hidden_pit };

class FloorObjects : public test::kinds_test_t {
protected:
    FloorObjects() : kinds_test_t({"#######", "#11111#", "#11111#", "#######"}) {
        auto units = standard_units();
        units.push_back({.id = stairs, .kind = info::unit_kind_t::stop, .size = 1});
        units.push_back({.id = spikes, .kind = info::unit_kind_t::trap, .size = 1});
        // Spikes and zone are both traps of one cell; the effect class is the one thing in their
        // records, besides the id, that tells them apart, and stands_in_zone depends on it.
        units.push_back({.id = zone, .kind = info::unit_kind_t::trap, .size = 1, .trap = {.effect_class = 5}});
        units.push_back({.id = pillar, .kind = info::unit_kind_t::fixture, .size = 1});
        units.push_back({.id = herb, .kind = info::unit_kind_t::consumable, .size = 1});
        units.push_back({.id = mark, .kind = info::unit_kind_t::overlay, .size = 1});
        units.push_back({.id = post, .kind = info::unit_kind_t::unit, .size = 1});
        units.push_back({.id = hidden_pit,
                         .kind = info::unit_kind_t::trap,
                         .size = 1,
                         .flags = {info::unit_flag_t::hidden_until_triggered}});
        store.data.put_table(info::unit_table, units);
        // Group 1 holds names by number and group 2 the log templates. 33554437 is 0x02000005, the
        // object number that the burning test passes in.
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "33554437": "Herb"},
            "2": {"91": "<unit> burns <item> <num>", "108": "you forget", "117": "the map fades",
                  "118": "no more sight", "9": "swept"}})");
    }

    // Every object takes the next free id and goes to the end of world.lowers, so the order of the
    // lay calls is the order in which remaining() lists the races.
    std::shared_ptr<unit::lower_t> lay(std::int32_t race, point_t cell) {
        auto object = unit::make_ltrap(nullptr, world.next_object++, info::find_unitinf(race), cell, false,
                                       unit::ltrap_t::no_remaining, 0);
        world.lowers.push_back(object);
        return object;
    }
    std::vector<std::int32_t> remaining() const {
        std::vector<std::int32_t> races;
        for (const auto& object : world.lowers) {
            races.push_back(object->record()->id);
        }
        return races;
    }
};

TEST_F(FloorObjects, ARemovalTakesTheKindsItsBitsNameButNothingOnAZone) {
    struct case_t {
        const char* name;
        std::int32_t bits;
        bool user_in_zone;
        std::vector<std::int32_t> left;
    };
    // The bits are 0x08, 0x10 and 0x20 together in 0x38. Without bits only the post goes, as its
    // kind has no bit here. With all of them the spikes, the pillar, the post and the herb at (4,
    // 1) go, but the second herb shares the cell (5, 2) with the zone and stays. With the user in
    // a zone only the spikes go, since they lie on the hero's own cell (1, 1).
    const std::vector<case_t> cases{
        {"no bits: only objects of no listed kind", 0, false, {stairs, spikes, zone, pillar, herb, mark, herb}},
        {"all bits: stops and overlays stay, and so does everything on a zone",
         0x38,
         false,
         {stairs, zone, mark, herb}},
        {"a user in a zone sweeps only its own cell", 0x38, true, {stairs, zone, pillar, herb, mark, post, herb}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because the sweep before has taken objects out of the old
        // one. The hero has to be placed after this.
        world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#######"}));
        const auto hero = player({1, 1}, 0);
        lay(stairs, {2, 1});
        lay(spikes, {1, 1});
        lay(zone, {5, 2});
        lay(pillar, {3, 1});
        lay(herb, {4, 1});
        lay(mark, {1, 2});
        lay(post, {2, 2});
        lay(herb, {5, 2});
        // The hook answers from the case and not from the floor, so the hero can count as standing
        // in a zone while the zone lies at (5, 2).
        use_hooks().stands_in_zone = [&c](const unit::unit_t&) { return c.user_in_zone; };
        info::skillinf_t line{.kind = 19};
        line.params[0] = c.bits;
        // The second parameter names the text to log, here 9, which gives "swept".
        line.params[1] = 9;
        use_t use(hero, line);
        EXPECT_TRUE(use.make<remove_t>()->before_compute(use.targets));
        EXPECT_EQ(remaining(), c.left);
        // One record covers the whole sweep, however many objects it took.
        EXPECT_EQ(records_of<act::erase_actors_t>(*use.order).size(), 1u);
        EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"swept"});
    }
}

TEST_F(FloorObjects, ASweepAsksAgainWhetherAUserThatMovedSinceStandsInAZone) {
    world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#######"}));
    const auto hero = player({5, 2}, 0);
    lay(zone, {5, 2});
    lay(herb, {4, 1});
    // The real test is installed here, so the answer follows the hero's rectangle as it changes
    // between the two sweeps.
    use_hooks().stands_in_zone = &stands_in_zone;
    info::skillinf_t line{.kind = 19};
    line.params[0] = 0x20;
    use_t use(hero, line);
    // On the zone the first sweep takes only items on the user's own cell: none.
    EXPECT_TRUE(use.make<remove_t>()->before_compute(use.targets));
    EXPECT_EQ(remaining(), (std::vector<std::int32_t>{zone, herb}));
    // Off the zone, a later line of the same use sweeps the floor again.
    hero->rect = {2, 2, 3, 3};
    EXPECT_TRUE(use.make<remove_t>()->before_compute(use.targets));
    EXPECT_EQ(remaining(), (std::vector<std::int32_t>{zone}));
}

// Rectangles are left, top, right, bottom with the last two exclusive: {2, 1, 3, 2} is the single
// cell (2, 1). {1, 1, 3, 3} covers that cell too, but a unit larger than one cell does not count
// as standing in the zone.
TEST_F(FloorObjects, AOneCellUnitStandsInAZoneOnlyOnTheZonesCell) {
    const auto hero = player({1, 1}, 0);
    lay(zone, {2, 1});
    lay(spikes, {1, 2});
    EXPECT_FALSE(stands_in_zone(*hero));
    hero->rect = {2, 1, 3, 2};
    EXPECT_TRUE(stands_in_zone(*hero));
    hero->rect = {1, 2, 2, 3};
    EXPECT_FALSE(stands_in_zone(*hero)) << "a trap that is no zone";
    hero->rect = {1, 1, 3, 3};
    EXPECT_FALSE(stands_in_zone(*hero)) << "a unit of four cells over the zone";
}

TEST_F(FloorObjects, ARemovalTakesAnOrdinaryEnemyOutButNeverThePlayersSideOrAKeyUnit) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({2, 1});
    const auto boss = enemy({3, 1});
    boss->type |= unit::type_bit::boss;
    info::skillinf_t line{.kind = 19};
    // Bit 2 lets the removal act on units, which are taken one by one through apply and not by the
    // sweep in before_compute.
    line.params[0] = 2;
    for (const auto& [target, removed] :
         std::vector<std::pair<std::shared_ptr<unit::unit_t>, bool>>{{slime, true}, {boss, false}, {hero, false}}) {
        // A new use for each target keeps the count of hide records down to that target's own.
        use_t use(hero, line);
        EXPECT_EQ(use.make<remove_t>()->apply(use.subject(*target), use.target(target)), removed);
        EXPECT_EQ(use.order->use.marks[target->id()].doa, removed ? act::removed_now : 0);
        EXPECT_EQ(records_of<act::hide_actor_t>(*use.order).size(), removed ? 1u : 0u);
    }
}

TEST_F(FloorObjects, ForgettingTheMapHidesTrapsAgainButNotTheOneThatSetItOff) {
    const auto hero = player({1, 1}, 0);
    const auto under = lay(hidden_pit, {1, 1});
    const auto other = lay(hidden_pit, {4, 2});
    (void)lay(spikes, {3, 2});
    world.was_revealed = true;
    use_t use(hero, info::skillinf_t{.kind = 27});
    // The request carries only the trap's record, which both pits share. The pit beneath the user
    // is the one left open, so the expected list holds just the pit at (4, 2).
    use.request.trap_source = info::find_unitinf(hidden_pit);
    EXPECT_TRUE(use.make<forget_map_t>()->before_compute(use.targets));
    EXPECT_TRUE(world.forgotten);
    EXPECT_EQ(world.hidden, std::vector<gameid::UNIT_ID>{other->id()});
    const auto reset = records_of<act::reset_marker_t>(*use.order);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0]->units.size(), 3u);
    const auto faded = records_of<act::ignite_actor_t>(*use.order);
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_EQ(faded[0]->object, other->id());
    EXPECT_FALSE(faded[0]->first);
    EXPECT_EQ(use.lines(), (std::vector<std::u16string>{u"the map fades", u"no more sight"}));
    // A trap that succeeds leaves event 13; the refusal in the next test leaves 14.
    EXPECT_EQ(use.order->use.event_codes, std::vector<std::int32_t>{13});
    EXPECT_EQ(world.refreshed, std::vector<gameid::UNIT_ID>{hero->id()});
    (void)under;
}

TEST_F(FloorObjects, AFloorThatKeepsItsMapOnlyNotesATrapsAttempt) {
    const auto hero = player({1, 1}, 0);
    // This flag makes the floor keep its map. The refusal creates no suborder, yet the event code
    // is still written, so a refused trap is not wholly silent.
    world.flags = 1;
    use_t use(hero, info::skillinf_t{.kind = 27});
    use.request.trap_source = info::find_unitinf(hidden_pit);
    EXPECT_FALSE(use.make<forget_map_t>()->before_compute(use.targets));
    EXPECT_FALSE(world.forgotten);
    EXPECT_EQ(use.order->use.event_codes, std::vector<std::int32_t>{14});
    EXPECT_TRUE(use.order->suborders.empty());
}

TEST_F(FloorObjects, ThePlayerForgetsHalfTheKnownItemsOrOneForATrap) {
    struct case_t {
        const char* name;
        std::int32_t low;
        std::int32_t high;
        float chance;
        bool trap;
        std::int32_t forgotten;
        std::uint64_t draws;
    };
    // Bounds of -1 mean half of what can be forgotten: 5 / 2 = 2.5, rounded up to 3, with three
    // draws in all. With a chance of 0 the bounds of 2 never come into play, and the trap's single
    // item is taken without a draw.
    const std::vector<case_t> cases{
        {"half of five known items, rounded up", -1, -1, 1.0f, false, 3, 3},
        // A chance of 0 draws nothing.
        {"no chance, but a trap still makes one forgotten", 2, 2, 0.0f, true, 1, 0},
        {"no chance and no trap", 2, 2, 0.0f, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hero = player({1, 1}, 0);
        auto& bag = data::edit_item_list(data::item_container_t::items).records;
        bag.clear();
        for (std::int32_t i = 0; i < 5; ++i) {
            bag.push_back({.id = herb, .info = info::find_unitinf(herb), .flags = data::item_flag::identified});
        }
        // The sixth item is already unidentified, so there is nothing to forget about it and
        // forgettable_count stays at 5.
        bag.push_back({.id = herb, .info = info::find_unitinf(herb), .flags = data::item_flag::unidentified});
        data::dungeon_word(data::dungeon_word_t::item) = Xorshift::xorshift_t<32>{0x2468aceu};
        // A copy of the word is moved on by the expected number of draws. Comparing states
        // afterwards catches a draw too many or too few, which would shift every later result
        // taken from that word.
        auto expected_engine = data::dungeon_word(data::dungeon_word_t::item);
        expected_engine.discard(c.draws);

        info::skillinf_t line{.kind = 29, .scale = c.chance};
        line.params[0] = c.low;
        line.params[1] = c.high;
        use_t use(hero, line);
        if (c.trap) {
            use.request.trap_source = info::find_unitinf(hidden_pit);
        }
        EXPECT_EQ(forgettable_count(), 5);
        // The answer is true even in the last case, where nothing is forgotten and nothing is
        // logged.
        EXPECT_TRUE(use.make<forget_item_t>()->apply(use.subject(*hero), use.target(hero)));
        EXPECT_EQ(forgettable_count(), 5 - c.forgotten);
        EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::item).state(), expected_engine.state());
        // The condition groups as (forgotten > 0 || trap) ? 1 : 0, and several forgotten items
        // still share one line.
        EXPECT_EQ(use.lines().size(), c.forgotten > 0 || c.trap ? 1u : 0u);
    }
}

TEST_F(FloorObjects, BurntObjectsAreLoggedAndShownAtTheirMoment) {
    const auto hero = player({1, 1}, 0);
    // Maps the object's number to how many burnt; the 2 ends up in the <num> of the template.
    std::map<gameid::UNIT_ID, std::int32_t> burnt{{0x02000005, 2}};
    use_t use(hero, info::skillinf_t{});
    log_burnt_items(*hero, burnt, *use.order, true);
    // The call empties the caller's map, so a second call with it has nothing left to log.
    EXPECT_TRUE(burnt.empty());
    const auto logged = records_of<act::log_line_t>(*use.order);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]->kind, 3);
    EXPECT_EQ(logged[0]->text, u"[80ffff]Hero[] burns [ffff40]Herb[] 2");
    EXPECT_EQ(records_of<act::burn_item_t<3>>(*use.order).size(), 1u);
}

} // namespace
} // namespace velmora::battle::logic
