/*
 * Checks the services that the turn phases call on: flushing gathered changes into orders,
 * countdowns, death handling, cell events, marking items as known, and the makers of orders and
 * suborders. Many tests put recording lambdas into global hooks, call a service and compare the
 * recorded steps or the orders it appended. The fixture empties its hooks before and after each
 * test, since such lambdas refer to locals that end with the test. Units come from phase_cast_t; a
 * service that needs a unit map or registry gets the one of phase_host_t or one built in the test.
 */
#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/system/event_serial.h"
#include "battle/turn/countdowns.h"
#include "battle/turn/floor_clearing.h"
#include "battle/turn/item_marks.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/phase_fixture.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/registry_visits.h"
#include "battle/turn/scope_flush.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/turn/unit_answers.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;

class PhaseServices : public testing::Test {
protected:
    // Only these two sets of hooks are emptied here. A test that fills another, such as
    // condition_presenters(), has to empty it itself.
    PhaseServices() {
        phase_service_hooks() = {};
        massacre_hooks() = {};
    }
    ~PhaseServices() override {
        phase_service_hooks() = {};
        massacre_hooks() = {};
    }

    test::phase_cast_t cast;
    test::phase_host_t host;
};

// Hides, discard, marker blind, markers: in that order, each targeting the unit; the quick form chains them.
TEST_F(PhaseServices, AScopeFlushesIntoAtMostFourOrdersInTheirOrder) {
    logic::marker_state_t shown{.blind = 2, .markers = {5}};
    const auto kept = std::make_shared<int>(0);
    for (const bool quick : {false, true}) {
        // A flush writes what it has shown back into shown, so each round starts again from blind
        // 2 and marker 5. Otherwise the second round would find both unchanged and give two orders
        // in place of four.
        shown = {.blind = 2, .markers = {5}};
        logic::scoped_t scoped;
        scoped.hides.emplace_back(7, 0.0, kept);
        scoped.discards.push_back(kept);
        // Marker 6 is new against the shown {5}, and the blind goes from 2 to the 1 passed below,
        // so both marker orders are due.
        scoped.markers = {5, 6};
        scoped.shown = &shown;
        order_list_t orders;
        flush_scoped(orders, std::move(scoped), 3, quick, 1, false);
        ASSERT_EQ(orders.size(), 4u);
        EXPECT_NE(dynamic_cast<act::hides_t*>(orders[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<act::discard_t*>(orders[1].get()), nullptr);
        EXPECT_TRUE(dynamic_cast<act::marker_blind_t&>(*orders[2]).blind);
        EXPECT_EQ(dynamic_cast<act::marker_t&>(*orders[3]).marked, (std::set<gameid::UNIT_ID>{5, 6}));
        for (const auto& order : orders) {
            const auto& toppable = dynamic_cast<act::toppable_t&>(*order);
            EXPECT_EQ(toppable.target, 3);
            // The discard is chained in both forms, the other three orders only in the quick one.
            EXPECT_EQ(toppable.chained, quick || order == orders[1]);
        }
        EXPECT_EQ(shown.blind, 1);
    }
}

TEST_F(PhaseServices, MarkersFlushOnlyOnChangeUnlessForcedAndAResetBlindIsShownAgain) {
    logic::marker_state_t shown{.blind = 1, .markers = {5}};
    // The markers gathered here equal those shown, so only force or a different blind can bring an
    // order.
    const auto flush = [&](bool force, std::int32_t blind) {
        logic::scoped_t scoped;
        scoped.markers = {5};
        scoped.shown = &shown;
        order_list_t orders;
        flush_scoped(orders, std::move(scoped), 3, false, blind, force);
        return orders.size();
    };
    EXPECT_EQ(flush(false, 1), 0u);
    EXPECT_EQ(flush(true, 1), 1u);

    logic::scoped_t scoped;
    scoped.shown = &shown;
    order_list_t orders;
    // The reset form forgets what is shown without giving an order for it: the markers are emptied
    // and the blind goes to 0.
    flush_scoped_reset_blind(orders, std::move(scoped), 3, false);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(shown.markers.empty());
    EXPECT_EQ(shown.blind, 0);
    // The marker is put back by hand, which leaves the blind as the only difference: 0 shown
    // against 1 asked for, hence one order.
    shown.markers = {5};
    EXPECT_EQ(flush(false, 1), 1u);
}

TEST_F(PhaseServices, TheUnitsFormTargetsTheListAndNoSingleUnit) {
    logic::marker_state_t shown;
    logic::scoped_t scoped;
    // A null object still counts as a discard. The second order is due to the blind, since 2
    // differs from the fresh state while both marker sets are empty.
    scoped.discards.push_back(nullptr);
    scoped.shown = &shown;
    order_list_t orders;
    const std::vector<gameid::UNIT_ID> units{4, 9};
    flush_scoped_units(orders, std::move(scoped), units, false, 2, false);
    ASSERT_EQ(orders.size(), 2u);
    for (const auto& order : orders) {
        const auto& toppable = dynamic_cast<act::toppable_t&>(*order);
        // 0 stands for no single unit; the ids are in targets instead.
        EXPECT_EQ(toppable.target, 0);
        EXPECT_EQ(toppable.targets, units);
    }
}

TEST_F(PhaseServices, ACountdownEndsItsStateWithAnOrderAndALineAboutTheLivingCurrentUnit) {
    const auto current = cast.enemy({1, 1});
    // 2 goes down to 1 and stays, 1 reaches 0 and ends. Values already at or below 0 end as well,
    // down to the smallest int32, from which nothing can be subtracted without overflow.
    const struct {
        std::int32_t turns;
        bool ends;
    } cases[] = {{2, false}, {1, true}, {0, true}, {-3, true}, {std::numeric_limits<std::int32_t>::min(), true}};
    for (const auto& c : cases) {
        std::optional<global_state_t::alert_t> slot = global_state_t::alert_t{c.turns, 0.5f, 1};
        order_list_t orders;
        EXPECT_EQ(alert_countdown(slot, current, orders), c.ends) << c.turns;
        // The slot is emptied exactly when the countdown ends, so a state that has ended cannot
        // end a second time.
        EXPECT_EQ(slot.has_value(), !c.ends);
        ASSERT_EQ(orders.size(), c.ends ? 2u : 0u);
        if (c.ends) {
            EXPECT_EQ(dynamic_cast<act::show_alert_t&>(*orders[0]).target, current->id());
            EXPECT_EQ(dynamic_cast<act::log_t&>(*orders[1]).target, current->id());
        }
    }
    std::optional<global_state_t::alert_t> slot = global_state_t::alert_t{1, 0, 0};
    order_list_t orders;
    // A current unit that no longer exists does not hold the end back: both orders still come,
    // with 0 as the target of the first.
    EXPECT_TRUE(anacoustic_countdown(slot, std::weak_ptr<unit::unit_t>{}, orders));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(dynamic_cast<act::show_anacoustic_t&>(*orders[0]).target, 0);
    EXPECT_FALSE(dynamic_cast<act::log_t&>(*orders[1]).gated);
    std::optional<global_state_t::alert_t> none;
    // An empty slot has nothing running, so the answer is false, as for a countdown that goes on.
    EXPECT_FALSE(alert_countdown(none, current, orders));
}

// The map holds the only owning reference of each enemy; their death handling still reads them after the erase.
TEST_F(PhaseServices, AMassacreKillsTheUnmarkedEnemiesFirstAndKeepsEachAliveThroughItsDeath) {
    system_t::unit_map_t units;
    std::map<gameid::UNIT_ID, std::string> names;
    // Moving the pointer into the map leaves no second owner here. The column is the map's size
    // before the insertion, so rect.left later tells the three units apart: 0, 1 and 2.
    const auto put = [&](std::uint32_t type, const std::string& name) {
        auto unit = cast.enemy({static_cast<std::int32_t>(units.size()), 0}, 0, type);
        names[unit->id()] = name;
        units[unit->id()] = std::move(unit);
    };
    // 0x200 and 0x300 share a bit that 0x100 lacks, and that bit decides who falls last.
    put(0x200, "plain");
    put(0x300, "marked");
    put(0x100, "other");
    units[0x30000001] = cast.valet({5, 5});
    // Filed under another id than its own, as a unit that took another's place is.
    const auto filed = cast.enemy({3, 0}, 0, 0x100);
    names[filed->id()] = "filed";
    ASSERT_FALSE(units.contains(filed->id()));
    units[0x30000002] = filed;
    std::vector<std::string> deaths;
    // Reading the id and the rect is the test itself: the unit still has to exist while its death
    // is handled, even if the map has let go of it.
    massacre_hooks().kill_unit_growth = [&](order_list_t&, unit::unit_t& unit, std::int32_t mode) {
        deaths.push_back(names[unit.id()] + " " + std::to_string(mode) + " " + std::to_string(unit.rect.left));
    };
    std::vector<system_t::floor_object_entry_t> objects;
    std::uint32_t generation = 7;
    floor_clearing_t floor{&objects, &generation, &units};

    const order_list_t orders = massacre(floor);

    // The two of type 0x100 go first with mode 6, then the two with the 0x200 bit with mode 0.
    // Within each group they keep the order in which they were put in.
    EXPECT_THAT(deaths, ElementsAre("other 6 2", "filed 6 3", "plain 0 0", "marked 0 1"));
    // The companion is the one left; a massacre takes enemies only.
    EXPECT_EQ(units.size(), 1u);
    // Each fall is a line in the log, then the death motion, then the actor's leaving the stage.
    ASSERT_EQ(orders.size(), 12u);
    for (std::size_t i = 0; i < orders.size(); i += 3) {
        EXPECT_TRUE(dynamic_cast<act::log_t*>(orders[i].get())) << i;
        EXPECT_TRUE(dynamic_cast<act::dead_anime_t*>(orders[i + 1].get())) << i + 1;
        const auto* gone = dynamic_cast<act::dead_to_hide_like_t*>(orders[i + 2].get());
        ASSERT_TRUE(gone) << i + 2;
        EXPECT_EQ(gone->unit, dynamic_cast<act::dead_anime_t&>(*orders[i + 1]).unit) << i + 2;
    }
    // No floor object was there to be removed, so the generation keeps its number.
    EXPECT_EQ(generation, 7u);
    EXPECT_TRUE(massacre(floor).empty());
}

TEST_F(PhaseServices, ReservationsCountDownByTheirUnitsTurnsAndDropEmptyEntries) {
    const auto present = cast.enemy({0, 0});
    host.add(present);
    data::reserve_map_t reserved;
    using kind_t = data::reserve_t::kind_t;
    // Entries of one kind share a key, so the three plain ones stand side by side in the map.
    reserved.emplace(kind_t::plain, data::reserve_t{kind_t::plain, present->id(), 1, 5, {}});
    reserved.emplace(kind_t::plain, data::reserve_t{kind_t::plain, 0x20009999, 1, 5, {}});
    reserved.emplace(kind_t::plain, data::reserve_t{kind_t::plain, 0, 0, 5, {}});
    reserved.emplace(kind_t::floor_objects, data::reserve_t{kind_t::floor_objects, 0x20009999, 2, 1, {}});
    int removed = 0;
    phase_service_hooks().del_reserved_objects = [&](order_list_t&, const data::reserve_t&,
                                                     const std::shared_ptr<unit::unit_t>&) { ++removed; };
    order_list_t orders;
    reservation_countdown(reserved, host.unit_map, orders, nullptr);

    // Two of the four entries stay, each with its timer taken from 5 to 3. The floor_objects entry
    // had only 1 left and runs out, which accounts for the single call of the hook.
    ASSERT_EQ(reserved.size(), 2u);
    auto entry = reserved.begin();
    EXPECT_EQ(entry->second.timer, 3);
    EXPECT_EQ((++entry)->second.timer, 3);
    EXPECT_EQ(removed, 1);
}

TEST_F(PhaseServices, DeathChecksSettleOnlyAChangeAndFollowADeathByItsSide) {
    const auto enemy = cast.enemy({0, 0});
    const auto valet = cast.valet({1, 0});
    std::vector<std::string> steps;
    // A change below -10 counts as deadly here, so -20 kills and 0 does not.
    phase_service_hooks().settle_turn_hp = [&](order_list_t&, unit::unit_t&, const turn_hp_view_t& turn_hp) {
        steps.push_back("settle");
        return turn_hp.hp_delta < -10;
    };
    // Each step after the death names the partner that the check was given.
    const auto partner_of = [](const std::shared_ptr<unit::unit_t>& partner) {
        return partner ? " after " + std::to_string(partner->id()) : std::string();
    };
    phase_service_hooks().hide_dead_unit = [&](order_list_t&, unit::unit_t&,
                                               const std::shared_ptr<unit::unit_t>& partner) {
        steps.push_back("hide" + partner_of(partner));
    };
    phase_service_hooks().kill_and_hide = [&](order_list_t&, unit::unit_t&,
                                              const std::shared_ptr<unit::unit_t>& partner) {
        steps.push_back("kill and hide" + partner_of(partner));
    };
    phase_service_hooks().kill_unit_growth = [&](order_list_t&, unit::unit_t&, std::int32_t kind, std::int32_t cause,
                                                 bool, const std::shared_ptr<unit::unit_t>& partner) {
        steps.push_back("growth " + std::to_string(kind) + " " + std::to_string(cause) + partner_of(partner));
    };
    const auto last = cast.enemy({2, 0});
    const std::string after = " after " + std::to_string(last->id());
    order_list_t orders;
    // A view with neither a change nor pop-ups is not settled and leaves no step. Pop-ups alone
    // are settled, here without a death.
    enemy_death_check(*enemy, orders, {}, nullptr);
    enemy_death_check(*enemy, orders, {.hp_delta = 0, .has_pops = true}, nullptr);
    // After the settling and the hiding the two kinds part: an enemy's death goes on to the growth
    // with its cause kind and cause, a companion's to kill_and_hide.
    enemy_death_check(*enemy, orders, {.hp_delta = -20, .cause_kind = 3, .cause = 8}, nullptr);
    valet_death_check(*valet, orders, {.hp_delta = -20}, nullptr);
    // The same two deaths again, now with a partner, who has to reach each step that follows the
    // settling.
    enemy_death_check(*enemy, orders, {.hp_delta = -20, .cause_kind = 3, .cause = 8}, last);
    valet_death_check(*valet, orders, {.hp_delta = -20}, last);
    EXPECT_THAT(steps,
                ElementsAre("settle", "settle", "hide", "growth 3 8", "settle", "hide", "kill and hide", "settle",
                            "hide" + after, "growth 3 8" + after, "settle", "hide" + after, "kill and hide" + after));
}

// Only the player moving answers 1, and its event comes after every npc's.
TEST_F(PhaseServices, CellEventsRunTheNpcsFirstAndOweThePlayersEvent) {
    const auto player = cast.player({1, 1});
    const auto enemy = cast.enemy({3, 1});
    std::vector<std::string> events;
    phase_service_hooks().npc_move_step = [&](order_list_t*, act::action_t*, unit::unit_t&, std::int32_t previous) {
        events.push_back("npc from " + std::to_string(previous));
    };
    phase_service_hooks().player_move_step = [&](order_list_t*, act::action_t*, unit::player_unit_t&, std::int32_t from,
                                                 std::int32_t to) {
        events.push_back("player " + std::to_string(from) + " to " + std::to_string(to));
    };
    phase_service_hooks().player_cell_event = [&](order_list_t*, act::action_t*, unit::player_unit_t&,
                                                  std::int32_t cell) {
        events.push_back("event " + std::to_string(cell));
    };
    // On a grid 8 wide the player at (1, 1) stands on 9 and is said to come from 8; the enemy at
    // (3, 1) stands on 11 and comes from 10.
    const logic::cell_grid_t grid{8, 5};
    order_list_t orders;
    changed_cells_t npcs{{enemy->id(), {enemy, 10}}};
    // The last argument decides about a player who has not moved: with false there is no event and
    // the answer is -1, with true the event of his cell 9 runs at once and the answer is 0.
    EXPECT_EQ(cell_event_orders(npcs, orders, grid, player, false), -1);
    EXPECT_EQ(cell_event_orders(npcs, orders, grid, player, true), 0);
    changed_cells_t both{{player->id(), {player, 8}}, {enemy->id(), {enemy, 10}}};
    // A player who moved gets only the move step from this call. The answer 1 leaves the event of
    // the new cell to the caller.
    EXPECT_EQ(cell_event_orders(both, orders, grid, player, true), 1);
    EXPECT_THAT(events, ElementsAre("npc from 10", "npc from 10", "event 9", "npc from 10", "player 8 to 9"));
}

TEST_F(PhaseServices, KnownItemsAreMarkedInTheListOnceAndTheDungeonLearnsThemOnce) {
    data::item_list_t& list = data::edit_item_list(data::item_container_t::items);
    list.records = {{.id = 0x06000001, .flags = data::item_flag::unidentified},
                    {.id = 0x06000002, .flags = data::item_flag::unidentified},
                    {.id = 0x06000001}};
    // 0 names no item, so nothing can become known.
    EXPECT_FALSE(mark_item_known(0));
    // One call marks both records of the id, the third without a mark as well as the unidentified
    // first. true means that something changed, so the repeat answers false.
    EXPECT_TRUE(mark_item_known(0x06000001));
    EXPECT_FALSE(mark_item_known(0x06000001));
    const data::item_list_t& after = data::item_list(data::item_container_t::items);
    EXPECT_EQ(after.records[0].flags, data::item_flag::identified);
    EXPECT_EQ(after.records[1].flags, data::item_flag::unidentified);
    EXPECT_EQ(after.records[2].flags, data::item_flag::identified);
}

// Offered: an unknown item, one without an id, one with neither mark whose record is not known by default. Not
// offered: a known one, and one with neither mark whose record is.
TEST_F(PhaseServices, FloorItemsNotYetKnownAreOfferedAndMarked) {
    static const info::unitinf_t plain{.id = 0x06000001, .kind = info::unit_kind_t::consumable};
    static info::unitinf_t known_kind{.id = 0x06000002, .kind = info::unit_kind_t::consumable};
    known_kind.flags = {info::unit_flag_t::identified_by_default};
    const struct {
        data::item_record_t item;
        bool offered;
    } cases[] = {{{.id = 0x06000001, .info = &plain, .flags = data::item_flag::unidentified}, true},
                 {{.id = 0x06000001, .info = &plain, .flags = data::item_flag::identified}, false},
                 {{.id = 0, .info = &plain}, true},
                 {{.id = 0x06000001, .info = &plain}, true},
                 {{.id = 0x06000002, .info = &known_kind}, false}};
    std::vector<system_t::floor_object_entry_t> objects;
    // The ids count up row by row, so 0x20000102 below is the third case.
    gameid::UNIT_ID id = 0x20000100;
    for (const auto& c : cases) {
        // All objects are made from plain; it is the item's own info that decides, as the last
        // case shows with known_kind.
        objects.push_back({0, unit::make_litem(nullptr, id++, &plain, {0, 0}, c.item)});
    }
    std::vector<gameid::UNIT_ID> offered;
    std::vector<gameid::UNIT_ID> marked;
    mark_floor_items(
        objects, host.unit_map, [&](unit::litem_t& item, data::item_record_t&) { marked.push_back(item.id()); },
        [&](data::item_record_t& item) {
            offered.push_back(item.id);
            // Answering true reports the item as known, and only then is it marked.
            return true;
        });
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_THAT(marked, ElementsAre(0x20000100, 0x20000102, 0x20000103));
    const auto& first = dynamic_cast<unit::litem_t&>(*objects[0].object).item;
    EXPECT_EQ(first.flags, data::item_flag::identified);
    // The item without an id is offered and marked, but its flags stay 0, unlike the first one,
    // which turns identified.
    EXPECT_EQ(dynamic_cast<unit::litem_t&>(*objects[2].object).item.flags, 0u);
}

// A use that made an id known shows the new name of each floor item of that id, and lets every enemy see all it
// carries.
TEST_F(PhaseServices, MarkedFloorItemsShowTheirNameInAFooterAndEveryCarriedItemIsOffered) {
    static const info::unitinf_t herb{.id = 0x06000001, .kind = info::unit_kind_t::consumable};
    std::vector<system_t::floor_object_entry_t> objects;
    objects.push_back({0, unit::make_litem(nullptr, 0x20000100, &herb, {0, 0},
                                           {.id = 0x06000001, .info = &herb, .flags = data::item_flag::unidentified})});
    objects.push_back({0, unit::make_litem(nullptr, 0x20000101, &herb, {1, 0},
                                           {.id = 0x06000003, .info = &herb, .flags = data::item_flag::unidentified})});
    const auto carrier = cast.enemy({2, 2});
    // The enemy carries the same two ids that lie on the floor, so the offers come as two pairs,
    // the floor's first.
    carrier->record_for_update().carried = {{.id = 0x06000001, .info = &herb}, {.id = 0x06000003, .info = &herb}};
    host.add(carrier);
    const auto action = act::make_act_action(act::user_t(*carrier, false, false, 0), 0, false, nullptr, 0, {}, 0);
    std::vector<gameid::ITEM_ID> offered;
    // Only 0x06000001 is reported as known. It lies on the floor once and is carried once, but the
    // carried one brings no footer, hence a single suborder.
    mark_floor_items_with_footer(objects, host.unit_map, *action, [&](data::item_record_t& item) {
        offered.push_back(item.id);
        return item.id == 0x06000001;
    });
    EXPECT_THAT(offered, ElementsAre(0x06000001, 0x06000003, 0x06000001, 0x06000003));
    ASSERT_EQ(action->suborders.size(), 1u);
    const auto& footer = dynamic_cast<const act::footer_so&>(*action->suborders[0]);
    // The footer points at the object on the floor by its unit id, not at the item's id.
    EXPECT_EQ(footer.id, 0x20000100);
    EXPECT_EQ(footer.text,
              data::item_view_text(dynamic_cast<unit::litem_t&>(*objects[0].object).item, data::item_text::short_name));
}

TEST_F(PhaseServices, AreaSeedsAreFixedExceptForTheItemsThatDrawOne) {
    area_seed_t record;
    // Id 0 gives seed 0, and an ordinary id the fixed seed. The record is used again throughout,
    // so each call has to overwrite what the one before left.
    set_area_id(record, 0);
    EXPECT_EQ(record.seed, 0u);
    set_area_id(record, 0x13000005);
    EXPECT_EQ(record.seed, fixed_area_seed);

    const auto unit = cast.enemy({0, 0});
    // This id draws its seed, while 0x220000F8 further down gets the fixed one through the same
    // call.
    set_area_id_for(record, 0x220000F6, *unit);
    // The controller's engine starts from the unit's own state, four steps on; the draw takes two outputs.
    Xorshift::xorshift_t<64> engine(unit->seeds.state());
    engine.discard(4);
    // The first output becomes the low part and the second is shifted up by 32 bits, so the order
    // of the two draws matters. The unit's state was read after the call, so a match also shows
    // that the draw left that state alone.
    const std::uint64_t low = engine.next();
    const std::uint64_t high = engine.next();
    EXPECT_EQ(record.seed, low | high << 32);
    set_area_id_for(record, 0x220000F8, *unit);
    EXPECT_EQ(record.seed, fixed_area_seed);
}

TEST_F(PhaseServices, SuborderListsTakeTheirEntriesAtTheEnd) {
    const act::user_t user;
    const info::skillinf_t skill{};
    const auto action = act::make_act_action(user, 0, false, nullptr, 0, skill, 0);
    // Every member starts set, the motion too: nothing plays a motion the resolution did not choose.
    EXPECT_EQ(action->motion, 0);
    EXPECT_EQ(action->player_at_start.unit, 0);
    EXPECT_TRUE(action->unit_ids.empty());
    EXPECT_FALSE(action->warp);

    // Sets a known start: 1, and one advance makes it 2, the serial that the next log line has to
    // carry.
    event_serial() = 1;
    (void)advance_display_serial();
    EXPECT_EQ(emplace_show_log<8>(*action, u"late").serial, 2u);
    (void)advance_display_serial();
    emplace_show_log<1>(*action, u"early");
    // A null suborder comes back as null and is not appended; otherwise the loop below would
    // dereference it.
    EXPECT_EQ(push_suborder(*action, nullptr), nullptr);
    const auto held = std::make_shared<int>(1);
    // The number is a run-time argument of the maker but part of the type it makes, so 3 has to
    // give discard_object_t<3> and 2 discard_object_t<2>.
    const auto discard = make_discard_object(3, held);
    const auto* at_third = dynamic_cast<const act::discard_object_t<3>*>(discard.get());
    ASSERT_NE(at_third, nullptr) << "a discard that the performance plays";
    EXPECT_EQ(at_third->object, held);
    EXPECT_NE(dynamic_cast<const act::discard_object_t<2>*>(make_discard_object(2, nullptr).get()), nullptr);
    std::vector<std::string> lines;
    for (const auto& suborder : action->suborders) {
        const auto& line = dynamic_cast<const act::log_line_t&>(*suborder);
        lines.push_back(std::to_string(line.kind) + " " + test::narrow(line.text));
    }
    // Kind 1 stands behind kind 8: the list keeps the order of the calls and is not sorted by
    // kind.
    EXPECT_THAT(lines, ElementsAre("8 late", "1 early"));

    const auto a = cast.enemy({1, 1});
    const auto b = cast.enemy({2, 2});
    // Emptied first, so that the flashes of a and b are at 0 and 1.
    action->suborders.clear();
    emplace_flash_all_units(*action, {a, b});
    ASSERT_EQ(action->suborders.size(), 2u);
    const auto& flash = dynamic_cast<const act::flash_unit_so&>(*action->suborders[1]);
    EXPECT_EQ(flash.id, b->id());
    // The second flash has its own unit as origin, not the first unit of the list.
    EXPECT_EQ(flash.origin_id, b->id());
    EXPECT_EQ(flash.area, b->area());
    EXPECT_EQ(flash.singly, 25);
}

TEST_F(PhaseServices, OrderMakersFollowThePairOrSingleRule) {
    const auto unit = cast.enemy({1, 1});
    const auto partner = cast.enemy({2, 1});
    // A single unit goes into target and its order is gated. With a partner, target is 0, targets
    // lists both ids and the order is not gated.
    const auto single = emplace_log_order(*unit, nullptr, u"a");
    EXPECT_EQ(single->target, unit->id());
    EXPECT_TRUE(single->targets.empty());
    EXPECT_TRUE(single->gated);
    const auto pair = emplace_log_order(*unit, partner.get(), u"b");
    EXPECT_EQ(pair->target, 0);
    EXPECT_THAT(pair->targets, ElementsAre(unit->id(), partner->id()));
    EXPECT_FALSE(pair->gated);
    EXPECT_FALSE(pair->chained);
    // This maker also takes one unit, but its order is not gated.
    EXPECT_FALSE(make_log_order_for(*unit, u"c")->gated);
    // The null object takes a place in the list and does not keep the order from being ready.
    const auto discard = make_discard_order(*unit, nullptr);
    EXPECT_EQ(discard->objects.size(), 1u);
    EXPECT_TRUE(discard->ready());
}

TEST_F(PhaseServices, FlashOrdersAndConditionWalksVisitTheLiveUnitsInTheirOrder) {
    unit_registry_t registry;
    const auto first = cast.enemy({1, 1});
    auto gone = cast.enemy({2, 1});
    const auto down = cast.enemy({3, 1});
    // With half a hit point left the unit is still flashed and still counts in the walk over
    // conditions.
    down->set_hp(0.5, false);
    for (const auto& unit : {first, gone, down}) {
        registry.add(unit, {static_cast<std::uint32_t>(registry.size()), false});
    }
    // Nothing else in the test owns this unit, so its registry entry leads nowhere from here on
    // and the walk has to step over it.
    gone.reset();
    order_list_t orders;
    flash_all_units_orders({first, down}, orders);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(dynamic_cast<act::flash_unit_t&>(*orders[0]).unit, first->id());
    EXPECT_EQ(dynamic_cast<act::flash_unit_t&>(*orders[1]).unit, down->id());
    EXPECT_FALSE(dynamic_cast<act::flash_unit_t&>(*orders[1]).gated);

    EXPECT_FALSE(any_unit_with_alarm_or_watch(registry));
    static const info::conditioninf_t watch{.id = watch_condition};
    // The watch sits on the last unit added, behind the stale entry, so the walk must not stop
    // there.
    down->conditions_for_update().push_back({1, {watch_condition, 1, nullptr}, &watch, 3.0});
    EXPECT_TRUE(any_unit_with_alarm_or_watch(registry));
}

TEST_F(PhaseServices, NpcsAnswerTheirQueuedMovesAndThePlayersActorTakesAlongItsControllersRecord) {
    const auto enemy = cast.enemy({1, 1});
    EXPECT_TRUE(planned_moves(*enemy).empty());
    // The plan lives in the enemy's controller and is handed out in its order. A player has none,
    // so his answer is empty.
    logic::ai_of(*enemy).planned = {7, 9};
    EXPECT_THAT(planned_moves(*enemy), ElementsAre(7u, 9u));
    const auto player = cast.player({3, 3});
    EXPECT_TRUE(planned_moves(*player).empty());

    test::act_facade_t facade;
    attach_player_take_along(*player, facade);
    EXPECT_TRUE(facade.drain());
    EXPECT_TRUE(facade.shown.empty()) << "a controller without a record hands nothing over";
    // With a record in the controller the same call now hands one entry over.
    logic::pc_of(*player).presentation = std::make_shared<int>(1);
    attach_player_take_along(*player, facade);
    EXPECT_TRUE(facade.drain());
    ASSERT_EQ(facade.shown.size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks how the entry begins
    // and leaves the rest open.
    EXPECT_EQ(facade.shown[0].rfind("keep_with_actor", 0), 0u) << facade.shown[0];
}

TEST_F(PhaseServices, ConditionSevenGoesWithItsPresentationOnlyWhenTheUnitHeldIt) {
    const auto unit = cast.enemy({1, 1});
    int presented = 0;
    condition_presenters().as_orders = [&](order_list_t&, unit::unit_t&,
                                           const std::vector<gameid::CONDITION_ID>& before,
                                           const std::vector<gameid::CONDITION_ID>& after,
                                           const std::set<gameid::CONDITION_ID>& excluded, const unit::object_t*) {
        ++presented;
        // The two lists are taken around the removal: condition 7 is in the first only, and it is
        // also passed as the excluded id.
        EXPECT_THAT(before, ElementsAre(0x24000030, condition_7));
        EXPECT_THAT(after, ElementsAre(0x24000030));
        EXPECT_THAT(excluded, ElementsAre(condition_7));
    };
    order_list_t orders;
    static const info::conditioninf_t other{.id = 0x24000030};
    static const info::conditioninf_t seven{.id = condition_7};
    unit->conditions_for_update().push_back({1, {0x24000030, 1, nullptr}, &other, 3.0});
    // The unit holds only the other condition, so there is nothing to remove and the presenter is
    // not called.
    present_condition_7_change_orders(orders, *unit, nullptr);
    EXPECT_EQ(presented, 0);
    unit->conditions_for_update().push_back({1, {condition_7, 1, nullptr}, &seven, 3.0});
    present_condition_7_change_orders(orders, *unit, nullptr);
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(unit->has_condition(condition_7));
    // Emptied by hand, because the lambda refers to presented, which ends with this test.
    condition_presenters() = {};
}

TEST_F(PhaseServices, ASinglyOrderWaitsASecondWithoutAPartner) {
    const auto unit = cast.enemy({1, 1});
    const auto partner = cast.enemy({2, 1});
    // With a partner the order starts at once; alone it gets a delay of 1.0, with the unit as both
    // its target and its origin.
    EXPECT_EQ(emplace_singly_order(*unit, partner.get(), 25, unit->id(), unit->area())->delay, 0.0);
    const auto alone = emplace_singly_order(*unit, nullptr, 25, unit->id(), unit->area());
    EXPECT_EQ(alone->delay, 1.0);
    EXPECT_EQ(alone->origin, unit->id());
    EXPECT_EQ(alone->target, unit->id());
}

} // namespace
} // namespace velmora::battle::turn
