// A thing whose body is a model leaves afterimages that are copies of that model: on the proving ground a clay crab,
// thrown while Mira wears the trail charm, drops standing copies of its crab along its flight. FOLGRIN_SHOTS keeps a
// picture of the trail.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "core/driver/container.h"
#include "interface/actor/steps.h"
#include "puppet/holder.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
/// Worn, the trail charm holds passive 128: what Mira throws flies with a trail.
constexpr std::int32_t trail_charm = 0x05000980;
/// A throwing charm whose body is the crab's model at half its size.
constexpr std::int32_t clay_crab = 0x05000B40;

class ProvingThrownModel : public cellars_fixture_t {
protected:
    ProvingThrownModel() : cellars_fixture_t("proving_thrown_model", ground_t::proving) {}

    [[nodiscard]] static std::vector<const Interface::blur_t::fadeout_t*> afterimages() {
        std::vector<const Interface::blur_t::fadeout_t*> shown;
        scene().advancers().for_each([&shown](advancer::node_t& node) {
            if (const auto* image = dynamic_cast<const Interface::blur_t::fadeout_t*>(&node)) {
                shown.push_back(image);
            }
        });
        return shown;
    }
};

// Each afterimage is a model of its own, loaded from the crab's mesh like the thrown one, standing where the crab was
// and shown: a copy that lost its model would leave an empty trail.
TEST_F(ProvingThrownModel, AThrownModelLeavesCopiesOfItsModelAlongItsFlight) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(trail_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(stand_above_open_column(5));
    wait_for_turn();
    game->lua("_DAT_MakeItem(" + std::to_string(clay_crab) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(clay_crab));

    std::map<const puppet::implement_t*, std::weak_ptr<puppet::implement_t>> seen;
    bool shot_taken = false;
    for (int frame = 0; frame < 240; ++frame) {
        game->frames(1);
        const auto now = afterimages();
        for (const auto* image : now) {
            const std::shared_ptr<puppet::implement_t>& body = image->copy()->shared_implementation();
            if (!seen.emplace(body.get(), body).second) {
                continue;
            }
            SCOPED_TRACE("afterimage " + std::to_string(seen.size()));
            EXPECT_EQ(body->kind(), 'M');
            const auto* model = dynamic_cast<const puppet::model_holder_t*>(body->holder());
            ASSERT_NE(model, nullptr) << "the copy holds a model";
            EXPECT_NE(model->resource(), nullptr) << "its mesh is loaded";
            EXPECT_GT(body->opacity(), 0) << "it is seen";
            EXPECT_FALSE(std::isnan(body->position.x));
        }
        if (!shot_taken && now.size() >= 4) {
            shot("clay_crab_trail");
            shot_taken = true;
        }
    }
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Clay Crab"));
    EXPECT_GE(seen.size(), 4u) << "the crab leaves a trail";
    EXPECT_TRUE(afterimages().empty()) << "every afterimage has faded";
}

} // namespace
} // namespace test
