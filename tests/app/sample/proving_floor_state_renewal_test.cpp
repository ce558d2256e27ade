// A floor-wide state raised again while it lasts, on the proving ground's running floor: the rouse and the hush are
// renewed, not raised anew, and the log says so with the state's own line.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using alert_slot_t = std::optional<battle::global_state_t::alert_t>;

/// The bell moth's hum that rouses the cellars for six turns, and the hush that silences them for two.
constexpr std::int32_t rouse = 0x10000008, hush = 0x10000584;

class ProvingFloorStateRenewal : public cellars_fixture_t {
protected:
    ProvingFloorStateRenewal() : cellars_fixture_t("floor_state_renewal", ground_t::proving) {}

    static std::size_t count_of(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

// A rat raises the state, a turn goes by and takes one of its turns, and the rat raises it again: the state is given
// its full length back, the renewal's line is logged once, and the starting line is not logged a second time.
TEST_F(ProvingFloorStateRenewal, RaisingAStateThatLastsRenewsItWithItsOwnLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        const char* what;
        std::int32_t skill;
        std::function<alert_slot_t&()> state;
        std::int32_t turns;
        std::string start_line, renewal_line;
    } cases[] = {
        {"the rouse", rouse, []() -> alert_slot_t& { return scene().global_state().alert; }, 6,
         "hums like a bell: the cellars are roused!", "hums again, and the cellars stay roused."},
        {"the hush", hush, []() -> alert_slot_t& { return scene().global_state().anacoustic; }, 2,
         "hushes the cellars: not a sound carries!", "hushes the cellars again."},
    };
    for (const auto& state : cases) {
        SCOPED_TRACE(state.what);
        clear_enemies();
        const auto rat_unit = rat_ahead(1);
        ASSERT_TRUE(rat_unit);
        rat_unit->dir = 0;
        ASSERT_TRUE(resolve_use(*rat_unit, state.skill));
        game->frames(70);
        ASSERT_TRUE(state.state());
        EXPECT_EQ(state.state()->turns, state.turns);

        command("Return");
        ASSERT_TRUE(state.state()) << log_text();
        const std::int32_t left = state.state()->turns;
        EXPECT_LT(left, state.turns);
        EXPECT_THAT(log_text(), testing::Not(HasSubstr(state.renewal_line)));

        ASSERT_TRUE(scene().units().contains(rat_unit->id()));
        ASSERT_TRUE(resolve_use(*rat_unit, state.skill));
        game->frames(70);
        ASSERT_TRUE(state.state());
        EXPECT_EQ(state.state()->turns, state.turns) << "renewed from " << left;
        const std::string log = log_text();
        EXPECT_EQ(count_of(log, state.renewal_line), 1u) << log;
        EXPECT_EQ(count_of(log, state.start_line), 1u) << log;
        shot("renewed_" + std::to_string(state.skill));
        state.state().reset();
    }
}

} // namespace
} // namespace test
