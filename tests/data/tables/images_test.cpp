/*
 * Writes two valid tables in memory, lets feed_damaged hand out file bytes made from them, and
 * runs the header check and the decoder on those bytes. Damage may cost records but must not
 * invent them, so a two-record file yields at most two and a picture's file name stays within 32
 * characters.
 */
#include "content/fld_writer.h"
#include "data/tables/image.h"
#include "foundation/support/log_capture.h"
#include "klib/fld.h"
#include "klib/fld_file.h"
#include "support/damage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The HUD's pictures and image fonts come from these two tables; a damaged one loses records, never the game.
TEST(ImageTables, SurviveDamagedFiles) {
    test::log_capture_t log;
    const os::bytes_t images = content::write_fld(std::vector<imageinf_t>{
        {.id = 1100, .offset_x = 0, .right = 260, .bottom = 40, .file_name = "battle\\hud_frames"},
        {.id = 1004, .icon = 3, .left = 8, .top = 8, .right = 16, .bottom = 16, .file_name = "battle\\hud_pips"}});
    test::feed_damaged(images, [](os::byte_view_t file) {
        const auto records = fld_decode<imageinf_t>(fld_check_header(file, u"btImage", imageinf_t::fld_size));
        EXPECT_LE(records.size(), 2U);
        for (const imageinf_t& record : records) {
            EXPECT_LE(record.file_name.size(), 32U);
        }
    });

    charcodeinf_t font{.font_id = 3};
    for (std::int32_t i = 0; i < 6; ++i) {
        font.slots[i] = {.index = i, .glyph = {.image_id = 2000 + i, .offset_x = 1, .advance = 12, .width = 10}};
    }
    charcodeinf_t rest = font;
    // The two font records cover both readings of a slot: all six in font hold glyphs, while the
    // first in rest carries kerning_index and so holds a kerning pair.
    rest.slots[0] = {.index = char_slot_t::kerning_index, .kerning = {.left = 1, .right = 7, .amount = -2}};
    test::feed_damaged(content::write_fld(std::vector<charcodeinf_t>{font, rest}), [](os::byte_view_t file) {
        EXPECT_LE(fld_decode<charcodeinf_t>(fld_check_header(file, u"btChCode", charcodeinf_t::fld_size)).size(), 2U);
    });
}

} // namespace
} // namespace velmora
