// The reinforcement count that a turn draws moves the dungeon's random word on, and the save of the next turn keeps
// the word where the draw left it: a player who comes back to the floor meets the draws that follow, not the same ones
// again.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Sends its reinforcements every turn, from none to two at a time: each turn draws their number.
constexpr std::int32_t crowded_floor = 9144;

class ProvingSavedDraws : public cellars_fixture_t {
protected:
    ProvingSavedDraws() : cellars_fixture_t("saved_draws", ground_t::proving) {}

    /// The crowded floor from a script of its own, which takes a saved battle up again as the cellars do.
    void enter_crowded_floor() {
        write_script("crowd", "local labels = script('crowd')\n"
                              "local any = -2147483648\n"
                              "function labels.top()\n"
                              "    if not (BTL_HasRestore() and BTL_RestoreData()) then\n"
                              "        BTL_EnterPlayer(10)\n"
                              "        _BTL_SetActivePlayer(10)\n"
                              "        _BTL_InitFloor(" +
                                  std::to_string(crowded_floor) +
                                  ", 0, 0, false)\n"
                                  "        assert(_BTL_Initialize(false))\n"
                                  "        assert(_BTL_LoadStratum(false))\n"
                                  "        _BTL_SetPlayer(any, any, -1)\n"
                                  "        BTL_Initialized()\n"
                                  "    end\n"
                                  "    BTL_SetVisible(true)\n"
                                  "    _BTL_Run()\n"
                                  "    while true do yield() end\n"
                                  "end\n");
        write_script("start", "local labels = script('start')\nfunction labels.top()\n call('crowd')\nend\n");
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
        ASSERT_TRUE(turn_ready()) << log.take();
    }

    static void clear_foes() {
        std::set<gameid::UNIT_ID> foes;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && (unit->type >> 8 & 0xffu) != 0) {
                foes.insert(id);
            }
        }
        for (const gameid::UNIT_ID id : foes) {
            scene().remove_unit(id);
        }
    }

    [[nodiscard]] static data::dungeon_engines_t::engine_t general_word() {
        return data::engine_of(data::dungeon_data().engines, data::dungeon_word_t::general);
    }
};

TEST_F(ProvingSavedDraws, TheSaveAfterAReinforcementDrawKeepsTheWordWhereTheDrawLeftIt) {
    ASSERT_NO_FATAL_FAILURE(enter_crowded_floor());
    clear_foes();
    const auto before = general_word();
    mira()->set_hp(mira()->max_hp(), true);
    command("Return");
    const auto drawn = general_word();
    ASSERT_NE(drawn, before) << "the turn drew its reinforcements";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    EXPECT_EQ(general_word(), drawn);
}

} // namespace
} // namespace test
