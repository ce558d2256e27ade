/*
 * Checks the messages that pass between the battle and the rest of the game: pop-ups, log lines,
 * the MP gauge, the reveal at floor start, and the questions put to the scenario scripts. A facade
 * that keeps notes stands in for the stage, and the notification hooks write into the fixture, so
 * a test acts on the battle and then reads what was recorded. Log lines are read after the stage
 * has been drained. Tests that link the party hooks unlink them by hand before they end.
 */
#include "battle/support/setup_fixture.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/floor_makers.h"
#include "battle/system/notifications.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "foundation/support/game_files.h"
#include "script/support/script_fixture.h"
#include "store/party/players.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps the log lines and the MP gauge's values.
class noting_facade_t : public test::act_facade_t {
public:
    // Notes the text and still returns the base's node, so the stage runs on as it would without
    // the notes.
    node_ptr push_log(std::uint64_t serial, const std::u16string& text) override {
        lines.push_back(text);
        return act_facade_t::push_log(serial, text);
    }
    node_ptr update_mp(std::int32_t current, std::int32_t maximum) override {
        gauges.emplace_back(current, maximum);
        return act_facade_t::update_mp(current, maximum);
    }

    std::vector<std::u16string> lines;
    std::vector<std::pair<std::int32_t, std::int32_t>> gauges;
};

class Notifications : public test::setup_fixture_t {
protected:
    Notifications() {
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<noting_facade_t>(); };
        // Group 1 is keyed by skill id in decimal: 268435457 is 0x10000001 and 268435458 is
        // 0x10000002, the two ids in the summon test. Group 2 holds the message texts.
        store.data.put_document(
            u"btText",
            R"({"1": {"268435457": "Blaze", "268435458": "Frost"}, "2": {"211": "Found <item>.", "212": "A youkon.", "213": "Youkon: ", "240": "<skill> can be summoned."}})");
        notification_hooks() = {};
        // Both pop-up hooks append to the same list, so a test also sees the order in which the
        // two kinds appeared.
        notification_hooks().popup_kotodama = [this](system_t&, std::int32_t id, math::point_t cell) {
            popups.emplace_back(id, cell);
        };
        notification_hooks().popup_youkon = [this](system_t&, std::int32_t count, math::point_t cell) {
            popups.emplace_back(count, cell);
        };
        notification_hooks().reveal_units = [this](system_t&, std::shared_ptr<const std::set<gameid::UNIT_ID>> ids) {
            revealed = *ids;
        };
    }
    // The hooks hold a pointer to this fixture, so they must be gone before it is.
    ~Notifications() override { notification_hooks() = {}; }

    // A failed ASSERT leaves only this helper, not the test that called it. The player stands at
    // {5, 6}, the cell the pop-up test expects.
    void with_player() {
        start_battle();
        data::edit_exist_table() = {hero};
        ASSERT_TRUE(set_player(*system, hero, {5, 6}, 4, true).made);
    }
    // The cast is unchecked. It holds because the constructor installs the noting factory before a
    // test calls start_battle; call it only after that.
    noting_facade_t& notes() { return static_cast<noting_facade_t&>(system->facade()); }

    std::vector<std::pair<std::int32_t, math::point_t>> popups;
    std::set<gameid::UNIT_ID> revealed;
};

TEST(KotodamaIds, NameTheFamilyAndTheSlot) {
    // A code is 0x08000000, plus the slot times 0x100000, plus the unit's id with its last decimal
    // digit set to 0: 1234 in slot 2 gives 1230 and 0x200000. Unit 0 or slot 0 gives 0, meaning no
    // code. In the last row the id keeps 9 and the slot keeps 1; the family comes out as 0, yet
    // there is still a code.
    const std::array<std::array<std::int32_t, 3>, 5> cases{{
        {1234, 2, 0x08200000 | 1230},
        {125, 3, 0x08000000 | 0x300000 | 120},
        {0, 2, 0},
        {1234, 0, 0},
        // Only the slot's low bits and the id's low 24 bits count.
        {0x7F000009, 0x11, 0x08100000},
    }};
    for (const auto& [unit, slot, code] : cases) {
        EXPECT_EQ(kotodama_id(unit, slot), code) << unit << " " << slot;
    }
}

TEST_F(Notifications, PopUpAtThePlayerAndLogOnlyWhenAsked) {
    with_player();
    popup_kotodama(*system, kotodama_id(1234, 2), false);
    popup_youkon(*system, 1, true);
    popup_youkon(*system, 3, true);
    // A count of 0 still pops up but writes no log line, whereas the kotodama code 0 below does
    // not even pop up. Five calls therefore leave four pop-ups.
    popup_youkon(*system, 0, true);
    popup_kotodama(*system, 0, true);
    EXPECT_THAT(popups,
                ElementsAre(std::pair{0x08200000 | 1230, math::point_t{5, 6}}, std::pair{1, math::point_t{5, 6}},
                            std::pair{3, math::point_t{5, 6}}, std::pair{0, math::point_t{5, 6}}));
    ASSERT_TRUE(notes().drain());
    // One youkon has a text of its own. For more, the number is added to the prefix, and the
    // colour marks around it come from the code, not from the text table.
    EXPECT_THAT(notes().lines, ElementsAre(u"A youkon.", u"Youkon: [ffff40]3[]"));
}

TEST_F(Notifications, AnnounceOnlyTheSummonsThatJoinedTheView) {
    with_player();
    std::vector<std::int32_t> view{0x10000001};
    setup_hooks().deviltry_view = [&](system_t&) { return view; };
    // The view grows only when the change is reported, so the announcement has to compare the view
    // before and after this call. Blaze was there before and stays unmentioned.
    setup_hooks().deviltry_changed = [&] { view.push_back(0x10000002); };
    announce_added_summons(*system);
    // These hooks refer to locals of this test, and the class's own destructor does not clear
    // them.
    setup_hooks() = {};
    ASSERT_TRUE(notes().drain());
    EXPECT_THAT(notes().lines, ElementsAre(u"[ff80ff]Frost[] can be summoned."));
}

TEST_F(Notifications, ShowTheMpWithinItsLimit) {
    with_player();
    data::set_ivalue(data::ivalue::max_mp, 5);
    data::edit_status_data().mp = 9;
    on_change_mp(*system);
    // The gauge is updated during the call itself, so no drain is needed. Both the value and the
    // limit read 5, although 9 is stored.
    EXPECT_THAT(notes().gauges, ElementsAre(std::pair{5, 5}));
}

TEST_F(Notifications, GainMpAboveTheLimitWithoutOverflowingAndShowIt) {
    with_player();
    connect_battle_notifications();
    data::set_ivalue(data::ivalue::max_mp, 5);
    data::edit_status_data().mp = 9;
    // The stored 9 is first cut to the limit of 5 and then gains 2, which gives 7: a gain may go
    // past the limit. A gain of 0 leaves that 7 alone and does not cut it back.
    data::gain_mp(2);
    EXPECT_EQ(data::status_data().mp, 7);
    data::gain_mp(0);
    EXPECT_EQ(data::status_data().mp, 7);
    data::set_ivalue(data::ivalue::max_mp, std::numeric_limits<std::int32_t>::max());
    data::edit_status_data().mp = std::numeric_limits<std::int32_t>::max() - 1;
    // One below the largest value plus 5 would overflow, so the sum stops at the largest value.
    data::gain_mp(5);
    EXPECT_EQ(data::status_data().mp, std::numeric_limits<std::int32_t>::max());
    // Three gains, three gauge updates: the gain of 0 refreshes the gauge too. That is entry 1,
    // which shows 5 of 5 while 7 is stored.
    EXPECT_EQ(notes().gauges.size(), 3u);
    EXPECT_EQ(notes().gauges[1], std::pair(5, 5));
    data::party_hooks() = {};
    unit::unit_hooks().stage_rank = {};
}

// The party asks the battle whether a floor is being played and whether a boss still stands on it.
TEST_F(Notifications, TellWhetherAFloorRunsAndABossStillStands) {
    connect_battle_notifications();
    // Asked before there is a battle at all: the hooks must answer false and not rely on a current
    // system.
    EXPECT_FALSE(data::party_hooks().floor_running());
    EXPECT_FALSE(data::party_hooks().boss_alive());
    start_battle();
    // A battle alone is not a running floor; that takes the run from make_main.
    EXPECT_FALSE(data::party_hooks().floor_running());
    const auto run = make_main(*system);
    EXPECT_TRUE(data::party_hooks().floor_running());
    const auto boss = make_enemy(*system, {.record = info::find_unitinf(ogre), .position = {3, 3}}).object;
    const auto minion = make_enemy(*system, {.record = info::find_unitinf(slime), .position = {6, 3}}).object;
    ASSERT_TRUE(boss && minion);
    EXPECT_FALSE(data::party_hooks().boss_alive());
    // The type bit makes the boss, not the unit's record, and it is read at each question.
    boss->type |= unit::type_bit::boss;
    EXPECT_TRUE(data::party_hooks().boss_alive());
    // Below one hit point a boss counts as fallen.
    boss->set_hp(0.5, false, boss->max_hp());
    EXPECT_FALSE(data::party_hooks().boss_alive());
    data::party_hooks() = {};
    unit::unit_hooks().stage_rank = {};
}

TEST_F(Notifications, RevealWhatTheFloorStartWordNames) {
    info::difficultyinf_t rules;
    // Byte 1 of the flags becomes bits 8 to 15 of the word, so 0x0F is expected as 0x0F00. The
    // table has to be stored before the battle starts.
    rules.flags.bytes[1] = 0x0F;
    store.data.put_table(info::difficulty_table, {rules});
    start_battle();
    const auto enemy = make_enemy(*system, {.record = info::find_unitinf(slime), .position = {3, 3}}).object;
    const auto trap = make_floor_object(*system, info::find_unitinf(pit), {4, 4}, 0, 0, nullptr, 0);
    ASSERT_TRUE(enemy && trap);
    // The enemy and the trap must already stand on the floor, because the ids to reveal are
    // gathered during this call.
    on_initialized_floor(*system);
    EXPECT_EQ(data::dungeon_data().floor_start_word, 0x0F00u);
    // The trap is of neither kind that is revealed; the enemy is.
    EXPECT_THAT(revealed, ElementsAre(enemy->id()));
}

TEST_F(Notifications, AskTheScenarioForTheStageRankOnce) {
    test::game_files_t files;
    test::scripts_t scripts(files);
    start_battle();
    system->floor_context.record = info::find_floorinf(first_floor);
    struct rank_case_t {
        const char* answer;
        std::int32_t rank;
    };
    // Zero, a negative number, text and nil all fall back to rank 1. The last case shows that the
    // script is given the stage's number, since its answer is computed from it.
    const rank_case_t cases[] = {{"0", 1}, {"-3", 1}, {"'high'", 1}, {"nil", 1}, {"7", 7}, {"stage / 100000000", 6}};
    for (const rank_case_t& c : cases) {
        scripts.eval(std::string("function BTL_GetStageRank(stage) return ") + c.answer + " end");
        // A rank of 0 means not asked yet. Without this reset each later case would get the rank
        // remembered from the first.
        system->stage_rank = 0;
        EXPECT_EQ(stage_rank(*system), c.rank) << c.answer;
    }
    scripts.eval("function BTL_GetStageRank() return 9 end");
    // The script would now say 9, but the 6 from the last case is remembered and the script is not
    // asked again.
    EXPECT_EQ(stage_rank(*system), 6);
    // A scenario without the function gives the lowest rank.
    scripts.eval("BTL_GetStageRank = nil");
    system->stage_rank = 0;
    EXPECT_EQ(stage_rank(*system), 1);
}

TEST_F(Notifications, TakeTheOpenedKotodamaSlotFromTheScenario) {
    test::game_files_t files;
    test::scripts_t scripts(files);
    scripts.eval("function BTL_GetOpenedKotodama(family) return family == 1230 and 1 or 0 end");
    // The slot is the script's answer plus one: 1 gives slot 2 and 0 gives slot 1. An answer of 2
    // gives no slot.
    EXPECT_EQ(opened_kotodama_slot(1230), 2);
    EXPECT_EQ(opened_kotodama_slot(1240), 1);
    scripts.eval("function BTL_GetOpenedKotodama() return 2 end");
    EXPECT_FALSE(opened_kotodama_slot(1230));
}

} // namespace
} // namespace velmora::battle
