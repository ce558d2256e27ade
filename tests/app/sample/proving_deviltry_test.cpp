// The proving ground's deviltry and capture, played on its first floor: Mira's DP rises with the rats she fells, the
// skill it reaches flashes every unit of the floor, calling on it takes its DP, and a kind word wins a tide crab over
// by the chance of its capture record.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/order.h"
#include "battle/act/screen_suborders.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "ui/widget/image_box.h"
#include "ui/widget/primitive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// The deviltry skill that two falls reach at 2 DP; the table's other one needs a second companion and 4 DP.
constexpr gameid::SKILL_ID ember_mark = 0x10000340;
/// The capture skill; the tide crab's record makes its first attempt hopeless and its second certain.
constexpr gameid::SKILL_ID kind_word = 0x10000341;
constexpr std::int32_t tide_crab = 102;

class ProvingDeviltry : public cellars_fixture_t {
protected:
    ProvingDeviltry() : cellars_fixture_t("deviltry", ground_t::proving) {}

    [[nodiscard]] static std::int32_t dp() {
        return static_cast<std::int32_t>(std::trunc(battle::unit::player_deviltry()));
    }

    /// Mira uses the skill on the cell ahead of her; the use's action is kept for a look at what it shows, and its
    /// orders play on the stage, with a picture once the first frames of them have played.
    std::shared_ptr<battle::act::action_t> mira_uses(gameid::SKILL_ID skill, std::string_view picture = {}) {
        auto action = resolve_use(*mira(), skill);
        game->frames(30);
        if (!picture.empty()) {
            shot(picture);
        }
        game->frames(120);
        return action;
    }

    template <typename T>
    [[nodiscard]] static std::vector<const T*> suborders_of(const battle::act::action_t& action) {
        std::vector<const T*> found;
        for (const auto& suborder : action.suborders) {
            if (const auto* wanted = dynamic_cast<const T*>(suborder.get())) {
                found.push_back(wanted);
            }
        }
        return found;
    }

    /// The share of the DP panel's bar that its three gauges fill, 0 for a bar that is not shown.
    [[nodiscard]] static double bar_fill(std::int32_t bar) {
        const auto panel = stage().cockpit().dp_drawer();
        if (!panel || panel->bar_image(bar).alpha() == 0) {
            return 0;
        }
        double filled = 0;
        for (std::int32_t third = 0; third < 3; ++third) {
            const auto& gauge = panel->gauge(bar, third);
            filled += std::clamp(widget::gauge_fraction(gauge.value(), gauge.minimum(), gauge.maximum()), 0.0, 1.0);
        }
        return filled / 3;
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> floor_units() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            if (std::dynamic_pointer_cast<battle::unit::unit_t>(object)) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

// The first fall gives 1 DP and reaches nothing; the second reaches the first skill's 2 DP: the gauge shows 2, the
// log names the skill, and every unit on the floor (Mira, the wisp, the rats) flashes. Calling on the skill
// then takes its 2 DP.
TEST_F(ProvingDeviltry, FallsRaiseDpAndTheSkillItReachesFlashesTheFloorAndTakesItsDp) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->dir, 4);
    ASSERT_TRUE(find_race(40)) << "the wisp follows Mira";
    EXPECT_EQ(dp(), 0);
    EXPECT_FLOAT_EQ(battle::unit::player_max_deviltry(), 4.0f) << "the highest cost of the deviltry table";
    ASSERT_TRUE(stage().cockpit().dp_drawer()) << "the wisp brings the DP panel";
    ASSERT_EQ(stage().cockpit().dp_drawer()->bar_capacity(), 1) << "a bar a DP: 4 over three bars";
    EXPECT_EQ(bar_fill(0), 0) << "no DP, an empty bar";
    shot("no_dp");

    // The blows are uses, with no turn between them: a turn that starts gives DP of its own.
    ASSERT_TRUE(loaded_rat_below());
    mira_uses(plain_attack);
    EXPECT_EQ(dp(), 1);
    EXPECT_EQ(bar_fill(0), 1) << "one DP fills the first bar";
    EXPECT_EQ(bar_fill(1), 0);
    shot("one_dp");
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Ember Mark")));

    const auto rat = loaded_rat_below();
    ASSERT_TRUE(rat);
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto stays = add_unit_at(cellars_fixture_t::rat, *beside);
    ASSERT_TRUE(stays) << "a rat that stays on the floor";
    const auto blow = mira_uses(plain_attack, "unlock_flash");
    ASSERT_TRUE(blow);
    EXPECT_FALSE(scene().units().contains(rat->id())) << "the second rat has fallen";
    EXPECT_EQ(dp(), 2);
    const auto gauge = suborders_of<battle::act::show_dp_t>(*blow);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge.front()->dp, 2);
    std::vector<gameid::UNIT_ID> flashed;
    for (const auto* flash : suborders_of<battle::act::flash_unit_so>(*blow)) {
        flashed.push_back(flash->id);
    }
    EXPECT_THAT(flashed, testing::UnorderedElementsAreArray(floor_units()));
    EXPECT_THAT(flashed, testing::IsSupersetOf({mira()->id(), find_race(40)->id(), stays->id()}));
    EXPECT_THAT(log_text(), testing::HasSubstr("The flame answers: [ff80ff]Ember Mark[] can be called on now."));
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Pack Howl"))) << "it needs a second companion";

    mira()->dir = facing_toward(*beside);
    const auto call = mira_uses(ember_mark);
    ASSERT_TRUE(call);
    EXPECT_EQ(dp(), 0) << "the skill's 2 DP are paid";
    EXPECT_EQ(bar_fill(0), 0);
    EXPECT_EQ(bar_fill(1), 0) << "the second bar has gone";
    shot("paid");
}

// The crab's first attempt has no chance: it fails with its two lines and is counted. The second attempt is the
// certain one: the crab joins, its count is let go, and as Mira's second companion it opens the deviltry skill that
// needs two.
TEST_F(ProvingDeviltry, AKindWordFailsByItsChanceAndThenWinsTheCrabOver) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto crab = add_unit_at(tide_crab, below);
    ASSERT_TRUE(crab);

    mira_uses(kind_word);
    EXPECT_TRUE(scene().units().contains(crab->id()));
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Tide Crab[] would not listen."));
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Tide Crab[] might listen if it were worn down."));
    EXPECT_EQ(data::cvalet_table().at(tide_crab), 1);
    EXPECT_FALSE(data::find_valet(tide_crab));

    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Pack Howl")));

    mira_uses(kind_word, "captured");
    EXPECT_TRUE(data::find_valet(tide_crab)) << "the crab is a companion";
    EXPECT_FALSE(data::cvalet_table().contains(tide_crab)) << "a new companion lets its count go";
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Tide Crab[] comes along with Mira!"));
    EXPECT_THAT(log_text(), testing::HasSubstr("With a new friend along, [ff80ff]Pack Howl[] can be called on now."))
        << "the second companion opens the deviltry skill that needs two";
    shot("new_deviltry_line");
}

} // namespace
} // namespace test
