// A game folder whose battle tables are damaged: the cellars' floor is not laid out, and the player is told which
// file is at fault, by its path on this system, both on the story's road down and when a floor save is loaded, where
// the save is not blamed for the table. FOLGRIN_SHOTS keeps the messages.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "content/config_writer.h"
#include "data/tables/unit.h"
#include "frontend/menus/message_box.h"
#include "frontend/menus/toplevel.h"
#include "frontend/saves/flows.h"
#include "frontend/texts.h"
#include "klib/fld_file.h"
#include "platform/os/byte_io.h"
#include "platform/os/code_page.h"
#include "process/commands.h"
#include "store/save/slots.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Empty unless a message box is the newest menu.
std::string box() {
    const auto& menus = frontend::open_menu_list();
    const auto* top = menus.empty() ? nullptr : dynamic_cast<const frontend::messagebox_t*>(menus.back().get());
    return top ? os::to_utf8(top->text()) : "";
}

os::bytes_t bytes_of(std::string_view text) {
    const os::byte_view_t bytes = os::as_bytes(text);
    return {bytes.begin(), bytes.end()};
}

/// A unit table whose header is sound and whose records are all 0xff bytes.
os::bytes_t units_of_ff() {
    constexpr std::uint32_t records = 21;
    os::byte_writer_t writer;
    writer.bytes(os::as_bytes(fld1_magic)).u32(0).u32(info::unitinf_t::fld_size).i32(records);
    writer.bytes(os::bytes_t(records * info::unitinf_t::fld_size, 0xff));
    writer.patch(4, static_cast<std::uint32_t>(writer.size()));
    return writer.take();
}

/// A btConfig whose every cell but the checks holds the value.
os::bytes_t config_of(const config_cell_t& value) {
    std::map<std::int32_t, config_cell_t> cells;
    for (std::int32_t id = 0; id <= config_sentinel_ids[std::size(config_sentinel_ids) - 1]; ++id) {
        if (std::ranges::find(config_sentinel_ids, id) == std::end(config_sentinel_ids)) {
            cells[id] = value;
        }
    }
    return content::write_config(cells);
}

class DamagedGameFolder : public cellars_fixture_t {
protected:
    DamagedGameFolder() : cellars_fixture_t("damaged_game_folder") {}

    void wait_for_box() {
        for (int frame = 0; frame < 600 && box().empty(); ++frame) {
            game->frames();
        }
        game->frames(10);
    }
};

TEST_F(DamagedGameFolder, AFloorThatCannotBePlayedSaysWhichFileIsDamaged) {
    const struct {
        std::string name;
        std::string file;
        os::bytes_t bytes;
    } damages[] = {
        // Loose bytes of no table, which win over the packed table.
        {"units_damaged", "btUnit.dat", bytes_of("\x13\x9a\x07noise\xe2\x41 of no table at all\x01")},
        {"units_of_ff", "btUnit.dat", units_of_ff()},
        {"config_of_nan", "btConfig.dat", config_of(std::numeric_limits<double>::quiet_NaN())},
        {"config_of_int_min", "btConfig.dat", config_of(std::numeric_limits<std::int32_t>::min())},
        {"config_of_infinity", "btConfig.dat", config_of(std::numeric_limits<double>::infinity())},
        {"config_of_reals_past_every_int", "btConfig.dat", config_of(-1e30)},
        // A plain room's least width, which a later floor of the cellars would be laid with.
        {"config_plain_room_of_no_width", "btConfig.dat", content::write_config({{87, -1}})},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        write_file(game_folder() / "data" / damage.file, damage.bytes);
        write_script("start", "local labels = script('start')\nfunction labels.top()\n call('cellars')\nend\n");
        start();
        wait_for_box();
        shot(damage.name);
        EXPECT_THAT(box(), AllOf(HasSubstr("data/" + damage.file), HasSubstr("is damaged"), Not(HasSubstr("\\"))));
        EXPECT_FALSE(battle::current_battle()) << "no floor without its tables";
        EXPECT_THAT(log.take(), HasSubstr(damage.file + "\" is damaged"));
        std::filesystem::remove(game_folder() / "data" / damage.file);
    }
}

TEST_F(DamagedGameFolder, AFloorSaveWithADamagedTableBlamesTheTable) {
    constexpr int slot = 4;
    go_straight_down();
    run_command(command::save_slot + slot, command::mode_minus);
    game->frames(10);

    write_file(game_folder() / "data" / "btUnit.dat", units_of_ff());
    std::filesystem::remove(game_folder() / "script" / "start.scb");
    start();
    for (int frame = 0; frame < 600 && top_scene() != "Title"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(top_scene(), "Title");
    log.take();
    run_command(command::load_slot + slot, command::mode_minus);
    wait_for_box();
    shot("floor_save_units_of_ff");
    EXPECT_THAT(box(), AllOf(HasSubstr("data/btUnit.dat"), HasSubstr("is damaged")));
    EXPECT_NE(box(), os::to_utf8(frontend::text_about(frontend::text_t::load_failed, slot))) << "the save is sound";
    EXPECT_THAT(log.take(), AllOf(HasSubstr("btUnit.dat\" is damaged"), Not(HasSubstr("The saved battle is damaged"))));
    EXPECT_FALSE(battle::current_battle());
    press("Return", 20);
    EXPECT_EQ(top_scene(), "Title") << "the title goes on";
}

} // namespace
} // namespace test
