// A zone that Mira lays on her own cell: its body comes onto the stage under her and stays there after the use's
// performance. Where something lies already, no zone is laid and the log names what lies there as the player knows it;
// a trap that the player has not found yet is not named at all.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// The proving ground's zone skill, and the zone that it lays: a chalk circle, drawn in the open.
constexpr std::int32_t lay_zone = 0x10000318;
constexpr std::int32_t zone = 0x010015C0;
/// A trap that lies hidden until it is found.
constexpr std::int32_t slab = 0x01000002;
/// A pot of heather honey, whose kind is not known from the start.
constexpr std::int32_t pot = 0x02000006;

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
    const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(object.get());
    ASSERT_TRUE(trap);
    EXPECT_FALSE(trap->ext) << "a zone laid before the player's eyes is not hidden from her";
    EXPECT_TRUE(stage().stage().find_actor(object->id())) << "its body is on the stage";
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] lays a zone.")) << "the log tells it";
    shot("zone_laid_under_mira");
}

TEST_F(ProvingLaidZone, AnUnknownItemWhereTheZoneWouldLieIsNamedAsThePlayerKnowsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t here = mira()->position();
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(pot) + ", " + std::to_string(here.x - 2) + ", " +
              std::to_string(here.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    const auto lying = items_at(here);
    ASSERT_EQ(lying.size(), 1u) << "the pot lies under Mira";
    ASSERT_FALSE(data::item_is_identified(lying.front()->item));

    hand_over_use(lay_zone);
    const std::string text = log_text();
    EXPECT_THAT(text, testing::HasSubstr("[ffff40]Unlabelled Pot lies here already.")) << "the log names the pot";
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Heather Honey"))) << "the log gives the honey away";
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("lays a zone"))) << "no zone is laid over the pot";
    shot("zone_refused_over_a_pot");
}

TEST_F(ProvingLaidZone, AHiddenTrapWhereTheZoneWouldLieKeepsItsSecret) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t here = mira()->position();
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(slab) + ", " + std::to_string(here.x - 2) + ", " +
              std::to_string(here.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    const auto hidden = [here]() {
        std::size_t count = 0;
        for (const auto& entry : scene().floor_objects()) {
            const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get());
            count += trap != nullptr && trap->ext && trap->position() == here ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(hidden(), 1u) << "a slab not yet found lies under Mira";

    hand_over_use(lay_zone);
    const std::string text = log_text();
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Loose Slab"))) << "the log gives the slab away";
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("lies here already"))) << "the log tells of something there";
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("lays a zone"))) << "no zone is laid over the slab";
    EXPECT_EQ(hidden(), 1u) << "the slab stays hidden, alone on its cell";
    shot("zone_over_a_hidden_slab");
}

} // namespace
} // namespace test
