// A zone that Mira lays on her own cell: its body comes onto the stage under her and stays there after the use's
// performance.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace test {
namespace {

using namespace velmora;

/// The proving ground's zone skill, and the trap that it lays.
constexpr std::int32_t lay_zone = 0x10000318;
constexpr std::int32_t zone = 0x01000002;

class ProvingLaidZone : public cellars_fixture_t {
protected:
    ProvingLaidZone() : cellars_fixture_t("proving_laid_zone", ground_t::proving) {}
};

TEST_F(ProvingLaidZone, TheZonesBodyAppearsUnderMiraAndStays) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t here = mira()->position();
    const auto laid = [here]() -> std::shared_ptr<battle::unit::lower_t> {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == zone &&
                entry.object->position() == here) {
                return entry.object;
            }
        }
        return nullptr;
    };
    ASSERT_FALSE(laid());
    hand_over_use(lay_zone);
    const auto object = laid();
    ASSERT_TRUE(object) << "the zone lies under Mira";
    EXPECT_TRUE(stage().stage().find_actor(object->id())) << "its body is on the stage";
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] lays a zone.")) << "the log tells it";
    shot("zone_laid_under_mira");
}

} // namespace
} // namespace test
