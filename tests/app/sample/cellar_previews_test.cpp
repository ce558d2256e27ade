// What the pack's screens show on the cellars' first floor through the battle's game-state interface: the floor marks
// of Mira's flare, and a loaf that Mira puts down. FOLGRIN_SHOTS keeps a picture of each.

#include "app/sample/cellars_fixture.h"
#include "battle/system/io.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID lantern_flare = 0x10000050;

class CellarPreviews : public cellars_fixture_t {
protected:
    CellarPreviews() : cellars_fixture_t("cellar_previews") {}
};

// The flare reaches two cells down the line: the preview outlines them and marks the rat that stands there.
TEST_F(CellarPreviews, TheFlaresPreviewMarksTheRatInItsLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    mira()->dir = 4;
    const auto door = battle::make_battle_io();
    const info::skillinf_t* flare = info::skillinf_lookup(lantern_flare);
    ASSERT_NE(flare, nullptr);

    battle::io_t::aim_t aim = door->aim_with(flare, nullptr);
    ASSERT_NE(aim.marks, nullptr);
    EXPECT_TRUE(aim.below) << "the line runs down the screen";
    game->frames(2);
    shot("flare");
    const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    const math::point_t at = target->position();
    EXPECT_EQ(marks[3], scene().floor()->overlays().cell_boxes({at})) << "the rat is marked";
    EXPECT_EQ(marks[2], scene().floor()->overlays().cell_outlines({at}, 0xffffff00)) << "its cell is the one hit";
    const std::weak_ptr<void> shown = marks[3];
    aim = {};
    EXPECT_TRUE(shown.expired()) << "dropping the preview takes its marks away";
}

// A loaf from the pack lands at Mira's feet or beside her: its actor rises and settles back on the floor.
TEST_F(CellarPreviews, ALoafPutDownIsLiftedAndSetDownByMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    data::item_list_t& pack = data::edit_item_list(data::item_container_t::items);
    data::item_record_t loaf{.id = bread, .info = info::find_unitinf(bread), .stack = 1};
    pack.records.push_back(loaf);
    const std::size_t index = pack.records.size() - 1;
    const auto door = battle::make_battle_io();
    bool failed = true;
    ASSERT_EQ(door->put_down(index, failed), battle::io_t::result_close);
    EXPECT_FALSE(failed);

    const battle::unit::lower_t* laid = nullptr;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        if (item && item->item.id == bread) {
            laid = item;
        }
    }
    ASSERT_NE(laid, nullptr);
    const math::point_t cell = laid->position();
    const math::point_t here = mira()->position();
    EXPECT_LE(std::max(std::abs(cell.x - here.x), std::abs(cell.y - here.y)), 1) << "by Mira";
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {
        game->frames();
        if (const auto actor = stage().stage().find_actor(laid->id()); actor && actor->draw_position()) {
            lowest = std::min(lowest, actor->draw_position()->y);
            highest = std::max(highest, actor->draw_position()->y);
        }
        if (frame == 8) {
            shot("lifted");
        }
    }
    shot("set_down");
    const auto actor = stage().stage().find_actor(laid->id());
    ASSERT_TRUE(actor);
    EXPECT_GT(highest, lowest + 0.5f) << "the loaf was lifted";
    EXPECT_FLOAT_EQ(actor->draw_position()->y, lowest) << "and is back on the floor";
}

} // namespace
} // namespace test
