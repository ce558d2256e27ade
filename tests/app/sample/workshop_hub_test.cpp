// The workshop's hub after the cellars, played with the keys a player presses: its choice of errands.

#include "app/sample/workshop_fixture.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "ui/frame_menu/menu.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

constexpr int errand_count = 7;

class WorkshopHub : public workshop_fixture_t {
protected:
    void enter_hub() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'workshop') end\n");
        start();
        read_until(scenario::selection_open);
    }

    static int rows_shown() {
        const std::shared_ptr<CMenu> menu = CMenu::Active();
        return menu ? menu->content_rect().height() / menu->row_height() : 0;
    }
};

TEST_F(WorkshopHub, EveryErrandShowsWithoutScrolling) {
    enter_hub();
    save_shot(*game, "workshop_hub");
    EXPECT_EQ(scenario::selection_texts().size(), static_cast<std::size_t>(errand_count));
    EXPECT_EQ(rows_shown(), errand_count);
}

} // namespace
} // namespace test
