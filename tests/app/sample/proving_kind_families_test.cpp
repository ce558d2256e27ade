// How a foe weighs a skill of a summoning, bomb-throwing or item kind against its plain bite: each of these skills
// has a line that the npcs judge, and the foe uses it only while its kind's own test finds it worth it on the
// running floor: while few of its bombs or its kin stand about, while Mira carries something to shake out, knows
// something to forget, or wears something to hex.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// Every one of these foes has its kind's skill first and the plain bite second.
constexpr gameid::SKILL_ID bite = 0x10000001;
constexpr std::int32_t pot_rat = 500, caller_rat = 501, shaker_rat = 502, muddle_rat = 503, hex_rat = 504,
                       last_squeak_rat = 505, sniffing_rat = 508, wary_rat = 509;
constexpr gameid::SKILL_ID pot_toss = 0x10001400, rat_call = 0x10001401, bag_shake = 0x10001402, muddle = 0x10001403,
                           hex = 0x10001404, last_squeak = 0x10001405, lasting_sniff = 0x1000140D;
/// The wary rat's first skill, a plain heavy blow, which its race's passive holds back while more than half of the rat
/// stands.
constexpr gameid::SKILL_ID heavy_blow = 0x10000003;
/// The pots that the pot toss throws, and an item that is not known from the start, so that it can be forgotten.
constexpr std::int32_t ember_pot = 130;
constexpr std::int32_t pot = 0x02000006;
constexpr std::int32_t fox_bell = 0x05000001;
/// Mira's snatch of thirty coins, and what a foe carries when nothing has taken from it yet.
constexpr gameid::SKILL_ID coin_snatch = 0x10000329;
constexpr std::int32_t carried_coins = 30;
constexpr std::int32_t north = 0, south = 4;

using bag_t = std::vector<data::item_record_t>;

bag_t& bag() {
    return data::edit_item_list(data::item_container_t::items).records;
}

const data::item_record_t* carried(std::int32_t id) {
    const auto& records = data::item_list(data::item_container_t::items).records;
    const auto found = std::ranges::find(records, id, &data::item_record_t::id);
    return found == records.end() ? nullptr : &*found;
}

/// One foe below Mira: what holds before each of its two turns, and which skill it uses in each.
struct foe_case_t {
    const char* what;
    std::int32_t race;
    std::function<void()> before_first;
    gameid::SKILL_ID first;
    std::function<void()> before_second;
    gameid::SKILL_ID second;
    std::function<void()> after;
    /// How the script puts the foe on the floor.
    std::int32_t flags = 0;
};

class ProvingKindFamilies : public cellars_fixture_t {
protected:
    ProvingKindFamilies() : cellars_fixture_t("kind_families", ground_t::proving) {}

    /// The skills that the foe used in the npc phase after a swing of Mira's at the empty cell above her.
    std::vector<std::int32_t> used_in_a_turn(const std::shared_ptr<battle::unit::unit_t>& foe) {
        battle::logic::ai_of(*foe).ids_enabled = true;
        foe->dir = north;
        return npc_turn({foe}, north)[0];
    }

    /// The living units of the foes' side, and the units of a race.
    static std::size_t foes() {
        return static_cast<std::size_t>(std::ranges::count_if(scene().units(), [](const auto& entry) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(entry.second.get());
            return unit != nullptr && (unit->type & 0xffu) == 0 && !unit->is_inanimate() && unit->hp() >= 1;
        }));
    }

    static std::size_t units_of(std::int32_t race) {
        return static_cast<std::size_t>(std::ranges::count_if(scene().units(), [race](const auto& e) {
            return e.second->record() != nullptr && e.second->record()->id == race;
        }));
    }
};

// The pot rat throws its pots while none lie about, and bites once two do. The caller rat calls two rats while it
// stands alone, and bites once three of them stand on the floor. The shaker rat bites while Mira carries nothing
// and shakes her bag out once it holds a loaf; the muddle rat bites while she knows nothing she carries and muddles
// the pot she has come to know; the hex rat bites while she wears nothing and hexes the bell she puts on. The last
// squeak rat bites while it is hale, and calls two foes of the floor once it is nearly felled. The sniffing rat
// sniffs the floor out while its foes are not yet in sight for good, and bites once they are. The wary rat, a key
// enemy whose heavy blow has no kind's test, bites while it is hale and strikes its heavy blow once half of it is
// gone.
TEST_F(ProvingKindFamilies, AFoeUsesItsKindOnlyWhileItsTestFindsItWorthIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const auto nothing = [] {};
    const auto empty_bag = [] { bag().clear(); };
    const std::vector<foe_case_t> cases{
        {"the pots", pot_rat, [] { ASSERT_EQ(units_of(ember_pot), 0u); }, pot_toss,
         [] { ASSERT_EQ(units_of(ember_pot), 2u) << "two pots were thrown\n"
                                                 << log_text(); }, bite, nothing},
        {"the call", caller_rat, [] { ASSERT_EQ(foes(), 1u); }, rat_call,
         [] { ASSERT_EQ(foes(), 3u) << "two rats came\n"
                                    << log_text(); }, bite, nothing},
        {"the shake", shaker_rat, empty_bag, bite,
         [] {
             bag().push_back({.id = cellars_fixture_t::bread, .info = info::find_unitinf(cellars_fixture_t::bread)});
         },
         bag_shake, [] { EXPECT_EQ(carried(cellars_fixture_t::bread), nullptr) << "the loaf was shaken out"; }},
        {"the muddle", muddle_rat, empty_bag, bite,
         [] {
             data::item_record_t known{.id = pot, .info = info::find_unitinf(pot), .stack = 1};
             known.set(data::item_flag::identified);
             bag().push_back(known);
         },
         muddle,
         [] {
             const data::item_record_t* forgotten = carried(pot);
             ASSERT_TRUE(forgotten);
             EXPECT_FALSE(forgotten->has(data::item_flag::identified)) << "Mira no longer knows the pot";
         }},
        {"the hex", hex_rat, empty_bag, bite, [this] { ASSERT_NO_FATAL_FAILURE(put_on(fox_bell)); }, hex,
         [] {
             const data::item_record_t* bell = carried(fox_bell);
             ASSERT_TRUE(bell);
             EXPECT_TRUE(bell->is_cursed()) << "the bell that Mira wears is hexed";
         }},
        {"the last squeak", last_squeak_rat, nothing, bite,
         [] {
             const auto foe = find_race(last_squeak_rat);
             ASSERT_TRUE(foe);
             foe->set_hp(foe->max_hp() / 4, true);
         },
         last_squeak, [] { EXPECT_EQ(foes(), 3u) << "two foes came to its call\n"
                                                 << log_text(); }},
        {"the lasting sniff", sniffing_rat, [] { ASSERT_EQ(scene().global_state().flag_words[1] & 2u, 0u); },
         lasting_sniff,
         [] { ASSERT_NE(scene().global_state().flag_words[1] & 2u, 0u) << "the floor's foes stay in sight for good"; },
         bite, nothing},
        {"the held-back blow", wary_rat, nothing, bite,
         [] {
             const auto foe = find_race(wary_rat);
             ASSERT_TRUE(foe);
             foe->set_hp(foe->max_hp() / 4, true);
         },
         heavy_blow, nothing, key_enemy},
    };
    for (const foe_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto foe = add_unit_at(c.race, below, c.flags);
        ASSERT_TRUE(foe);
        // A foe may come up carrying something; nothing of it matters here.
        const gameid::SKILL_ID line = c.first == bite ? c.second : c.first;

        ASSERT_NO_FATAL_FAILURE(c.before_first());
        const auto first = used_in_a_turn(foe);
        EXPECT_THAT(first, Contains(c.first)) << log_text();
        if (c.first == bite) {
            EXPECT_THAT(first, Not(Contains(line))) << log_text();
        }
        ASSERT_EQ(foe->position(), below) << "the foe stays below Mira";
        ASSERT_NO_FATAL_FAILURE(c.before_second());
        const auto second = used_in_a_turn(foe);
        EXPECT_THAT(second, Contains(c.second)) << log_text();
        if (c.second == bite) {
            EXPECT_THAT(second, Not(Contains(line))) << log_text();
        }
        c.after();
        shot(std::to_string(c.race));
    }
}

// The wisp's snatch on the rat below it takes the thirty coins that such a rat carries into the party's purse; a
// second snatch finds the rat's purse empty and takes nothing more. Mira herself takes nothing from a foe.
TEST_F(ProvingKindFamilies, ACompanionsSnatchTakesWhatTheRatCarriesAndFindsItEmptyAfterwards) {
    constexpr std::int32_t wisp_race = 40;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto wisp = find_race(wisp_race);
    ASSERT_TRUE(wisp);
    const math::point_t below{wisp->rect.left, wisp->rect.top + 1};
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    foe->dir = north;
    data::set_ivalue(data::ivalue::money, 0);

    wisp->dir = south;
    EXPECT_TRUE(resolve_use(*wisp, coin_snatch));
    game->frames(120);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), carried_coins) << log_text();
    shot("snatched");

    wisp->dir = south;
    EXPECT_TRUE(resolve_use(*wisp, coin_snatch));
    game->frames(120);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), carried_coins) << "the rat has nothing left\n" << log_text();
}

// Mira's sapping blow asks first whether the rat has a level to lose: a rat at the lowest level is missed whole and
// takes no hurt from the blow either; once Mira's lift has raised it two levels, the blow saps one of them.
TEST_F(ProvingKindFamilies, ASappingBlowMissesAFoeThatHasNoLevelToLose) {
    constexpr gameid::SKILL_ID sapping_blow = 0x10001406, lift = 0x10000317;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    ASSERT_EQ(foe->level(), 1);
    const double hale = foe->hp();

    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), sapping_blow));
    game->frames(120);
    EXPECT_EQ(foe->level(), 1);
    EXPECT_EQ(foe->hp(), hale) << "the blow missed the rat\n" << log_text();
    EXPECT_THAT(log_text(), Not(testing::HasSubstr("Cellar Rat[] takes")));

    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), lift));
    game->frames(120);
    ASSERT_EQ(foe->level(), 3);
    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), sapping_blow));
    game->frames(120);
    EXPECT_EQ(foe->level(), 2) << log_text();
    shot("sapped");
}

// A rat that clings to Mira holds her fast: her stride takes her nowhere, and the log says why.
TEST_F(ProvingKindFamilies, MiraHeldFastByAClingingRatCannotStride) {
    constexpr gameid::SKILL_ID stride = 0x10001407;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto foe = cling_to_mira(rat);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->holding()) << log_text();

    const math::point_t here = mira()->position();
    EXPECT_TRUE(resolve_use(*mira(), stride));
    game->frames(120);
    EXPECT_EQ(mira()->position(), here);
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] is held fast and cannot use [ff80ff]Stride[]."));
    shot("held_fast");
}

// A foe that Mira's fleeting spell lends two turns on the floor fades away when they have run out: it leaves the
// floor and the log says so.
TEST_F(ProvingKindFamilies, AFoeLentAFewTurnsFadesAwayWhenTheyRunOut) {
    constexpr gameid::SKILL_ID fleeting_spell = 0x10001408;
    constexpr gameid::CONDITION_ID fleeting = 0x24000028;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), fleeting_spell));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(fleeting)) << log_text();

    const gameid::UNIT_ID id = foe->id();
    int turns = 0;
    for (; turns < 6 && scene().units().contains(id); ++turns) {
        foe->set_hp(foe->max_hp(), true);
        (void)npc_turn({foe}, north);
    }
    EXPECT_FALSE(scene().units().contains(id)) << "the foe left the floor\n" << log_text();
    EXPECT_LE(turns, 3);
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] fades away."));
    shot("faded");
}

// Mira's keen look asks first whether she carries anything to appraise: with nothing unknown in her bag it misses
// her whole, and the glow that comes with it stays away; with the unlabelled pot in the bag she knows the pot and
// glows.
TEST_F(ProvingKindFamilies, AKeenLookMissesWhileThereIsNothingToAppraise) {
    constexpr gameid::SKILL_ID keen_look = 0x10001409;
    constexpr gameid::CONDITION_ID glow = 0x24000400;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    bag().clear();
    EXPECT_TRUE(resolve_use(*mira(), keen_look));
    game->frames(120);
    EXPECT_FALSE(mira()->has_condition(glow)) << log_text();

    bag().push_back({.id = pot, .info = info::find_unitinf(pot), .stack = 1});
    EXPECT_TRUE(resolve_use(*mira(), keen_look));
    game->frames(120);
    const data::item_record_t* known = carried(pot);
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->has(data::item_flag::identified)) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Heather Honey[] is appraised."));
    EXPECT_TRUE(mira()->has_condition(glow)) << log_text();
    shot("keen_look");
}

// Mira's turnabout muddles the rat ahead: it forgets the cells it remembered walking and remembers the eight cells
// round where it stands in their place, from the one above it clockwise, but for those it had already walked.
TEST_F(ProvingKindFamilies, ATurnaboutTurnsTheFoesMemoryOfWhereItHasBeen) {
    constexpr gameid::SKILL_ID turnabout = 0x1000140A;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    const std::int32_t width = scene().floor()->width();
    const auto& walked = battle::logic::ai_of(*foe).cells;
    const std::vector<std::int32_t> before(walked.begin(), walked.end());
    std::vector<std::int32_t> round;
    for (const math::point_t step :
         {math::point_t{0, -1}, math::point_t{1, -1}, math::point_t{1, 0}, math::point_t{1, 1}, math::point_t{0, 1},
          math::point_t{-1, 1}, math::point_t{-1, 0}, math::point_t{-1, -1}}) {
        const std::int32_t cell = below.x + step.x + (below.y + step.y) * width;
        if (std::ranges::find(before, cell) == before.end()) {
            round.push_back(cell);
        }
    }

    mira()->dir = south;
    EXPECT_TRUE(resolve_use(*mira(), turnabout));
    game->frames(120);
    const auto& now = battle::logic::ai_of(*foe).cells;
    EXPECT_EQ(std::vector<std::int32_t>(now.begin(), now.end()), round);
}

// A foe whose kind's test finds Mira worth it wherever she stands uses its skill in its first turn: the shove rat
// pushes her two cells away, and the swap rat changes places with her.
TEST_F(ProvingKindFamilies, AFoeWhoseKindFindsMiraWorthItUsesItAtOnce) {
    constexpr std::int32_t shove_rat = 506, swap_rat = 507;
    constexpr gameid::SKILL_ID shove = 0x1000140B, swap = 0x1000140C;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    struct case_t {
        const char* what;
        std::int32_t race;
        gameid::SKILL_ID skill;
        std::function<math::point_t(math::point_t mira_was, math::point_t foe_was)> mira_lands;
    };
    const std::vector<case_t> cases{
        {"the shove", shove_rat, shove,
         [](math::point_t was, math::point_t) {
             return was + math::point_t{0, -2};
         }},
        {"the swap", swap_rat, swap, [](math::point_t, math::point_t foe_was) { return foe_was; }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const math::point_t was = mira()->position();
        for (const math::point_t step : {math::point_t{0, -1}, math::point_t{0, -2}}) {
            clear_cell(was + step);
        }
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto foe = add_unit_at(c.race, below);
        ASSERT_TRUE(foe);
        EXPECT_THAT(used_in_a_turn(foe), Contains(c.skill)) << log_text();
        EXPECT_EQ(mira()->position(), c.mira_lands(was, below)) << log_text();
        game->frames(30);
        const auto body = actor_of(*mira());
        ASSERT_TRUE(body);
        EXPECT_TRUE(stands_on(*body, mira()->position())) << "Mira's body is drawn where she now stands";
        EXPECT_FALSE(stands_on(*body, was)) << "no body of Mira's stays on the cell she left";
        EXPECT_TRUE(stands_on(*actor_of(*foe), foe->position())) << "the rat's body is drawn where it stands";
        shot(std::to_string(c.race));
    }
}

} // namespace
} // namespace test
