/*
 * Times many small sprites and many glyphs, each drawn once by the game's classes and once as
 * plain textured quads. The game's side goes through measure_on_device, which sets up the device,
 * lets the benchmark build its scene and times only the drawing function it gets back. The plain
 * side gives measure_bare a picture, a quad count and a function from index to quad. Both sides
 * take their counts and sizes from the same constants, so a change there reaches both.
 */
#include "content/sprite_writer.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/sprite/sprite.h"
#include "device/text/font.h"
#include "frames.h"
#include "mounted_archive.h"

#include <string>
#include <vector>

namespace {

using namespace bench;

/// Times the frames that a scene draws. `make_scene` runs once there is a device, and gives the drawing function.
template <class MakeScene>
void measure_on_device(benchmark::State& state, MakeScene make_scene) {
    const gfx::present_parameters_t parameters{.back_buffer_size = screen};
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), parameters, D3DDEVTYPE_HAL))) {
        const velmora::graphic::scope_2d_t flat;
        // The drawing function owns what it draws, such as the sprites or the font. It is a local
        // of this block, so it is destroyed before the device is released below.
        const auto draw = make_scene();
        measure(state, [&] {
            D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000);
            draw();
            D3D_Device().finish();
        });
    }
    D3DApp::Release();
}

constexpr std::size_t sprite_count = 5000;
constexpr math::extent_t sprite_size{16, 16};

// Scatters the sprites in a fixed pattern that both sprite benchmarks share. The remainder keeps a
// sprite wholly on the screen: at 1280 x 720, index 100 gives x = 1300 % 1264 = 36 and y = 700 %
// 704 = 700.
math::point_t sprite_place(std::size_t index) {
    const int i = static_cast<int>(index);
    return {i * 13 % (screen.width - sprite_size.width), i * 7 % (screen.height - sprite_size.height)};
}

void sprites_ours(benchmark::State& state) {
    const sprite_file_t sheet{.textures = {{"dot.png"}}, .pieces = {{0, 0, math::rect_t::at({}, sprite_size)}}};
    const mounted_archive_t archive(
        {{u"sprite\\dot.spr", content::write_sprite_sheet(sheet)},
         {u"sprite\\dot.png", gfx::encode_image(gradient(sprite_size), gfx::picture_kind_t::png)}});
    measure_on_device(state, [&] {
        std::vector<ISprite> sprites(sprite_count);
        for (std::size_t i = 0; i < sprite_count; ++i) {
            if (!sprites[i].Load(u"dot")) {
                throw std::runtime_error("cannot load the sprite sheet");
            }
            const math::point_t place = sprite_place(i);
            sprites[i].position = {static_cast<float>(place.x), static_cast<float>(place.y), 0};
            sprites[i].color = tint;
            sprites[i].flags = sprite_flags::visible;
        }
        // AdvanceAll and DrawAll are given no list, so the closure has to keep the sprites alive.
        // Moving the vector hands over its buffer and leaves each sprite at its address.
        return [sprites = std::move(sprites)] {
            ISprite::AdvanceAll(1.0 / 60);
            ISprite::DrawAll();
        };
    });
}

void sprites_bare(benchmark::State& state) {
    measure_bare(state, gradient(sprite_size), 1, sprite_count,
                 [](std::size_t i) { return corners(sprite_place(i), sprite_size, 0); });
}

// 2,000 glyphs of 250 different ideographs, drawn a line at a time.
constexpr int line_count = 40;
constexpr int line_length = 50;
constexpr int different_glyphs = 250;
constexpr int font_height = 16;

void text_ours(benchmark::State& state) {
    measure_on_device(state, [] {
        std::vector<std::u16string> lines(line_count);
        for (int i = 0; i < line_count * line_length; ++i) {
            lines[i / line_length] += static_cast<char16_t>(u'一' + i % different_glyphs);
        }
        const font::log_font_t request{.height = font_height, .charset = SHIFTJIS_CHARSET};
        const font_ptr font = D3DFont::CreateFromLogFont(request, 512, font::description_t::proportional).object;
        if (!font) {
            throw std::runtime_error("cannot make a font");
        }
        return [font, lines] {
            for (int line = 0; line < line_count; ++line) {
                font->Draw(10, 10 + line * font_height, lines[line]);
            }
        };
    });
}

/// Its quads are as wide as a glyph advances, and as high as the face's lines.
void text_bare(benchmark::State& state) {
    constexpr math::extent_t cell{font_height, font_height * 3 / 2};
    // The sheet has 16 x 16 = 256 cells, enough for the 250 glyphs.
    constexpr int side = 16;
    measure_bare(state, gradient({cell.width * side, cell.height * side}), 1, line_count * line_length,
                 [&](std::size_t index) {
                     const int i = static_cast<int>(index);
                     const int glyph = i % different_glyphs;
                     // The division is between integers on purpose: glyph 249 is in column 9 of
                     // row 15.
                     const math::vec2_t corner{static_cast<float>(glyph % side), static_cast<float>(glyph / side)};
                     // Index 51 is the second glyph of the second line, at x = 26 and y = 21.
                     // Lines are 16 apart but cells 24 high, so neighbouring lines overlap by 8.
                     return corners({10 + i % line_length * font_height, 5 + i / line_length * font_height}, cell, 0,
                                    math::rectf_t{0, 0, 1.0f / side, 1.0f / side}.moved(corner / side));
                 });
}

BENCHMARK(sprites_ours)->Name("sprites/ours")->Apply(as_frames);
BENCHMARK(sprites_bare)->Name("sprites/bare")->Apply(as_frames);
BENCHMARK(text_ours)->Name("text/ours")->Apply(as_frames);
BENCHMARK(text_bare)->Name("text/bare")->Apply(as_frames);

} // namespace
