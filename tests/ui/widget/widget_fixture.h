#pragma once

#include "core/draw/node.h"
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "device/d3d/guards.h"
#include "ui/support/ui_fixture.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace test {

/// Widgets, with a small image table and a font of images.
class widget_fixture_t : public ui_fixture_t {
protected:
    static constexpr gfx::color_t black = 0xff000000, white = 0xffffffff;
    static constexpr gfx::color_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff;

    /// 40 x 10, red on the left and green on the right: from its corner, centred, and only its green half.
    enum image_id_t : std::int32_t {
        bar = 1,
        centred_bar,
        green_half,
        sprite_bar,
        no_width,
        /// 40 x 10 of a picture that is not there.
        missing_picture,
        first_glyph = 100
    };
    /// Glyphs 0 to 10 are 9 x 15, stand on the baseline and advance by 12. A 1 is 2 closer to a 7 before it.
    static constexpr std::int32_t digit_font = 1;

    explicit widget_fixture_t(math::extent_t screen = {1280, 720}) : ui_fixture_t(screen) {
        gfx::image_t picture({40, 10}, red);
        picture.fill({20, 0, 40, 10}, green);
        write_picture("bmp/bar.png", picture);
        write_picture("sprite/other.png", gfx::image_t({40, 10}, blue));
        write_picture("bmp/digits.png", digits());

        using velmora::fld_unset;
        std::vector<velmora::imageinf_t> images{
            {.id = bar, .file_name = "bar"},
            {.id = centred_bar,
             .offset_x = fld_unset,
             .offset_y = fld_unset,
             .right = 40,
             .bottom = 10,
             .file_name = "bar"},
            {.id = green_half, .left = 20, .right = 40, .file_name = "bar"},
            {.id = sprite_bar, .file_name = "..\\Sprite\\other.png"},
            {.id = no_width, .right = 0, .file_name = "bar"},
            {.id = missing_picture, .right = 40, .bottom = 10, .file_name = "missing"},
        };
        std::vector<velmora::charcodeinf_t> font(2, {.font_id = digit_font});
        for (std::int32_t i = 0; i <= 10; ++i) {
            const auto left = static_cast<float>(12 * i + 1);
            images.push_back({first_glyph + i, 0, 0, -15, left, 1, left + 9, 16, "digits"});
            font[i / 6].slots[i % 6] = {.index = i, .glyph = {.image_id = first_glyph + i, .advance = 12, .width = 9}};
        }
        font[1].slots[5].kerning = {7, 1, -2};
        data.put_table(velmora::image_table, images);
        data.put_table(velmora::char_code_table, font);
    }

    /// Draws as a scene would, over what is there.
    static void show(velmora::draw::node_t& node, const velmora::draw::draw_param_t& param = {}) {
        const velmora::graphic::scope_2d_t scope;
        const velmora::graphic::sampler_filter_guard_t filter(param.point_sampled ? D3DTEXF_POINT : D3DTEXF_LINEAR);
        node.transform(param);
        node.draw(param);
    }

    /// Draws on a black screen, and gives the rectangle around all that is then not black.
    static math::rect_t covered_by(velmora::draw::node_t& node, const velmora::draw::draw_param_t& param = {}) {
        clear();
        show(node, param);
        const gfx::image_t image = device().back_buffer().read(math::rect_t{0, 0, 320, 240});
        math::rect_t bounds{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            const auto row = image.row(y);
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] != black) {
                    bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
                }
            }
        }
        return bounds.empty() ? math::rect_t{} : bounds;
    }

    data_folder_t data;

private:
    /// Three by five blocks each: the ten digits and a plus sign.
    static gfx::image_t digits() {
        constexpr std::string_view rows[] = {
            "### ##  ### ### # # ### ### ### ### ###     ", "# #  #    #   # # # #   #     # # # # #  #  ",
            "# #  #  ### ### ### ### ###   # ### ### ### ", "# #  #  #     #   #   # # #   # # #   #  #  ",
            "### ### ### ###   # ### ###   # ### ###     "};
        gfx::image_t image({136, 17}, 0x00ffffff);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 44; ++x) {
                if (rows[y][x] == '#') {
                    image.fill(math::rect_t::at({3 * x + 1, 3 * y + 1}, {3, 3}), white);
                }
            }
        }
        return image;
    }
};

} // namespace test
