// How the foes of the proving ground choose what to do in the npc phase that follows each of Mira's turns: a skill
// that is unconditional for foes first, then a skill for friends before a skill for foes, sure skills before the rest,
// a fellow at full health that is not worth a mending, a skill that is kept for foes out of reach, a skill traded for
// another while a fellow of some race lives, the line that tells of a foe that flutters off by itself, the last skill
// that a key foe leaves for another, the blind foe's blows at whatever it faces, the foe that keeps out of the reach
// of Mira's companion, the skill that follows up another, the common foes that act before the key ones, the foe
// that backs away once the companion can reach it, and the foe alone in a room that makes for a way out.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t flicker_moth = 195, cutter_moth = 196, mender_moth = 197, spark_moth = 198, glare_moth = 199,
                       warden_moth = 215, blind_moth = 216, shy_moth = 217, twin_moth = 218, wary_moth = 219;
constexpr std::int32_t flutter_off = 0x10000740, wing_cut = 0x10000741, dust_puff = 0x10000742,
                       soothing_dust = 0x10000743, spark_dart = 0x10000745, wing_glare = 0x10000746,
                       spark_volley = 0x10000747, twin_cut = 0x100008C0, plain_attack = 0x10000001;
constexpr std::int32_t north = 0, east = 2, south = 4, west = 6;

using uses_t = std::vector<std::vector<std::int32_t>>;

class ProvingFoeChoice : public cellars_fixture_t {
protected:
    ProvingFoeChoice() : cellars_fixture_t("foe_choice", ground_t::proving) {}

    /// A foe of the race beside Mira, kept in health, uses the skill on her at each of `turns` turns.
    void uses_beside_mira_at_every_turn(std::int32_t race, gameid::SKILL_ID skill, int turns, const char* picture) {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        clear_enemies();
        const auto moth = unit_beside(race, {0, -1});
        ASSERT_TRUE(moth);
        for (int i = 0; i < turns; ++i) {
            moth->set_hp(moth->max_hp(), false);
            const auto uses = npc_turn({moth});
            EXPECT_THAT(uses[0], ElementsAre(skill)) << "turn " << i << "\n" << log_text();
            EXPECT_LT(mira()->hp(), mira()->max_hp()) << "turn " << i;
        }
        shot(picture);
    }

    /// A unit of the race `offset` from Mira, on a cell cleared first; if it is a foe, its controller remembers the
    /// skills it uses from now on.
    std::shared_ptr<battle::unit::unit_t> unit_beside(std::int32_t race, math::point_t offset, std::int32_t flags = 0) {
        const math::point_t cell{mira()->rect.left + offset.x, mira()->rect.top + offset.y};
        clear_cell(cell);
        auto unit = add_unit_at(race, cell, flags);
        if (unit) {
            battle::logic::ai_of(*unit).ids_enabled = true;
        }
        return unit;
    }

    /// The first of Mira's companions on the floor, or null.
    static std::shared_ptr<battle::unit::unit_t> first_companion() {
        for (const auto& [id, object] : scene().units()) {
            auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            if (unit && unit != mira() && (unit->type & 0xffu) != 0) {
                return unit;
            }
        }
        return nullptr;
    }

    /// A way from Mira along which a foe comes, with the companion at a slant from her toward it.
    struct way_t {
        math::point_t at;   ///< Mira's cell
        math::point_t way;  ///< one step along the way
        math::point_t side; ///< one step across it, toward the companion
        std::int32_t facing = -1;
    };
    /// Carries Mira so that the companion stands at `at + way + side`, for the first way whose cells (steps along and
    /// across it) lie in one room with her; they are cleared, and she faces away from the way. Facing -1 when no way
    /// fits.
    way_t way_beside(const battle::unit::unit_t& companion, std::initializer_list<math::point_t> steps) {
        // Each way with the facing away from it, so that Mira's own blow goes the other way.
        constexpr std::array<std::pair<math::point_t, std::int32_t>, 4> ways{
            {{{0, 1}, north}, {{0, -1}, south}, {{1, 0}, west}, {{-1, 0}, east}}};
        const stratum::stratum_t& floor = *scene().floor();
        for (const auto& [way, facing] : ways) {
            const math::point_t side{way.y, way.x};
            const math::point_t at = companion.position() - way - side;
            const auto cell_of = [&](math::point_t step) {
                return at + math::point_t{way.x * step.x + side.x * step.y, way.y * step.x + side.y * step.y};
            };
            const std::int32_t room = floor.floor_cell_index(at);
            if (room == -1 || !std::ranges::all_of(steps, [&](math::point_t step) {
                    return floor.floor_cell_index(cell_of(step)) == room;
                })) {
                continue;
            }
            for (const math::point_t step : steps) {
                clear_cell(cell_of(step));
            }
            carry_mira_to(*game, at, facing);
            return {at, way, side, facing};
        }
        return {};
    }
};

// The flicker moth's skill of its own warps itself by the plain message selector and to no place in particular: it
// leaves the cell beside Mira for a free one nearby, and the log says so by the line of any warped unit, with its name
// in a foe's colour.
TEST_F(ProvingFoeChoice, AFoeThatFluttersOffByItselfIsToldOfByTheWarpsLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto moth = unit_beside(flicker_moth, {0, -1});
    ASSERT_TRUE(moth);
    const math::point_t from = moth->position();

    const auto uses = npc_turn({moth});
    shot("fluttered_off");
    EXPECT_THAT(uses[0], ElementsAre(flutter_off)) << log_text();
    EXPECT_NE(moth->position(), from);
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Flicker Moth[] is whisked away."));
    EXPECT_THAT(log_text(), Not(HasSubstr("falls")));
}

// The cutter moth's dust puff has a rate of 99 percent, its wing cut of a hundred. Skills of a hundred percent go
// first, whatever order the moth's draws put its skills in: beside Mira it cuts her at every turn and never puffs.
TEST_F(ProvingFoeChoice, AFoeUsesItsSureSkillBeforeAnAlmostSureOne) {
    ASSERT_NO_FATAL_FAILURE(uses_beside_mira_at_every_turn(cutter_moth, wing_cut, 5, "sure_first"));
}

// The mender moth's dust is for friends, so it comes before its wing cut for foes: with a hurt rat beside it, it dusts
// the rat back up by 5 HP. With the rat at full health there is nobody worth the dust, and the cut goes to Mira.
TEST_F(ProvingFoeChoice, AFoeMendsAHurtFellowBeforeItStrikesAndPassesOverAHealthyOne) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto moth = unit_beside(mender_moth, {0, -1});
    const auto fellow = unit_beside(rat, {-1, 0});
    ASSERT_TRUE(moth && fellow);
    ASSERT_GE(fellow->max_hp(), 6.0);

    fellow->set_hp(1.0, false);
    const auto first = npc_turn({moth});
    EXPECT_THAT(first[0], ElementsAre(soothing_dust)) << log_text();
    EXPECT_DOUBLE_EQ(fellow->hp(), 6.0) << log_text();
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Cellar Rat[] recovers 5 HP."));

    fellow->set_hp(fellow->max_hp(), false);
    const auto second = npc_turn({moth});
    shot("mended");
    EXPECT_THAT(second[0], ElementsAre(wing_cut)) << log_text();
    EXPECT_DOUBLE_EQ(fellow->hp(), fellow->max_hp()) << log_text();
}

// The spark moth keeps its dart for foes that its bite does not reach: two cells from Mira it darts her from where it
// stands, and a spark moth beside her bites.
TEST_F(ProvingFoeChoice, AFoeKeepsItsFarSkillForFoesOutOfItsReach) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t at{mira()->rect.left, mira()->rect.top};
    std::shared_ptr<battle::unit::unit_t> far;
    math::point_t step{};
    for (const math::point_t way : {math::point_t{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
        if (!far) {
            clear_cell({at.x + way.x, at.y + way.y});
            far = unit_beside(spark_moth, {2 * way.x, 2 * way.y});
            step = way;
        }
    }
    ASSERT_TRUE(far);
    const auto near = unit_beside(spark_moth, {step.y, step.x});
    ASSERT_TRUE(near);
    const math::point_t far_cell = far->position();

    const auto uses = npc_turn({far, near});
    shot("darted");
    EXPECT_THAT(uses[0], ElementsAre(spark_dart)) << log_text();
    EXPECT_EQ(far->position(), far_cell);
    EXPECT_THAT(uses[1], ElementsAre(plain_attack)) << log_text();
}

// While a cellar rat lives on the floor, the spark moth trades its dart for a volley of sparks: two cells from Mira
// it sprays her with the volley and never darts.
TEST_F(ProvingFoeChoice, AFoeTradesASkillForAnotherWhileAFellowOfARaceLivesOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t at{mira()->rect.left, mira()->rect.top};
    std::shared_ptr<battle::unit::unit_t> moth;
    std::shared_ptr<battle::unit::unit_t> fellow;
    for (const math::point_t way : {math::point_t{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
        if (!moth) {
            clear_cell({at.x + way.x, at.y + way.y});
            moth = unit_beside(spark_moth, {2 * way.x, 2 * way.y});
            if (moth) {
                fellow = unit_beside(rat, {-3 * way.x, -3 * way.y});
            }
        }
    }
    ASSERT_TRUE(moth && fellow);
    const double before = mira()->max_hp();

    const auto uses = npc_turn({moth});
    shot("volley");
    EXPECT_THAT(uses[0], ElementsAre(spark_volley)) << log_text();
    EXPECT_LT(mira()->hp(), before) << log_text();
}

// The glare moth's wing glare is unconditional for foes: it comes before every other skill and without a draw, so
// beside Mira the moth glares at her at every turn, though its row gives the glare a rate of one percent.
TEST_F(ProvingFoeChoice, AFoeUsesItsUnconditionalSkillAtEveryTurnWhateverItsRate) {
    ASSERT_NO_FATAL_FAILURE(uses_beside_mira_at_every_turn(glare_moth, wing_glare, 3, "glared"));
}

// A key foe leaves the skill it used last for another while it has at least two to choose from: beside Mira the key
// cutter moth cuts her and puffs dust at her by turns, where a common one keeps to its sure cut. In the second pass of
// a turn a key foe needs three: the key warden moth, whose dust finds nobody hurt, has its cut left out in the first
// pass and cuts her in the second, at every turn.
TEST_F(ProvingFoeChoice, AKeyFoeLeavesItsLastSkillForAnotherWhileItHasEnoughToChooseFrom) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    // The steps by which the two stir their seeds at their making. With these the cutter's draw between its dust
    // (rate 99) and its plain attack (rate 1) gives the dust at each turn that it leaves its cut.
    constexpr std::uint32_t cutter_stir = 7;
    constexpr std::uint32_t warden_stir = 4;
    stir_next_by(cutter_stir);
    const auto cutter = unit_beside(cutter_moth, {0, -1}, key_enemy);
    stir_next_by(warden_stir);
    const auto warden = unit_beside(warden_moth, {-1, 0}, key_enemy);
    ASSERT_TRUE(cutter && warden);

    uses_t cuts;
    uses_t wardens;
    for (int i = 0; i < 4; ++i) {
        const auto uses = npc_turn({cutter, warden});
        cuts.push_back(uses[0]);
        wardens.push_back(uses[1]);
        EXPECT_LT(mira()->hp(), mira()->max_hp()) << "turn " << i << "\n" << log_text();
    }
    shot("key_foes");
    EXPECT_THAT(
        cuts, ElementsAre(ElementsAre(wing_cut), ElementsAre(dust_puff), ElementsAre(wing_cut), ElementsAre(dust_puff)))
        << log_text();
    EXPECT_THAT(wardens,
                ElementsAre(ElementsAre(wing_cut), ElementsAre(wing_cut), ElementsAre(wing_cut), ElementsAre(wing_cut)))
        << log_text();
}

// A blind foe strikes at the cell it faces, whoever stands there: facing Mira, a blind moth strikes her at every turn.
// Facing away, a blind moth swings at nobody, and a swing that finds none but its own kind keeps it from striking at
// the next turn: it blunders on the way it faces instead.
TEST_F(ProvingFoeChoice, ABlindFoeStrikesWhereItFacesAndBlundersOnAfterASwingAtNobody) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    clear_cell({mira()->rect.left, mira()->rect.top - 2});
    const auto away = unit_beside(blind_moth, {0, -1});
    const auto facing = unit_beside(blind_moth, {1, 0});
    ASSERT_TRUE(away && facing);
    away->dir = north;
    facing->dir = west;
    const math::point_t from = away->position();
    const double full = mira()->max_hp();

    const auto first = npc_turn({away, facing});
    EXPECT_THAT(first[0], ElementsAre(plain_attack)) << log_text();
    EXPECT_EQ(away->position(), from);
    EXPECT_THAT(first[1], ElementsAre(plain_attack)) << log_text();
    EXPECT_LT(mira()->hp(), full) << log_text();

    const auto second = npc_turn({away, facing});
    shot("blind_foes");
    EXPECT_THAT(second[0], ElementsAre()) << log_text();
    EXPECT_EQ(away->position(), (math::point_t{from.x, from.y - 1})) << log_text();
    EXPECT_EQ(away->dir, north);
    EXPECT_THAT(second[1], ElementsAre(plain_attack)) << log_text();
    EXPECT_LT(mira()->hp(), full) << log_text();
}

// A foe that shuns blows comes up to Mira where no blow of hers lands. Her companion stands beside her way, on the cell
// at a slant from her toward the foe: from three cells straight ahead of her, a cellar rat steps on down the line, next
// to the companion, and a shy moth steps off the line to the other side, as near to Mira and out of the companion's
// reach.
TEST_F(ProvingFoeChoice, AFoeThatShunsBlowsStepsOutOfTheReachOfMirasCompanion) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = first_companion();
    ASSERT_TRUE(companion);
    const math::point_t beside = companion->position();
    const way_t w = way_beside(*companion, {{0, 0}, {1, 0}, {1, -1}, {2, 0}, {2, -1}, {3, 0}});
    ASSERT_NE(w.facing, -1) << "no room for the way beside the companion";
    const math::point_t at = w.at, way = w.way, side = w.side;
    const std::int32_t facing = w.facing;

    auto approach = [&](std::int32_t race) {
        const auto foe = unit_beside(race, {3 * way.x, 3 * way.y});
        EXPECT_TRUE(foe);
        if (foe) {
            (void)npc_turn({foe}, facing);
            EXPECT_EQ(companion->position(), beside) << log_text();
        }
        return foe ? foe->position() : math::point_t{};
    };
    EXPECT_EQ(approach(rat), at + way + way) << log_text();
    clear_cell(at + way + way);
    const math::point_t moth = approach(shy_moth);
    shot("shy_foe");
    EXPECT_EQ(moth, at + way + way - side) << log_text();
}

// The twin moth's cut is followed up by the skill that the cut's effect line names: beside Mira it cuts her, and
// wing-cuts her after it, at every turn.
TEST_F(ProvingFoeChoice, AFoesSkillIsFollowedUpByTheSkillThatItsLineNames) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const auto moth = unit_beside(twin_moth, {0, -1});
    ASSERT_TRUE(moth);
    const auto blows = [] {
        const std::string text = log_text();
        std::size_t count = 0;
        for (std::size_t at = text.find("Mira[] takes"); at != std::string::npos;
             at = text.find("Mira[] takes", at + 1)) {
            ++count;
        }
        return count;
    };
    for (int i = 0; i < 3; ++i) {
        const std::size_t before = blows();
        const auto uses = npc_turn({moth});
        EXPECT_THAT(uses[0], ElementsAre(wing_cut, twin_cut)) << "turn " << i << "\n" << log_text();
        EXPECT_EQ(blows(), before + 2) << "turn " << i << "\n" << log_text();
    }
    shot("followed_up");
}

// Among the foes that act in one pass, the common ones go before the key ones: a key cellar rat, put on the floor
// before a common cutter moth and both beside Mira, bites her only after the moth has cut her.
TEST_F(ProvingFoeChoice, CommonFoesActBeforeKeyFoes) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    clear_cell(south_of_mira());
    const auto key = unit_beside(rat, {0, -1}, key_enemy);
    const auto moth = unit_beside(cutter_moth, {1, 0});
    ASSERT_TRUE(key && moth);
    ASSERT_LT(key->id(), moth->id());

    const auto uses = npc_turn({key, moth});
    shot("common_first");
    EXPECT_THAT(uses[1], ElementsAre(wing_cut)) << log_text();
    // The moth's cut has no line of its own, only the damage that Mira takes.
    const std::string said = log_text();
    const std::size_t turn_begins = said.rfind("[80ffff]Mira[] attacks.");
    ASSERT_NE(turn_begins, std::string::npos) << said;
    const std::size_t cut = said.find("[80ffff]Mira[] takes", turn_begins);
    const std::size_t bite = said.find("[ff8000]Cellar Rat[] attacks.", turn_begins);
    ASSERT_NE(cut, std::string::npos) << said;
    ASSERT_NE(bite, std::string::npos) << said;
    EXPECT_LT(cut, bite) << said;
}

// A foe that keeps out of reach backs away from Mira once her companion can reach it: a wary moth, which has no blow
// of its own, beside the companion and two cells from Mira, steps back to three cells from her, where it would come
// on to a cell beside the companion as near to her.
TEST_F(ProvingFoeChoice, AFoeThatKeepsOutOfReachBacksAwayFromMiraOnceHerCompanionReachesIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = first_companion();
    ASSERT_TRUE(companion);
    const way_t w = way_beside(*companion, {{0, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}, {2, 2}});
    ASSERT_NE(w.facing, -1) << "no room for the way beside the companion";
    const auto distance_to_mira = [&](const battle::unit::unit_t& unit) {
        const math::point_t offset = unit.position() - mira()->position();
        return std::max(std::abs(offset.x), std::abs(offset.y));
    };

    const auto moth = unit_beside(wary_moth, w.way + w.way + w.side);
    ASSERT_TRUE(moth);
    ASSERT_EQ(distance_to_mira(*moth), 2);
    const auto uses = npc_turn({moth}, w.facing);
    shot("wary_foe");
    EXPECT_THAT(uses[0], ElementsAre()) << log_text();
    EXPECT_EQ(distance_to_mira(*moth), 3) << log_text();
}

// A foe alone in a room wanders it a step at a time, and once its wandering is spent it makes for one of the room's
// ways out: the twin moth, which wanders one step before that, has a way out of its room for its goal after its second
// turn there, and comes a step nearer to it in that turn.
TEST_F(ProvingFoeChoice, AFoeAloneInARoomMakesForAWayOutOnceItsWanderingIsSpent) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const stratum::stratum_t& floor = *scene().floor();
    const std::int32_t miras_room = floor.floor_cell_index(mira()->position());
    std::optional<math::point_t> middle;
    std::int32_t room = -1;
    for (std::int32_t r = 0; r < floor.room_count() && !middle; ++r) {
        const math::rect_t bounds = floor.room_bounds(r);
        if (r != miras_room && !floor.room_exits(r).empty() && bounds.right - bounds.left >= 5 &&
            bounds.bottom - bounds.top >= 5) {
            middle = math::point_t{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
            room = r;
        }
    }
    ASSERT_TRUE(middle) << "a second room of five cells square";
    clear_cell(*middle);
    const auto moth = add_unit_at(twin_moth, *middle);
    ASSERT_TRUE(moth);
    const auto distance = [&](math::point_t at, std::int32_t cell) {
        return std::max(std::abs(at.x - cell % floor.width()), std::abs(at.y - cell / floor.width()));
    };

    (void)npc_turn({moth});
    const math::point_t before = moth->position();
    (void)npc_turn({moth});
    shot("way_out");
    const std::int32_t goal = battle::logic::ai_of(*moth).wander_target;
    const auto& exits = floor.room_exits(room);
    ASSERT_TRUE(std::ranges::find(exits, goal) != exits.end()) << goal;
    EXPECT_EQ(distance(moth->position(), goal), distance(before, goal) - 1) << log_text();
}

} // namespace
} // namespace test
