// The floor changes that a game's script asks for on the proving ground. When the player has taken the stairs and a
// detour is allowed, a detour asked for beforehand is taken at once, and otherwise the dungeon's draw decides, against
// the floor's chance of a detour (one in two); a detour keeps the floor and remembers it as the one to come back to.
// A floor that the table does not hold is refused with a line that names it.

#include "app/sample/cellars_fixture.h"
#include "data/random/draws.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::uint32_t state_word = 6, floor_id = 7, detour_request = 22;
constexpr std::int32_t detour_kind = 1;
constexpr double detour_chance = 0.5;

std::int32_t floor_kind() {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(data::ivalue_at(state_word)) >> 16) & 0xFFu);
}

class ProvingFloorChange : public cellars_fixture_t {
protected:
    ProvingFloorChange() : cellars_fixture_t("proving_floor_change", ground_t::proving) {}
};

TEST_F(ProvingFloorChange, TheStairsTakeADetourWhenAskedOrWhenTheDrawFallsBelowTheChance) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::int32_t floor = data::ivalue_at(floor_id);
    const std::uint32_t word = static_cast<std::uint32_t>(data::ivalue_at(state_word));
    ASSERT_EQ(floor_kind(), 0) << "the cellars' own floor";

    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked for" : "drawn");
        data::set_ivalue(state_word, static_cast<std::int32_t>(word));
        data::set_ivalue(detour_request, asked ? 1 : 0);
        data::edit_dungeon_data().return_floor_id = data::no_value;
        const auto before = data::engine_of(data::dungeon_data().engines, data::dungeon_word_t::general);
        auto drawn = before;
        const bool taken = asked || detour_chance > uniform_real_53(drawn);

        game->lua("assert(_BTL_NextFloor(false, true, false, false) ~= nil)");
        if (taken) {
            EXPECT_EQ(floor_kind(), detour_kind);
            EXPECT_EQ(data::dungeon_data().return_floor_id, floor) << "the floor to come back to";
            EXPECT_EQ(data::ivalue_at(floor_id), floor) << "a detour keeps the floor";
        } else {
            EXPECT_GT(data::ivalue_at(floor_id), floor) << "the stairs go on to the next floor";
            EXPECT_EQ(data::dungeon_data().return_floor_id, data::no_value);
        }
        EXPECT_EQ(data::engine_of(data::dungeon_data().engines, data::dungeon_word_t::general).state(),
                  asked ? before.state() : drawn.state())
            << "a detour asked for draws nothing, and the draw is one";
    }
}

TEST_F(ProvingFloorChange, AFloorThatTheTableDoesNotHoldIsRefusedByName) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::int32_t floor = data::ivalue_at(floor_id);
    const std::int32_t word = data::ivalue_at(state_word);
    static_cast<void>(log.take());
    game->lua("assert(_BTL_InitFloor(4242, 0, 0, false) == 0)");
    EXPECT_THAT(log.take(), testing::HasSubstr("floor not found. 1092"));
    EXPECT_EQ(data::ivalue_at(floor_id), floor) << "the floor stays as it was";
    EXPECT_EQ(data::ivalue_at(state_word), word);
}

} // namespace
} // namespace test
