// The workshop's post box after the cellars, played with the keys a player presses: the story's errand opens the
// parcels, the boatman's parcel is taken into Mira's things, and the story asks for the next errand.
// FOLGRIN_SHOTS keeps a picture of the parcels before and after.

#include "app/sample/workshop_fixture.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t salve = 0x02000003;
// The post box is the fourth errand.
constexpr int post_box_row = 3;

class PostBox : public workshop_fixture_t {
protected:
    static bool carries_salve() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return std::ranges::any_of(records, [](const data::item_record_t& record) { return record.id == salve; });
    }
};

TEST_F(PostBox, TheBoatmansParcelIsTakenFromThePostBoxAndTheStoryGoesOn) {
    write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'workshop') end\n");
    start();
    read_until(scenario::selection_open);
    ASSERT_EQ(script_number("DAT_GetDeliveryCount"), 1) << "the parcel waits in the box";
    ASSERT_FALSE(carries_salve());
    for (int row = 0; row < post_box_row; ++row) {
        press("Down", 5);
    }
    press("Return", 10);
    read_until([] { return top_scene() == "Camp"; });

    // The parcels are the counter's first row; the list's first row below the organize row is the salve.
    press("Return", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    save_shot(*game, "post_box_parcels");
    press("Down", 10);
    press("Return", 30);
    save_shot(*game, "post_box_taken");
    EXPECT_EQ(script_number("DAT_GetDeliveryCount"), 0);
    EXPECT_TRUE(carries_salve());

    for (int step = 0; step < 10 && top_scene() == "Camp"; ++step) {
        press("Escape", 20);
    }
    read_until(scenario::selection_open);
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Cc]ould not")));
}

} // namespace
} // namespace test
