// The proving ground's kinds that keep something for later or change what lies on the floor, used on the running
// floor: a rat's reservations, which outlive its use and end by a release or by the turns going by, and the cobble
// that lies where it was thrown with a look of its own.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/presentation.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/records/dung2_record.h"
#include "store/records/reserve.h"
#include "store/state/tables.h"
#include "stratum/cell.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
using kind_t = data::reserve_t::kind_t;

/// A plain reservation of three turns kept under the skill's own id, and its release.
constexpr std::int32_t keep_plain = 0x10000980, release_plain = 0x10000981;
/// A reservation of the floor's loose slabs for a turn, and its release.
constexpr std::int32_t keep_slabs = 0x10000982, release_slabs = 0x10000983;
/// A reservation that takes its user off the floor for a turn, and its release.
constexpr std::int32_t keep_away = 0x10000984, release_away = 0x10000985;
constexpr std::int32_t slab = 0x01000002;
/// The bell moth's hum that rouses the cellars and the hush that silences them, and the lines that clear each.
constexpr std::int32_t rouse = 0x10000008, hush = 0x10000584, unrouse = 0x10000986, unhush = 0x10000987;

class ProvingKindsFloor : public cellars_fixture_t {
protected:
    ProvingKindsFloor() : cellars_fixture_t("proving_kinds_floor", ground_t::proving) {}

    [[nodiscard]] static std::vector<data::reserve_t> reservations(kind_t kind) {
        std::vector<data::reserve_t> kept;
        for (const auto& [key, record] : data::dung2_record().reservations) {
            if (key == kind) {
                kept.push_back(record);
            }
        }
        return kept;
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> slab_ids() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == slab) {
                ids.push_back(entry.object->id());
            }
        }
        return ids;
    }
    [[nodiscard]] static std::size_t slabs() { return slab_ids().size(); }

    /// Whether the stage still draws any of the objects.
    [[nodiscard]] static bool any_drawn(const std::vector<gameid::UNIT_ID>& ids) {
        return std::ranges::any_of(ids, [](gameid::UNIT_ID id) { return stage().stage().find_actor(id) != nullptr; });
    }

    /// A rat below Mira that faces her, so that its uses have her for their target.
    std::shared_ptr<battle::unit::unit_t> rat_facing_mira() {
        auto found = rat_ahead(1);
        if (found) {
            found->dir = 0;
        }
        return found;
    }

    /// Two loose slabs on the free cells beside the rat.
    void lay_slabs_beside(const battle::unit::unit_t& rat) {
        for (int laid = 0; laid < 2; ++laid) {
            const auto cell = free_cell_beside(rat.position());
            ASSERT_TRUE(cell);
            ASSERT_TRUE(cell != mira()->position());
            (void)add_unit_at(slab, *cell);
        }
        ASSERT_GE(slabs(), 2u);
    }

    /// Mira strikes the air ahead of her `turns` times, so that the npcs' phases go by.
    void pass_turns(int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            command("Return");
        }
    }
};

// Each reservation is kept with who made it, under the id its line names (the skill's own when it names none), and
// with a timer of twice its turns and one; a release of the same id takes it back and does what its end does: the
// plain one nothing more, the floor objects' one takes them off the floor, and the one of a unit off the floor brings
// it back to the cell it left.
TEST_F(ProvingKindsFloor, AReservationIsKeptAndItsReleaseEndsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    data::dung2_record().reservations.clear();
    const auto rat_unit = rat_facing_mira();
    ASSERT_TRUE(rat_unit);
    const auto owner = static_cast<std::int32_t>(rat_unit->id());
    const math::point_t home = rat_unit->position();

    ASSERT_TRUE(resolve_use(*rat_unit, keep_plain));
    game->frames(30);
    ASSERT_EQ(reservations(kind_t::plain).size(), 1u);
    EXPECT_EQ(reservations(kind_t::plain)[0].owner_id, owner);
    EXPECT_EQ(reservations(kind_t::plain)[0].action_id, keep_plain) << "kept under the skill's own id";
    EXPECT_EQ(reservations(kind_t::plain)[0].timer, 7);
    ASSERT_TRUE(resolve_use(*rat_unit, release_plain));
    game->frames(30);
    EXPECT_THAT(reservations(kind_t::plain), testing::IsEmpty());

    ASSERT_NO_FATAL_FAILURE(lay_slabs_beside(*rat_unit));
    ASSERT_TRUE(resolve_use(*rat_unit, keep_slabs));
    game->frames(30);
    ASSERT_EQ(reservations(kind_t::floor_objects).size(), 1u);
    EXPECT_EQ(reservations(kind_t::floor_objects)[0].parameters[0], slab);
    EXPECT_EQ(reservations(kind_t::floor_objects)[0].timer, 3);
    const auto laid = slab_ids();
    EXPECT_GE(laid.size(), 2u) << "the slabs stay while the reservation lasts";
    ASSERT_TRUE(any_drawn(laid));
    ASSERT_TRUE(resolve_use(*rat_unit, release_slabs));
    game->frames(60);
    EXPECT_THAT(reservations(kind_t::floor_objects), testing::IsEmpty());
    EXPECT_EQ(slabs(), 0u) << "the release takes the reserved slabs away";
    EXPECT_FALSE(any_drawn(laid)) << "and their actors leave the stage";

    ASSERT_TRUE(resolve_use(*rat_unit, keep_away));
    game->frames(30);
    ASSERT_EQ(reservations(kind_t::absent_owner).size(), 1u);
    EXPECT_EQ(reservations(kind_t::absent_owner)[0].parameters[0], home.x);
    EXPECT_EQ(reservations(kind_t::absent_owner)[0].parameters[1], home.y);
    EXPECT_LT(rat_unit->rect.left, 0) << "the rat is off the floor";
    EXPECT_LT(rat_unit->rect.top, 0);
    shot("rat_away");
    // The rat away has no one before it; another rat beside Mira speaks the release, which ends the reservation of
    // its id whoever made it.
    ASSERT_TRUE(use_from_beside_mira(rat, release_away, home));
    game->frames(60);
    EXPECT_THAT(reservations(kind_t::absent_owner), testing::IsEmpty());
    EXPECT_EQ(rat_unit->position(), home) << "the rat is back where it left";
    shot("rat_back");
}

// A reservation that no release ends runs out as the npcs' phases go by: one of a turn has gone after the second
// phase, and its end does what the release would.
TEST_F(ProvingKindsFloor, AReservationRunsOutAsTheTurnsGoBy) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    data::dung2_record().reservations.clear();
    const auto rat_unit = rat_facing_mira();
    ASSERT_TRUE(rat_unit);
    const math::point_t home = rat_unit->position();
    ASSERT_NO_FATAL_FAILURE(lay_slabs_beside(*rat_unit));
    ASSERT_TRUE(resolve_use(*rat_unit, keep_slabs));
    game->frames(30);
    ASSERT_TRUE(resolve_use(*rat_unit, keep_away));
    game->frames(30);
    ASSERT_EQ(data::dung2_record().reservations.size(), 2u);
    ASSERT_LT(rat_unit->rect.left, 0);

    pass_turns(1);
    EXPECT_EQ(data::dung2_record().reservations.size(), 2u) << "a turn's reservation outlasts the first phase";
    EXPECT_GE(slabs(), 2u);
    EXPECT_LT(rat_unit->rect.left, 0);

    const auto laid = slab_ids();
    pass_turns(1);
    EXPECT_THAT(data::dung2_record().reservations, testing::IsEmpty()) << log_text();
    EXPECT_EQ(slabs(), 0u) << "the slabs went with their reservation";
    EXPECT_FALSE(any_drawn(laid));
    EXPECT_GE(rat_unit->rect.left, 0) << "the rat came back";
    EXPECT_LE(std::max(std::abs(rat_unit->position().x - home.x), std::abs(rat_unit->position().y - home.y)), 1)
        << "on the cell it left, or beside it when that is taken";
    shot("reservations_ran_out");
}

/// A floor-wide state that one line raises and another clears, and how the HUD shows it.
struct floor_state_case_t {
    std::string what;
    std::int32_t raise, clear;
    std::function<bool()> raised;
    std::function<bool()> shown;
    std::string start_line, end_line;
    /// Whether every unit's conditions are shown again as it changes.
    bool refreshes_conditions;
};

// A rat rouses the cellars, or hushes them, and then clears the state it raised: the state goes from the floor at
// once, the HUD's mark of it goes once its blink ends, and no line of its running out is logged. The hush gives every
// unit its passives, so its clearing shows every unit's conditions again.
TEST_F(ProvingKindsFloor, AClearingLineEndsTheFloorsStateAtOnce) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::vector<floor_state_case_t> cases{
        {"the alert", rouse, unrouse, [] { return scene().global_state().alert.has_value(); },
         [] { return stage().cockpit().live_alert() != nullptr; }, "hums like a bell: the cellars are roused!",
         "The cellars fall quiet again.", false},
        {"the hush", hush, unhush, [] { return scene().global_state().anacoustic.has_value(); },
         [] { return stage().cockpit().live_anacoustic() != nullptr; }, "hushes the cellars: not a sound carries!",
         "Sounds carry in the cellars again.", true},
    };
    for (const floor_state_case_t& state : cases) {
        SCOPED_TRACE(state.what);
        clear_enemies();
        const auto rat_unit = rat_facing_mira();
        ASSERT_TRUE(rat_unit);
        ASSERT_TRUE(resolve_use(*rat_unit, state.raise));
        game->frames(70);
        ASSERT_TRUE(state.raised());
        EXPECT_TRUE(state.shown());
        EXPECT_THAT(log_text(), testing::HasSubstr(state.start_line));
        shot("raised_" + std::to_string(state.raise));

        const auto cleared = resolve_use(*rat_unit, state.clear);
        ASSERT_TRUE(cleared);
        game->frames(10);
        EXPECT_FALSE(state.raised());
        // The mark ends its blink before it goes.
        for (int frame = 0; frame < 6 * 60 && state.shown(); frame += 10) {
            game->frames(10);
        }
        EXPECT_FALSE(state.shown());
        EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr(state.end_line)));
        const bool mira_shown_again =
            std::ranges::any_of(cleared->suborders, [](const std::unique_ptr<battle::act::suborder_t>& suborder) {
                const auto* shown = dynamic_cast<const battle::act::actor_condition_so*>(suborder.get());
                return shown != nullptr && shown->id == mira()->id();
            });
        EXPECT_EQ(mira_shown_again, state.refreshes_conditions);
        shot("cleared_" + std::to_string(state.clear));
    }
}

// A key enemy's reservations end when it falls: while another key enemy stands only the fallen one's go, and once
// the last one falls every reservation of the floor goes.
TEST_F(ProvingKindsFloor, AFallenKeyEnemysReservationsEndWithIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    data::dung2_record().reservations.clear();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto first = add_unit_at(rat, below, key_enemy);
    ASSERT_TRUE(first);
    first->dir = 0;
    // Above Mira, facing her.
    const math::point_t far = {below.x, below.y - 2};
    clear_cell(far);
    const auto second = add_unit_at(rat, far, key_enemy);
    ASSERT_TRUE(second);
    second->dir = 4;
    ASSERT_NO_FATAL_FAILURE(lay_slabs_beside(*first));
    ASSERT_TRUE(resolve_use(*first, keep_slabs));
    game->frames(30);
    ASSERT_TRUE(resolve_use(*second, keep_plain));
    game->frames(30);
    ASSERT_EQ(data::dung2_record().reservations.size(), 2u);

    const auto strike_down = [this](battle::unit::unit_t& foe) {
        const math::point_t cell = foe.position();
        foe.set_hp(1, false);
        carry_mira_to(*game, {cell.x, cell.y - 1}, 4);
        command("Return");
        return std::ranges::none_of(scene().units(), [&foe](const auto& entry) { return entry.second.get() == &foe; });
    };
    const gameid::UNIT_ID first_id = first->id();
    ASSERT_TRUE(strike_down(*first)) << log_text();
    EXPECT_THAT(reservations(kind_t::floor_objects), testing::IsEmpty()) << "the fallen rat's slabs went";
    EXPECT_EQ(slabs(), 0u);
    ASSERT_EQ(reservations(kind_t::plain).size(), 1u) << "the standing rat's reservation stays";
    EXPECT_NE(reservations(kind_t::plain)[0].owner_id, static_cast<std::int32_t>(first_id));

    ASSERT_TRUE(strike_down(*second)) << log_text();
    EXPECT_THAT(data::dung2_record().reservations, testing::IsEmpty()) << "the last key enemy took every one along";
}

// The wisp's theft takes the loaf that a rat carries: it goes into the party's pack, the rat carries nothing more,
// and the log says what was stolen. (The player herself never steals.)
TEST_F(ProvingKindsFloor, ACompanionsTheftTakesWhatARatCarries) {
    constexpr std::int32_t theft = 0x10000328, wisp = 40;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto thief = find_race(wisp);
    ASSERT_TRUE(thief);
    const auto cell = free_cell_beside(thief->position());
    ASSERT_TRUE(cell);
    const auto carrier = std::dynamic_pointer_cast<battle::unit::enemy_unit_t>(add_unit_at(rat, *cell));
    ASSERT_TRUE(carrier);
    carrier->record_for_update().carried = {
        data::make_item_view(*info::find_unitinf(bread), data::identification_t::identified)};
    constexpr std::array<math::point_t, 8> by_dir{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    const math::point_t offset = *cell - thief->position();
    thief->dir = static_cast<std::int32_t>(std::ranges::find(by_dir, offset) - by_dir.begin());
    ASSERT_LT(thief->dir, 8);
    const auto loaves = [] {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == bread ? data::item_units(record) : 0;
        }
        return count;
    };
    const std::int32_t before = loaves();
    ASSERT_TRUE(resolve_use(*thief, theft));
    game->frames(60);
    EXPECT_EQ(loaves(), before + 1) << log_text();
    EXPECT_TRUE(carrier->record_view().carried.empty());
    EXPECT_THAT(log_text(), testing::ContainsRegex("Chestnut Bun.* was stolen!"));
    shot("loaf_stolen");
}

// The cobble lies on the floor as a stone of its own, not as the page of the stock list.
TEST_F(ProvingKindsFloor, ACobbleLiesOnTheFloorAsAStone) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    constexpr std::int32_t cobble = 0x02000020, stock_list = 0x02000007;
    const math::point_t cell = south_of_mira();
    clear_cell(cell);
    (void)add_unit_at(cobble, cell);
    ASSERT_EQ(items_at(cell).size(), 1u);
    const auto* look = Interface::find_actorinf(info::find_unitinf(cobble)->appearance_id);
    ASSERT_NE(look, nullptr);
    EXPECT_NE(info::find_unitinf(cobble)->appearance_id, info::find_unitinf(stock_list)->appearance_id);
    game->frames(30);
    shot("cobble_lying");
}

} // namespace
} // namespace test
