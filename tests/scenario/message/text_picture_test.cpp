#include "device/d3d/guards.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/message/fonts.h"
#include "scenario/message/message_layout.h"
#include "scenario/message/message_texture.h"
#include "scenario/support/message_fixture.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

using coverage_t = message_texture_t::coverage_t;

class TextPicture : public test::message_fixture_t {
protected:
    TextPicture() : message_fixture_t({1280, 720}, true) {}

    /// The picture drawn over a background in which no two neighbours are alike, under the message window's states.
    static gfx::image_t drawn(const message_texture_t& text, const message_texture_t::look_t& look,
                              coverage_t coverage) {
        EXPECT_EQ(device().back_buffer().write(test::pattern_image({1280, 720})), S_OK);
        {
            const velmora::graphic::scope_2d_t scope;
            const velmora::graphic::sampler_filter_guard_t filter(D3DTEXF_POINT);
            velmora::graphic::saved_states_t states;
            states.render(D3DRS_ALPHATESTENABLE, false);
            text.draw(look, coverage);
        }
        return screenshot();
    }
};

TEST_F(TextPicture, DrawsTheSamePixelsThroughTheLinesBoxesAsThroughTheWholeBox) {
    const std::shared_ptr<message_texture_t> text = message_texture_t::make({140, 420, 1140, 720}, u"MSG");
    ASSERT_TRUE(text);
    // Lines closer together than their boxes are high, of unequal lengths, with descenders, a reading and a line of
    // another size, typed in two runs as the game types.
    const font_ptr font = FontForStyle(default_text_style());
    text_style_t large = default_text_style();
    large.font.height *= 2;
    const laid_out_text_t first = LayoutMessageText(u"Quite a {long/reading} and jagged\nline, by gyp",
                                                    {{40, 30}, font, make_ruby_font(), 0xffffc080});
    const laid_out_text_t second =
        LayoutMessageText(u"Bigger yet", {{300, first.next_y}, FontForStyle(large), {}, 0xff80c0ff});
    text->DrawMessageRun(first.glyphs);
    text->DrawMessageRun(second.glyphs);

    const gfx::image_t background = test::pattern_image({1280, 720});
    const message_texture_t::look_t looks[] = {
        {.position = {140, 420}},
        {.position = {140, 420}, .dimmed = true},
        {.position = {90, 380}, .fade = 0.4f},
    };
    for (const auto& look : looks) {
        const gfx::image_t whole = drawn(*text, look, coverage_t::whole);
        EXPECT_NE(whole, background) << "nothing was drawn";
        EXPECT_EQ(drawn(*text, look, coverage_t::lines), whole) << "at fade " << look.fade;
    }
}

} // namespace
} // namespace scenario
