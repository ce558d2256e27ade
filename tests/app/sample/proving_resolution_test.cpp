// The use's resolution on the proving ground's running floor: the range flags that cut a line of cells at the walls
// and aim it at a rat, and what a fall gives to the rest of the fallen unit's kin.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/ai/area_units.h"
#include "battle/resolve/resolve.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace test {
namespace {

using namespace velmora;

/// Mira's blows down a line of eight cells ahead: plain, open cells only, by straight reach, as a beam, anchored on
/// the farthest open cell with a three-by-three hit there, and aimed at the nearest rat with a one-unit hit.
constexpr gameid::SKILL_ID plain_line = 0x10000940, open_line = 0x10000941, reach_line = 0x10000943,
                           beam_line = 0x10000944, far_line = 0x10000945, aimed_line = 0x10000946;
/// The line of open cells, struck at one of the cells that its units hold, drawn at random.
constexpr gameid::SKILL_ID drawn_line = 0x1000094E;
/// The same line of open cells, with the wall cells next to Mira kept.
constexpr gameid::SKILL_ID walled_line = 0x1000094C;
/// Mira's blow at whatever stands round her companions, anywhere on the floor, herself left out.
constexpr gameid::SKILL_ID round_companions = 0x10000947;
constexpr std::int32_t wisp = 40;
/// Swings at the cell ahead that cost all of the party's TP, at least 30; all of its MP, at least 1; 7 TP; and 5 TP
/// that a swing that takes no effect does not pay. The swings that cost are attacks, whose part that lays the user's
/// own conditions on it counts as the use taking effect even when they meet nobody; the free one has no such part.
constexpr gameid::SKILL_ID all_tp = 0x10000948, all_mp = 0x10000949, seven_tp = 0x1000094A, free_on_miss = 0x1000094B;
/// A sting that lays a mark on the foe ahead, which a unit that sends it back lays on the stinger instead; and the
/// rat that always sends back what is laid on it.
constexpr gameid::SKILL_ID marking_sting = 0x1000094F;
constexpr gameid::CONDITION_ID sting_mark = 0x24000830;
constexpr std::int32_t mirror_rat = 226;
/// Taps at the foe ahead announced as a technique, as a spell, as a call on everyone, without naming the skill, and
/// as a technique that has no name.
constexpr gameid::SKILL_ID technique_tap = 0x10000951, spell_tap = 0x10000952, rallying_tap = 0x10000953,
                           quiet_tap = 0x10000954, nameless_tap = 0x10000955;
/// The open cells round Mira, and those of them in her own room.
constexpr gameid::SKILL_ID open_round = 0x10000956, room_round = 0x10000957;
/// A rat whose fall stirs the cellar rats on the floor: each of them is poisoned.
constexpr std::int32_t herald_rat = 225;
constexpr gameid::CONDITION_ID poison = 0x24000001;
/// A sting that festers: its wound takes a hit point at each of the bearer's turns.
constexpr gameid::SKILL_ID festering_sting = 0x10000950;
/// Mira's shove of the foe ahead two cells away, which hurts it at each collision.
constexpr gameid::SKILL_ID knockback = 0x10000400;

constexpr std::array<math::point_t, 8> steps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

class ProvingResolution : public cellars_fixture_t {
protected:
    ProvingResolution() : cellars_fixture_t("proving_resolution", ground_t::proving) {}

    /// A cell and a straight facing from it with four open cells ahead, free of units and floor objects, then four
    /// closed ones in solid rock.
    struct line_t {
        math::point_t from;
        std::int32_t dir = 0;
        [[nodiscard]] math::point_t at(int n) const { return from + math::point_t{steps[dir].x * n, steps[dir].y * n}; }
    };

    static std::optional<line_t> find_line() {
        const auto floor = battle::unit_scene_of(scene());
        const battle::logic::floor_grid_t& grid = floor->floor();
        const auto free = [&](math::point_t cell) {
            if (!grid.is_open({cell.x, cell.y})) {
                return false;
            }
            for (const auto& [id, unit] : scene().units()) {
                if (unit->id() != mira()->id() && unit->area().contains(cell)) {
                    return false;
                }
            }
            return std::ranges::none_of(scene().floor_objects(), [&](const auto& entry) {
                return entry.object && entry.object->area().contains(cell);
            });
        };
        for (std::int32_t y = 0; y < grid.height(); ++y) {
            for (std::int32_t x = 0; x < grid.width(); ++x) {
                for (const std::int32_t dir : {0, 2, 4, 6}) {
                    const line_t line{{x, y}, dir};
                    bool fits = free(line.from);
                    const math::point_t side = steps[(dir + 2) % 8];
                    for (int n = 1; n <= 8 && fits; ++n) {
                        const math::point_t cell = line.at(n);
                        // Behind the wall the rock is solid on both sides of the line as well.
                        fits = n <= 4 ? free(cell)
                                      : !grid.is_open({cell.x, cell.y}) &&
                                            !grid.is_open({cell.x + side.x, cell.y + side.y}) &&
                                            !grid.is_open({cell.x - side.x, cell.y - side.y});
                    }
                    // The three-by-three hit round the fourth cell must meet no unit but the rat placed there.
                    for (const math::point_t step : steps) {
                        fits = fits && (!grid.is_open({line.at(4).x + step.x, line.at(4).y + step.y}) ||
                                        free(line.at(4) + step) || line.at(4) + step == line.at(3));
                    }
                    if (fits) {
                        return line;
                    }
                }
            }
        }
        return std::nullopt;
    }

    /// The skill's area cells as Mira, on the running scene, lays them out ahead of her.
    static std::vector<math::point_t> area_cells(gameid::SKILL_ID skill) {
        const auto floor = battle::unit_scene_of(scene());
        for (const battle::logic::body_t& body : floor->units()) {
            if (body.id == mira()->id()) {
                return battle::ai::collect_area_units(*floor, *info::skill_table.find(skill), body, mira()->dir).cells;
            }
        }
        return {};
    }
};

// Rats stand on the second and the fourth open cell of the line; the wall begins at the fifth. Each case names the
// cells, counted along the line, that the range leaves, and the rats the use strikes: of the hits that the area
// gives, the one nearest to Mira.
TEST_F(ProvingResolution, TheRangeFlagsCutTheLineAndAimItsHit) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<line_t> line = find_line();
    ASSERT_TRUE(line) << "the floor has four open cells before a wall";
    carry_mira_to(*game, line->from, line->dir);
    ASSERT_EQ(mira()->position(), line->from);

    const struct {
        gameid::SKILL_ID skill;
        std::set<int> cells;
        std::set<int> struck;
        const char* what;
    } cases[] = {
        {plain_line, {1, 2, 3, 4, 5, 6, 7, 8}, {2}, "no flag keeps every cell"},
        {open_line, {1, 2, 3, 4}, {2}, "only open cells"},
        // The first wall cell still has an open pair of cells behind it; the next has none.
        {reach_line, {1, 2, 3, 4, 5}, {2}, "cut where a straight reach ends"},
        {beam_line, {4}, {4}, "the beam's last cell before the wall"},
        {far_line, {1, 2, 3, 4}, {4}, "the hit at the farthest open cell"},
        {aimed_line, {1, 2, 3, 4, 5, 6, 7, 8}, {2}, "aimed at the nearest rat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const auto near = add_unit_at(rat, line->at(2));
        const auto far = add_unit_at(rat, line->at(4));
        ASSERT_TRUE(near && far);
        mira()->dir = line->dir;
        std::set<int> cells;
        for (const math::point_t cell : area_cells(c.skill)) {
            int n = 1;
            while (n <= 8 && line->at(n) != cell) {
                ++n;
            }
            cells.insert(n <= 8 ? n : 0);
        }
        EXPECT_EQ(cells, c.cells);

        const auto use = resolve_use(*mira(), c.skill, false);
        ASSERT_TRUE(use);
        std::set<int> struck;
        for (const auto& subject : use->subjects) {
            struck.insert(subject.id == near->id() ? 2 : subject.id == far->id() ? 4 : 0);
        }
        EXPECT_EQ(struck, c.struck);
        mira()->set_hp(mira()->max_hp(), true);
    }
    shot("range_line");

    // Beside the wall the line keeps the wall cell next to Mira, though it is not open, and nothing beyond it.
    clear_enemies();
    carry_mira_to(*game, line->at(4), line->dir);
    std::vector<math::point_t> beside = area_cells(walled_line);
    EXPECT_THAT(beside, testing::ElementsAre(line->at(5)));
}

// A blow at a cell drawn from those that the line's units hold strikes one rat of the two each time, never an empty
// cell; over a few blows the draw falls on each of them.
TEST_F(ProvingResolution, ABlowAtADrawnUnitCellStrikesOneOfTheRats) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<line_t> line = find_line();
    ASSERT_TRUE(line);
    carry_mira_to(*game, line->from, line->dir);
    const auto near = add_unit_at(rat, line->at(2));
    const auto far = add_unit_at(rat, line->at(4));
    ASSERT_TRUE(near && far);
    std::set<gameid::UNIT_ID> drawn;
    for (int blow = 0; blow < 8; ++blow) {
        SCOPED_TRACE(blow);
        near->set_hp(near->max_hp(), false);
        far->set_hp(far->max_hp(), false);
        mira()->dir = line->dir;
        const auto use = resolve_use(*mira(), drawn_line, false);
        ASSERT_TRUE(use);
        ASSERT_EQ(use->subjects.size(), 1u);
        const gameid::UNIT_ID id = use->subjects.front().id;
        EXPECT_TRUE(id == near->id() || id == far->id());
        drawn.insert(id);
    }
    EXPECT_EQ(drawn.size(), 2u) << "the draw falls on both rats";
}

// Beside the mouth of a passage, the open cells round Mira hold the passage's first cell; those of her own room do
// not, and keep every other open cell round her.
TEST_F(ProvingResolution, TheRoomsCellsRoundMiraLeaveThePassageOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto floor = battle::unit_scene_of(scene());
    const battle::logic::floor_grid_t& grid = floor->floor();
    std::optional<std::pair<math::point_t, math::point_t>> mouth;
    for (std::int32_t y = 0; y < grid.height() && !mouth; ++y) {
        for (std::int32_t x = 0; x < grid.width() && !mouth; ++x) {
            const math::point_t cell{x, y};
            if (!grid.is_open(cell) || grid.at(cell).room < 1 || !free_cell_beside(cell)) {
                continue;
            }
            for (const std::int32_t dir : {0, 2, 4, 6}) {
                const math::point_t next = cell + steps[static_cast<std::size_t>(dir)];
                if (grid.is_open(next) && grid.at(next).room < 1) {
                    mouth = std::pair{cell, next};
                    break;
                }
            }
        }
    }
    ASSERT_TRUE(mouth) << "a room cell at the mouth of a passage";
    carry_mira_to(*game, mouth->first, 0);
    ASSERT_EQ(mira()->position(), mouth->first);

    const std::vector<math::point_t> open = area_cells(open_round);
    const std::vector<math::point_t> room = area_cells(room_round);
    EXPECT_THAT(open, testing::Contains(mouth->second));
    EXPECT_THAT(room, testing::Not(testing::Contains(mouth->second)));
    std::vector<math::point_t> expected;
    for (const math::point_t cell : open) {
        if (grid.at(cell).room == grid.at(mouth->first).room) {
            expected.push_back(cell);
        }
    }
    EXPECT_THAT(room, testing::UnorderedElementsAreArray(expected));
    EXPECT_GE(room.size(), 4u);
}

// Mira knocks the herald rat into the wall, and the collision fells it; the cellar rat elsewhere on the floor is
// poisoned by the fall, and the log says who was stirred and how.
TEST_F(ProvingResolution, AFallGivesItsConditionToTheFallenUnitsKin) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<line_t> line = find_line();
    ASSERT_TRUE(line) << "the floor has four open cells before a wall";
    carry_mira_to(*game, line->at(2), line->dir);
    const auto herald = add_unit_at(herald_rat, line->at(3));
    ASSERT_TRUE(herald);
    herald->set_hp(1, false);
    const auto kin = add_unit_at(rat, line->at(1));
    ASSERT_TRUE(kin);
    ASSERT_FALSE(kin->has_condition(poison));
    mira()->dir = line->dir;

    ASSERT_TRUE(resolve_use(*mira(), knockback));
    game->frames(120);
    EXPECT_FALSE(scene().units().contains(herald->id())) << "the herald falls";
    EXPECT_TRUE(kin->has_condition(poison));
    const std::string log = log_text();
    EXPECT_THAT(log, testing::HasSubstr("Cellar Rat[] is stirred by a fallen kin!"));
    EXPECT_THAT(log, testing::HasSubstr("Cellar Rat[] is poisoned!"));
    shot("kin_stirred");
}

// The blow round the companions strikes the rat beside the wisp and the wisp itself, and neither a rat away from it
// nor Mira, whom the skill leaves out.
TEST_F(ProvingResolution, TheBlowRoundTheCompanionsStrikesTheirNeighbours) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira down";
    const math::point_t at = companion->position();
    ASSERT_LE(std::max(std::abs(at.x - mira()->position().x), std::abs(at.y - mira()->position().y)), 1)
        << "Mira stands beside the wisp";
    const std::optional<math::point_t> beside = free_cell_beside(at);
    ASSERT_TRUE(beside);
    const auto near = add_unit_at(rat, *beside);
    ASSERT_TRUE(near);
    std::shared_ptr<battle::unit::unit_t> away;
    const math::point_t mira_at = mira()->position();
    for (std::int32_t dy = -6; dy <= 6 && !away; ++dy) {
        for (std::int32_t dx = -6; dx <= 6 && !away; ++dx) {
            const math::point_t cell{at.x + dx, at.y + dy};
            if (std::max(std::abs(dx), std::abs(dy)) >= 3 &&
                std::max(std::abs(cell.x - mira_at.x), std::abs(cell.y - mira_at.y)) >= 2 && free_cell_beside(cell) &&
                *free_cell_beside(cell) == cell + math::point_t{0, -1}) {
                away = add_unit_at(rat, *free_cell_beside(cell));
            }
        }
    }
    ASSERT_TRUE(away) << "a free cell away from the wisp";
    ASSERT_GE(std::max(std::abs(away->position().x - at.x), std::abs(away->position().y - at.y)), 2);

    const auto use = resolve_use(*mira(), round_companions, false);
    ASSERT_TRUE(use);
    std::vector<gameid::UNIT_ID> struck;
    for (const auto& subject : use->subjects) {
        struck.push_back(subject.id);
    }
    EXPECT_THAT(struck, testing::UnorderedElementsAre(companion->id(), near->id()));
}

// What a use costs the party, swung at an empty cell. A cost below zero takes all there is; the companion's TP is the
// party's; a swing that takes no effect at all is free when the skill says so.
TEST_F(ProvingResolution, AUsePaysItsCostsFromTheParty) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const struct {
        bool by_wisp;
        gameid::SKILL_ID skill;
        std::int32_t tp_after;
        std::int32_t mp_after;
        const char* what;
    } cases[] = {
        {false, all_tp, 0, 1, "all the TP"},
        {false, all_mp, 100, 0, "all the MP"},
        {false, seven_tp, 93, 1, "Mira's own cost"},
        {true, seven_tp, 93, 1, "the wisp's cost from the party's TP"},
        {false, free_on_miss, 100, 1, "nothing for a swing that meets nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battle::unit::player_set_tp(100);
        battle::unit::player_set_mp(1);
        battle::unit::unit_t& user = c.by_wisp ? *companion : *mira();
        // Nobody stands on the cell ahead.
        const math::point_t ahead = user.position() + steps[static_cast<std::size_t>(user.dir & 7)];
        clear_cell(ahead);
        // A chosen action is a step whether or not it reaches anybody.
        battle::logic::resolve_options_t chosen;
        chosen.forced = 1;
        ASSERT_TRUE(resolve_use(user, c.skill, false, &chosen));
        EXPECT_EQ(battle::unit::player_tp(), c.tp_after);
        EXPECT_EQ(battle::unit::player_mp(), c.mp_after);
    }
}

// Mira's sting at the mirror rat comes back on her: she carries its mark, the rat does not, and the log tells who sent
// it back.
TEST_F(ProvingResolution, AConditionSentBackLandsOnItsGiver) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    mira()->dir = 4;
    clear_cell(south_of_mira());
    const auto foe = add_unit_at(mirror_rat, south_of_mira());
    ASSERT_TRUE(foe);
    ASSERT_TRUE(resolve_use(*mira(), marking_sting));
    game->frames(120);
    EXPECT_TRUE(mira()->has_condition(sting_mark));
    EXPECT_FALSE(foe->has_condition(sting_mark));
    EXPECT_THAT(log_text(), testing::HasSubstr("Mirror Rat[] sends it back!"));
    shot("sent_back");
}

// The same fall at the herald's own turn, to the festering wound that Mira's sting gave it: the kin is poisoned all
// the same, and the log tells of it.
TEST_F(ProvingResolution, AFallAtTheFallenUnitsTurnGivesItsKinTheConditionToo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    mira()->dir = 4;
    clear_cell(south_of_mira());
    const auto herald = add_unit_at(herald_rat, south_of_mira());
    ASSERT_TRUE(herald);
    herald->set_hp(1, false);
    const gameid::UNIT_ID herald_id = herald->id();
    std::shared_ptr<battle::unit::unit_t> kin;
    for (const math::point_t step :
         {math::point_t{0, -3}, math::point_t{3, 0}, math::point_t{-3, 0}, math::point_t{0, 3}}) {
        kin = kin ? kin : add_unit_at(rat, mira()->position() + step);
    }
    ASSERT_TRUE(kin);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(festering_sting));
    EXPECT_FALSE(scene().units().contains(herald_id)) << "the wound fells the herald at its turn";
    EXPECT_TRUE(kin->has_condition(poison));
    const std::string log = log_text();
    EXPECT_THAT(log, testing::HasSubstr("Herald Rat[] was defeated."));
    const auto stirred = log.find("Cellar Rat[] is stirred by a fallen kin!");
    ASSERT_NE(stirred, std::string::npos) << log;
    EXPECT_NE(log.find("Cellar Rat[] is poisoned!", stirred), std::string::npos) << log;
    shot("kin_stirred_at_its_turn");
}

// The log's line for Mira's use is chosen by how the skill announces itself; a skill with no name is not announced.
TEST_F(ProvingResolution, TheUseLineFollowsHowTheSkillIsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    mira()->dir = 4;
    clear_cell(south_of_mira());
    const auto foe = add_unit_at(rat, south_of_mira());
    ASSERT_TRUE(foe);
    const struct {
        gameid::SKILL_ID skill;
        const char* line;
    } cases[] = {
        {technique_tap, "Mira[] uses [ff80ff]Lantern Tap[]."},
        {spell_tap, "Mira[] calls up [ff80ff]Spark Call[]."},
        {rallying_tap, "Mira[] calls on everyone with [ff80ff]Rallying Cry[]!"},
        {quiet_tap, "Mira[] does something."},
        {nameless_tap, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        const std::size_t before = log_text().size();
        foe->set_hp(foe->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = 4;
        ASSERT_NO_FATAL_FAILURE(hand_over_use(c.skill));
        const std::string lines = log_text().substr(before);
        if (c.line != nullptr) {
            EXPECT_THAT(lines, testing::HasSubstr(c.line));
        } else {
            EXPECT_THAT(lines, testing::Not(testing::HasSubstr("Mira[] uses")));
        }
    }
}

} // namespace
} // namespace test