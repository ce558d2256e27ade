// The proving ground's skills of the kinds that the sample's own skills leave out, each used on the running floor by
// Mira, as a use hands it over, or by the rat that faces her: every row checks one thing that its kind's rule does on
// the live scene, so a kind whose wiring is broken fails its row.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/logic/move_record.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/resolve.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
/// The zone that Mira's zone skill lays.
constexpr std::int32_t chalk_circle = 0x010015C0;
constexpr std::int32_t fox_bell = 0x05000001;
/// The proving ground's timed sense of the floor.
constexpr std::int32_t sense = 0x10000051;

class ProvingSkillKinds : public cellars_fixture_t {
protected:
    ProvingSkillKinds() : cellars_fixture_t("proving_skill_kinds", ground_t::proving) {}

    /// Mira performs the skill as a handed-over use, and the frames run until her next turn.
    void use(std::int32_t skill) { hand_over_use(skill); }

    [[nodiscard]] static math::point_t stairs_cell() {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == stairs) {
                return entry.object->position();
            }
        }
        return {-1, -1};
    }

    /// The proving ground's traps on the cell.
    [[nodiscard]] static std::size_t traps_at(math::point_t cell, std::int32_t kind = trap) {
        std::size_t count = 0;
        for (const auto& entry : scene().floor_objects()) {
            count += entry.object && entry.object->record() && entry.object->record()->id == kind &&
                     entry.object->position() == cell;
        }
        return count;
    }

    /// A cell where the placement rule lets a rat stand.
    [[nodiscard]] static bool open(math::point_t cell) {
        const info::unitinf_t& record = *info::find_unitinf(rat);
        return battle::kind_view(scene()).can_place_at(record, 1, 1, {cell.x, cell.y});
    }

    /// The fox bell in Mira's bag, or null.
    [[nodiscard]] static data::item_record_t* bell() {
        for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
            if (item.id == fox_bell) {
                return &item;
            }
        }
        return nullptr;
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> enemies() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            if (object.get() != mira().get()) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

/// A use of one kind: `prepare` sets the floor up and gives the check of what the use did.
struct kind_use_t {
    std::int32_t kind;
    std::int32_t skill;
    std::function<std::function<void()>()> prepare;
};

// The uses that act on Mira herself or on the floor as a whole.
TEST_F(ProvingSkillKinds, TheFloorAndSelfKindsDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::vector<kind_use_t> uses{
        {76, 0x10000310,
         [] {
             return [] {
                 ASSERT_TRUE(scene().global_state().stop_watch.has_value());
                 EXPECT_GT(*scene().global_state().stop_watch, 0);
             };
         }},
        {56, 0x10000311,
         [] {
             return [] {
                 ASSERT_TRUE(scene().global_state().loss.has_value());
                 EXPECT_GT(*scene().global_state().loss, 0);
             };
         }},
        {80, 0x10000312,
         [] {
             const double hp_bonus = data::dungeon_data().max_hp_bonus;
             const std::int32_t tp_bonus = data::dungeon_data().tp_bonus;
             return [=] {
                 EXPECT_DOUBLE_EQ(data::dungeon_data().max_hp_bonus, hp_bonus + 10);
                 EXPECT_EQ(data::dungeon_data().tp_bonus, tp_bonus + 5);
             };
         }},
        {83, 0x10000313,
         [] {
             battle::scene_views(scene()).tp_counter = 40;
             return [] { EXPECT_LT(battle::scene_views(scene()).tp_counter, 40); };
         }},
        {72, 0x10000315,
         [] {
             return [] {
                 ASSERT_TRUE(scene().global_state().dkfh.has_value());
                 EXPECT_FLOAT_EQ((*scene().global_state().dkfh)[0] + (*scene().global_state().dkfh)[1], 0.5f);
             };
         }},
        {35, 0x10000318,
         [] {
             const math::point_t here = mira()->position();
             return [here] { EXPECT_EQ(traps_at(here, chalk_circle), 1u) << "under Mira"; };
         }},
        {90, 0x10000319,
         [] {
             mira()->dir = 4;
             clear_cell(south_of_mira());
             const math::point_t ahead = south_of_mira();
             return [ahead] { EXPECT_EQ(traps_at(ahead), 1u) << "on the cell ahead"; };
         }},
        {69, 0x1000031E,
         [] { return [] { EXPECT_THAT(log_text(), testing::HasSubstr("Mira has stayed long on this floor.")); }; }},
        {67, 0x1000031F,
         [this] {
             use(sense);
             EXPECT_NE(scene().global_state().flag_words[0] & 2u, 0u) << "the sense stands before the jamming";
             return [] {
                 EXPECT_EQ(scene().global_state().flag_words[0] & 2u, 0u);
                 EXPECT_TRUE(scene().global_state().condition_pairs.empty());
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
    }
    shot("after_floor_kinds");
}

// The uses on the rat that Mira faces, one after the other.
TEST_F(ProvingSkillKinds, TheKindsOnTheFoeAheadDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const std::vector<kind_use_t> uses{
        {34, 0x10000316, [foe] { return [foe] { EXPECT_NEAR(foe->hp(), 1.0, 1e-9); }; }},
        {8, 0x10000317,
         [foe] {
             const std::int32_t level = foe->level();
             return [foe, level] { EXPECT_EQ(foe->level(), level + 2); };
         }},
        {42, 0x10000322,
         [] {
             (void)mira()->set_hp(mira()->max_hp() - 20, false);
             return [] { EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* recovers [0-9]+ HP")); };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        mira()->dir = 4;
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
    }
    shot("after_foe_kinds");
}

// The uses that move units or scatter what Mira carries, each from where the one before left her.
TEST_F(ProvingSkillKinds, TheKindsThatMoveOrScatterDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const gameid::UNIT_ID id : enemies()) {
        scene().remove_unit(id);
    }
    const std::vector<kind_use_t> uses{
        {32, 0x1000031A,
         [] {
             data::item_record_t loaf{.id = bread, .info = info::find_unitinf(bread)};
             data::edit_item_list(data::item_container_t::items).records.push_back(loaf);
             const std::size_t carried = data::item_list(data::item_container_t::items).records.size();
             return
                 [carried] { EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), carried - 1); };
         }},
        {49, 0x1000031C,
         [this] {
             mira()->dir = 4;
             clear_cell(south_of_mira());
             const auto foe = rat_ahead(1);
             EXPECT_TRUE(foe);
             const math::point_t at = mira()->position();
             return [foe, at] {
                 ASSERT_TRUE(foe);
                 EXPECT_EQ(foe->position(), at);
                 EXPECT_EQ(mira()->position(), (math::point_t{at.x, at.y + 1}));
             };
         }},
        {86, 0x10000320,
         [] {
             EXPECT_FALSE(scene().global_state().loss.has_value());
             return [] { EXPECT_TRUE(scene().global_state().loss.has_value()) << "the loss follows"; };
         }},
        {84, 0x10000321,
         [] {
             EXPECT_FALSE(scene().global_state().stop_watch.has_value());
             return [] { EXPECT_TRUE(scene().global_state().stop_watch.has_value()) << "the stopped time follows"; };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
    }
    shot("after_moving_kinds");

    // The warp to the way out sets Mira on the stairs, where the game asks whether she goes down.
    SCOPED_TRACE("kind 7");
    const math::point_t way_out = stairs_cell();
    ASSERT_GE(way_out.x, 0);
    scene().push_handover({.skill = info::skillinf_lookup(0x10000314), .key = 0});
    for (int frame = 0; frame < 600 && mira()->position() != way_out; ++frame) {
        game->frames();
    }
    for (int frame = 0; frame < 900 && log_text().find("stands on") == std::string::npos; ++frame) {
        game->frames();
    }
    EXPECT_EQ(mira()->position(), way_out);
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] stands on [40ff40]Stairs[]."));
    shot("warped_to_the_stairs");
}

// The uses on what Mira wears and on the party's gauges, on the fox bell that she is given to wear.
TEST_F(ProvingSkillKinds, TheKindsOnWhatMiraWearsDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const gameid::UNIT_ID id : enemies()) {
        scene().remove_unit(id);
    }
    data::item_record_t worn{.id = fox_bell, .info = info::find_unitinf(fox_bell), .owner = 10};
    worn.set(data::item_flag::equipment);
    data::edit_item_list(data::item_container_t::items).records.push_back(worn);
    ASSERT_TRUE(bell() && bell()->is_worn());
    const auto cursed = [](bool expected) {
        return [expected] {
            return [expected] {
                ASSERT_TRUE(bell());
                EXPECT_EQ(bell()->is_cursed(), expected) << log_text();
            };
        };
    };
    // A curse with a chance takes by the draw: the faint hex's one in a million does not, the sure hex's does.
    constexpr gameid::SKILL_ID faint_hex = 0x1000140E, sure_hex = 0x1000140F;
    const std::vector<kind_use_t> uses{
        {9, faint_hex, cursed(false)},
        {9, 0x10000323, cursed(true)},
        {79, 0x10000324, cursed(false)},
        {9, sure_hex, cursed(true)},
        {79, 0x10000324, cursed(false)},
        {70, 0x10000325,
         [] {
             return [] {
                 ASSERT_TRUE(bell()) << "taken off, not dropped";
                 EXPECT_FALSE(bell()->is_worn());
             };
         }},
        {68, 0x10000326,
         [] {
             if (data::item_record_t* again = bell()) {
                 again->owner = 10;
                 again->set(data::item_flag::equipment);
             }
             EXPECT_TRUE(bell() && bell()->is_worn());
             return [] { EXPECT_EQ(bell(), nullptr) << "knocked off and thrown down"; };
         }},
        {26, 0x10000327,
         [] {
             const std::int32_t tp = battle::unit::player_tp_capped();
             return [tp] { EXPECT_EQ(battle::unit::player_tp_capped(), tp - 10); };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        const std::function<void()> check = each.prepare();
        ASSERT_NO_FATAL_FAILURE(use(each.skill));
        check();
    }
}

// The kinds that only an enemy's use does its work with, used by the rat below Mira, which faces her: it resolves
// the use on the running floor as its own turn does.
TEST_F(ProvingSkillKinds, TheKindsOfTheEnemiesDoTheirWorkInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const gameid::UNIT_ID id : enemies()) {
        scene().remove_unit(id);
    }
    const auto thief = rat_ahead(1);
    ASSERT_TRUE(thief);
    auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(thief.get());
    ASSERT_NE(carrier, nullptr);
    std::unique_ptr<battle::logic::move_record_t> walked;
    const std::vector<kind_use_t> uses{
        {37, 0x10000328,
         [carrier] {
             data::item_record_t loaf{.id = bread, .info = info::find_unitinf(bread)};
             data::edit_item_list(data::item_container_t::items).records.push_back(loaf);
             const std::size_t packed = data::item_list(data::item_container_t::items).records.size();
             return [carrier, packed] {
                 EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), packed - 1);
                 EXPECT_FALSE(carrier->record_view().carried.empty()) << "the rat keeps what it took";
             };
         }},
        {62, 0x10000329,
         [carrier] {
             data::set_ivalue(data::ivalue::money, 100);
             return [carrier] {
                 EXPECT_EQ(data::ivalue_at(data::ivalue::money), 70);
                 EXPECT_EQ(carrier->record_view().carried_amount, 30);
             };
         }},
        {73, 0x1000032A,
         [] {
             const std::size_t around = enemies().size();
             return [around] { EXPECT_GT(enemies().size(), around) << "the rat's ring is filled"; };
         }},
        // The walk's plan goes to the npc action that passes a destination for it.
        {51, 0x1000031D,
         [thief, &walked] {
             const math::point_t at = thief->position();
             for (const math::point_t step : {math::point_t{1, 0}, math::point_t{-1, 0}, math::point_t{0, 1}}) {
                 if (open({at.x + step.x, at.y + step.y})) {
                     thief->dir = battle::logic::direction_of({static_cast<float>(step.x), static_cast<float>(step.y)});
                     break;
                 }
             }
             walked.reset();
             return [&walked, at] {
                 ASSERT_TRUE(walked);
                 EXPECT_EQ(walked->distance, 1);
                 EXPECT_EQ(walked->start, at);
             };
         }},
    };
    for (const kind_use_t& each : uses) {
        SCOPED_TRACE("kind " + std::to_string(each.kind));
        thief->dir = 0;
        const std::function<void()> check = each.prepare();
        battle::logic::resolve_options_t options;
        options.move_record = &walked;
        resolve_use(*thief, each.skill, false, &options);
        check();
    }
}

} // namespace
} // namespace test
