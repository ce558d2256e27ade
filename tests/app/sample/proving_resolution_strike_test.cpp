// What a blow sets off on the proving ground's running floor: the thorns of a rat that answers a blow with its own
// skill, thorns that a mirrored Mira sends back, and a blow that the companions beside the foe deal in her place.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/ai/area_units.h"
#include "battle/resolve/resolve.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// A rat that answers a blow with a prick of 3 damage and its thorns, and one that answers with its burrs alone.
constexpr std::int32_t thorn_rat = 256, burr_rat = 257;
/// What the thorns and the burrs leave on whoever they catch, and the sheen that sends such things back.
constexpr gameid::CONDITION_ID caught = 0x24000930, sheen = 0x24000931;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// Mira's blow at whatever stands round the cell ahead, sparing her and her companions: as many points as the level of
/// the one who deals it, the companions beside the foe if any, else Mira.
constexpr gameid::SKILL_ID gang_blow = 0x10000B40;
constexpr std::int32_t wisp = 40;
/// A rat that takes a cellar rat's shape at half its hit points or below, and one that scatters into two cellar rats
/// below half, each with the share of its hit points that the hurt rat kept, measured against that half.
constexpr std::int32_t shifting_rat = 259, brood_rat = 260;
/// A crate whose every blow of Mira's spills two cellar rats, each with half its hit points and one more, rounded down.
constexpr std::int32_t lamp_crate = 258;
/// Mira's pinch: 3 damage, whatever the foe's defence.
constexpr gameid::SKILL_ID pinch = 0x10000B44;

constexpr std::array<math::point_t, 8> steps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

bool beside(math::point_t a, math::point_t b) {
    return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

class ProvingResolutionStrike : public cellars_fixture_t {
protected:
    ProvingResolutionStrike() : cellars_fixture_t("proving_resolution_strike", ground_t::proving) {}

    /// Open ground with no unit and no floor object on it.
    static bool is_free(math::point_t cell) {
        const auto floor = battle::unit_scene_of(scene());
        if (!floor->floor().is_open({cell.x, cell.y})) {
            return false;
        }
        for (const auto& [id, unit] : scene().units()) {
            if (unit->area().contains(cell)) {
                return false;
            }
        }
        return std::ranges::none_of(scene().floor_objects(), [&](const auto& entry) {
            return entry.object && entry.object->area().contains(cell);
        });
    }

    /// A foe of the race on a free cell straight beside Mira that `fits`, Mira turned to it; null when no cell fits.
    std::shared_ptr<battle::unit::unit_t> foe_beside_mira(std::int32_t race,
                                                          const std::function<bool(math::point_t)>& fits = {}) {
        const math::point_t at = mira()->position();
        for (std::int32_t dir = 0; dir < 8; dir += 2) {
            const math::point_t cell = at + steps[static_cast<std::size_t>(dir)];
            if (is_free(cell) && (!fits || fits(cell))) {
                if (auto foe = add_unit_at(race, cell)) {
                    mira()->dir = dir;
                    return foe;
                }
            }
        }
        return nullptr;
    }
};

// Mira's blow at the thorn rat draws its prick: 3 damage back, told in the log, and its thorns, which catch her. The
// line that announces the answer names her, whom the thorns caught.
TEST_F(ProvingResolutionStrike, ARatAnswersABlowWithItsThorns) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat = foe_beside_mira(thorn_rat);
    ASSERT_TRUE(rat);
    mira()->set_hp(mira()->max_hp(), true);
    const double before = mira()->hp();
    const std::size_t said = log_text().size();

    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(120);
    EXPECT_EQ(mira()->hp(), before - 3);
    EXPECT_TRUE(mira()->has_condition(caught));
    const std::string log = log_text().substr(said);
    EXPECT_THAT(log, HasSubstr("Mira[] takes 3 damage."));
    EXPECT_THAT(log, HasSubstr("Mira[] is caught on the thorns!"));
    EXPECT_THAT(log, Not(HasSubstr("Thorn Rat[] is caught on the thorns!")));
    shot("thorns");
}

// The burr rat answers with its burrs alone. They catch Mira; with the sheen on her she sends them back, so that they
// catch the rat, and the announcing line names the rat.
TEST_F(ProvingResolutionStrike, BurrsThatMiraSendsBackCatchTheRat) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        bool sheened;
        const char* caught_one;
        const char* spared_one;
    } cases[] = {
        {false, "Mira[] is caught on the thorns!", "Burr Rat[] is caught on the thorns!"},
        {true, "Burr Rat[] is caught on the thorns!", "Mira[] is caught on the thorns!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheened ? "sheened" : "bare");
        clear_enemies();
        (void)battle::unit::remove_conditions_from(*mira(), caught);
        (void)battle::unit::remove_conditions_from(*mira(), sheen);
        if (c.sheened) {
            ASSERT_TRUE(battle::unit::apply_condition_rows(*mira(), *info::find_conditioninf(sheen), 5).changed);
        }
        const auto rat = foe_beside_mira(burr_rat);
        ASSERT_TRUE(rat);
        rat->set_hp(rat->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        const double before = mira()->hp();
        const std::size_t said = log_text().size();

        ASSERT_TRUE(resolve_use(*mira(), plain_attack));
        game->frames(120);
        EXPECT_EQ(mira()->hp(), before) << "burrs do no damage";
        EXPECT_EQ(mira()->has_condition(caught), !c.sheened);
        EXPECT_EQ(rat->has_condition(caught), c.sheened);
        const std::string log = log_text().substr(said);
        EXPECT_THAT(log, HasSubstr(c.caught_one));
        EXPECT_THAT(log, Not(HasSubstr(c.spared_one)));
        EXPECT_EQ(log.find("Mira[] sends") != std::string::npos, c.sheened) << log;
    }
    shot("burrs_sent_back");
}

// Mira's gang blow strikes whatever stands round the cell ahead of her, sparing her and her companions. At a thorn rat
// beside the wisp the blow is the wisp's: as many points as the wisp's level. At one that no companion stands beside,
// Mira deals it herself, as many as her own level. Neither draws the thorns: a rat answers only a blow of the one who
// strikes.
TEST_F(ProvingResolutionStrike, AGangBlowIsDealtByTheCompanionsBesideTheFoe) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira down";
    const std::int32_t mira_level = mira()->level();
    (void)companion->set_level(mira_level + 3);
    ASSERT_EQ(companion->level(), mira_level + 3);
    const math::point_t at = companion->position();
    ASSERT_TRUE(beside(at, mira()->position())) << "Mira stands beside the wisp";

    const struct {
        bool by_wisp;
        std::int32_t damage;
    } cases[] = {{true, mira_level + 3}, {false, mira_level}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by_wisp ? "beside the wisp" : "away from the wisp");
        clear_enemies();
        const auto rat = foe_beside_mira(thorn_rat, [&](math::point_t cell) { return beside(cell, at) == c.by_wisp; });
        ASSERT_TRUE(rat) << "a free cell beside Mira";
        rat->set_hp(rat->max_hp(), false);
        const double rat_before = rat->hp();
        ASSERT_GT(rat_before, c.damage);
        mira()->set_hp(mira()->max_hp(), true);
        const double before = mira()->hp();
        const double wisp_before = companion->hp();
        const std::size_t said = log_text().size();

        // The use that begins Mira's action, so that it is announced.
        battle::logic::resolve_options_t first;
        first.control = 1;
        const auto use = resolve_use(*mira(), gang_blow, true, &first);
        ASSERT_TRUE(use);
        game->frames(120);
        const std::string log = log_text().substr(said);
        EXPECT_EQ(rat->hp(), rat_before - c.damage) << log;
        EXPECT_EQ(companion->hp(), wisp_before) << "the blow spares the wisp";
        EXPECT_EQ(mira()->hp(), before);
        EXPECT_FALSE(mira()->has_condition(caught));
        EXPECT_THAT(log, HasSubstr("Mira[] uses [ff80ff]Gang Blow[]."));
        EXPECT_THAT(log, HasSubstr("Thorn Rat[] takes " + std::to_string(c.damage) + " damage."));
        EXPECT_THAT(log, Not(HasSubstr("caught on the thorns")));
    }
    shot("gang_blow");
}

// Mira's pinch takes a rat from 7 hit points to 4 of its 9, below half. The shifting rat takes the cellar rat's shape
// with the 4 it kept; the brood rat scatters into two cellar rats, each with that share of its maximum measured against
// the half: 9 x (4/9) / 0.5 = 8. The lamp crate, pinched the same way, splits into two cellar rats of (4 + 1) / 2 = 2.
TEST_F(ProvingResolutionStrike, AHurtRatChangesIntoOthersByItsPassives) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        std::int32_t race;
        const char* name;
        std::size_t made;
        const char* line;
        /// The hit points of each new rat; 0 for the share of its maximum.
        double hp;
    } cases[] = {
        {shifting_rat, "Shifting Rat", 1, "Shifting Rat[] takes another shape!", 4},
        {brood_rat, "Brood Rat", 2, "Brood Rat[] scatters into others!", 0},
        {lamp_crate, "Lamp Crate", 2, "Lamp Crate[] splits apart!", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        clear_enemies();
        const auto foe = foe_beside_mira(c.race);
        ASSERT_TRUE(foe);
        const double old_max = foe->max_hp();
        ASSERT_EQ(old_max, 9.0);
        foe->set_hp(7, false);
        const gameid::UNIT_ID id = foe->id();
        const math::point_t stood = foe->position();
        const std::size_t said = log_text().size();

        ASSERT_TRUE(resolve_use(*mira(), pinch));
        game->frames(120);
        EXPECT_FALSE(scene().units().contains(id)) << "the hurt rat leaves the floor";
        std::vector<std::shared_ptr<battle::unit::unit_t>> made;
        for (const auto& [unit_id, object] : scene().units()) {
            auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            if (unit && unit->record() && unit->record()->id == rat) {
                made.push_back(unit);
            }
        }
        ASSERT_EQ(made.size(), c.made) << log_text();
        for (const auto& unit : made) {
            const double expected = c.hp != 0 ? c.hp : unit->max_hp() * (4.0 / old_max) / 0.5;
            EXPECT_NEAR(unit->hp(), expected, 1e-9);
            EXPECT_TRUE(unit->position() == stood || beside(unit->position(), stood))
                << "it stands where the hurt rat stood or next to it";
        }
        const std::string log = log_text().substr(said);
        EXPECT_THAT(log, HasSubstr(std::string(c.name) + "[] takes 3 damage."));
        EXPECT_THAT(log, HasSubstr(c.line));
        shot(std::string("changed_") + std::to_string(c.race));
    }
}

} // namespace
} // namespace test
