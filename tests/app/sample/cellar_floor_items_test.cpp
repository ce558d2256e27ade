// What lies on the cellars' floors, played with the keys a player presses: a fallen rat's bread and Mira's bag.
// FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "platform/support/graphics_fixture.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t rat = 101;
constexpr std::int32_t bread = 0x02000001;

class CellarFloorItems : public game_fixture_t {
protected:
    CellarFloorItems() { install_sample_game(); }

    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'cellars') end\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(240);
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }
    [[nodiscard]] static std::shared_ptr<battle::unit::player_unit_t> mira() { return scene().player(); }

    /// A cell beside Mira, in her facing, that nothing stands or lies on.
    static void clear_cell(math::point_t cell) {
        std::vector<gameid::UNIT_ID> in_the_way;
        for (const auto& [id, object] : scene().units()) {
            if (object.get() != mira().get() && object->area().contains(cell)) {
                in_the_way.push_back(id);
            }
        }
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->area().contains(cell)) {
                in_the_way.push_back(entry.object->id());
            }
        }
        for (const gameid::UNIT_ID id : in_the_way) {
            scene().remove_unit(id);
            scene().remove_floor_object(id);
        }
    }

    [[nodiscard]] static std::vector<battle::unit::litem_t*> items_at(math::point_t cell) {
        std::vector<battle::unit::litem_t*> items;
        for (const auto& entry : scene().floor_objects()) {
            auto* item = dynamic_cast<battle::unit::litem_t*>(entry.object.get());
            if (item && item->position() == cell) {
                items.push_back(item);
            }
        }
        return items;
    }

    [[nodiscard]] static std::size_t bag_size() {
        return data::item_list(data::item_container_t::items).records.size();
    }

    /// Mira's square one step south, where she faces at the start.
    [[nodiscard]] static math::point_t south_of_mira() { return {mira()->rect.left, mira()->rect.top + 1}; }

    /// Holds the key down until Mira leaves her cell.
    void step_south() {
        const math::point_t from = mira()->position();
        game->hold("Down");
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release("Down");
        game->frames(120);
    }

    void shot(std::string_view name) const { save_shot(game->screen(), "cellar_items_" + std::string(name)); }
};

TEST_F(CellarFloorItems, AFallenRatLeavesItsBreadAndMiraPicksItUp) {
    go_down();
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t below = south_of_mira();
    clear_cell(below);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(rat) + ", " + std::to_string(below.x - 2) + ", " +
              std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0))");
    game->frames(30);
    std::shared_ptr<battle::unit::enemy_unit_t> found;
    for (const auto& [id, object] : scene().units()) {
        auto enemy = std::dynamic_pointer_cast<battle::unit::enemy_unit_t>(object);
        if (enemy && enemy->rect.left == below.x && enemy->rect.top == below.y) {
            found = enemy;
        }
    }
    ASSERT_TRUE(found);
    // The rat carries a loaf and falls to one blow.
    found->record_for_update().carried = {
        data::make_item_view(*info::find_unitinf(bread), data::identification_t::identified)};
    found->set_hp(1, false);
    const std::size_t bag = bag_size();

    game->key("Return");
    game->frames(150);
    shot("dropped");
    EXPECT_FALSE(scene().units().contains(found->id())) << "the rat has fallen";
    const auto dropped = items_at(below);
    ASSERT_EQ(dropped.size(), 1U) << "the loaf lies where the rat fell";
    EXPECT_EQ(dropped.front()->item.id, bread);

    step_south();
    shot("picked");
    EXPECT_EQ(mira()->position(), below);
    EXPECT_THAT(items_at(below), testing::IsEmpty());
    EXPECT_EQ(bag_size(), bag + 1);
}

} // namespace
} // namespace test
