// The workshop's counter after the cellars shows the status window: Mira's block at the top, Pip's below it, each
// name drawn once. FOLGRIN_SHOTS keeps a picture of the window.

#include "app/sample/workshop_fixture.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

class WorkshopStatus : public workshop_fixture_t {};

TEST_F(WorkshopStatus, TheCounterShowsMiraAtTheTopAndPipBelowHer) {
    write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'workshop') end\n");
    start();
    read_until(scenario::selection_open);
    // The counter is the first errand.
    press("Return", 10);
    read_until([] { return top_scene() == "Camp"; });
    game->frames(30);
    save_shot(*game, "workshop_status");
    const auto scene = camp::current_camp();
    ASSERT_TRUE(scene);
    const auto viewer = scene->status_viewer();
    ASSERT_TRUE(viewer);
    const auto title = [&](std::size_t block) {
        const auto& texts = viewer->member_texts(block);
        return texts.empty()
                   ? std::pair{std::u16string(), -1.0F}
                   : std::pair{std::u16string(std::u16string_view(texts.front()->text())), texts.front()->position().y};
    };
    EXPECT_NE(title(0).first.find(u"Mira"), std::u16string::npos);
    EXPECT_EQ(title(0).second, 57.0F) << "Mira's block leads";
    EXPECT_NE(title(1).first.find(u"Pip"), std::u16string::npos);
    EXPECT_EQ(title(1).second, 237.0F);
}

} // namespace
} // namespace test
