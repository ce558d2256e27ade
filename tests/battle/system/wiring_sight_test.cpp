/*
 * Checks who sees whom once the sight rules are connected: how far the player sees, what a joining
 * actor shows or hides, when an enemy notices the player, and how the player's senses reach the
 * floor's flag word. The tests place units by cell against one plain room, then ask the turn view
 * or call add_unit_actor. The effect is read from the units' hide handles and from what the facade
 * noted.
 */
#include "battle/logic/controller.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "core/node/pre_shared.h"
#include "data/tables/unit.h"
#include "interface/support/recording_facade.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

enum : std::int32_t { hero = 0x103, slime = 0x100 };

/// A facade that notes which actors were faded out and how many objects were released.
class sight_facade_t final : public test::recording_facade_t {
public:
    node_ptr fade_actor(gameid::UNIT_ID unit, const Interface::watched_t& anchor, const Interface::fade_key_t& from,
                        const Interface::fade_key_t& to, std::int32_t priority, double alpha) override {
        faded.push_back(unit);
        return recording_facade_t::fade_actor(unit, anchor, from, to, priority, alpha);
    }
    node_ptr release_all(std::vector<Interface::held_t> objects) override {
        released += objects.size();
        return recording_facade_t::release_all(std::move(objects));
    }
    std::vector<gameid::UNIT_ID> faded;
    std::size_t released = 0;
};

/// One plain room of 10 x 8 cells inside a margin of wall cells, with the player and an enemy.
class Sight : public testing::Test {
protected:
    // Both hook sets are copied before the body connects anything, so that the destructor can put
    // them back as they were.
    Sight() : saved_views(scene_view_hooks()), saved_actors(unit_actor_hooks()) {
        store.data.put_table(info::unit_table, {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                                                {.id = hero, .kind = info::unit_kind_t::unit, .size = 1}});
        scene_hooks() = {};
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<sight_facade_t>();
            // The tests keep a plain pointer while ownership goes back to the caller; it is good
            // only as long as the owner keeps the facade.
            facade = made.get();
            return made;
        };
        connect_scene_views();
        connect_sight();
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        // A fatal assertion cannot stand in a constructor, so the result is kept and each test
        // asserts it first.
        built = holder.build(nullptr, nullptr, stratum::plain_layout({10, 8}));
        room = system->floor()->room_bounds(0);
        player = unit::make_player_unit(params(hero, in_room(1), unit::type_bit::player));
        system->add_unit(player);
        enemy = add_enemy(in_room(3));
    }
    ~Sight() override {
        // The fixture lets go of the scene while the hooks are still connected, and only then
        // clears or restores them.
        system.reset();
        scene_hooks() = {};
        scene_view_hooks() = saved_views;
        unit_actor_hooks() = saved_actors;
    }

    unit::unit_params_t params(std::int32_t race, math::point_t cell, std::uint32_t type) {
        return unit::unit_params_t::make(system.get(), system->unit_serial(), info::find_unitinf(race), cell, 0, type,
                                         {1, 2, 3, 4}, nullptr);
    }
    std::shared_ptr<unit::enemy_unit_t> add_enemy(math::point_t cell) {
        auto made = unit::make_enemy_unit(params(slime, cell, 0x100), true, 1);
        system->add_unit(made);
        return made;
    }
    // Cells count from the room's left wall inward, one row below its top, so the player at 1 and
    // the enemy at 3 stand two cells apart.
    [[nodiscard]] math::point_t in_room(std::int32_t right) const { return {room.left + right, room.top + 1}; }
    /// The player steps into the wall margin left of the room, as into a passage, and sees its circle there.
    void into_passage() {
        player->rect = math::rect_t::at({room.left - 2, room.top + 1}, {1, 1});
        logic::pc_of(*player).scope_token = std::make_shared<unsigned int>(2);
    }
    turn::turn_battle_t& turn() { return *turn::turn_hooks().battle(system.get()); }

    scene_view_hooks_t saved_views;
    unit_actor_hooks_t saved_actors;
    test::fresh_store_t store;
    sight_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
    bool built = false;
    math::rect_t room;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> enemy;
};

TEST_F(Sight, ThePlayerSeesWholeRoomsAndItsTurnAllowanceInThePassages) {
    ASSERT_TRUE(built);
    const turn::turn_battle_t::sight_info_t sight = turn().sight_info(*player);
    EXPECT_EQ(sight.range, 2) << "the least turn allowance";
    EXPECT_FALSE(sight.passage) << "a seeing player sees the whole room it stands in";
}

TEST_F(Sight, AUnitJoiningInARoomBringsBackWhatTheRoomShows) {
    ASSERT_TRUE(built);
    // The enemy went out of sight while the player was away.
    enemy->hide_handle = std::make_shared<int>(0);
    // A weak pointer does not keep the handle alive itself, so its expiry shows that no owner is
    // left.
    const std::weak_ptr<const void> hidden = enemy->hide_handle;
    const auto joiner = add_enemy(in_room(6));

    // The result is dropped and no stage is drained, so the checks below cover what the call
    // itself does.
    static_cast<void>(add_unit_actor(*system, *joiner, mid_floor_mode));
    EXPECT_EQ(enemy->hide_handle, nullptr);
    EXPECT_TRUE(hidden.expired()) << "its hide on the stage ends";
    EXPECT_EQ(facade->released, 2u) << "its hide handle, and the alert of its exclamation mark";
    EXPECT_TRUE(facade->faded.empty()) << "inside a room nothing leaves the sight";

    // Joining at the floor's start changes nobody's sight.
    enemy->hide_handle = std::make_shared<int>(0);
    // Clears the 2 counted for the first join, so that the 0 below belongs to the second call
    // alone.
    facade->released = 0;
    static_cast<void>(add_unit_actor(*system, *joiner, 0));
    EXPECT_NE(enemy->hide_handle, nullptr);
    EXPECT_EQ(facade->released, 0u);
}

TEST_F(Sight, InAPassageAJoinerBeyondThePlayersCircleStaysOutOfSight) {
    ASSERT_TRUE(built);
    into_passage();
    // The player now stands outside every room, which room_of answers with -1; otherwise the
    // room's rule would apply and not the circle's.
    ASSERT_EQ(turn().room_of(player->position()), -1);
    // Two cells from the player's cell: within the circle.
    const auto near = add_enemy({room.left, room.top + 1});
    const auto joiner = add_enemy(in_room(8));

    static_cast<void>(add_unit_actor(*system, *joiner, mid_floor_mode));
    // From the player at room.left - 2, near is 2 cells away, the first enemy 5 and the joiner 10.
    // The last two are hidden, so a join settles the sight of units already on the floor as well.
    EXPECT_THAT(facade->faded, ElementsAre(enemy->id(), joiner->id()));
    EXPECT_NE(joiner->hide_handle, nullptr);
    EXPECT_EQ(near->hide_handle, nullptr);

    // Without an open scope the passage is not the player's sight yet: the next step decides.
    logic::pc_of(*player).scope_token.reset();
    facade->faded.clear();
    // This joiner is 9 cells away, well beyond the circle, and still nobody is faded out while the
    // scope token is empty.
    static_cast<void>(add_unit_actor(*system, *add_enemy(in_room(7)), mid_floor_mode));
    EXPECT_TRUE(facade->faded.empty());
}

TEST_F(Sight, AnEnemyNoticesInItsRoomOrWithinItsSight) {
    ASSERT_TRUE(built);
    const auto far = add_enemy(in_room(9));
    struct case_t {
        std::shared_ptr<unit::enemy_unit_t> watcher;
        std::int32_t room;
        bool sees;
    };
    // In room 0 the far enemy sees the player from 8 cells away. With room -1 only distance
    // counts: the enemy 2 cells away still sees, the far one does not.
    for (const auto& [watcher, in, sees] : {case_t{far, 0, true}, case_t{enemy, -1, true}, case_t{far, -1, false}}) {
        EXPECT_EQ(turn().in_sight_reach(*watcher, *player, in), sees) << watcher->id() << " in room " << in;
    }
}

TEST_F(Sight, ThePlayersSensesJoinTheFloorsCombinedWord) {
    ASSERT_TRUE(built);
    EXPECT_EQ(turn().player_marker_word(*player), 0) << "no passive 16";
    constexpr std::uint32_t trap_sense = 1u << 3;
    // Bit 3 is stored as a sense of the player, and combining copies it into the floor's first
    // flag word.
    turn().stored_marker_word() = static_cast<std::int32_t>(trap_sense);
    EXPECT_TRUE(turn().combine_flag_words());
    EXPECT_NE(system->global_state().flag_words[0] & trap_sense, 0u);
    // The combined word is worked out anew: with the stored word back at 0, the bit must not
    // linger from the earlier call.
    turn().stored_marker_word() = 0;
    EXPECT_TRUE(turn().combine_flag_words()) << "a sense the player lost leaves the word";
    EXPECT_EQ(system->global_state().flag_words[0] & trap_sense, 0u);
}

} // namespace
} // namespace velmora::battle
