// A floor loaded again from the save of a player's turn while a timed sense of the floor's enemies stands: the sense
// marks them at once, as it did before the save, not only from the next change of what the player senses.
// FOLGRIN_SHOTS keeps a picture of the floor before and after.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>

namespace test {
namespace {

using namespace velmora;

class RestoredMarkers : public cellars_fixture_t {
protected:
    RestoredMarkers() : cellars_fixture_t("restored_markers", ground_t::proving) {}

    /// The enemies whose markers the stage shows.
    [[nodiscard]] static std::set<gameid::UNIT_ID> marked_enemies() {
        std::set<gameid::UNIT_ID> marked;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit == nullptr || (unit->type >> 8 & 0xffu) == 0) {
                continue;
            }
            if (const auto actor = stage().stage().find_actor(id); actor && actor->marker().shown) {
                marked.insert(id);
            }
        }
        return marked;
    }
};

// The proving ground's second skill key senses the floor's enemies for two turns (bit 1).
TEST_F(RestoredMarkers, ATimedSenseMarksTheEnemiesAgainAsSoonAsTheFloorIsBack) {
    constexpr std::uint32_t sense = 1u << 1;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(marked_enemies().empty()) << "nothing is sensed yet";

    command("Delete");
    ASSERT_NE(scene().global_state().flag_words[0] & sense, 0u);
    const std::set<gameid::UNIT_ID> before = marked_enemies();
    ASSERT_FALSE(before.empty()) << "the sense marks the floor's enemies";
    shot("sensed");
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    ASSERT_NE(scene().global_state().flag_words[0] & sense, 0u) << "the sense was kept";
    EXPECT_EQ(stage().stage().reveal_mask & sense, sense) << "the stage senses what the floor senses";
    EXPECT_EQ(marked_enemies().size(), before.size()) << "every enemy it marked is marked again";
    shot("back");
}

} // namespace
} // namespace test
