/*
 * Pins down the layout of save files and what loading does to the running game. One test compares
 * a small save with bytes written by hand, one carries a full game through a file into a process
 * that never held it, one puts an older header in front of current chunks, and the last one loads
 * damaged files. rich_state_t supplies the full game: play() writes it into the global tables and
 * expect_loaded() compares them after a load. Steps within a test build on the files and tables
 * left by earlier steps, so their order matters.
 */
#include "data/dungeon_selectors.h"
#include "foundation/files/save_file.h"
#include "foundation/system/product.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/hooks.h"
#include "store/save/slot_list.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/save_fixture.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace velmora::data {
namespace {

class SaveFormat : public test::save_fixture_t {};

os::bytes_t store_chunk_by_hand() {
    os::byte_writer_t chunk;
    const auto put = [&](const os::bytes_t& bytes) { chunk.bytes(bytes); };
    // Name and blob lengths are written as single bytes, so neither may exceed 255.
    const auto table = [&](std::string_view name, const os::bytes_t& blob, std::uint8_t key_tag = 0x17) {
        chunk.u8(key_tag).u8(name.size()).text(name).u8(0x1a).u8(blob.size()).bytes(blob);
    };
    // Tables without content still take their place in the chunk. The result is compared byte for
    // byte, so their order matters as well.
    const os::bytes_t empty{0x08, 0x80};
    put({0x09, 0x17, 3, 'i', 'n', 'f', 0x08, 0x02, 0x04, 0x04, 0x04, 0x02});
    table("ivalue", {0x08, 1, 1, 1, 0x24, 0x2c, 0x01, 1, 0x14, 2, 1, 1, 1, 1, 1, 1, 1, 0x14, 1, 0x14, 1, 0x80}, 0x97);
    table("fvalue", {0x08, 0x36, 0, 0, 0, 0x3f, 0x80});
    table("svalue", empty);
    table("pc", {0x08, 0x14, 1, 0x14, 1, 0x04, 0x04, 0x80});
    table("exist", {0x08, 0x14, 10, 0x80});
    table("dvalet", {0x08, 0x08, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x80, 0x80});
    for (const char* const name : {"avalet", "cvalet", "vyriki", "ryriki"}) {
        table(name, empty);
    }
    table("rdrp", {0x08, 0x02, 0x04, 0x15, 1, 0x02, 0x04, 0x15, 2, 0x80});
    table("items", {0x08, 0x15, 15, 0x08, 0x14, 5, 0x15, 0x10, 0x14, 2, 0x80, 0x80});
    table("strage", {0x08, 0x05, 0x80});
    table("delivery", {0x08, 0x35, 0xff, 0xff, 0xff, 0xff, 0x80});
    table("notimport", empty);
    table("build", {0x09, 0x80});
    table("shortcut", {0x08, 0x08, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0x88, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0x80, 0x80});
    table("kill", empty);
    table("bexp", empty);
    table("result", {0x08, 0x14, 0xff, 0x04, 0x05, 0x02, 0x80});
    put({0x80});
    return chunk.take();
}

TEST_F(SaveFormat, ASmallSaveHasTheseBytes) {
    set_named_int("Day", 3);
    set_fvalue(0, 0.5);
    edit_exist_table() = {10};
    edit_rdrp_table() = {{{Xorshift::xorshift_t<64>(1)}, {Xorshift::xorshift_t<64>(2)}}};
    edit_item_list(item_container_t::items).records = {{.id = 5, .flags = item_flag::identified, .stack = 2}};
    // These values return as the last 20 bytes of the file: 1, 7, a count of 1 and the pair 1, -1.
    save_hooks().save_point = [] { return save_point_t{7, {{1, -1}}}; };
    ASSERT_EQ(save(3, 300, u"宿"), save_result_t::ok);

    const os::bytes_t chunk = store_chunk_by_hand();
    const product_version_t version = ProductVersion();
    os::byte_writer_t expected;
    // The header takes 272 bytes: four words of 4 (size, 6, 1 and version) and texts of 64, 128,
    // 32 and 32. The size counts its own word and also the two later length words.
    expected.u32(272 + 4 + 24 + chunk.size() + 4 + 20).u32(6).u32(1);
    expected.u16(version.revision).u8(version.minor).u8(version.major);
    // Texts are filled up with zeros to the width of their field, as in 9 + 55 = 64 and 5 + 27 =
    // 32. The title is UTF-16, where 0x5bbf is its one character, so 2 + 126 = 128.
    expected.text("folgrin_3").zeros(55).u16(0x5bbf).zeros(126).text("story").zeros(27).text("inn").zeros(29);
    // The script part is six words of 4 bytes, which gives the 24, and the store chunk follows
    // under the same length word.
    expected.u32(24 + chunk.size()).text("SCR ").u32(1).u32(24).text("Day").u8(0).u32(3).u32(0).bytes(chunk);
    expected.u32(20).u32(1).u32(7).u32(1).i32(1).i32(-1);
    EXPECT_EQ(load_zipped_file(slot_path(3)), expected.take());
    // Slots count from 0 and files from 1, so slot 3 is save004.dat. The view needs its explicit
    // length because the marker ends in a zero byte.
    EXPECT_TRUE(os::as_text(save_files().at("save004.dat")).starts_with(std::string_view("ZF\1\0", 4)));
}

// One object both fills the game and checks it, so the two sides cannot drift apart in their
// values. A table added to play() also needs a line in expect_loaded(), or its loss would go
// unnoticed.
struct rich_state_t {
    valet_map_t valets{{100, {100, {0, 7, 8, 9}, false, {2, 3, 40}}}};
    item_list_t storage{{{.id = 7, .flags = 0x20231, .owner = 10, .level = -3, .appends = {5, 9}},
                         {.id = 9, .flags = 0x08, .stack = 99, .rot = 0.25f}},
                        60};
    item_list_t bag{{{.id = 3, .flags = item_flag::identified, .stack = 4}}, 15};
    item_list_t delivery{{{.id = 5, .flags = item_flag::equipment, .level = 2}}, item_list_t::unlimited};
    shortcut_rows_t shortcuts{{{{{0x02000001, -2}}}, {{{-5, 3}}}}};
    rdrp_t rdrp{{{Xorshift::xorshift_t<64>(0xfedcba9876543210), {true, 4}}, {Xorshift::xorshift_t<64>(9), {}}}};
    status_data_t status{.hp = 0.1, .mp = 3, .entries = {{100, {12.5, {{0, {50, 1}, nullptr, 2}}, 6}}}};
    dungeon_data_t dungeon = make_dungeon_data({1, 2, 3, 4});
    dung2_record_t dung2{.remembered_tp = 4, .youkon_events = {3, 3}};

    rich_state_t() {
        dungeon.item_kinds = {{9, {item_kind_state_t::state_t::known, true}}};
        dungeon.formation = {{100, {400, 7}}};
        dungeon.replacement = {1, 2, 3, {4, 5, 6}, 7, 8};
        dungeon.givers = {{{1, 0x80000000}, {3, 4}}};
        dungeon.max_hp_bonus = -2.5;
        dungeon.floor_start_word = dungeon_data_t::reveals_map;
        dungeon.entry_voice_pending = false;
    }

    void play() const {
        set_named_int("Day", 3);
        // 0.1 has no exact binary form, so narrowing it to a float on the way would change the
        // value and fail the comparison.
        set_fvalue(2, 0.1);
        // The second byte equals an ASCII backslash, so a step that escapes or re-encodes the text
        // would show up.
        set_svalue(1, "\x95\x5c");
        set_dungeon_mode(1, 2, 7, true);
        edit_pc_level_record() = {12, 14, 900};
        edit_dvalet_table() = valets;
        edit_item_list(item_container_t::strage) = storage;
        edit_item_list(item_container_t::items) = bag;
        edit_item_list(item_container_t::delivery) = delivery;
        edit_shortcut_table() = shortcuts;
        edit_rdrp_table() = rdrp;
        edit_status_data() = status;
        edit_dungeon_data() = dungeon;
        dung2_record() = dung2;
        edit_result_table() = {3, 1014, 0x80000001, true};
        edit_exist_table() = {10};
        edit_avalet_table() = {100};
        edit_kill_table() = {1014};
        edit_notimport_table() = {8};
        edit_cvalet_table() = {{1, 2}};
        edit_vyriki_table() = {{3, 4}};
        edit_ryriki_table() = {{5, 6}};
        edit_bexp_table() = {{0, 900}};
        edit_build_table() = {{12, {6, 1, 2, {0, 3, 4, 5}}}};
    }

    /// Through the edit_ functions, so that the next save has to write every table anew.
    void expect_loaded() const {
        EXPECT_EQ(get_named_int("Day"), 3);
        EXPECT_EQ(fvalue_at(2), 0.1);
        EXPECT_EQ(svalue_at(1), "\x95\x5c");
        EXPECT_EQ(dungeon_selectors().value, 7);
        EXPECT_EQ(edit_pc_level_record(), (info::level_record_t{12, 14, 900}));
        EXPECT_EQ(edit_dvalet_table(), valets);
        EXPECT_EQ(edit_item_list(item_container_t::strage), storage);
        EXPECT_EQ(edit_item_list(item_container_t::items), bag);
        EXPECT_EQ(edit_item_list(item_container_t::delivery), delivery);
        EXPECT_EQ(edit_shortcut_table(), shortcuts);
        EXPECT_EQ(edit_rdrp_table(), rdrp);
        EXPECT_EQ(edit_status_data(), status);
        EXPECT_EQ(edit_dungeon_data(), dungeon);
        EXPECT_EQ(dung2_record(), dung2);
        EXPECT_EQ(edit_result_table(), (result_record_t{3, 1014, 0x80000001, true}));
        EXPECT_THAT((std::array{edit_exist_table(), edit_avalet_table(), edit_kill_table(), edit_notimport_table()}),
                    testing::ElementsAre(id_set_t{10}, id_set_t{100}, id_set_t{1014}, id_set_t{8}));
        EXPECT_THAT((std::array{edit_cvalet_table(), edit_vyriki_table(), edit_ryriki_table(), edit_bexp_table()}),
                    testing::ElementsAre(id_map_t{{1, 2}}, id_map_t{{3, 4}}, id_map_t{{5, 6}}, id_map_t{{0, 900}}));
        EXPECT_EQ(edit_build_table().at(12).best_exp, 6);
    }
};

TEST_F(SaveFormat, ARichGameComesBackInAnotherProcess) {
    const rich_state_t rich;
    // In the fast style the child process goes straight on from this point and does not run the
    // test again from its start.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The game is played and saved in the child, whose exit code is the save result, so 0 stands
    // for ok. The file outlives the child, but its tables do not reach this process, as the next
    // check confirms.
    ASSERT_EXIT((rich.play(), std::_Exit(static_cast<int>(save(0, 500)))), testing::ExitedWithCode(0), "");
    ASSERT_THAT(dvalet_table(), testing::IsEmpty());

    ASSERT_EQ(load(0), load_result_t::ok);
    // This save is made from tables that were just loaded. The one to slot 2 follows
    // expect_loaded(), which has opened them for editing, and both must still match the first file
    // byte for byte.
    ASSERT_EQ(save(1, 500), save_result_t::ok);
    rich.expect_loaded();
    ASSERT_EQ(save(2, 500), save_result_t::ok);
    const auto saved = save_files();
    EXPECT_EQ(saved.at("save002.dat"), saved.at("save001.dat"));
    EXPECT_EQ(saved.at("save003.dat"), saved.at("save001.dat"));

    ASSERT_EQ(load(0), load_result_t::ok);
    // A change made after loading must reach the next file, so the loaded bytes must not simply be
    // written back.
    set_status_value(100, 1);
    save(3, 501);
    restart_program();
    ASSERT_EQ(load(3), load_result_t::ok);
    EXPECT_EQ(status_entry(100), 1);
    EXPECT_EQ(ivalue_at(ivalue::money), 501);
}

TEST_F(SaveFormat, ThePreviousHeaderIsConverted) {
    save(0, 500);
    const save_image_t current = read_save_file(slot_path(0)).value();
    os::byte_writer_t old;
    // The older header is 4 * 4 + 64 + 64 + 32 + 32 = 208 bytes. Its title field has 64 bytes of
    // Shift-JIS text where the current one has 128 bytes of UTF-16.
    old.u32(208).u32(5).u32(1).u32(0x01020003).fixed_text("folgrin_3", 64).fixed_text("\x8f\x68", 64);
    // The chunks come from a current save, so the header is what gets converted here. The closing
    // 0 is the length of an empty save point part.
    old.fixed_text("story", 32).fixed_text("inn", 32).u32(current.chunks.size()).bytes(current.chunks).u32(0);
    ASSERT_TRUE(SaveZippedFile(slot_path(1), old.view(), false));
    restart_program();
    os::set_thread_code_page(os::shift_jis);

    EXPECT_EQ(slot_entry(1).header, (save_header_t{true, 0x01020003, "folgrin_3", u"宿", "story", "inn"}));
    ASSERT_EQ(load(1), load_result_t::ok);
    ASSERT_EQ(SaveGameData(save_command_id(2), false), save_result_t::ok);
    // Byte 4 is the low byte of the second word, the format number. It was 5 in the file that was
    // loaded and is 6 once saved again.
    EXPECT_EQ(load_zipped_file(slot_path(2)).value()[4], 6);
    EXPECT_EQ(read_slot_entry(2).header, slot_entry(1).header);
}

TEST_F(SaveFormat, ADamagedSaveLoadsOrChangesNothing) {
    const rich_state_t rich;
    rich.play();
    save_hooks().save_point = [] { return save_point_t{7, {{1, 2}}}; };
    save(interrupt_slot, 500);
    const os::bytes_t content = load_zipped_file(slot_path(interrupt_slot)).value();
    const os::bytes_t packed = save_files().at("save111.dat");
    bool torn_down = false;
    // The hook records whether loading has begun to take down the running game, which must not
    // happen for a file that is then refused.
    save_hooks().prepare_load = [&] { torn_down = true; };

    const auto try_load = [&] {
        const auto running_game = [&] {
            // The tuple is returned by value, giving a snapshot to compare with after the attempt.
            // It includes the save files, which a failed load must leave alone too.
            return std::tuple(test::store_chunk(), ScriptVarTable(), GetFrameLabel(), script_error_count(),
                              current_save_header(), save_files());
        };
        const auto before = running_game();
        torn_down = false;
        const load_result_t result = load(interrupt_slot);
        if (result == load_result_t::ok) {
            // Every table must bear being decoded, too.
            rich.play();
        } else {
            EXPECT_TRUE(!torn_down && running_game() == before);
        }
        // Emptying the log after each attempt keeps messages about damaged files from piling up
        // over the many rounds.
        log.take();
        return result;
    };
    // Damage is done to the unpacked content, which is then packed again, so it gets past the
    // unpacking and reaches the code that reads header and chunks.
    test::feed_damaged(content, [&](os::byte_view_t damaged) {
        ASSERT_TRUE(SaveZippedFile(slot_path(interrupt_slot), damaged, false));
        const load_result_t result = try_load();
        // The first word states the total size, so content that was cut or extended has to be
        // refused. Damage that keeps the length may still load.
        EXPECT_TRUE(damaged.size() == content.size() || result == load_result_t::unreadable) << damaged.size();
    });
    // This time the packed file itself is damaged, which tests the unpacking. Either result is
    // accepted, as long as try_load finds its own conditions met.
    test::feed_damaged(packed, [&](os::byte_view_t damaged) {
        test::write_file(save_folder() / "save111.dat", damaged);
        try_load();
    });
}

} // namespace
} // namespace velmora::data
