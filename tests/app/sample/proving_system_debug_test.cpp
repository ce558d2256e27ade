// The typed words on the proving ground, in a battle that its start script opens with the words on: typed with the
// Application key held, each word changes the floor and writes a line about the floor to the program's log; without
// the key only the level steps work, and only once a level word has switched them on.

#include "app/sample/cellars_fixture.h"
#include "battle/system/debug_commands.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "process/typed_text.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// The cellars' first floor.
constexpr std::int32_t cellar_floor = 1001;
/// The item that the "sweetfruit" word lays.
constexpr std::int32_t sweetfruit = 0x06000004;

/// The start script's own opening of the battle: the same, with the typed words on.
constexpr std::string_view words_on = R"(
local plain_initialize = _BTL_Initialize
function _BTL_Initialize(debug)
    return plain_initialize(true)
end
)";

/// The same, on a stage of the first rank, which a key foe asks for.
const std::string words_on_with_rank = std::string(words_on) + R"(
function BTL_GetStageRank(stage)
    return 1
end
)";

class ProvingSystemDebug : public cellars_fixture_t {
protected:
    ProvingSystemDebug() : cellars_fixture_t("system_debug", ground_t::proving) {}

    /// The word typed with the Application key held, and a few frames for it to act; the log written meanwhile.
    std::string command(std::string_view word) {
        game->hold("Application");
        game->type(word);
        game->frames(3);
        game->release("Application");
        game->frames(10);
        return log.take();
    }

    /// A key foe on the cell below Mira.
    std::shared_ptr<battle::unit::unit_t> key_foe_below() {
        const math::point_t below = south_of_mira();
        clear_cell(below);
        return add_unit_at(rat, below, key_enemy);
    }

    std::string typed(std::string_view word) {
        game->type(word);
        game->frames(10);
        return log.take();
    }
};

TEST_F(ProvingSystemDebug, WordsTypedWithTheApplicationKeyHeldChangeTheFloorAndSayWhichInTheLog) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
    static_cast<void>(log.take());
    const double full = mira()->max_hp();
    ASSERT_GT(full, 1.0);

    // Without the key a word is only text.
    EXPECT_THAT(typed("dying"), Not(HasSubstr("@DYING")));
    EXPECT_DOUBLE_EQ(mira()->hp(), full);

    // The gauge words each empty one gauge, and "cure" fills them all again.
    const std::string dying = command("dying");
    EXPECT_THAT(dying, HasSubstr("@DYING\tserial:1001 floor:"));
    EXPECT_THAT(dying, HasSubstr(" turn:pc"));
    EXPECT_DOUBLE_EQ(mira()->hp(), 1.0);
    EXPECT_THAT(command("flabby"), HasSubstr("@FLABBY"));
    EXPECT_EQ(battle::unit::player_mp(), 0);
    EXPECT_THAT(command("hungry"), HasSubstr("@HUNGRY"));
    EXPECT_EQ(battle::unit::player_tp(), 0);
    EXPECT_THAT(command("cure"), HasSubstr("@CURE"));
    EXPECT_DOUBLE_EQ(mira()->effective_hp(), full) << "the largest hit points, which she holds at her maximum";
    EXPECT_EQ(battle::unit::player_mp_capped(), battle::unit::player_max_mp());
    EXPECT_GT(battle::unit::player_tp_capped(), 0);

    battle::unit::player_set_deviltry(5.0f);
    EXPECT_THAT(command("denied"), HasSubstr("@DENIED"));
    EXPECT_EQ(battle::unit::player_deviltry(), 0.0f);
    // The MP maximum grows by two, and shrinks by two but not below 2: Mira's 1 goes to 3, and back only to 2.
    const std::int32_t max_mp = data::ivalue_at(data::ivalue::max_mp);
    ASSERT_EQ(max_mp, 1);
    EXPECT_THAT(command("spup"), HasSubstr("@SPUP"));
    EXPECT_EQ(data::ivalue_at(data::ivalue::max_mp), 3);
    EXPECT_THAT(command("spdn"), HasSubstr("@SPDN"));
    EXPECT_EQ(data::ivalue_at(data::ivalue::max_mp), 2);

    // The map and save switches flip, and say which way.
    EXPECT_THAT(command("rmap"), HasSubstr("@rmap on "));
    EXPECT_THAT(command("RMAP"), HasSubstr("@rmap off"));
    EXPECT_THAT(command("opm"), HasSubstr("@opm on "));
    EXPECT_THAT(command("opm"), HasSubstr("@opm off"));
    EXPECT_THAT(command("save"), HasSubstr("@SAVE on "));
    EXPECT_EQ(battle::save_override_word(), 1);
    EXPECT_THAT(command("save"), HasSubstr("@SAVE off"));
    EXPECT_EQ(battle::save_override_word(), 0);

    // A level word raises Mira by one, and from then on "uu" does without the key.
    const std::int32_t level = mira()->level();
    EXPECT_THAT(command("lvu"), HasSubstr("@LVU"));
    EXPECT_EQ(mira()->level(), level + 1);
    EXPECT_THAT(typed("uu"), HasSubstr("@UU"));
    EXPECT_EQ(mira()->level(), level + 2);
    EXPECT_THAT(typed("nn"), HasSubstr("@NN"));
    EXPECT_EQ(mira()->level(), level + 1);

    // The dump lists Mira with her cell, level and gauges.
    const std::string dump = command("log");
    EXPECT_THAT(dump, HasSubstr("@LOG"));
    EXPECT_THAT(dump, HasSubstr("-------------------------"));
    const math::point_t at = mira()->position();
    EXPECT_THAT(dump, HasSubstr(" Pos:(" + std::to_string(at.x) + "," + std::to_string(at.y) + ")"));
    EXPECT_THAT(dump, HasSubstr(" Lv:" + std::to_string(level + 1)));
    EXPECT_THAT(dump, HasSubstr(" MP:"));

    // "full" takes Mira to the highest level; the floor's drops and the passive refresh say what they did.
    EXPECT_THAT(command("full"), HasSubstr("@FULL"));
    EXPECT_GT(mira()->level(), level + 1);
    EXPECT_THAT(command("refresh"), HasSubstr("@REFRESH"));
    EXPECT_THAT(command("itm"), HasSubstr("@ITM"));
    EXPECT_THAT(command("trp"), HasSubstr("@TRP"));

    // A battle opened with the words on skips the player's entrance, and with it the HUD's panels: the screen shows
    // the floor and the debug band only.
    EXPECT_EQ(stage().cockpit().pc_drawer(), nullptr);
    EXPECT_EQ(stage().cockpit().mp_drawer(), nullptr);
    EXPECT_EQ(stage().cockpit().floor_drawer(), nullptr);

    // The scene's overlay, switched on by a word of its own, shows the floor run's lines: the pointer, the pointer's
    // cell and the turn counters.
    game->hold("Application");
    game->type("debugdraw");
    game->frames(5);
    EXPECT_TRUE(scene().debug().text_shown());
    shot("debug_lines");
    game->type("debugdraw");
    game->release("Application");
    game->frames(5);
    EXPECT_FALSE(scene().debug().text_shown());

    // "next" ends the floor with the next floor's result.
    EXPECT_THAT(command("next"), HasSubstr("@NEXT"));
    EXPECT_EQ(data::result_table().result, 4);
    EXPECT_EQ(data::result_table().value, std::numeric_limits<std::int32_t>::min() + 1);
    game->frames(30);
    EXPECT_EQ(scene().run(), nullptr) << "the floor run has ended";
}

// The words that the first test leaves: "barely" leaves the wisp one hit point, "lvd" takes a level step back, each map
// word flips its own switch, and "win" on a floor without a way out defeats every foe.
TEST_F(ProvingSystemDebug, TheCompanionLevelMapAndWinWordsDoWhatTheySay) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(cellar_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", words_on));
    const auto wisp = find_race(40);
    ASSERT_TRUE(wisp) << "the wisp follows Mira";
    ASSERT_GT(wisp->hp(), 1.0);
    static_cast<void>(log.take());

    EXPECT_THAT(command("barely"), HasSubstr("@BARELY"));
    EXPECT_DOUBLE_EQ(wisp->hp(), 1.0);
    EXPECT_GT(mira()->hp(), 1.0) << "Mira keeps hers";

    const std::int32_t level = mira()->level();
    EXPECT_THAT(command("lvu"), HasSubstr("@LVU"));
    EXPECT_THAT(command("lvd"), HasSubstr("@LVD"));
    EXPECT_EQ(mira()->level(), level);

    const std::uint32_t before = scene().map_reveal_flags();
    const std::array<std::pair<const char*, std::uint32_t>, 5> switches{
        {{"runit", 1u << 1}, {"rportal", 1u << 2}, {"rtrap", 1u << 3}, {"rfount", 1u << 4}, {"ritem", 1u << 5}}};
    for (const auto& [word, bit] : switches) {
        EXPECT_THAT(command(word), HasSubstr(std::string("@") + word + " on ")) << word;
        EXPECT_EQ(scene().map_reveal_flags(), before | bit) << word;
        EXPECT_THAT(command(word), HasSubstr(std::string("@") + word + " off")) << word;
        EXPECT_EQ(scene().map_reveal_flags(), before) << word;
    }

    // The cellar has no way out that a win could take: "win" defeats its foes instead, and the battle goes on.
    clear_enemies();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    static_cast<void>(log.take());
    EXPECT_THAT(command("win"), HasSubstr("@WIN massacre"));
    game->frames(120);
    EXPECT_FALSE(scene().units().contains(foe->id())) << "the rat has fallen";
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
    EXPECT_NE(scene().run(), nullptr) << "the floor goes on";
    EXPECT_THAT(command("win"), Not(HasSubstr("@WIN"))) << "with no foe left, nothing to win";
}

// "2f" on the cellars' first floor jumps to the next floor of the dungeon whose number is 2 or more: the store room,
// 1002. The log names the floor before and the floor after.
TEST_F(ProvingSystemDebug, ANumberAndFJumpToThatFloorOfTheDungeon) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
    static_cast<void>(log.take());
    const std::string jump = command("2f");
    EXPECT_THAT(jump, HasSubstr("@2F"));
    EXPECT_THAT(jump, HasSubstr("before\tserial:1001 "));
    EXPECT_THAT(jump, HasSubstr("after \tserial:1002 floor:2 level:2 type:monster"));
    EXPECT_EQ(data::result_table().result, 4);
    EXPECT_EQ(data::result_table().value, std::numeric_limits<std::int32_t>::min() + 1);
    EXPECT_EQ(data::ivalue_at(33), 1002) << "the floor that the script is to lay out next";
}

// A floor whose player is gone asks the loss question at once, and while the question waits no word fires: "route",
// typed with the key held, stays in the typed keys and writes nothing.
TEST_F(ProvingSystemDebug, NoWordFiresWhileTheLossQuestionWaits) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
    scene().remove_unit(mira()->id());
    ASSERT_EQ(scene().player(), nullptr);
    game->frames(2);
    ASSERT_FALSE(scene().run()->watch_player) << "the loss question is up";
    static_cast<void>(log.take());
    game->hold("Application");
    game->type("route");
    game->frames(3);
    game->release("Application");
    EXPECT_EQ(typed_text().text(), "route");
    EXPECT_THAT(log.take(), Not(HasSubstr("@ROUTE")));
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
}

/// An end word, and the result that it leaves.
struct end_word_case_t {
    const char* word;
    const char* label;
    std::int32_t result;
    std::int32_t value;
    bool key_foe_flag;
};

class ProvingSystemEndWords : public ProvingSystemDebug, public testing::WithParamInterface<end_word_case_t> {};

// Each end word ends the floor with its own result. "lose" gives the value of the next floor's result too, and marks
// the result while a key foe stands.
TEST_P(ProvingSystemEndWords, EndTheFloorWithTheirResult) {
    const end_word_case_t& word = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on_with_rank));
    clear_enemies();
    const auto foe = key_foe_below();
    ASSERT_TRUE(foe);
    ASSERT_NE(foe->type & battle::unit::type_bit::boss, 0u) << "a key foe";
    static_cast<void>(log.take());
    EXPECT_THAT(command(word.word), HasSubstr(std::string("@") + word.label + "\tserial:1001 "));
    EXPECT_EQ(data::result_table().result, word.result);
    if (word.value != 0) {
        EXPECT_EQ(data::result_table().value, word.value);
    }
    EXPECT_EQ(data::result_table().flag, word.key_foe_flag);
    game->frames(30);
    EXPECT_EQ(scene().run(), nullptr) << "the floor run has ended";
}

INSTANTIATE_TEST_SUITE_P(
    Words, ProvingSystemEndWords,
    testing::Values(end_word_case_t{"lose", "LOSE", 3, std::numeric_limits<std::int32_t>::min() + 1, true},
                    end_word_case_t{"esc", "ESC", 1, 0, false},
                    end_word_case_t{
                        "out",
                        "OUT",
                        2,
                        0,
                    }),
    [](const testing::TestParamInfo<end_word_case_t>& info) { return std::string(info.param.word); });

// "sweetfruit" lays one sweetfruit on Mira's cell.
TEST_F(ProvingSystemDebug, SweetfruitLaysOneAtMirasFeet) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
    const math::point_t at = mira()->position();
    clear_cell(at);
    ASSERT_TRUE(items_at(at).empty());
    static_cast<void>(log.take());
    EXPECT_THAT(command("sweetfruit"), HasSubstr("@SWEETFRUIT"));
    const auto items = items_at(at);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->item.id, sweetfruit);
}

// The dump's lines say what a foe carries and that it is a key foe, whether a companion is active, and what each trap
// does.
TEST_F(ProvingSystemDebug, TheDumpNamesCarriedThingsBossesActiveCompanionsAndTraps) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(cellar_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", words_on_with_rank));
    ASSERT_TRUE(find_race(40));
    clear_enemies();
    const auto foe = key_foe_below();
    ASSERT_TRUE(foe);
    game->lua("_DAT_MakeItem(" + std::to_string(bread) + ", 1, 0, 16); assert(_BTL_CarryEnemy(" +
              std::to_string(foe->id()) + "))");
    EXPECT_THAT(command("trp"), HasSubstr("@TRP"));
    static_cast<void>(log.take());

    const std::string dump = command("log");
    const auto line_with = [&](std::string_view part) {
        const std::size_t at = dump.find(part);
        if (at == std::string::npos) {
            return std::string{};
        }
        const std::size_t begin = dump.rfind('\n', at) + 1;
        return dump.substr(begin, dump.find('\n', at) - begin);
    };
    const math::point_t cell = foe->position();
    const std::string rat_line = line_with(" Pos:(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")");
    EXPECT_THAT(rat_line, HasSubstr(" item:Chestnut Bun"));
    EXPECT_THAT(rat_line, testing::EndsWith(" boss"));
    EXPECT_THAT(line_with(" order:"), HasSubstr(" active"));
    // The stairs are the floor's way down, and the loose slabs that "trp" laid are hidden traps of code 1.
    EXPECT_THAT(line_with("Stairs Pos:"), testing::EndsWith(" next"));
    EXPECT_THAT(line_with("Loose Slab Pos:"), testing::EndsWith(" no:1 hide"));

    // With the active set emptied the wisp is still the party's, but no longer active.
    game->lua("BTL_ResetActiveValets()");
    const std::string after = command("log");
    const std::size_t wisp = after.find("Wisp Pos:");
    ASSERT_NE(wisp, std::string::npos);
    EXPECT_THAT(after.substr(wisp, after.find('\n', wisp) - wisp), testing::EndsWith(" inactive"));
}

// The dump lists the units in the party's order, Mira first, then her companions, then the foes by race; and the floor
// objects by race. The crab that came first and the sweetfruit laid before the bun are listed after them.
TEST_F(ProvingSystemDebug, TheDumpListsUnitsAndFloorObjectsInTheirOrders) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(cellar_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", words_on));
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(add_unit_at(old_crab, below));
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    ASSERT_TRUE(add_unit_at(rat, *beside));
    EXPECT_THAT(command("sweetfruit"), HasSubstr("@SWEETFRUIT"));
    game->lua("_DAT_MakeItem(" + std::to_string(bread) +
              ", 1, 0, 16); assert(_BTL_AddSelectItem(-2147483648, -2147483648))");
    game->frames(5);
    static_cast<void>(log.take());

    const std::string dump = command("log");
    const std::array<const char*, 6> in_order{
        "Mira Pos:", "Wisp Pos:", "Cellar Rat Pos:", "Old Tide Crab Pos:", "Chestnut Bun Pos:", "Sweetfruit Pos:"};
    std::size_t last = 0;
    for (const char* line : in_order) {
        const std::size_t at = dump.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << dump;
        EXPECT_GT(at, last) << line << "\n" << dump;
        last = at;
    }
}

// A battle that its script asks to end as soon as it can ends at Escape, escaped, with no word typed.
TEST_F(ProvingSystemDebug, EscapeEndsABattleThatIsToEndAsSoonAsItCan) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
    game->lua("BTL_FinishAsSoonAsPossible()");
    game->frames(2);
    ASSERT_EQ(data::result_table().result, data::result_record_t::undecided);
    game->key("Escape");
    game->frames(5);
    EXPECT_EQ(data::result_table().result, 1);
    game->frames(30);
    EXPECT_EQ(scene().run(), nullptr) << "the floor run has ended";
}

} // namespace
} // namespace test
