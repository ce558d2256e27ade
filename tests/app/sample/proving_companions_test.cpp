// Companions on the floor, as the script functions bring them: the wisp follows Mira into the first cellar floor. On
// the proving ground the ember call gives Cinder a few turns only: when they run out she leaves, and the call's other
// race takes her place. The placement list marks the cells where a gathering would put the companions.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/ai/area_units.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/system.h"
#include "data/tables/skill.h"
#include "device/sound/voices.h"
#include "foundation/system/elapsed.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/hugs.h"
#include "interface/actor/speaker.h"
#include "interface/hud/cockpit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t mira_race = 10;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t cinder = 42;
constexpr gameid::SKILL_ID ember_call = 0x1000002D;
/// The proving ground's ember call gives Cinder this condition; she leaves when it ends.
constexpr gameid::CONDITION_ID leaving_condition = 0x24000028;
/// The proving ground's placement skills: a gathering round Mira, and the roll call back into the formation that the
/// dungeon remembers.
constexpr gameid::SKILL_ID gathering = 0x10000380, roll_call = 0x10000381;
/// A gathering that lines the companions up behind Mira, one behind the other.
constexpr gameid::SKILL_ID line_gathering = 0x10000682;
/// The condition that a foe's clinging line (`cling_to_mira`) lays on the player for three of her turns, while she
/// holds the clinger.
constexpr gameid::CONDITION_ID held_condition = 0x24000007;
/// A poisoning line that Mira announces as a technique, with her voice.
constexpr gameid::SKILL_ID announced_line = 0x10000681;
/// A skill whose area is the formation that the dungeon remembers.
constexpr gameid::SKILL_ID formation_area = 0x10000301;
/// The command rows of the floor's menu down to the skills and to the placement skills.
constexpr std::int32_t skills_row = 2, placement_row = 5;

class CompanionsOn : public cellars_fixture_t {
protected:
    explicit CompanionsOn(ground_t ground) : cellars_fixture_t("companions", ground) {}

    [[nodiscard]] static std::int32_t hunger() { return battle::scene_views(scene()).tp_counter; }

    /// Mira swings at the air twice: the second turn start is the first that ticks the counter with TP that did not
    /// rise. Answers the counter's gain over the third.
    std::int32_t gain_of_a_turn() {
        battle::unit::player_set_tp(battle::unit::player_tp_cap());
        command("Return");
        command("Return");
        const std::int32_t before = hunger();
        command("Return");
        return hunger() - before;
    }

    /// Opens the floor's menu with Escape, as a player does, and the command `rows_down` rows below its first.
    void open_command(std::int32_t rows_down) {
        game->key("Escape");
        game->frames(40);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        for (std::int32_t row = 0; row < rows_down; ++row) {
            game->key("Down");
            game->frames(5);
        }
        game->key("Return");
        game->frames(30);
    }

    /// Picks the first enabled row of the open list whose data is a `Row` that passes the test, and lets the floor's
    /// turn play.
    template <class Row, class Test>
    void pick(const Test& wanted, const std::function<void()>& each_frame = {}) {
        {
            // Held only here: a menu that the test keeps would keep the screen up.
            const auto focused = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
            ASSERT_TRUE(focused && focused->widget()) << log.take();
            std::int32_t found = -1;
            for (std::int32_t line = 0; line < focused->widget()->line_count() && found < 0; ++line) {
                const auto* payload = camp::payload_as<camp::row_payload_t>(focused->widget()->entry_at(line));
                const auto* row = payload ? dynamic_cast<const Row*>(payload->first.get()) : nullptr;
                found = row && row->enabled() && wanted(*row) ? line : -1;
            }
            ASSERT_GE(found, 0) << "no such row to pick";
            focused->widget()->set_pending_line(found);
        }
        game->frames(5);
        game->key("Return");
        const auto frame = [&] {
            game->frames();
            if (each_frame) {
                each_frame();
            }
        };
        for (int frames = 0; frames < 300 && camp::current_camp(); ++frames) {
            frame();
        }
        ASSERT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
        for (int frames = 0; frames < 600 && !turn_ready(); ++frames) {
            frame();
        }
        for (int frames = 0; frames < 10; ++frames) {
            frame();
        }
    }

    /// Whether the placement list, opened from the floor's menu, offers the skill; the list is closed again.
    bool placement_offers(gameid::SKILL_ID skill) {
        open_command(placement_row);
        bool offered = false;
        {
            const auto focused = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
            EXPECT_TRUE(focused && dynamic_cast<camp::repos_menu_t::plugin_t*>(&focused->plugin()));
            for (std::int32_t line = 0; focused && line < focused->widget()->line_count(); ++line) {
                const auto* payload = camp::payload_as<camp::row_payload_t>(focused->widget()->entry_at(line));
                const auto* row =
                    payload ? dynamic_cast<const camp::repos_menu_t::data_t*>(payload->first.get()) : nullptr;
                offered = offered || (row && row->skill() && row->skill()->id == skill && row->enabled());
            }
        }
        for (int tries = 0; tries < 4 && camp::current_camp(); ++tries) {
            game->key("Escape");
            game->frames(40);
        }
        return offered;
    }

    /// Gathers the companions with the placement skill, from the floor's menu, and waits for the wisp's body to come to
    /// rest on its cell: a companion's step plays on beside the floor's turn, which may be Mira's again before the
    /// body has arrived. Answers the cells on which the stage drew the wisp meanwhile.
    std::set<std::pair<std::int32_t, std::int32_t>> place_companions(gameid::SKILL_ID skill) {
        std::set<std::pair<std::int32_t, std::int32_t>> drawn;
        const auto watch = [&drawn] {
            if (const auto cell = wisp_drawn_on()) {
                drawn.insert({cell->x, cell->y});
            }
        };
        open_command(placement_row);
        pick<camp::repos_menu_t::data_t>([skill](const auto& row) { return row.skill() && row.skill()->id == skill; },
                                         watch);
        constexpr int longest_step = 120;
        (void)wait_until(
            [&watch] {
                watch();
                return wisp_drawn_on() == wisp_place().first;
            },
            longest_step);
        return drawn;
    }

    /// Carries Mira to a cell of bare ground in the cell's room, at least `apart` cells from it, the nearest such: in
    /// the room the stage shows who stands there.
    void carry_mira_away_from(math::point_t from, std::int32_t apart) {
        const stratum::stratum_t& floor = *scene().floor();
        const std::int32_t room = floor.floor_cell_index(from);
        std::optional<math::point_t> best;
        const auto distance = [from](math::point_t cell) {
            return std::max(std::abs(cell.x - from.x), std::abs(cell.y - from.y));
        };
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::point_t cell{x, y};
                bool bare = floor.cell(cell).ground && !floor.cell(cell).is_wall() && distance(cell) >= apart &&
                            floor.floor_cell_index(cell) == room;
                for (const auto& [id, object] : scene().units()) {
                    bare = bare && !object->area().contains(cell);
                }
                for (const auto& entry : scene().floor_objects()) {
                    bare = bare && !entry.object->area().contains(cell);
                }
                if (bare && (!best || distance(cell) < distance(*best))) {
                    best = cell;
                }
            }
        }
        ASSERT_TRUE(best) << "no room for Mira away from the cell " << from.x << "," << from.y << " room " << room
                          << " " << floor.room_bounds(room).left << "," << floor.room_bounds(room).top << ","
                          << floor.room_bounds(room).right << "," << floor.room_bounds(room).bottom;
        carry_mira_to(*game, *best, 0);
    }

    /// The cell of the floor on whose middle the stage draws the wisp's body, if any.
    [[nodiscard]] static std::optional<math::point_t> wisp_drawn_on() {
        const auto walking = find_race(wisp);
        const auto actor = walking ? stage().stage().find_actor(walking->id()) : nullptr;
        if (!actor || !actor->draw_position()) {
            return std::nullopt;
        }
        const math::vec3_t at = *actor->draw_position();
        const stratum::stratum_t& floor = *scene().floor();
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::vec3_t middle = grid_cell_world(math::point_t{x, y});
                if (std::abs(at.x - middle.x) < 0.01f && std::abs(at.z - middle.z) < 0.01f) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// The formation area round Mira, as the area rules lay it out on the running scene.
    [[nodiscard]] static battle::logic::cell_list_t formation_cells() {
        const auto floor = battle::unit_scene_of(scene());
        for (const battle::logic::body_t& body : floor ? floor->units() : std::vector<battle::logic::body_t>{}) {
            if (body.id == mira()->id()) {
                return battle::ai::collect_area_units(*floor, *info::skill_table.find(formation_area), body,
                                                      mira()->dir)
                    .cells;
            }
        }
        return {};
    }

    /// A cell of Mira's room with bare ground all round it, on which no unit but Mira stands, nor the wisp unless
    /// `wisp_too`; none when the room has no such cell.
    [[nodiscard]] static std::optional<math::point_t> open_ground(bool wisp_too) {
        const stratum::stratum_t& floor = *scene().floor();
        const auto bare = [&floor, wisp_too](math::point_t cell) {
            for (const auto& [id, object] : scene().units()) {
                if (object->area().contains(cell) && object.get() != mira().get() &&
                    (!wisp_too || object.get() != find_race(wisp).get())) {
                    return false;
                }
            }
            return floor.cell(cell).ground && !floor.cell(cell).is_wall();
        };
        const std::int32_t room = floor.floor_cell_index(mira()->position());
        for (std::int32_t y = 1; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                bool all = floor.floor_cell_index({x, y}) == room;
                for (std::int32_t dy = -1; dy <= 1 && all; ++dy) {
                    for (std::int32_t dx = -1; dx <= 1 && all; ++dx) {
                        all = bare({x + dx, y + dy});
                    }
                }
                if (all) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// Whether the floor shows boxes over exactly these cells: somebody holds that overlay.
    [[nodiscard]] static bool boxes_shown(const battle::logic::cell_list_t& cells) {
        const std::weak_ptr<stratum::box_overlay_t> probe = scene().floor()->overlays().cell_boxes(cells);
        return !probe.expired();
    }

    [[nodiscard]] static std::int32_t apart(math::point_t a, math::point_t b) {
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    }

    /// The wisp's cell and facing.
    static std::pair<math::point_t, std::int32_t> wisp_place() {
        const auto walking = find_race(wisp);
        return walking ? std::pair{walking->position(), walking->dir} : std::pair{math::point_t{-1, -1}, -1};
    }

    [[nodiscard]] static bool has_gauge(const battle::unit::unit_t& unit) {
        return stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(unit.id())) != nullptr;
    }

    /// The companions that the registry's walks meet.
    [[nodiscard]] static std::vector<gameid::UNIT_ID> registered() {
        std::vector<gameid::UNIT_ID> ids;
        scene().registry.for_each_unit([&ids](battle::unit::unit_t& unit) { ids.push_back(unit.id()); });
        return ids;
    }
};

class CompanionsOnProvingGround : public CompanionsOn {
protected:
    CompanionsOnProvingGround() : CompanionsOn(ground_t::proving) {}
};

class CompanionsOnSample : public CompanionsOn {
protected:
    CompanionsOnSample() : CompanionsOn(ground_t::sample) {}
};

// The wisp is in the registry, and Mira alone is not: the counter gains the base 20 and the company's 10, the
// defaults of the cells that the proving ground leaves out.
TEST_F(CompanionsOnProvingGround, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// The sample's own cells give the same: 20 a turn, and 10 more with company.
TEST_F(CompanionsOnSample, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// A floor taken up again from the save of a player's turn registers the wisp again, once: the counter still gains
// 30 a turn.
TEST_F(CompanionsOnProvingGround, ARestoredFloorRegistersItsCompanionAgain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    command("Return");
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// Cinder's time runs out at one of her turn starts: she leaves the floor with a line in the log, and the request that
// she hands her place on brings the wisp onto her cell at once, with its gauge.
TEST_F(CompanionsOnProvingGround, ACalledCompanionWhoseTimeRunsOutHandsHerPlaceOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    {
        // Held only here: a unit that the test keeps would stay registered for its kind.
        ASSERT_TRUE(find_race(wisp)) << "the wisp walks with Mira";
    }
    ASSERT_NO_FATAL_FAILURE(open_command(skills_row));
    ASSERT_NO_FATAL_FAILURE(
        pick<camp::skill_menu_t::data_t>([](const auto& row) { return row.skill_id() == ember_call; }));
    gameid::UNIT_ID newt_id = 0;
    math::point_t last{};
    {
        const auto newt = find_race(cinder);
        ASSERT_TRUE(newt) << "Cinder stands on the floor\n" << log_text();
        EXPECT_FALSE(find_race(wisp)) << "the wisp went back";
        EXPECT_TRUE(newt->has_condition(leaving_condition)) << "the call gives her a few turns";
        newt_id = newt->id();
        last = newt->position();
    }
    shot("ember_called");

    // Mira swings at the air on the far side from Cinder, turn after turn, and keeps her hit points up.
    for (int turn = 0; turn < 12 && scene().units().contains(newt_id); ++turn) {
        {
            const auto newt = find_race(cinder);
            ASSERT_TRUE(newt);
            last = newt->position();
        }
        mira()->set_hp(mira()->max_hp(), true);
        const std::int32_t toward = facing_toward(last);
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
    }
    ASSERT_FALSE(scene().units().contains(newt_id)) << "Cinder never left\n" << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Cinder[] goes back."));
    const auto heir = find_race(wisp);
    ASSERT_TRUE(heir) << "nobody came in Cinder's place; pending " << data::dungeon_data().replacement.has_value()
                      << "\n"
                      << log_text();
    EXPECT_EQ(heir->position(), last) << "the wisp comes onto the cell that Cinder left";
    EXPECT_TRUE(has_gauge(*heir)) << "the wisp's gauge comes with it";
    EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*heir).valet_serial, ember_call);
    EXPECT_THAT(log_text(), testing::HasSubstr("comes to take"));
    game->frames(30);
    shot("ember_left");
}

// The dungeon remembers no formation until the first gathering: that one keeps where the companions stood before it,
// and later gatherings leave it as it is. The roll call waits for it, and then takes the wisp back to that cell.
TEST_F(CompanionsOnProvingGround, TheFirstGatheringRemembersTheFormationThatTheRollCallTakesBackTo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(data::dungeon_data().formation.empty());
    const std::int32_t width = scene().floor()->width();
    const auto [first_cell, first_facing] = wisp_place();
    ASSERT_GE(first_cell.x, 0) << "the wisp walks with Mira";
    const std::int32_t wisp_key = dynamic_cast<battle::unit::valet_unit_t&>(*find_race(wisp)).store_id();
    const data::placement_map_t remembered{
        {wisp_key, {static_cast<std::uint32_t>(first_cell.x + first_cell.y * width), first_facing}}};
    EXPECT_FALSE(placement_offers(roll_call)) << "nothing to call back into yet";
    shot("placement");

    // The wisp walks a cell a turn at most: drawn beside Mira, or on its first cell, in a turn that began farther
    // from there, it was gathered there.
    ASSERT_NO_FATAL_FAILURE(carry_mira_away_from(first_cell, 3));
    const math::point_t gathered_at = mira()->position();
    const auto drawn = place_companions(gathering);
    shot("gathered");
    EXPECT_EQ(data::dungeon_data().formation, remembered);
    EXPECT_EQ(formation_cells(), (battle::logic::cell_list_t{{first_cell.x, first_cell.y}}))
        << "the formation area holds the remembered cell";
    EXPECT_TRUE(std::ranges::any_of(drawn, [&](const auto& cell) {
        return apart({cell.first, cell.second}, gathered_at) == 1;
    })) << "the stage shows the wisp come to Mira's side";
    EXPECT_EQ(wisp_drawn_on(), wisp_place().first) << "and shows it where it stands";

    const math::point_t beside_mira = wisp_place().first;
    ASSERT_NO_FATAL_FAILURE(carry_mira_away_from(first_cell, 3));
    ASSERT_NO_FATAL_FAILURE(place_companions(gathering));
    EXPECT_EQ(data::dungeon_data().formation, remembered) << "only the first gathering is remembered";
    ASSERT_GE(apart(wisp_place().first, first_cell), 2) << "from " << beside_mira.x << "," << beside_mira.y;

    ASSERT_TRUE(placement_offers(roll_call));
    EXPECT_TRUE(place_companions(roll_call).contains({first_cell.x, first_cell.y}))
        << "the stage shows the wisp go back to its remembered place";
    EXPECT_LE(apart(wisp_place().first, first_cell), 1);
    shot("rolled_call");
}

// A floor script that sets the player again makes a new one, with the hit points of the one before, and the one before
// leaves the floor and the stage: one player stands, one is drawn, and the turns go on with the new one.
TEST_F(CompanionsOnProvingGround, SettingThePlayerAgainTakesTheReplacedOneOffTheFloor) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const gameid::UNIT_ID replaced = mira()->id();
    mira()->set_hp(7, true);
    game->lua("assert(_BTL_SetPlayer(-2147483648, -2147483648, -1))");
    game->frames(60);
    const gameid::UNIT_ID player = mira()->id();
    ASSERT_NE(player, replaced);
    EXPECT_FALSE(scene().units().contains(replaced)) << "the replaced player stays on the floor";
    std::vector<gameid::UNIT_ID> players;
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && (unit->type & battle::unit::type_bit::player) != 0) {
            players.push_back(id);
        }
    }
    EXPECT_THAT(players, testing::ElementsAre(player));
    EXPECT_EQ(stage().stage().find_actor(replaced), nullptr);
    EXPECT_NE(stage().stage().find_actor(player), nullptr);
    EXPECT_EQ(mira()->hp(), 7.0);

    command("Return");
    EXPECT_EQ(mira()->id(), player);
    EXPECT_FALSE(scene().units().contains(replaced));
    shot("player_set_again");
}

// A rat beside Mira uses the clinging line on her: she carries the held condition and holds the rat, and the stage
// shows its body leap onto hers and ride there. When the condition has run down the hold ends, and
// the rat leaps back onto its own cell.
TEST_F(CompanionsOnProvingGround, AFoeThatClingsToMiraRidesOnHerUntilTheHoldEnds) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = cling_to_mira(rat);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->has_condition(held_condition)) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Something clings to [80ffff]Mira[]!"));
    ASSERT_TRUE(mira()->holding());
    EXPECT_EQ(mira()->holding()->held.lock(), foe);
    EXPECT_EQ(foe->held_by(), mira()->holding());

    const auto rat_actor = stage().stage().find_actor(foe->id());
    const auto mira_actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(rat_actor && mira_actor);
    const auto clinging = Interface::hug_of(*rat_actor);
    ASSERT_TRUE(clinging) << "the stage shows no hug";
    EXPECT_TRUE(clinging->hosted_by(*mira_actor));
    EXPECT_EQ(clinging->state(), Interface::hug_t::attached);
    ASSERT_TRUE(clinging->anchor());
    const math::vec3_t ridden = *mira_actor->draw_position();
    const math::vec3_t own = *rat_actor->draw_position();
    const auto apart_on_floor = [](const math::vec3_t& a, const math::vec3_t& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    };
    // It clings to her on the side toward its cell, its size offset and two units from her middle: off its own place.
    EXPECT_LT(apart_on_floor(*clinging->anchor(), ridden), 3.5f) << "the rat does not ride on Mira";
    EXPECT_GT(apart_on_floor(*clinging->anchor(), own), 1.5f) << "the rat stays on its own cell";
    shot("rat_clings");

    for (int turn = 0; turn < 6 && mira()->has_condition(held_condition); ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        foe->set_hp(foe->max_hp(), false);
        // She swings at the air on the far side from the rat.
        const std::int32_t toward = facing_toward(foe->position());
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
    }
    ASSERT_FALSE(mira()->has_condition(held_condition)) << log_text();
    game->frames(60);
    EXPECT_FALSE(mira()->holding());
    EXPECT_FALSE(foe->held_by());
    EXPECT_FALSE(Interface::is_clinging(*rat_actor)) << "the rat never let go on the stage";
    EXPECT_THAT(log_text(), testing::HasSubstr("Nothing clings to [80ffff]Mira[] any more."));
    shot("rat_lets_go");
}

// A floor taken up again while a rat clings to Mira shows it on her at once: the stage sets the rat's body on hers as
// the floor comes back, with no leap.
TEST_F(CompanionsOnProvingGround, AFoeThatClingsAtTheSaveRidesOnMiraAgainWhenTheFloorIsTakenUp) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = cling_to_mira(rat);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->has_condition(held_condition)) << log_text();
    // She swings at the air on the far side from the rat, and the floor is saved as her turn comes back.
    const std::int32_t toward = facing_toward(foe->position());
    mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
    command("Return");
    ASSERT_TRUE(mira()->has_condition(held_condition)) << "the hold lasts three of her turns";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    const auto clinger = find_race(rat);
    ASSERT_TRUE(clinger && mira());
    ASSERT_TRUE(mira()->holding()) << "the hold comes back with the floor";
    const auto rat_actor = stage().stage().find_actor(clinger->id());
    const auto mira_actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(rat_actor && mira_actor);
    const auto clinging = Interface::hug_of(*rat_actor);
    ASSERT_TRUE(clinging) << "the stage shows no hug";
    EXPECT_TRUE(clinging->hosted_by(*mira_actor));
    EXPECT_EQ(clinging->state(), Interface::hug_t::attached);
    shot("rat_clings_again");
}

// The line gathering puts the wisp straight behind Mira, facing as she faces. With that cell taken, it takes the first
// of the two cells behind her on the slant, which lie as near her line: for Mira facing north, the south-east one.
// Both times the stage sets the wisp down on its new cell.
TEST_F(CompanionsOnProvingGround, ALineGatheringPutsTheWispBehindMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<math::point_t> open = open_ground(true);
    ASSERT_TRUE(open) << "no open ground in Mira's room";
    carry_mira_to(*game, *open, 0);
    ASSERT_TRUE(find_race(wisp));
    const math::point_t behind{open->x, open->y + 1};
    ASSERT_TRUE(add_unit_at(rat, behind));
    ASSERT_TRUE(resolve_use(*mira(), line_gathering));
    game->frames(120);
    const math::point_t slant{open->x + 1, open->y + 1};
    EXPECT_EQ(wisp_place().first, slant);
    EXPECT_EQ(wisp_drawn_on(), slant) << "the stage shows the wisp where it went";
    shot("line_gathering_slant");

    clear_cell(behind);
    ASSERT_TRUE(resolve_use(*mira(), line_gathering));
    game->frames(120);
    EXPECT_EQ(wisp_place().first, behind) << "straight behind Mira";
    EXPECT_EQ(wisp_place().second, 0) << "facing as she faces";
    EXPECT_EQ(wisp_drawn_on(), behind) << "the stage shows the wisp where it went";
    shot("line_gathering");
}

// The placement list, pointed at the line gathering, marks the cell behind Mira where the gathering would put the
// wisp; chosen, the gathering puts the wisp there.
TEST_F(CompanionsOnProvingGround, ThePlacementListMarksTheCellThatTheLineGatheringPutsTheWispOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<math::point_t> open = open_ground(false);
    ASSERT_TRUE(open) << "no open ground in Mira's room away from the wisp";
    carry_mira_to(*game, *open, 0);
    const math::point_t behind{open->x, open->y + 1};
    ASSERT_TRUE(find_race(wisp));
    ASSERT_NE(wisp_place().first, behind);
    ASSERT_FALSE(boxes_shown({behind}));

    ASSERT_NO_FATAL_FAILURE(open_command(placement_row));
    const auto is_line_gathering = [](const camp::repos_menu_t::data_t& row) {
        return row.skill() && row.skill()->id == line_gathering && row.enabled();
    };
    ASSERT_TRUE(point_at_row<camp::repos_menu_t::data_t>(is_line_gathering)) << log.take();
    game->frames(20);
    shot("line_gathering_preview");
    EXPECT_TRUE(boxes_shown({behind})) << "the preview marks the wisp's cell behind Mira";

    ASSERT_NO_FATAL_FAILURE(pick<camp::repos_menu_t::data_t>(is_line_gathering));
    game->frames(120);
    EXPECT_EQ(wisp_place().first, behind);
    EXPECT_FALSE(boxes_shown({behind})) << "the mark goes with the list";
}

/// The lines that the stage's speaker asks the sound layer for while it lives, and whether each started a voice.
class heard_lines_t {
public:
    heard_lines_t() : saved_(Interface::speaker_hooks()) {
        Interface::speaker_hooks().play_one = [this](const sound::voice_t& line) {
            auto buffer = sound::play_voice_key(line, 1, 0);
            lines.emplace_back(line, buffer != nullptr);
            return buffer;
        };
        Interface::speaker_hooks().play_any = [this](std::span<const sound::voice_t> candidates) {
            sound::played_voice_t played = sound::play_voice(candidates, 1, 0);
            lines.emplace_back(played.buffer ? played.voice : candidates.front(), played.buffer != nullptr);
            return played;
        };
    }
    ~heard_lines_t() { Interface::speaker_hooks() = saved_; }
    heard_lines_t(const heard_lines_t&) = delete;
    heard_lines_t& operator=(const heard_lines_t&) = delete;

    std::vector<std::pair<sound::voice_t, bool>> lines;

private:
    Interface::speaker_hooks_t saved_;
};

// Mira's poisoning line, announced as a technique, has her speak first: the speaker asks for her line of kind 8, which
// the proving ground's voice table has, and its voice starts. Mira is then busy speaking for a quarter of a second.
TEST_F(CompanionsOnProvingGround, AnAnnouncedTechniqueHasMiraSpeakHerLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(rat_ahead(1));
    const heard_lines_t heard;
    const double before = ElapsedSeconds();
    ASSERT_TRUE(resolve_use(*mira(), announced_line));
    game->frames(120);
    constexpr sound::voice_t technique_line{mira_race, 0, 8};
    EXPECT_THAT(heard.lines, testing::Contains(std::pair{technique_line, true}));
    const auto busy = Interface::speaker_busy_until().find(mira_race);
    ASSERT_NE(busy, Interface::speaker_busy_until().end());
    EXPECT_GT(busy->second, before + Interface::speak_t::turn_seconds);
}

} // namespace
} // namespace test
