// Companions in play on the proving ground: the wisp and Tib both take the special record of the key enemy that falls
// as the last of his family; a companion holds its blows while Mira's marking line has just held a foe; of two
// companions with a sleeping line only the last in the acting order uses it; a companion that keeps out of reach steps
// round Mira away from a foe; the roll call puts a companion beside its remembered cell when a foe holds it; and the
// chatter wisp, a companion that speaks, cries out at each condition that a rat's line gives it, one cry after the
// other.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "device/sound/voices.h"
#include "foundation/system/elapsed.h"
#include "interface/actor/speaker.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "store/valets/youriki.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
/// A companion of the wisp's kind whose race speaks, with a plain blow that it always uses.
constexpr std::int32_t chatter_wisp = 220;
constexpr std::int32_t boss_floor = 9020, first_floor = 1001;
/// The drain warden: a key enemy counted with his family, of which he stands alone here.
constexpr std::int32_t warden = 175;
/// What the boss floor's growth gives each companion for a special record.
constexpr std::int32_t special_record_points = 3;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// Mira's marking line: it gives a mark of no effect, and she remembers whom it held.
constexpr gameid::SKILL_ID marking_line = 0x10000900;
constexpr gameid::CONDITION_ID mark = 0x24000820;
/// A rat's line that poisons and gives regeneration: two conditions, each with its own cry.
constexpr gameid::SKILL_ID twofold_line = 0x10000901;
constexpr std::int32_t poison_cry = 18, regeneration_cry = 21;
/// Two companions whose one skill is a sleeping line: the drowse wisp's puts a foe to sleep for nine turns, the hush
/// wisp's for three.
constexpr std::int32_t drowse_wisp = 221, hush_wisp = 222;
constexpr double short_sleep = 3;
/// The proving ground's placement skills: a gathering round Mira, and the roll call back into the formation that the
/// dungeon remembers.
constexpr gameid::SKILL_ID gathering = 0x10000380, roll_call = 0x10000381;
/// A companion that keeps out of its foes' reach.
constexpr std::int32_t shy_wisp = 223;
constexpr gameid::CONDITION_ID sleep = 0x24000002;

class CompanionsInPlay : public cellars_fixture_t {
protected:
    CompanionsInPlay() : cellars_fixture_t("companions_in_play", ground_t::proving) {}

    /// The start script's Lua that takes the races along as companions, in this order.
    static std::string party_of(std::initializer_list<std::int32_t> races) {
        std::string party;
        for (const std::int32_t race : races) {
            const std::string id = std::to_string(race);
            party += "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n";
        }
        return party;
    }

    /// A bare cell beside both cells, those straight from `a` first.
    [[nodiscard]] static std::optional<math::point_t> bare_cell_beside_both(math::point_t a, math::point_t b) {
        for (const math::point_t way :
             {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const math::point_t cell{a.x + way.x, a.y + way.y};
            if (bare_cell(cell) && std::max(std::abs(cell.x - b.x), std::abs(cell.y - b.y)) == 1) {
                return cell;
            }
        }
        return std::nullopt;
    }
};

// The drain warden, alone of his family, falls to Mira's blow as a key enemy. The roster's two companions each roll
// for the record of that fall, and each roll is the special one: the wisp and Tib both take the floor's special
// points.
TEST_F(CompanionsInPlay, EveryCompanionTakesTheSpecialRecordOfTheLastOfAFamily) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(boss_floor, party_of({wisp, tib}), R"(
-- A key enemy's strength goes by the stage's rank; this stage is of the first.
function BTL_GetStageRank(stage)
    return 1
end)"));
    ASSERT_TRUE(find_race(wisp) && find_race(tib)) << "both companions follow Mira\n" << log_text();
    game->frames(30);
    shot("two_companions");
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto boss = add_unit_at(warden, *beside, key_enemy);
    ASSERT_TRUE(boss);
    EXPECT_EQ(data::vyriki_value(wisp), 0);
    EXPECT_EQ(data::vyriki_value(tib), 0);

    mira()->dir = facing_toward(boss->position());
    boss->set_hp(1, false);
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(150);
    ASSERT_FALSE(scene().units().contains(boss->id())) << log_text();
    EXPECT_EQ(data::vyriki_value(wisp), special_record_points);
    EXPECT_EQ(data::vyriki_value(tib), special_record_points) << "only the first companion got the special record";
    wait_for_turn();
}

// The chatter wisp and a rat stand beside Mira. While nothing holds the rat, the wisp strikes it in its turn. Mira's
// marking line then holds the rat, and she remembers that: the wisp has only blows, and holds them that turn.
TEST_F(CompanionsInPlay, ACompanionHoldsItsBlowsWhileMirasLineHasJustHeldAFoe) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of({chatter_wisp})));
    clear_enemies();
    const auto companion = find_race(chatter_wisp);
    ASSERT_TRUE(companion) << log_text();
    const auto cell = bare_cell_beside_both(mira()->position(), companion->position());
    ASSERT_TRUE(cell) << "no room beside both";
    const auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);
    const auto struck_in_a_turn = [&](const std::function<void()>& turn) {
        foe->set_hp(foe->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        turn();
        return foe->hp() < foe->max_hp();
    };
    const auto swing_away = [&] {
        const std::int32_t toward = facing_toward(foe->position());
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
    };
    bool struck = false;
    for (int turn = 0; turn < 3 && !struck; ++turn) {
        struck = struck_in_a_turn(swing_away);
    }
    ASSERT_TRUE(struck) << "the wisp never struck the rat\n" << log_text();
    ASSERT_TRUE(scene().units().contains(foe->id()));
    ASSERT_EQ(std::max(std::abs(companion->position().x - foe->position().x),
                       std::abs(companion->position().y - foe->position().y)),
              1)
        << "the wisp stays beside the rat";

    if (std::max(std::abs(mira()->position().x - foe->position().x),
                 std::abs(mira()->position().y - foe->position().y)) != 1) {
        const auto back = free_cell_beside(foe->position());
        ASSERT_TRUE(back);
        carry_mira_to(*game, *back, 0);
    }
    EXPECT_FALSE(struck_in_a_turn([&] {
        mira()->dir = facing_toward(foe->position());
        hand_over_use(marking_line);
    })) << log_text();
    EXPECT_TRUE(foe->has_condition(mark)) << "the line held the rat\n" << log_text();
    shot("blows_held");
}

// The drowse wisp and the hush wisp join in that order, and a rat stands beside both. The drowse wisp, with the hush
// wisp after it in the acting order, leaves sleep to it, and the hush wisp, the last, puts the rat to sleep: for its
// own three turns, not the drowse wisp's nine.
TEST_F(CompanionsInPlay, OnlyTheLastCompanionInTheActingOrderPutsAFoeToSleep) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of({drowse_wisp, hush_wisp})));
    clear_enemies();
    const auto first = find_race(drowse_wisp);
    const auto last = find_race(hush_wisp);
    ASSERT_TRUE(first && last) << log_text();
    ASSERT_EQ(scene().next_member(*scene().player(), true), first) << "the companions act in the order they joined";
    ASSERT_EQ(scene().next_member(*first, true), last);
    EXPECT_EQ(scene().next_member(*last, true), nullptr);
    const auto cell = bare_cell_beside_both(first->position(), last->position());
    ASSERT_TRUE(cell) << "no room beside both";
    const auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);
    game->frames(30);
    shot("two_wisps_and_a_rat");

    const std::int32_t toward = facing_toward(foe->position());
    mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
    command("Return");
    ASSERT_TRUE(foe->has_condition(sleep)) << "nobody put the rat to sleep\n" << log_text();
    for (const auto& entry : foe->conditions()) {
        if (entry.passive.id == sleep) {
            EXPECT_LE(entry.remaining, short_sleep) << "the drowse wisp put it to sleep";
        }
    }
}

// The shy wisp keeps out of reach. A rat comes up on the far side of it from Mira: in its turn the wisp steps round
// her, away from the rat, and stays at her side.
TEST_F(CompanionsInPlay, AShyCompanionStepsRoundMiraAwayFromAFoe) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of({shy_wisp})));
    clear_enemies();
    const auto companion = find_race(shy_wisp);
    ASSERT_TRUE(companion) << log_text();
    const math::point_t at = mira()->position();
    const math::point_t before = companion->position();
    const math::point_t way{before.x - at.x, before.y - at.y};
    ASSERT_EQ(std::abs(way.x) + std::abs(way.y), 1) << "the wisp starts straight beside Mira";
    const math::point_t beyond{before.x + way.x, before.y + way.y};
    ASSERT_TRUE(bare_cell(beyond)) << "no room for the rat beyond the wisp";
    const auto foe = add_unit_at(rat, beyond);
    ASSERT_TRUE(foe);
    const auto apart = [beyond](math::point_t cell) {
        return (cell.x - beyond.x) * (cell.x - beyond.x) + (cell.y - beyond.y) * (cell.y - beyond.y);
    };

    const std::int32_t toward = facing_toward(before);
    mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
    command("Return");
    const math::point_t after = companion->position();
    EXPECT_EQ(std::max(std::abs(after.x - at.x), std::abs(after.y - at.y)), 1) << "the wisp left Mira's side";
    EXPECT_GT(apart(after), apart(before)) << "the wisp stayed by the rat at " << after.x << "," << after.y;
    shot("shy_wisp");
}

// The wisp's first gathering remembers the cell it stood on. Mira walks off, the wisp follows her, and a rat takes
// that cell: the roll call then puts the wisp beside its remembered cell, the nearest free place round it.
TEST_F(CompanionsInPlay, TheRollCallPutsACompanionBesideItsRememberedCellWhenAFoeHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const math::point_t remembered = companion->position();
    ASSERT_TRUE(resolve_use(*mira(), gathering));
    game->frames(120);
    ASSERT_FALSE(data::dungeon_data().formation.empty()) << "the gathering remembers the formation";

    // Mira goes to bare ground of her room three cells or more from the remembered cell, and the wisp follows her.
    const stratum::stratum_t& floor = *scene().floor();
    const std::int32_t room = floor.floor_cell_index(remembered);
    std::optional<math::point_t> away;
    for (std::int32_t y = 0; y < floor.height() && !away; ++y) {
        for (std::int32_t x = 0; x < floor.width() && !away; ++x) {
            const math::point_t cell{x, y};
            if (bare_cell(cell) && floor.floor_cell_index(cell) == room &&
                std::max(std::abs(x - remembered.x), std::abs(y - remembered.y)) >= 3) {
                away = cell;
            }
        }
    }
    ASSERT_TRUE(away) << "no room for Mira away from the wisp";
    carry_mira_to(*game, *away, 0);
    for (int turn = 0; turn < 3 && companion->position() == remembered; ++turn) {
        command("Return");
    }
    ASSERT_NE(companion->position(), remembered) << "the wisp never followed Mira";
    const auto foe = add_unit_at(rat, remembered);
    ASSERT_TRUE(foe);

    ASSERT_TRUE(resolve_use(*mira(), roll_call));
    game->frames(120);
    const math::point_t after = companion->position();
    EXPECT_EQ(std::max(std::abs(after.x - remembered.x), std::abs(after.y - remembered.y)), 1)
        << "the wisp stands at " << after.x << "," << after.y << ", not beside " << remembered.x << "," << remembered.y;
    shot("roll_call_beside");
}

/// The lines that the stage's speaker starts, with the times they start at.
class heard_lines_t {
public:
    heard_lines_t() : saved_(Interface::speaker_hooks()) {
        Interface::speaker_hooks().play_any = [this](std::span<const sound::voice_t> candidates) {
            sound::played_voice_t played = sound::play_voice(candidates, 1, 0);
            if (played.buffer) {
                lines.emplace_back(played.voice, ElapsedSeconds());
            }
            return played;
        };
    }
    ~heard_lines_t() { Interface::speaker_hooks() = saved_; }
    heard_lines_t(const heard_lines_t&) = delete;
    heard_lines_t& operator=(const heard_lines_t&) = delete;

    /// When the line of the speaker and kind started, if it did.
    [[nodiscard]] std::optional<double> start_of(std::int32_t speaker, std::int32_t kind) const {
        for (const auto& [line, at] : lines) {
            if (line.id == speaker && line.category == kind) {
                return at;
            }
        }
        return std::nullopt;
    }

    std::vector<std::pair<sound::voice_t, double>> lines;

private:
    Interface::speaker_hooks_t saved_;
};

// A rat's twofold line poisons the chatter wisp and gives it regeneration. Its race speaks, so it cries out at each:
// both cries are of kinds that wait for their speaker, so the one starts at once and the other a quarter of a second
// later, when the wisp is free to speak again.
TEST_F(CompanionsInPlay, ASpeakingCompanionCriesOutAtEachConditionInTurn) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of({chatter_wisp})));
    clear_enemies();
    const auto companion = find_race(chatter_wisp);
    ASSERT_TRUE(companion) << log_text();
    const auto cell = free_cell_beside(companion->position());
    ASSERT_TRUE(cell);
    const auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);
    for (std::int32_t dir = 0; dir < 8; ++dir) {
        const math::point_t way = battle::unit::direction_offset(dir);
        if (math::point_t{foe->position().x + way.x, foe->position().y + way.y} == companion->position()) {
            foe->dir = dir;
        }
    }
    const heard_lines_t heard;
    ASSERT_TRUE(resolve_use(*foe, twofold_line));
    game->frames(180);
    ASSERT_TRUE(companion->has_condition(0x24000001) && companion->has_condition(0x24000004)) << log_text();
    const auto poisoned = heard.start_of(chatter_wisp, poison_cry);
    const auto regenerating = heard.start_of(chatter_wisp, regeneration_cry);
    ASSERT_TRUE(poisoned && regenerating) << heard.lines.size() << " lines heard";
    EXPECT_NEAR(std::abs(*regenerating - *poisoned), Interface::speak_t::turn_seconds, 1.5 / 60);
    const auto busy = Interface::speaker_busy_until().find(chatter_wisp);
    ASSERT_NE(busy, Interface::speaker_busy_until().end());
    EXPECT_GE(busy->second, std::max(*poisoned, *regenerating) + Interface::speak_t::turn_seconds);
}

} // namespace
} // namespace test
