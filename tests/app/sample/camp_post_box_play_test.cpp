// The workshop's post box while Mira's bag is full: its row that takes every parcel is offered only while a parcel can
// join a stack in the bag, and taking it there adds the parcel to that stack. FOLGRIN_SHOTS keeps a picture of each.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "platform/support/graphics_fixture.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t tonic = 0x02000002;
constexpr std::int32_t snuffer = 0x03000001;
/// The sample's bag holds fifteen records.
constexpr int bag_records = 15;

class CampPostBoxPlay : public game_fixture_t {
protected:
    CampPostBoxPlay() { install_sample_game(); }

    /// A bag of fourteen snuffers and one bun, a parcel of `parcel` in the post box, and the box's list of parcels.
    void open_post_box(std::int32_t parcel) {
        start();
        game->frames(90);
        std::string fill;
        for (int record = 0; record < bag_records - 1; ++record) {
            fill += "_DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 16); DAT_AddItem(); ";
        }
        fill += "_DAT_MakeItem(" + std::to_string(bun) + ", 1, 0, 16); DAT_AddItem(); ";
        fill += "_DAT_MakeItem(" + std::to_string(parcel) + ", 1, 0, 16); DAT_AddDelivery(); _DAT_Camp(5)";
        game->lua(fill);
        game->frames(60);
        ASSERT_TRUE(camp::current_camp()) << log.take();
        ASSERT_EQ(data::item_list(data::item_container_t::items).records.size(), std::size_t{bag_records});
        ASSERT_EQ(data::item_list(data::item_container_t::delivery).records.size(), 1U);
        // The parcels are the counter's first row.
        game->key("Return");
        game->frames(30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    }

    /// Puts the focused list's cursor on its row that takes every parcel; whether the row is offered (not greyed), or
    /// nothing when the list has no such row.
    [[nodiscard]] static std::optional<bool> point_at_take_all() {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* row = camp::payload_as<camp::command_payload_t>(list->widget()->entry_at(line));
            if (row && row->first == camp::target_text::take_all) {
                list->widget()->set_pending_line(line);
                return row->second;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] static std::int32_t buns_carried() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, bun, &data::item_record_t::id);
        return found == records.end() ? 0 : found->stack;
    }
};

// A bun in the box joins the bun in the full bag: the row that takes every parcel is offered, and once the player says
// yes it takes the bun onto the stack, which leaves the box empty.
TEST_F(CampPostBoxPlay, WithTheBagFullAParcelThatJoinsAStackIsTakenByTheTakeAllRow) {
    ASSERT_NO_FATAL_FAILURE(open_post_box(bun));
    save_shot(*game, "post_box_full_bag_bun");
    ASSERT_EQ(point_at_take_all(), true) << "the row is offered";
    game->frames(5);
    game->key("Return");
    game->frames(30);
    save_shot(*game, "post_box_take_all_question");
    game->key("Y");
    game->frames(60);
    save_shot(*game, "post_box_taken_onto_the_stack");
    EXPECT_EQ(buns_carried(), 2);
    EXPECT_TRUE(data::item_list(data::item_container_t::delivery).records.empty());
    EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), std::size_t{bag_records});
}

// A tonic has no stack to join in the full bag: the row is there but greyed, and deciding it only tells that there is
// no room, and leaves the parcel in the box.
TEST_F(CampPostBoxPlay, WithTheBagFullAParcelWithoutAStackToJoinIsNotOffered) {
    ASSERT_NO_FATAL_FAILURE(open_post_box(tonic));
    save_shot(*game, "post_box_full_bag_tonic");
    ASSERT_EQ(point_at_take_all(), false) << "the row is shown, greyed";
    game->frames(5);
    game->key("Return");
    game->frames(30);
    save_shot(*game, "post_box_no_room");
    EXPECT_EQ(data::item_list(data::item_container_t::delivery).records.size(), 1U);
    EXPECT_EQ(buns_carried(), 1);
}

} // namespace
} // namespace test
