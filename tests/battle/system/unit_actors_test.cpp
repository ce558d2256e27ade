/*
 * Checks how units and floor objects become actor requests, and what the scene adds around them:
 * HUD entries, name labels, the pursuer's link and fade, and the player's opening figures. The
 * fixture makes a system whose facade records every call by name and keeps the details of actor,
 * link and fade requests. The tests then read those records, so most of them verify the order of
 * the calls as well as their content. Hooks must be connected before the call that goes through
 * them, and the fixture's destructor empties them again.
 */
#include "battle/system/floor_makers.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_floor_show.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "core/node/pre_shared.h"
#include "data/dungeon_selectors.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/support/recording_facade.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

enum : std::int32_t {
    hero = 10,
    slime = 0x100,
    golem = 0x101,
    ally = 0x102,
    herb = 0x06000001,
    pit = 0x03000001,
    snare = 0x04000001,
    shrine = 0x05000001,
};

/// A facade that keeps every actor request it is given.
class request_facade_t final : public test::recording_facade_t {
public:
    // The request is stored before it is moved on to the base, which logs the call's name. Sharing
    // ownership keeps the request readable after the actor has been made.
    node_ptr add_actor(std::shared_ptr<const Interface::unit_actor_init_t> request) override {
        requests.push_back(request);
        return recording_facade_t::add_actor(std::move(request));
    }
    node_ptr link_actors(std::vector<gameid::UNIT_ID> units) override {
        links.push_back(units);
        return recording_facade_t::link_actors(std::move(units));
    }
    node_ptr fade_actor(gameid::UNIT_ID unit, const Interface::watched_t& anchor, const Interface::fade_key_t& from,
                        const Interface::fade_key_t& to, std::int32_t priority, double alpha) override {
        // Locking the anchor turns the watched reference into an owning one, so a recorded fade
        // keeps its anchor alive until fades is cleared. Of the two keys just the times are kept.
        fades.push_back({unit, anchor.lock(), from.time, to.time, alpha});
        return recording_facade_t::fade_actor(unit, anchor, from, to, priority, alpha);
    }
    struct fade_t {
        gameid::UNIT_ID unit = 0;
        std::shared_ptr<const void> anchor;
        float from = 0;
        float to = 0;
        double alpha = 0;
    };
    std::vector<std::shared_ptr<const Interface::unit_actor_init_t>> requests;
    std::vector<std::vector<gameid::UNIT_ID>> links;
    std::vector<fade_t> fades;
};

class UnitActors : public testing::Test {
protected:
    // The records differ in their appearance on purpose: some name one, some say none, and ally,
    // snare and shrine leave the field out. The expected record ids below depend on these three
    // cases.
    UnitActors() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .appearance_id = info::appearance::none, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = slime, .appearance_id = 0x20000077, .kind = info::unit_kind_t::unit, .size = 2},
             {.id = golem,
              .appearance_id = info::appearance::none,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .flags = {info::unit_flag_t::inanimate}},
             {.id = ally, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = herb, .appearance_id = info::appearance::none, .kind = info::unit_kind_t::consumable},
             {.id = pit,
              .appearance_id = 0x20000010,
              .kind = info::unit_kind_t::stop,
              .flags = {info::unit_flag_t::hidden_until_triggered}},
             {.id = snare, .kind = info::unit_kind_t::trap},
             {.id = shrine, .kind = info::unit_kind_t::fixture}});
        scene_hooks() = {};
        // The hook must be in place before the system is made. The system receives ownership of
        // the facade, and the fixture keeps a plain pointer that is valid only as long as the
        // system lives.
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<request_facade_t>();
            facade = made.get();
            return made;
        };
        system = pre_shared::make<system_t>(false, true);
    }
    ~UnitActors() override {
        // The system goes first, while the hooks are still set, and takes the facade with it. The
        // hooks are emptied next because the facade maker captures this fixture.
        system.reset();
        scene_hooks() = {};
        floor_maker_hooks() = {};
        unit_actor_hooks() = {};
        saved_battle_hooks() = {};
    }

    // The race must have a record in the fixture's unit table, since the parameters are built from
    // what find_unitinf returns for it.
    unit::unit_params_t params(std::int32_t race, math::point_t cell, std::int32_t facing, std::uint32_t type) {
        return unit::unit_params_t::make(system.get(), system->unit_serial(), info::find_unitinf(race), cell, facing,
                                         type, {1, 2, 3, 4}, nullptr);
    }

    test::fresh_store_t store;
    request_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
};

TEST_F(UnitActors, DescribeEachNewcomerByWhatStandsThere) {
    const auto player = unit::make_player_unit(params(hero, {3, 4}, 6, unit::type_bit::player));
    const auto enemy = unit::make_enemy_unit(params(slime, {5, 1}, 2, 0x100), true, 1);
    const auto statue = unit::make_enemy_unit(params(golem, {1, 1}, 0, 0x100), true, 1);
    // The units here are not added to the system: the request is built from the unit it is given.
    const auto init = unit_actor_init(*system, *player);
    EXPECT_EQ(init->kind, shape_kind::player);
    EXPECT_EQ(init->record_id, hero) << "a record without an actor of its own names itself";
    EXPECT_EQ(init->cell_x, 3);
    EXPECT_EQ(init->cell_y, 4);
    EXPECT_EQ(init->direction, 6);
    EXPECT_EQ(init->listed, 0);

    const auto foe = unit_actor_init(*system, *enemy);
    EXPECT_EQ(foe->kind, shape_kind::npc);
    EXPECT_EQ(foe->record_id, 0x20000077);
    EXPECT_EQ(foe->size, 2);
    EXPECT_EQ(foe->listed, 1);
    // The statue is made by the same call as the slime. Its record's inanimate flag is what
    // changes the kind of the actor.
    EXPECT_EQ(unit_actor_init(*system, *statue)->kind, shape_kind::inanimate_unit);

    struct object_case_t {
        std::int32_t race;
        std::int32_t kind;
        std::int32_t record;
        std::uint8_t hidden;
    };
    std::int32_t number = 0x02000001;
    // The herb says it has no appearance and so names itself, the pit names 0x20000010, and the
    // snare and shrine, which leave the field out, give 0. The pit alone is flagged hidden until
    // triggered, hence its fade flag of 1.
    for (const auto& c :
         {object_case_t{herb, shape_kind::item, herb, 0}, object_case_t{pit, shape_kind::trap, 0x20000010, 1},
          object_case_t{snare, shape_kind::kind_4_object, 0, 0},
          object_case_t{shrine, shape_kind::kind_5_object, 0, 0}}) {
        const auto object = unit::make_lower(system.get(), number++, info::find_unitinf(c.race), {7, 2});
        const auto lower = lower_actor_init(*system, *object);
        EXPECT_EQ(lower->kind, c.kind) << c.race;
        EXPECT_EQ(lower->record_id, c.record) << c.race;
        EXPECT_EQ(lower->fade_flag, c.hidden) << c.race;
        EXPECT_EQ(lower->direction, 4) << "a floor object always faces South";
        // None of the four records sets a size, and the request still says 1.
        EXPECT_EQ(lower->size, 1);
    }
}

TEST_F(UnitActors, ACompanionJoiningMidFloorGetsNoSecondHudEntry) {
    const auto valet = unit::make_valet_unit(params(ally, {2, 2}, 4, unit::type_bit::field_companion), {1, false}, 0);
    system->add_unit(valet);

    facade->calls.clear();
    static_cast<void>(add_unit_actor(*system, *valet, 0));
    EXPECT_THAT(facade->calls, ElementsAre("add_actor", "add_valet"));

    facade->calls.clear();
    static_cast<void>(add_unit_actor(*system, *valet, mid_floor_mode));
    EXPECT_THAT(facade->calls, ElementsAre("add_actor"));
    // Clearing the calls leaves the requests alone, so the two come from the two add_unit_actor
    // calls. Adding the valet to the system asked for no actor.
    ASSERT_EQ(facade->requests.size(), 2u);
    EXPECT_EQ(facade->requests.back()->unit, valet->id());
}

TEST_F(UnitActors, TheFloorsMakersAddActorsThroughTheScene) {
    // This fills the floor makers' hooks. Without it stage_actor would be empty when it is called
    // below.
    connect_unit_actors();
    const auto item = unit::make_lower(system.get(), 0x02000009, info::find_unitinf(herb), {1, 6});
    const Interface::node_ptr node = floor_maker_hooks().stage_actor(*system, *item, true, 0);
    ASSERT_NE(node, nullptr);
    // A caller with a driver of its own gets the actor made in the stage's driver, before its appearance.
    EXPECT_THAT(facade->calls, ElementsAre("add_actor", "footer_text", "driver"));
    ASSERT_EQ(facade->requests.size(), 1u);
    EXPECT_EQ(facade->requests.front()->cell_x, 1);
    EXPECT_EQ(facade->requests.front()->cell_y, 6);
}

TEST_F(UnitActors, AHiddenTrapGetsNoNameLabelUntilItComesToLight) {
    connect_unit_actors();
    const std::int32_t none = unit::ltrap_t::no_remaining;
    // Both traps use the pit's record, which is flagged hidden until triggered. They differ in the
    // hidden argument, so the label depends on the trap's own state and not on its record.
    const auto hidden = unit::make_ltrap(system.get(), 0x02000010, info::find_unitinf(pit), {2, 2}, true, none, 0);
    ASSERT_NE(floor_maker_hooks().stage_actor(*system, *hidden, true, 0), nullptr);
    EXPECT_THAT(facade->calls, ElementsAre("add_actor", "driver"));
    facade->calls.clear();
    const auto open = unit::make_ltrap(system.get(), 0x02000011, info::find_unitinf(pit), {3, 2}, false, none, 0);
    ASSERT_NE(floor_maker_hooks().stage_actor(*system, *open, true, 0), nullptr);
    EXPECT_THAT(facade->calls, ElementsAre("add_actor", "footer_text", "driver"));
}

TEST_F(UnitActors, AFloorMakersNewcomerWithoutADriverJoinsTheFirstContainer) {
    connect_unit_actors();
    const auto item = unit::make_lower(system.get(), 0x02000009, info::find_unitinf(herb), {1, 6});
    // With false for a driver of its own, the last call is front_driver where the tests above see
    // driver. The actor and its label are asked for in the same order.
    ASSERT_NE(floor_maker_hooks().stage_actor(*system, *item, false, 0), nullptr);
    EXPECT_THAT(facade->calls, ElementsAre("add_actor", "footer_text", "front_driver"));
}

TEST_F(UnitActors, ThePursuerArrivesOnce) {
    EXPECT_EQ(bring_bogey(*system, slime, {}, nullptr, 0).pursuer, nullptr) << "no player to pursue";
    system->add_unit(unit::make_player_unit(params(hero, {3, 4}, 6, unit::type_bit::player)));
    // The player is there now, so this refusal comes from the missing record. The single request
    // counted after the successful arrival shows that neither refused attempt had asked for an
    // actor.
    EXPECT_EQ(bring_bogey(*system, 0x7777, {}, nullptr, 0).pursuer, nullptr) << "a kind without a record";

    const brought_bogey_t first = bring_bogey(*system, slime, {}, nullptr, 0);
    ASSERT_NE(first.pursuer, nullptr);
    EXPECT_EQ(system->bogey(), first.pursuer);
    EXPECT_NE(first.token, nullptr);
    EXPECT_NE(system->find_unit(first.pursuer->id()), nullptr);
    ASSERT_EQ(facade->requests.size(), 1u);
    EXPECT_EQ(facade->requests.front()->unit, first.pursuer->id());

    EXPECT_EQ(bring_bogey(*system, slime, {}, nullptr, 0).pursuer, nullptr) << "one is there already";
    // The count stays at 1, so a refused second arrival leaves no stray actor on the stage.
    EXPECT_EQ(facade->requests.size(), 1u);
}

TEST_F(UnitActors, ThePlayerCarriesThePursuerOnceItsActorIsMade) {
    connect_floor_show();
    const auto player = unit::make_player_unit(params(hero, {3, 4}, 6, unit::type_bit::player));
    system->add_unit(player);
    // Mode 1, as a restored floor brings it: the link follows the pursuer's actor, with no fade.
    const brought_bogey_t quiet = bring_bogey(*system, slime, {}, nullptr, 1);
    ASSERT_NE(quiet.pursuer, nullptr);
    EXPECT_NE(quiet.sequence, nullptr);
    EXPECT_THAT(facade->calls, ElementsAre("driver", "add_actor", "link_actors"));
    // The player's id comes first and the pursuer's second.
    EXPECT_THAT(facade->links, ElementsAre(ElementsAre(player->id(), quiet.pursuer->id())));
    EXPECT_TRUE(facade->fades.empty());

    // Otherwise the pursuer is shown at once while it lives; the second key is at once (-1) or at the fader's pace (0)
    // by the fade mode and whether the arrival is the first.
    struct fade_case_t {
        bogey_arrival_t arrival;
        float to;
    };
    // Modes 0 and 1 are opposites: in mode 0 a first arrival gets 0 and a later one -1, in mode 1
    // a first arrival gets -1 and a later one 0. Mode 2 is tried with a first arrival, which gets
    // 0.
    const fade_case_t cases[] = {{{false, 0}, -1}, {{true, 0}, 0}, {{true, 1}, -1}, {{false, 1}, 0}, {{true, 2}, 0}};
    for (const auto& [arrival, to] : cases) {
        // An arrival is refused while the system has a pursuer, so the last one is taken off
        // before each case. Clearing the fades as well lets each case expect exactly one.
        system->set_bogey(nullptr);
        facade->fades.clear();
        const brought_bogey_t brought = bring_bogey(*system, slime, arrival, nullptr, 0);
        ASSERT_NE(brought.pursuer, nullptr);
        ASSERT_EQ(facade->fades.size(), 1u);
        const auto& fade = facade->fades.front();
        EXPECT_EQ(fade.unit, brought.pursuer->id());
        EXPECT_EQ(fade.anchor, brought.pursuer);
        EXPECT_EQ(fade.from, -1);
        EXPECT_EQ(fade.to, to) << arrival.fade_mode << " " << arrival.first;
        EXPECT_EQ(fade.alpha, 1);
    }
    // Given a node of the caller's, the arrival follows it instead.
    system->set_bogey(nullptr);
    facade->calls.clear();
    // The wait is made through the recording facade, which is why it leads the expected calls. The
    // rest matches the quiet arrival above, again in mode 1 and so without a fade.
    const Interface::node_ptr extra = facade->wait_time(0);
    static_cast<void>(bring_bogey(*system, slime, {}, extra, 1));
    EXPECT_THAT(facade->calls, ElementsAre("wait_time", "driver", "add_actor", "link_actors"));
}

TEST_F(UnitActors, ThePlayersOpeningFiguresFollowTheParty) {
    std::vector<std::string> shown;
    unit_actor_hooks().status_figure = [&](system_t&, std::int32_t value, std::int32_t count) {
        shown.push_back("figure " + std::to_string(value) + " " + std::to_string(count));
        return facade->wait_time(0);
    };
    unit_actor_hooks().valet_panel = [&](system_t&) {
        shown.push_back("panel");
        return facade->wait_time(0);
    };
    const auto driver = facade->driver();
    push_player_figures(*system, *driver);
    EXPECT_TRUE(shown.empty()) << "no player and no companions";

    system->add_unit(unit::make_player_unit(params(hero, {3, 4}, 6, unit::type_bit::player)));
    data::edit_status_data().dp = 3.7f;
    push_player_figures(*system, *driver);
    // The value is truncated, not rounded: 3.7 shows as 3. The figure comes before the panel.
    EXPECT_THAT(shown, ElementsAre("figure 3 1", "panel"));

    shown.clear();
    set_dungeon_mode(1, 5, 0, true);
    push_player_figures(*system, *driver);
    EXPECT_TRUE(shown.empty()) << "the lowered level shows no figures";
    // The dungeon selectors live outside the fixture, whose destructor does not reset them. The
    // check before this is an EXPECT, so the clearing runs even when it fails.
    clear_dungeon_selectors();
    // The hooks hold references to the local list, so they are emptied while it still exists. The
    // fixture's destructor would do so only after the list is gone.
    unit_actor_hooks() = {};
}

} // namespace
} // namespace velmora::battle
