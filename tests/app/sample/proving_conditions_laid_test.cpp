// Conditions laid on the proving ground: by a use's line, by a chance or for certain, on a rat that takes them and on
// the ward rat, whose passive keeps poison off it; by the passive of a rat that bites; passed on from Mira to a foe;
// and the wearing-down condition, which dulls Mira's weapon. Then the floor-wide states that a use lays, which the log
// tells of as they fall and again when they run out.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/conditions.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"
#include "ui/widget/image_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// The sting poisons the foe ahead by an even chance, the sure sting always.
constexpr gameid::SKILL_ID sting = 0x100005A0, sure_sting = 0x100005A1;
/// The fang rat's bite leaves the poison that the rat's passive names on whomever it hits.
constexpr gameid::SKILL_ID fang_bite = 0x100005A2;
constexpr std::int32_t fang_rat = 136;
/// Shared pain passes on to the foe ahead the conditions of Mira's that their flags let go to foes, poison among them.
constexpr gameid::SKILL_ID shared_pain = 0x100005A4;
/// The rust touch lays the wearing-down condition on Mira: it takes a level off the weapon she wears.
constexpr gameid::SKILL_ID rust_touch = 0x100005A3;
constexpr gameid::RACE_ID brass_snuffer = 0x03000001;
constexpr gameid::CONDITION_ID poison = 0x24000001;
/// The picture of poison's icon, which its passive-32 row names.
constexpr std::int32_t poison_icon = 3;
constexpr std::int32_t ward_rat = 135;
/// Floor-wide states: the stopped time lasts five turns, the fog over the party's numbers three.
constexpr gameid::SKILL_ID stop_time = 0x10000310, fog = 0x10000311;

class ProvingConditionsLaid : public cellars_fixture_t {
protected:
    ProvingConditionsLaid() : cellars_fixture_t("conditions_laid", ground_t::proving) {}

    void uses(battle::unit::unit_t& user, gameid::SKILL_ID skill) {
        mira()->dir = 4;
        ASSERT_TRUE(resolve_use(user, skill));
        game->frames(120);
    }

    /// A unit of the race on the cell below Mira, cleared first.
    std::shared_ptr<battle::unit::unit_t> foe_below(std::int32_t race) {
        clear_cell(south_of_mira());
        return add_unit_at(race, south_of_mira());
    }

    /// Mira swings at the empty cell ahead, kept in health, until the state has gone; false when it outlasts the turns.
    bool wait_out(const std::optional<std::int32_t>& state, int turns) {
        for (int turn = 0; turn < turns && state.has_value(); ++turn) {
            (void)mira()->set_hp(mira()->max_hp(), true);
            command("Return");
        }
        game->frames(60);
        return !state.has_value();
    }
};

// The sure sting poisons the rat, and the log says so in the rat's colour and a mark shows over it; the ward rat
// resists it every time, with no such line or mark.
TEST_F(ProvingConditionsLaid, ASureLineLaysItsConditionUnlessThePassiveWardsItOff) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    struct case_t {
        std::int32_t race;
        const char* line;
        bool lands;
    };
    for (const case_t& each : {case_t{rat, "[ff8000]Cellar Rat[] is poisoned!", true},
                               case_t{ward_rat, "[ff8000]Ward Rat[] is poisoned!", false}}) {
        SCOPED_TRACE(each.race);
        const auto foe = foe_below(each.race);
        ASSERT_TRUE(foe);
        for (int time = 0; time < 3; ++time) {
            ASSERT_NO_FATAL_FAILURE(uses(*mira(), sure_sting));
        }
        EXPECT_EQ(foe->has_condition(poison), each.lands);
        const auto actor = stage().stage().find_actor(foe->id());
        ASSERT_TRUE(actor);
        EXPECT_EQ(actor->conditions() != nullptr, each.lands) << "the mark over the foe";
        if (each.lands) {
            // The icon is the picture that poison's row names, not the condition's id.
            ASSERT_TRUE(actor->conditions());
            EXPECT_THAT(actor->conditions()->ids(), testing::ElementsAre(poison_icon));
            ASSERT_TRUE(actor->conditions()->image());
            EXPECT_EQ(actor->conditions()->image()->image_id(), poison_icon);
            EXPECT_GT(actor->conditions()->image()->rect().width(), 0) << "the icon has a picture";
            EXPECT_THAT(log_text(), HasSubstr(each.line));
            shot("poisoned");
        } else {
            EXPECT_THAT(log_text(), Not(HasSubstr(each.line)));
            shot("warded");
        }
        scene().remove_unit(foe->id());
    }
}

// The sting's even chance: over a dozen stings on a rat, cured after each that lands, some land and some do not.
TEST_F(ProvingConditionsLaid, ALineByAChanceSometimesLandsAndSometimesNot) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(rat);
    ASSERT_TRUE(foe);
    int landed = 0;
    int missed = 0;
    for (int time = 0; time < 12; ++time) {
        ASSERT_NO_FATAL_FAILURE(uses(*mira(), sting));
        if (foe->has_condition(poison)) {
            ++landed;
            (void)battle::unit::remove_conditions_from(*foe, poison);
        } else {
            ++missed;
        }
    }
    EXPECT_GT(landed, 0);
    EXPECT_GT(missed, 0);
    EXPECT_LT(landed, 12);
}

// The fang rat's bite poisons Mira through the rat's own passive, and the log names her in the heroes' colour; her
// shared pain then passes the poison on to the rat.
TEST_F(ProvingConditionsLaid, ABiteLeavesThePoisonThatTheBitersPassiveNames) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(fang_rat);
    ASSERT_TRUE(foe);
    foe->dir = (facing_toward(foe->position()) + 4) % 8;
    ASSERT_FALSE(mira()->has_condition(poison));
    ASSERT_TRUE(resolve_use(*foe, fang_bite));
    game->frames(120);
    EXPECT_TRUE(mira()->has_condition(poison));
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] is poisoned!"));
    shot("bitten");

    ASSERT_FALSE(foe->has_condition(poison));
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), shared_pain));
    EXPECT_TRUE(foe->has_condition(poison));
    EXPECT_TRUE(mira()->has_condition(poison)) << "Mira keeps hers";
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Fang Rat[] is poisoned!"));
}

// The wearing-down condition never stays on Mira: it takes a level off the weapon she wears, and the log says so.
TEST_F(ProvingConditionsLaid, TheWearingDownConditionDullsTheWornWeapon) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto worn_snuffer = []() -> data::item_record_t* {
        for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
            if (item.id == brass_snuffer && item.is_worn()) {
                return &item;
            }
        }
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(put_on(brass_snuffer));
    ASSERT_TRUE(worn_snuffer());
    const std::int32_t level = worn_snuffer()->level;
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), rust_touch));
    ASSERT_TRUE(worn_snuffer());
    EXPECT_EQ(worn_snuffer()->level, level - 1);
    EXPECT_THAT(log_text(), testing::ContainsRegex("Brass Snuffer.* wears down\\."));
    shot("worn_down");
}

// Both floor-wide states are told as they fall, and end at a turn's start, each with its own line.
TEST_F(ProvingConditionsLaid, TheFloorsStatesTellWhenTheyRunOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_cell(south_of_mira());

    ASSERT_NO_FATAL_FAILURE(uses(*mira(), fog));
    ASSERT_TRUE(scene().global_state().loss.has_value());
    EXPECT_THAT(log_text(), HasSubstr("A fog falls over the party's numbers!"));
    EXPECT_THAT(log_text(), Not(HasSubstr("The fog over the party's numbers lifts.")));
    EXPECT_TRUE(wait_out(scene().global_state().loss, 6));
    EXPECT_THAT(log_text(), HasSubstr("The fog over the party's numbers lifts."));
    shot("fog_lifted");

    ASSERT_NO_FATAL_FAILURE(uses(*mira(), stop_time));
    ASSERT_TRUE(scene().global_state().stop_watch.has_value());
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] stops time!"));
    EXPECT_TRUE(wait_out(scene().global_state().stop_watch, 8));
    EXPECT_THAT(log_text(), HasSubstr("Time flows again."));
}

} // namespace
} // namespace test
