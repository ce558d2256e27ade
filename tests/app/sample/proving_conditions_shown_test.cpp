// What the conditions of the proving ground show and do once they are on a unit: the icons over it, which turn from
// one to the next, and a lantern glance that shows them; a greedy foe's paw, which leaves one of its conditions; the
// grudge rat, which a brand only makes furious; an antidote and a poison that runs out, each told in the log and
// taking the icon away; a foe that stings only whoever is not poisoned yet; a shrunken foe and one in a stupor, shown
// so until their conditions end; and the frenzy rat, which bites twice after Mira's attack on it.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "interface/actor/actor.h"
#include "interface/actor/conditions.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "ui/widget/image_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr gameid::CONDITION_ID poison = 0x24000001;
/// The brand is a marked condition; fury is what the grudge rat gives itself when it is marked; glitter is the magpie
/// rat's other keepsake.
constexpr gameid::CONDITION_ID brand = 0x24000500, fury = 0x24000501, glitter = 0x24000502;
/// The pictures that the passive-32 rows of poison and the brand name.
constexpr std::int32_t poison_icon = 3, brand_icon = 1510;
constexpr gameid::SKILL_ID sure_sting = 0x100005A1, greedy_paw = 0x10000600, branding = 0x10000601,
                           lantern_glance = 0x10000602, antidote = 0x10000603, shrinking_dust = 0x10000604,
                           rat_sting = 0x10000605, stupefy = 0x10000606, plain_attack = 0x10000001;
/// The shrinking condition: its passive-159 row halves the carrier's size. The stupor's flags give its carrier the
/// slumped look of the hungry pose.
constexpr gameid::CONDITION_ID shrunk = 0x24000035, stupor = 0x24000004;
/// The magpie rat holds passive 78, which its paw needs; the grudge rat a passive-114 row that names fury; the sting
/// rat stings by its btMaster row, with a line that npcs judge before they use it; the frenzy rat's passive-127 row
/// lets it act again in a turn that followed an attack of Mira's on it.
constexpr std::int32_t magpie_rat = 170, grudge_rat = 171, sting_rat = 172, frenzy_rat = 173;

class ProvingConditionsShown : public cellars_fixture_t {
protected:
    ProvingConditionsShown() : cellars_fixture_t("conditions_shown", ground_t::proving) {}

    void uses(battle::unit::unit_t& user, gameid::SKILL_ID skill) {
        ASSERT_TRUE(resolve_use(user, skill));
        game->frames(120);
    }

    /// Mira, facing south, uses the skill on the foe below her.
    void mira_uses(gameid::SKILL_ID skill) {
        mira()->dir = 4;
        uses(*mira(), skill);
    }

    /// A unit of the race on the cell below Mira, cleared first.
    std::shared_ptr<battle::unit::unit_t> foe_below(std::int32_t race) {
        clear_cell(south_of_mira());
        return add_unit_at(race, south_of_mira());
    }

    /// The foe, turned to face Mira, uses the skill on her.
    void foe_uses(battle::unit::unit_t& foe, gameid::SKILL_ID skill) {
        foe.dir = (facing_toward(foe.position()) + 4) % 8;
        uses(foe, skill);
    }

    /// The icons over the unit's actor; none when it has no strip of icons.
    static std::vector<std::int32_t> icons_over(const battle::unit::unit_t& unit) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->conditions()) {
            return {};
        }
        return actor->conditions()->ids();
    }

    /// The icon that the unit's strip shows now, 0 without one, and whether it has a picture.
    static std::pair<std::int32_t, bool> icon_shown(const battle::unit::unit_t& unit) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->conditions() || !actor->conditions()->image()) {
            return {0, false};
        }
        const auto& image = actor->conditions()->image();
        return {image->image_id(), image->rect().width() > 0};
    }
};

// A rat stung and branded carries two icons, poison's and the brand's, and its strip turns from one to the other
// every half second, each with its picture.
TEST_F(ProvingConditionsShown, AUnitsIconsTurnFromOneConditionToTheNext) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(rat);
    ASSERT_TRUE(foe);
    ASSERT_NO_FATAL_FAILURE(mira_uses(sure_sting));
    EXPECT_THAT(icons_over(*foe), ElementsAre(poison_icon));
    ASSERT_NO_FATAL_FAILURE(mira_uses(branding));
    ASSERT_TRUE(foe->has_condition(brand));
    EXPECT_THAT(icons_over(*foe), ElementsAre(poison_icon, brand_icon));

    std::set<std::int32_t> seen;
    for (int half_second = 0; half_second < 4; ++half_second) {
        const auto [shown, pictured] = icon_shown(*foe);
        EXPECT_TRUE(pictured) << shown;
        seen.insert(shown);
        shot(shown == poison_icon ? "poison_icon" : "brand_icon");
        game->frames(30);
    }
    EXPECT_THAT(seen, ElementsAre(poison_icon, brand_icon));
}

// Poison laid on a rat without a use shows no icon until Mira's lantern glance shows the rat's conditions.
TEST_F(ProvingConditionsShown, ALanternGlanceShowsTheConditionsThatAFoeCarries) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(rat);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *info::find_conditioninf(poison), 5).changed);
    game->frames(10);
    ASSERT_THAT(icons_over(*foe), testing::IsEmpty());

    ASSERT_NO_FATAL_FAILURE(mira_uses(lantern_glance));
    EXPECT_THAT(icons_over(*foe), ElementsAre(poison_icon));
    EXPECT_TRUE(foe->has_condition(poison));
}

// The magpie rat's paw leaves Mira one of its two keepsakes, poison or glitter, for she is its target and it holds
// the passive that the paw needs; a cellar rat's paw leaves nothing.
TEST_F(ProvingConditionsShown, AGreedyPawLeavesOneOfItsConditionsOnlyFromAGreedyFoe) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    for (const auto& [race, greedy] : {std::pair{magpie_rat, true}, std::pair{rat, false}}) {
        SCOPED_TRACE(race);
        (void)battle::unit::clear_conditions(*mira());
        const auto foe = foe_below(race);
        ASSERT_TRUE(foe);
        ASSERT_NO_FATAL_FAILURE(foe_uses(*foe, greedy_paw));
        const int left = (mira()->has_condition(poison) ? 1 : 0) + (mira()->has_condition(glitter) ? 1 : 0);
        EXPECT_EQ(left, greedy ? 1 : 0) << log_text();
        if (mira()->has_condition(poison)) {
            EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] is poisoned!"));
            EXPECT_THAT(icons_over(*mira()), ElementsAre(poison_icon));
        }
        if (greedy) {
            shot("greedy_paw");
        }
        scene().remove_unit(foe->id());
    }
}

// A brand on the grudge rat makes it furious, and the log says what it seethes at; a cellar rat takes the brand and
// nothing more.
TEST_F(ProvingConditionsShown, AMarkedConditionMakesTheGrudgeRatFurious) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    for (const auto& [race, furious] : {std::pair{grudge_rat, true}, std::pair{rat, false}}) {
        SCOPED_TRACE(race);
        const auto foe = foe_below(race);
        ASSERT_TRUE(foe);
        ASSERT_NO_FATAL_FAILURE(mira_uses(branding));
        EXPECT_TRUE(foe->has_condition(brand));
        EXPECT_EQ(foe->has_condition(fury), furious);
        if (furious) {
            EXPECT_THAT(log_text(), HasSubstr("[ff8000]Grudge Rat[] seethes at the Brand!"));
            shot("furious");
        } else {
            EXPECT_THAT(log_text(), Not(HasSubstr("[ff8000]Cellar Rat[] seethes")));
        }
        scene().remove_unit(foe->id());
    }
}

// The antidote draws the poison out of the rat: the log tells of it, and the rat's icon goes with it.
TEST_F(ProvingConditionsShown, AnAntidoteEndsThePoisonWithALineAndTakesItsIconAway) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(rat);
    ASSERT_TRUE(foe);
    ASSERT_NO_FATAL_FAILURE(mira_uses(sure_sting));
    ASSERT_THAT(icons_over(*foe), ElementsAre(poison_icon));
    ASSERT_THAT(log_text(), Not(HasSubstr("is no longer poisoned.")));

    ASSERT_NO_FATAL_FAILURE(mira_uses(antidote));
    EXPECT_FALSE(foe->has_condition(poison));
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] is no longer poisoned."));
    EXPECT_THAT(icons_over(*foe), testing::IsEmpty());
    shot("cured");
}

// Mira's poison runs out at the start of one of her turns, with its line, and her icon goes.
TEST_F(ProvingConditionsShown, APoisonThatRunsOutIsToldAtTheTurnsStart) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = foe_below(rat);
    ASSERT_TRUE(foe);
    ASSERT_NO_FATAL_FAILURE(foe_uses(*foe, sure_sting));
    ASSERT_TRUE(mira()->has_condition(poison));
    ASSERT_THAT(icons_over(*mira()), ElementsAre(poison_icon));
    scene().remove_unit(foe->id());
    clear_cell(south_of_mira());

    for (int turn = 0; turn < 10 && mira()->has_condition(poison); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    game->frames(60);
    EXPECT_FALSE(mira()->has_condition(poison));
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] is no longer poisoned."));
    EXPECT_THAT(icons_over(*mira()), testing::IsEmpty());
}

// The sting rat stings whoever beside it is free of poison: Mira on its first turn, then the wisp beside her, and once
// both are poisoned it only bites, for a sting would be of no use on either.
TEST_F(ProvingConditionsShown, AFoeStingsOnlyWhoeverIsNotYetPoisoned) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    const auto foe = add_unit_at(sting_rat, cell);
    ASSERT_TRUE(foe);
    battle::logic::ai_of(*foe).ids_enabled = true;

    std::vector<std::vector<std::int32_t>> uses;
    for (int turn = 0; turn < 3; ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        (void)foe->set_hp(foe->max_hp(), false);
        std::set<std::int32_t>& used = battle::logic::ai_of(*foe).ids;
        used.clear();
        command("Return");
        uses.emplace_back(used.begin(), used.end());
    }
    shot("stung");
    EXPECT_TRUE(mira()->has_condition(poison));
    const std::vector<std::int32_t> sting{rat_sting}, bite{plain_attack};
    EXPECT_THAT(uses, ElementsAre(sting, sting, bite)) << log_text();
    const std::string log = log_text();
    for (const char* line : {"[80ffff]Mira[] is poisoned!", "[80ffff]Wisp[] is poisoned!"}) {
        const std::size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << " once";
    }
}

// The shrinking dust shows the rat at half its size, with a line, for the condition's two turns; when the condition
// runs out at one of the rat's turns, the rat grows back, and the log says so.
TEST_F(ProvingConditionsShown, AShrunkenFoeIsShownAtHalfItsSizeUntilItGrowsBack) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    clear_cell(south_of_mira());
    const auto foe = add_unit_at(rat, cell);
    ASSERT_TRUE(foe);
    mira()->dir = facing_toward(cell);
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), shrinking_dust));
    ASSERT_TRUE(foe->has_condition(shrunk));
    const auto actor = stage().stage().find_actor(foe->id());
    ASSERT_TRUE(actor);
    EXPECT_FLOAT_EQ(actor->current_scale(), 0.5f);
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] shrinks!"));
    shot("shrunk");

    mira()->dir = 4;
    for (int turn = 0; turn < 6 && foe->has_condition(shrunk); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        (void)foe->set_hp(foe->max_hp(), false);
        command("Return");
    }
    game->frames(60);
    EXPECT_FALSE(foe->has_condition(shrunk));
    EXPECT_FLOAT_EQ(actor->current_scale(), 1.0f);
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] grows back to its size."));
    shot("grown_back");
}

// A foe in a stupor takes the slumped look of the hungry pose while the stupor lasts, and loses it, with a line, when
// the stupor ends at one of its turns.
TEST_F(ProvingConditionsShown, AFoeInAStuporLooksSlumpedUntilItComesOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    const auto foe = add_unit_at(rat, cell);
    ASSERT_TRUE(foe);
    const auto actor = stage().stage().find_actor(foe->id());
    ASSERT_TRUE(actor);
    const auto pose = [&actor] {
        const auto request = actor->body_implementation().current_pose_request();
        return request ? request->name : std::string();
    };
    ASSERT_NE(pose(), "HUNGRY");
    mira()->dir = facing_toward(cell);
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), stupefy));
    ASSERT_TRUE(foe->has_condition(stupor));
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] falls into a stupor!"));
    EXPECT_EQ(pose(), "HUNGRY");
    shot("stupor");

    for (int turn = 0; turn < 6 && foe->has_condition(stupor); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        (void)foe->set_hp(foe->max_hp(), false);
        command("Return");
    }
    game->frames(60);
    EXPECT_FALSE(foe->has_condition(stupor));
    EXPECT_NE(pose(), "HUNGRY");
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] comes out of its stupor."));
}

// The frenzy rat bites twice in each turn that Mira's attack was aimed at it, for its passive lets it act again after
// an attack of hers on it; a cellar rat bites once.
TEST_F(ProvingConditionsShown, AFrenzyRatStruckAtBitesTwiceInItsTurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell = south_of_mira();
    for (const auto& [race, name, bites] : {std::tuple{frenzy_rat, "[ff8000]Frenzy Rat[] attacks.", 4},
                                            std::tuple{rat, "[ff8000]Cellar Rat[] attacks.", 2}}) {
        SCOPED_TRACE(race);
        clear_cell(cell);
        const auto foe = add_unit_at(race, cell);
        ASSERT_TRUE(foe);
        for (int turn = 0; turn < 2; ++turn) {
            (void)mira()->set_hp(mira()->max_hp(), true);
            (void)foe->set_hp(foe->max_hp(), false);
            command("Return");
        }
        // Each rat's name is its own, and no rat was on the floor before it.
        const std::string log = log_text();
        int count = 0;
        for (std::size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, bites) << log;
        scene().remove_unit(foe->id());
    }
}

} // namespace
} // namespace test
