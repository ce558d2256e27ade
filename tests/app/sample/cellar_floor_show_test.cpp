// What lies on the first cellar floor shows on the stage: the things the floor lays, a fallen rat's bread until Mira
// takes it, and the line that says who took it. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "platform/support/graphics_fixture.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t rat = 101;
constexpr std::int32_t bread = 0x02000001;
constexpr std::int32_t stairs = 0x01000001;

class CellarFloorShow : public game_fixture_t {
protected:
    CellarFloorShow() { install_sample_game(); }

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
    [[nodiscard]] static Interface::implement_t& stage() {
        return dynamic_cast<Interface::stage_facade_t&>(scene().facade()).stage();
    }
    [[nodiscard]] static std::shared_ptr<battle::unit::player_unit_t> mira() { return scene().player(); }

    /// Whether the object has an actor, standing on the middle of the cell.
    [[nodiscard]] static bool shown_on(gameid::UNIT_ID id, math::point_t cell) {
        const auto actor = stage().find_actor(id);
        if (!actor) {
            return false;
        }
        const math::vec3_t at = *actor->position();
        const math::vec3_t want = grid_cell_world(cell);
        return std::abs(at.x - want.x) < 0.01f && std::abs(at.z - want.z) < 0.01f;
    }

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

    void step_south() {
        const math::point_t from = mira()->position();
        game->hold("Down");
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release("Down");
        game->frames(120);
    }

    void shot(std::string_view name) const { save_shot(game->screen(), "cellar_show_" + std::string(name)); }
};

TEST_F(CellarFloorShow, TheFloorsItemsAndStairsStandOnTheirCells) {
    go_down();
    shot("floor");
    std::size_t items = 0;
    std::size_t exits = 0;
    for (const auto& entry : scene().floor_objects()) {
        ASSERT_TRUE(entry.object);
        const info::unitinf_t* record = entry.object->record();
        ASSERT_NE(record, nullptr);
        if (const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get());
            trap != nullptr && trap->ext && record->has(info::unit_flag_t::hidden_until_triggered)) {
            const auto actor = stage().find_actor(trap->id());
            ASSERT_TRUE(actor);
            EXPECT_TRUE(actor->fade_factor()) << "a trap not yet found is faded from sight";
            continue;
        }
        if (info::is_item(record->kind)) {
            ++items;
        } else if (record->id == stairs) {
            ++exits;
        } else {
            continue;
        }
        EXPECT_TRUE(shown_on(entry.object->id(), entry.object->position())) << std::hex << record->id;
    }
    EXPECT_GT(items, 0U) << "the first floor lays its food and its weapon";
    EXPECT_EQ(exits, 1U);
}

TEST_F(CellarFloorShow, AFallenRatsBreadShowsUntilMiraTakesIt) {
    go_down();
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t below{mira()->rect.left, mira()->rect.top + 1};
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
    found->record_for_update().carried = {
        data::make_item_view(*info::find_unitinf(bread), data::identification_t::identified)};
    found->set_hp(1, false);

    game->key("Return");
    game->frames(150);
    shot("dropped");
    const auto dropped = items_at(below);
    ASSERT_EQ(dropped.size(), 1U);
    const gameid::UNIT_ID loaf = dropped.front()->id();
    EXPECT_TRUE(shown_on(loaf, below)) << "the loaf lies visible where the rat fell";

    step_south();
    shot("picked");
    ASSERT_EQ(mira()->position(), below);
    EXPECT_FALSE(stage().find_actor(loaf)) << "the loaf's actor goes with it";
}

} // namespace
} // namespace test
