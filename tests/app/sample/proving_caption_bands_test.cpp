// The caption bands at the top of a floor: the floor's title in the narrow band, and the floor's menu, which puts the
// floor's name with the money in the wide band.

#include "app/sample/cellars_fixture.h"
#include "battle/system/floor_queries.h"
#include "camp/scene/system.h"
#include "interface/hud/caption.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "store/state/script_values.h"
#include "ui/widget/font_text.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingCaptionBands : public cellars_fixture_t {
protected:
    ProvingCaptionBands() : cellars_fixture_t("caption_bands", ground_t::proving) {}

    [[nodiscard]] static const Interface::caption_drawer_t& band(std::uint8_t kind) {
        return *stage().cockpit().caption(kind);
    }

    [[nodiscard]] static std::u16string line(std::uint8_t kind, std::size_t index) {
        const widget::font_text_t* text = band(kind).line(index);
        return text ? std::u16string(text->text().view()) : std::u16string();
    }
};

// The floor's title has had its three seconds in the narrow band before the first turn. The floor's menu then shows
// the wide band at once, with the floor's name above the money and the youkon, for as long as the menu is open, and
// closing the menu takes it away at once.
TEST_F(ProvingCaptionBands, TheFloorsMenuShowsTheFloorsNameAboveTheMoneyInTheWideBand) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::u16string floor_name = battle::floor_name_of(data::ivalue_at(data::ivalue::floor_id));
    ASSERT_FALSE(floor_name.empty());
    EXPECT_EQ(line(0, 0), floor_name) << "the title";
    game->frames(30);
    ASSERT_EQ(band(0).state(), Interface::caption_drawer_t::hidden);

    press("Escape", 2);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    EXPECT_EQ(band(1).state(), Interface::caption_drawer_t::shown);
    EXPECT_EQ(band(1).fade(), 1.0) << "the wide band shows at once";
    EXPECT_EQ(line(1, 0), floor_name);
    EXPECT_TRUE(line(1, 1).starts_with(u"On hand ")) << "the hub's money and youkon";
    EXPECT_EQ(band(0).state(), Interface::caption_drawer_t::hidden) << "the narrow band stays empty";
    game->frames(240);
    EXPECT_EQ(band(1).state(), Interface::caption_drawer_t::shown);
    shot("menu_band");

    for (int back = 0; back < 4 && camp::current_camp(); ++back) {
        press("Escape", 30);
    }
    ASSERT_FALSE(camp::current_camp());
    EXPECT_EQ(band(1).state(), Interface::caption_drawer_t::hidden);
    EXPECT_EQ(band(1).fade(), 0.0) << "the wide band vanishes at once";
}

} // namespace
} // namespace test
