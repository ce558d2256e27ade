// Reaction skills on the proving ground. A blow that is itself an answer (a counter) may draw one: a key foe whose
// bristles answer a companion's counter raises them and heals, with the skill whose rate is for a companion. A
// common foe of its race answers nobody, nor does the key foe answer Mira's own blow, and a companion with bristles of
// its own never answers a foe's counter.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr std::int32_t first_floor = 1001;
/// Companions whose one skill is a plain blow that they always use: the riposte wisp counters every blow it takes,
/// and the bristle wisp holds reaction skills that would answer any striker (a rate of 1 for every kind).
constexpr std::int32_t riposte_wisp = 583, bristle_wisp = 581;
/// The bristle crab answers a companion's blow by raising its bristles, which heals it (a rate of 1 for that kind
/// alone), and the blows of Mira's side and of foes with its snap. The thorn rat counters every blow it takes.
constexpr std::int32_t bristle_crab = 580, thorn_rat = 582;
constexpr gameid::SKILL_ID bristle_up = 0x10001600, snap = 0x10001601;

/// An answer with a reaction skill that the npc phase played: who answered, with what, at whom.
struct answer_t {
    gameid::UNIT_ID reactor = 0;
    gameid::SKILL_ID skill = 0;
    gameid::UNIT_ID aim = 0;

    bool operator==(const answer_t&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const answer_t& a) {
        return out << "{" << a.reactor << " " << std::hex << a.skill << std::dec << " " << a.aim << "}";
    }
};

class ProvingReactionSkills : public cellars_fixture_t {
protected:
    ProvingReactionSkills() : cellars_fixture_t("reaction_skills", ground_t::proving) {}

    /// Enters the first floor with the companion, and from then on records the answers that the npc phase plays:
    /// the game's start connects the phase's services, so the recording goes in after it.
    void enter_with(std::int32_t companion) {
        ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of(companion), first_rank));
        auto& services = battle::turn::npc_phase_services();
        act_ = services.npc_act;
        services.npc_act = [this](battle::act::order_list_t& orders, battle::unit::unit_t& unit,
                                  battle::logic::level_result_ctx_t& request, bool facing_changed) {
            const auto aim = request.aimed_target.lock();
            const answer_t answer{unit.id(), request.skill ? request.skill->id : 0, aim ? aim->id() : 0};
            if (request.caller_value == battle::logic::reaction_kind::reaction_skill) {
                answers.push_back(answer);
            } else if (request.caller_value == battle::logic::reaction_kind::counterattack && request.named_line == 1) {
                counters.push_back(answer);
            }
            act_(orders, unit, request, facing_changed);
        };
    }
    ~ProvingReactionSkills() override {
        if (act_) {
            battle::turn::npc_phase_services().npc_act = act_;
        }
    }

    /// A key foe's strength goes by the stage's rank, which the battle asks the script; this stage is of the first.
    static constexpr const char* first_rank = R"(
function BTL_GetStageRank(stage)
    return 1
end)";

    static std::string party_of(std::int32_t race) {
        const std::string id = std::to_string(race);
        return "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n";
    }

    [[nodiscard]] static std::int32_t distance(math::point_t a, math::point_t b) {
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    }

    /// A bare cell beside `unit` and out of Mira's reach, so that only `unit` of Mira's side strikes what stands
    /// there, or is struck by it.
    [[nodiscard]] static std::optional<math::point_t> cell_beside_only(const battle::unit::unit_t& unit) {
        const math::point_t at = unit.position();
        for (const math::point_t way :
             {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const math::point_t cell{at.x + way.x, at.y + way.y};
            if (distance(cell, mira()->position()) > 1 && bare_cell(cell)) {
                return cell;
            }
        }
        return std::nullopt;
    }

    /// Mira swings at the cell away from `unit`, at full health, and the npcs take their turn.
    void swing_away_from(const battle::unit::unit_t& unit) {
        mira()->set_hp(mira()->max_hp(), true);
        const math::point_t at = mira()->position(), there = unit.position();
        const int dx = (there.x > at.x) - (there.x < at.x), dy = (there.y > at.y) - (there.y < at.y);
        // The facings go round from north (y falling) through east (x rising).
        constexpr std::int32_t facings[3][3] = {{7, 6, 5}, {0, 0, 4}, {1, 2, 3}};
        mira()->dir = (facings[dx + 1][dy + 1] + 4) % 8;
        command("Return");
    }

    /// Up to `turns` of Mira's turns, swinging away from `foe`, until `who` countered a blow.
    bool countered_within(gameid::UNIT_ID who, const battle::unit::unit_t& foe, int turns) {
        const auto countered = [&] {
            return std::ranges::any_of(counters, [who](const answer_t& a) { return a.reactor == who; });
        };
        for (int n = 0; n < turns && !countered(); ++n) {
            swing_away_from(foe);
        }
        return countered();
    }

    std::vector<answer_t> answers;
    std::vector<answer_t> counters;

private:
    std::function<void(battle::act::order_list_t&, battle::unit::unit_t&, battle::logic::level_result_ctx_t&, bool)>
        act_;
};

// The key bristle crab bites the riposte wisp in its turn, and the wisp counters. The counter is a reaction's use,
// which may draw a reaction skill: the crab's entries are rolled for a companion's blow, the bristles' rate is 1 for
// it and the snap's 0, so the crab raises its bristles, on itself, and heals. A common crab's bite draws the same
// counter and no answer.
TEST_F(ProvingReactionSkills, AKeyFoeAnswersACompanionsCounterWithTheSkillWhoseRateIsForIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with(riposte_wisp));
    clear_enemies();
    const auto wisp = find_race(riposte_wisp);
    ASSERT_TRUE(wisp) << log_text();
    const auto cell = cell_beside_only(*wisp);
    ASSERT_TRUE(cell) << "no room beside the wisp";
    const auto crab = add_unit_at(bristle_crab, *cell, key_enemy);
    ASSERT_TRUE(crab);
    ASSERT_NE(crab->type >> 8 & 0x02u, 0u) << "a key foe";

    ASSERT_TRUE(countered_within(wisp->id(), *crab, 3)) << "the wisp never countered\n" << log_text();
    shot("bristles_answer_the_counter");
    EXPECT_THAT(answers, Contains(answer_t{crab->id(), bristle_up, crab->id()})) << log_text();
    EXPECT_THAT(answers, Not(Contains(testing::Field(&answer_t::skill, snap))));
    EXPECT_THAT(log_text(), testing::HasSubstr("Bristle Crab[] recovers 10 HP"));

    clear_enemies();
    answers.clear();
    counters.clear();
    const auto common = add_unit_at(bristle_crab, *cell);
    ASSERT_TRUE(common);
    ASSERT_EQ(common->type >> 8 & 0x02u, 0u) << "a common foe";
    ASSERT_TRUE(countered_within(wisp->id(), *common, 3)) << "the wisp never countered\n" << log_text();
    EXPECT_THAT(answers, IsEmpty()) << log_text();
}

// Mira's own blows on the key crab draw no reaction skill, though the snap's rate is 1 for her side: a blow she
// commands is no answer. The bristle wisp strikes the thorn rat, which counters at once; the wisp holds reaction skills
// for every striker, but it is Mira's companion, not a foe, and lets the counter pass.
TEST_F(ProvingReactionSkills, MirasOwnBlowAndAFoesCounterOnACompanionDrawNoReactionSkill) {
    ASSERT_NO_FATAL_FAILURE(enter_with(bristle_wisp));
    clear_enemies();
    const auto wisp = find_race(bristle_wisp);
    ASSERT_TRUE(wisp) << log_text();
    const auto cell = cell_beside_only(*wisp);
    ASSERT_TRUE(cell) << "no room beside the wisp";
    const auto foe = add_unit_at(thorn_rat, *cell);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(countered_within(foe->id(), *foe, 3)) << "the rat never countered\n" << log_text();
    shot("counter_on_the_bristle_wisp");
    EXPECT_THAT(counters, Contains(answer_t{foe->id(), 0x10000001, wisp->id()}));
    EXPECT_THAT(answers, IsEmpty()) << log_text();

    clear_enemies();
    clear_companions();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto key = add_unit_at(bristle_crab, *beside, key_enemy);
    ASSERT_TRUE(key);
    for (int n = 0; n < 2; ++n) {
        key->set_hp(key->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = facing_toward(key->position());
        command("Return");
    }
    EXPECT_LT(key->hp(), key->max_hp()) << "Mira struck the crab\n" << log_text();
    EXPECT_THAT(answers, IsEmpty()) << log_text();
}

} // namespace
} // namespace test
