/*
 * Writes the sprite sheets and pictures that tests recognise by colour. Each sheet is gathered in
 * a sheet_t, one piece and one pattern at a time, and then written together with a texture of four
 * coloured swatches. That texture is the same for each sheet, so a later write replaces it with an
 * equal one.
 */
#include "scenario/support/message_art.h"

#include "content/sprite_writer.h"
#include "platform/graphics/picture.h"

#include <array>
#include <string>
#include <utility>

namespace test::message_art {
namespace {

/// In the order of their swatches in the one texture.
constexpr std::array<std::pair<const char*, gfx::color_t>, 4> states{
    {{"ENABLE", enabled_color}, {"OVER", over_color}, {"DOWN", down_color}, {"DISABLE", disabled_color}}};
// Wide enough for the 1000 pixels of the window's frame.
constexpr math::extent_t swatch{1000, 30};

void write_png(const game_files_t& files, std::string_view path, const gfx::image_t& image) {
    files.write(path, gfx::encode_image(image, gfx::picture_kind_t::png));
}

class sheet_t {
public:
    /// The area counts from the sprite's position.
    void add(std::string pattern, int state, const math::rect_t& area) {
        // Taken before the piece is added, the count is the new piece's index, which the pattern
        // then names: the first is p0.
        const auto cell = static_cast<std::uint16_t>(file.pieces.size());
        // Starting two rows down keeps the piece clear of the swatch above. State 2 begins at 2 *
        // 30 + 2 = 62, so a piece may be at most 28 high.
        file.pieces.push_back({0, cell, math::rect_t::at({0, state * swatch.height + 2}, area.size()), area.origin()});
        file.patterns.push_back({std::move(pattern), "s100 p" + std::to_string(cell)});
    }

    void write(const game_files_t& files, const std::string& name) {
        gfx::image_t texture({swatch.width, 4 * swatch.height});
        for (int state = 0; state < 4; ++state) {
            texture.fill(math::rect_t::at({0, state * swatch.height}, swatch), states[state].second);
        }
        write_png(files, "sprite/swatches.png", texture);
        files.write("sprite/" + name + ".spr", content::write_sprite_sheet(file));
    }

    sprite_file_t file{.textures = {{"swatches.png"}}};
};

} // namespace

void write_window(const game_files_t& files, const frame_t& frame) {
    sheet_t sheet;
    sheet.add("FRAME", 1, {140, -200, 1140, -197});
    sheet.file.point_lists = {frame.points};
    // The sheet counts from the bottom of the 720-high screen, so (860, 696) becomes (860, -24).
    math::point_t at = frame.first_button - math::point_t{0, 720};
    for (const std::string button : {"SKIP", "AUTO", "LOG", "MENU", "SAVE", "QSAVE", "LOAD", "QLOAD"}) {
        for (int state = 0; state < 4; ++state) {
            sheet.add(button + '_' + states[state].first, state, math::rect_t::at(at, {40, 20}));
        }
        at = at + frame.button_step;
    }
    sheet.write(files, "message");
    write_png(files, "bmp/MsgBack.png", gfx::image_t({1000, 200}, 0xff000050));
    write_png(files, "bmp/face/mia.png", gfx::image_t({120, 150}, face_color));
}

void write_indicator(const game_files_t& files) {
    sheet_t sheet;
    const std::pair<const char*, int> patterns[] = {{"STANDARD", 0},   {"AUTO", 1},       {"SKIP", 2},
                                                    {"AUTO_BEGIN", 3}, {"SKIP_BEGIN", 3}, {"AUTO_END", 3},
                                                    {"SKIP_END", 3}};
    for (const auto& [pattern, state] : patterns) {
        sheet.add(pattern, state, {-8, -8, 8, 8});
    }
    sheet.write(files, "indicator");
}

void write_voice_icon(const game_files_t& files) {
    sheet_t sheet;
    sheet.add("VOICE", 2, {-32, 6, -16, 22});
    sheet.write(files, "voice");
}

} // namespace test::message_art
