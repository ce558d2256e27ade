#include "bindings/families.h"
#include "script/support/script_test_base.h"
#include "store/items/item.h"
#include "store/party/players.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/party_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using namespace test::party;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int32_t sword = 0x02000001;

class PartyFunctions : public test::script_test_t {
protected:
    PartyFunctions() : script_test_t({bindings::bind_party, bindings::bind_valets, bindings::bind_valet_lists}) {
        put_world(store.data, {{.id = sword, .kind = info::unit_kind_t::weapon}});
        scripts.eval("slime, dragon, summoned = 100, 200, 300");
    }
    // Tests put lambdas into the hooks that refer to their own local variables, so the hooks must
    // be emptied before the next test.
    ~PartyFunctions() override { party_hooks() = {}; }

    test::fresh_store_t store;
};

TEST_F(PartyFunctions, GoRoundThePlayers) {
    // Players are entered as 7, 3, 9 but visited in the order 3, 7, 9, round and round. The active
    // player need not be among them: from 5 the next is 3. Once only 9 is left and active there is
    // nobody to go to, so the answer is 0 and 9 stays active.
    expect_results({
        {"BTL_NextActivePlayer(), BTL_PrevActivePlayer()", "0, 0"},
        {"BTL_EnterPlayer(0), BTL_EnterPlayer(7), BTL_EnterPlayer(3), BTL_EnterPlayer(9)", "false, true, true, true"},
        {"_BTL_SetActivePlayer(0), _BTL_SetActivePlayer(5), BTL_NextActivePlayer()", "false, true, 3"},
        {"BTL_PrevActivePlayer(), BTL_PrevActivePlayer(), BTL_NextActivePlayer(), BTL_NextActivePlayer()",
         "9, 7, 9, 3"},
        {"BTL_LeavePlayer(3), BTL_IsExistPlayer(3), BTL_PrevActivePlayer()", "true, false, 9"},
        {"BTL_LeavePlayer(7), BTL_NextActivePlayer(), BTL_GetActivePlayer()", "true, 0, 9"},
    });
}

TEST_F(PartyFunctions, LeaveTheLastWordToABattle) {
    std::vector<std::int32_t> announced;
    int refreshes = 0;
    party_hooks().floor_running = [] { return true; };
    party_hooks().boss_alive = [] { return true; };
    // Accepts a switch to the partner only. The refused switch to 10 must leave the active player
    // at 0 and must not be announced.
    party_hooks().switch_player = [](std::int32_t id) { return id == partner; };
    party_hooks().player_switched = [&](std::int32_t id) { announced.push_back(id); };
    party_hooks().mp_changed = [&] { ++refreshes; };
    // Lua cuts a call in the middle of a list to its first value, so BTL_AddValet shows only 100
    // here, and not its second result. BTL_OnChangeMP returns nothing and, standing last, adds
    // nothing to the line.
    expect_results({
        {"_BTL_SetActivePlayer(10), BTL_GetActivePlayer(), _BTL_SetActivePlayer(20)", "false, 0, true"},
        {"BTL_AddValet(slime), BTL_SetValetActive(slime, true), BTL_IsValetActive(slime)", "100, false, false"},
        {"BTL_IsBossAlive(), BTL_OnChangeMP(1)", "true"},
    });
    EXPECT_THAT(announced, ElementsAre(partner));
    EXPECT_EQ(refreshes, 1);

    // With a result recorded the boss no longer counts as alive, although the hook still answers
    // true.
    edit_result_table().result = 1;
    EXPECT_EQ(scripts.eval("BTL_IsBossAlive()"), "false");
}

TEST_F(PartyFunctions, SetThePlayersLevelAndGauges) {
    // The setters answer -1 for a fall, 0 for no change of level and a positive number for a rise.
    // Level 99 is cut to 11, and -5 exp to level 1 without touching the best level. Every 100 exp
    // make a level, so 250 is already level 3; setting level 3 then answers 0 and keeps the 250.
    expect_results({
        {"BTL_SetPlayerLevel(99), BTL_GetPlayerLevel(), BTL_GetPlayerExp()", "2, 11, 1000"},
        {"BTL_SetPlayerExp(-5), BTL_GetPlayerLevel(), BTL_GetPlayerBestLevel()", "-1, 1, 11"},
        {"BTL_SetPlayerExp(250), BTL_SetPlayerLevel(3), BTL_GetPlayerExp()", "1, 0, 250"},
        {"BTL_OnChangeMP(5), BTL_IsPlayerAlive()", "nil, false"},
    });
    set_ivalue(ivalue::max_mp, 6);
    // The gauge starts above the stored maximum of 6. A change of 0 leaves the 9 alone, while
    // adding 5 ends at 11 and not at 14.
    edit_status_data() = {.hp = 1, .mp = 9};
    EXPECT_EQ(scripts.eval("BTL_IsPlayerAlive(), BTL_OnChangeMP(0)"), "true");
    EXPECT_EQ(status_data().mp, 9);
    scripts.eval("BTL_OnChangeMP(5)");
    EXPECT_EQ(status_data().mp, 11);
}

TEST_F(PartyFunctions, KeepTheRoster) {
    // The second result tells whether the companion is new: it is false for a repeat, an unknown
    // number and a missing one. Adding 1234 puts 1230 and 1233 in the list as well, yet the count
    // goes up by only one, to 2.
    expect_results({
        {"BTL_AddValet(dragon)", "200, true"},
        {"BTL_AddValet(dragon, 'more')", "200, false"},
        {"BTL_AddValet(999)", "999, false"},
        {"BTL_AddValet()", "0, false"},
        {"BTL_AddValet(1234), BTL_GetValetCount(), BTL_GetValets()", "1234, 2, {200,1230,1233,1234}"},
        {"BTL_GetValets(dragon), BTL_GetValets(slime)", "{200}, {}"},
        {"BTL_SetValetActive(slime, true), BTL_IsValetActive(slime)", "false, false"},
        {"BTL_SetValetActive(dragon, true), BTL_IsValetActive(dragon), _BTL_IsValetAlive(dragon)", "true, true, true"},
        {"BTL_SetValetActive(1230, true), BTL_SetValetActive(1230, false), BTL_IsValetActive(1230)",
         "true, true, false"},
        {"BTL_GetValetMinLevel(dragon), BTL_GetValetMinLevel(0x02000001), _BTL_GetValetMaxLevel(0)", "5, 0, 10"},
        {"_BTL_IsActiveYouriki(0), _BTL_IsActiveYouriki(slime), _BTL_IsActiveYouriki(summoned)", "true, true, false"},
    });
    EXPECT_THAT(scripts.eval("BTL_GetValets({})"), testing::HasSubstr("number expected"));

    // At 0.5 the companion already counts as not alive. Erasing it must also take away its active
    // state and its status entry, which the last two checks look at.
    set_status_value(dragon, 0.5);
    EXPECT_EQ(scripts.eval("_BTL_IsValetAlive(dragon), BTL_EraseValet(0), BTL_EraseValet(dragon)"),
              "false, false, true");
    EXPECT_EQ(scripts.eval("BTL_IsValetExist(dragon), BTL_IsValetActive(dragon)"), "false, false");
    EXPECT_THAT(status_data().entries, IsEmpty());
}

TEST_F(PartyFunctions, RaiseACompanion) {
    set_ivalue(ivalue::money, 950);
    scripts.eval("BTL_AddValet(slime)");
    // A level spans 100 exp, so 630 is level 7 with 70 to go. Build-up costs are running totals:
    // 800, 1700, 2700. With 950 in hand two steps fail and one succeeds, and the totals left are
    // 1700 - 800 and 2700 - 800. Adding 2^31 - 1 exp must stop at the limit instead of
    // overflowing.
    expect_results({
        {"BTL_SetValetLevel(dragon, 3), BTL_GetValetExp(dragon), BTL_GetTenderExp(dragon)", "0, 0, 100"},
        {"BTL_SetValetExp(slime, 630), BTL_GetValetLevel(slime), BTL_GetRemainExp(slime)", "2, 7, 70"},
        {"BTL_AddValetExp(slime, -9999), BTL_GetValetExp(slime)", "-1, 0"},
        {"BTL_GetBuildUpCost(slime), BTL_GetBuildUpCost(slime, 1), BTL_GetBuildUpCost()", "{800,1700,2700}, {800}, {}"},
        {"BTL_BuildUpValet(slime, 2), BTL_BuildUpValet(slime, 1), BTL_GetBuildUpCost(slime)", "0, 2, {900,1900}"},
        {"BTL_SetValetLevel(slime, 2), BTL_CheckYouriki()", "1, false"},
        {"BTL_AddValetExp(slime, 2^31 - 1), BTL_GetRemainExp(slime), BTL_CheckYouriki()", "2, 0, true"},
    });
    edit_dvalet_table().at(slime).level.level = 12;
    EXPECT_EQ(scripts.eval("BTL_GetTenderExp(slime)"), "0");
}

TEST_F(PartyFunctions, ShareOutYoukon) {
    scripts.eval("BTL_AddValet(slime)");
    // The limit is 999, so after 40 a huge addition gives only 959, and -3 stops at 0. Slot 1
    // holds at most 30 and slot 4 stands for the sum, at most 50: with 20 and 20 in place, asking
    // for 30 in slot 3 gives 10. A point costs 3, so raising slot 1 from 20 to its limit costs 30,
    // and lowering it costs nothing.
    expect_results({
        {"BTL_SetYoukon(40), BTL_AddYoukon(2^31 - 1), BTL_GetYoukonLimit(), BTL_SetYoukon(-3), BTL_GetYoukon()",
         "40, 959, 999, -999, 0"},
        {"BTL_SetValetYoukon(slime, 1, 20), BTL_AddValetYoukon(slime, 2, 20)", "20, 20"},
        {"_BTL_GetValetYoukonLimit(slime, 1), _BTL_GetValetYoukonLimit(slime, 4)", "30, 50"},
        {"BTL_ComputeSetYoukonCost(slime, 1, 99), BTL_ComputeSetYoukonCost(slime, 1, 5)", "30, 0"},
        {"BTL_ComputeAddYoukonCost(slime, 2, 4), BTL_ComputeAddYoukonCost(dragon, 2, 4)", "12, 0"},
        {"BTL_SetValetYoukon(slime, 3, 30), BTL_AddValetYoukon(slime, 1, -25), _BTL_GetValetYoukon(slime, 4)",
         "10, -20, 30"},
    });
    // Slots run from 1 to 4. Numbers on either side of that range, and one far beyond it, must
    // answer 0 and change nothing.
    for (const char* index : {"0", "5", "-1", "1e9"}) {
        scripts.eval(std::string("i = ") + index);
        expect_results({
            {"BTL_SetValetYoukon(slime, i, 5), BTL_AddValetYoukon(slime, i, 5), _BTL_GetValetYoukon(slime, i)",
             "0, 0, 0"},
            {"_BTL_GetValetYoukonLimit(slime, i), BTL_ComputeAddYoukonCost(slime, i, 5)", "0, 0"},
        });
    }
    // The sum in slot 4 can be read but neither set nor priced. The slots themselves end at 0, 20
    // and 10.
    EXPECT_EQ(scripts.eval("BTL_SetValetYoukon(slime, 4, 5), BTL_ComputeSetYoukonCost(slime, 4, 50)"), "0, 0");
    EXPECT_EQ(dvalet_table().at(slime), (valet_record_t{slime, {0, 0, 20, 10}}));
}

TEST_F(PartyFunctions, SetYourikiAndQuoteRanks) {
    set_ivalue(ivalue::money, 300);
    // The Try functions only quote: their second to fourth results are the rank after limits, the
    // points it needs at 10 a rank, and the money for the steps still to climb. Rank 9 is cut to 2
    // and quoted at 300 from rank 0, since the quote before it changed nothing. At rank 2 the same
    // rank costs 0, and so does going down to 1.
    expect_results({
        {"BTL_GetValetYourikiLimit(), BTL_SetValetYouriki(0, 5), BTL_SetValetYouriki(dragon, 99)", "30, 0, 30"},
        {"BTL_AddValetYouriki(dragon, -10), BTL_GetValetYouriki(dragon)", "-10, 20"},
        {"BTL_GetValetYourikiRankLimit(slime), BTL_GetValetYourikiRankLimit(dragon), BTL_GetValetYourikiRankLimit(20)",
         "3, 2, 0"},
        {"BTL_GetValetYourikiRankSkill(slime, 2) == 0x10000102, BTL_GetValetYourikiRankSkill(slime, 3)", "true, 0"},
        {"BTL_TryAddValetYourikiRank(dragon)", "1, 1, 10, 100"},
        {"BTL_TrySetValetYourikiRank(dragon, 9)", "-1, 2, 20, 300"},
        {"BTL_TrySetValetYourikiRank(slime, 1)", "0, 1, 10, 100"},
        {"BTL_TrySetValetYourikiRank()", "0, 0, 0, 0"},
        {"BTL_SetValetYourikiRank(dragon, 9), BTL_GetValetYourikiRank(dragon)", "2, 2"},
        {"BTL_TrySetValetYourikiRank(dragon, 2)", "0, 2, 20, 0"},
        {"BTL_TryAddValetYourikiRank(dragon, -1)", "1, 1, 10, 0"},
        {"BTL_AddValetYourikiRank(dragon, -5)", "-2"},
    });
    // Going down by 5 from rank 2 ends at 0, and a rank of 0 keeps no row in the table.
    EXPECT_THAT(ryriki_table(), IsEmpty());
}

TEST_F(PartyFunctions, SetShortcuts) {
    // Slots run from 0 to 9, and player 5 is refused. Weapon 0x02000002 is refused too, as the
    // world holds only the sword.
    expect_results({
        {"_BTL_SetShortcut(0, 0, 0x10000001, 7), _BTL_SetShortcut(10, 0, 0, 3)", "true, true"},
        {"_BTL_SetShortcut(10, 9, 0x02000001, 7), _BTL_SetShortcut(20, 9, slime, 7)", "true, true"},
        {"_BTL_SetShortcut(5, 1, 1, 0), _BTL_SetShortcut(0, 10, 1, 0), _BTL_SetShortcut(0, -1, 1, 0)",
         "false, false, false"},
        {"_BTL_SetShortcut(0, 1, 0x02000002, 0), _BTL_SetShortcut(0, 1, 0x13000001, 0)", "false, false"},
    });
    shortcut_rows_t expected{};
    // Rows 0 and 1 belong to players 10 and 20. The last argument is kept for 0x10000001 but
    // stored as 0 for the sword and the companion. Slot 0 of row 0 is empty, because the call for
    // player 10 gave the number 0.
    expected[0][9] = {sword, 0};
    expected[1][0] = {0x10000001, 7};
    expected[1][9] = {slime, 0};
    EXPECT_EQ(shortcut_table(), expected);
}

TEST_F(PartyFunctions, StartAnExpeditionAtLevelOneOrAtTheBest) {
    // 350 exp make level 4, which must survive the reset as the best level while the current one
    // goes back to 1.
    scripts.eval("BTL_SetPlayerExp(350) BTL_AddValet(dragon) BTL_AddValet(summoned) BTL_SetValetActive(dragon, true)");
    edit_status_data().hp = 3;
    // Resetting with true starts the player at level 1, drops the summoned companion and leaves
    // the dragon inactive with 0 exp. Resetting with false brings back the 350 exp and puts the
    // dragon at level 5.
    expect_results({
        {"_BTL_ResetStatus(true), BTL_GetPlayerLevel(), BTL_GetValetExp(dragon), BTL_GetValets()", "true, 1, 0, {200}"},
        {"BTL_IsValetActive(dragon), BTL_SetValetExp(dragon, 20), BTL_GetPlayerBestLevel()", "false, 0, 4"},
        {"_BTL_ResetStatus(false), BTL_GetPlayerExp(), BTL_GetPlayerLevel(), BTL_GetValetLevel(dragon)",
         "true, 350, 4, 5"},
    });
    // The hp of 3 had created a status record, and the reset must remove it.
    EXPECT_FALSE(has_status_record());
}

TEST_F(PartyFunctions, CleanTheBagAndDrawANewDungeon) {
    const auto piece = [](std::int32_t owner, identification_t known, bool cursed) {
        item_record_t item = make_item_view(*info::find_unitinf(sword), known);
        item.owner = owner;
        item.set(item_flag::cursed, cursed);
        return item;
    };
    using enum identification_t;
    // Only the hero exists, so the partner's piece has an owner who is not there. After the reset
    // it belongs to nobody, while the hero's piece keeps its owner; both are identified and free
    // of the curse.
    edit_exist_table() = {hero};
    edit_item_list(item_container_t::items).records = {piece(hero, unidentified, true),
                                                       piece(partner, undecided, false)};
    edit_dungeon_data().item_kinds[sword].revealed = true;
    const std::int32_t counter = store_change_counter();

    EXPECT_EQ(scripts.eval("BTL_ResetItem()"), "true");
    EXPECT_THAT(item_list(item_container_t::items).records,
                ElementsAre(piece(hero, identified, false), piece(0, identified, false)));
    EXPECT_THAT(dungeon_data().item_kinds, IsEmpty());
    EXPECT_NE(store_change_counter(), counter);

    // A copy, not a reference, so that the engines from before the reset can still be compared
    // with the new ones.
    const dungeon_data_t old = dungeon_data();
    keyed_engines()[1] = {};
    EXPECT_EQ(scripts.eval("BTL_ResetGameData()"), "true");
    EXPECT_NE(dungeon_data().engines, old.engines);
    EXPECT_THAT(keyed_engines(), IsEmpty());
}

TEST_F(PartyFunctions, SetUpAStateForTesting) {
    // Gives the slime 8 and the partner 9 on top of their base values, so the results below show
    // that these bonuses are counted.
    store.data.put_table(info::passive_table, {effect(slime, 1, 0, 8), effect(partner, 1, 0, 9)});
    const auto gauges = [] {
        return std::tuple(status_data().hp, status_data().mp, status_data().dp, status_data().tp);
    };

    // The slime reaches level 2 with a maximum of 112 + 8, and the last argument of 0.25 leaves it
    // a quarter, 30. Level 3 gives the player 200 exp.
    scripts.eval("BTL_AddValet(slime) _BTL_TestStatus(3, 0.5, 4, 1.5, 0, 0, 6, 2, 0.25)");
    EXPECT_EQ(gauges(), std::tuple(62.5, 4, 1.5f, 6));
    EXPECT_EQ(status_entry(slime), (112 + 8) / 4);
    EXPECT_EQ(scripts.eval("BTL_GetPlayerExp(), BTL_GetValetLevel(slime)"), "200, 2");

    // With the partner active the maximum is 112 + 9; half of it plus 0.5 makes 61. Here 2.5 is
    // stored as 2, while the first function kept 1.5 as it was.
    scripts.eval("_BTL_SetActivePlayer(20) _BTL_TestStatus2(2, 0.5, 7, 2.5, 8, 0, 0, 0, 0)");
    EXPECT_EQ(gauges(), std::tuple((112 + 9) * 0.5 + 0.5, 7, 2.f, 8));
    // A share of 1 is stored as the special value full_hp and not as a computed number.
    scripts.eval("_BTL_TestStatus2(2, 1, 0, 0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(status_data().hp, full_hp);
}

} // namespace
} // namespace velmora::data
