// A game saved on a cellar floor whose stored battle was damaged afterwards: loading it is refused with the message
// of a damaged save before the running floor ends, and the floor plays on. FOLGRIN_SHOTS keeps the refusal.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "frontend/menus/message_box.h"
#include "frontend/menus/toplevel.h"
#include "frontend/saves/flows.h"
#include "frontend/texts.h"
#include "platform/os/code_page.h"
#include "process/commands.h"
#include "script/variables.h"
#include "store/save/save_image.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "store/state/chunk.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr int slot = 4;

/// The image with the first `from` of its stored battle spelled `to`, which is as long.
std::optional<data::save_image_t> respelled(data::save_image_t image, std::string_view from, std::string_view to) {
    script::variable_table_t variables;
    const std::optional<std::size_t> variables_size = ReadNamedValueBlock(variables, image.chunks);
    if (!variables_size) {
        return std::nullopt;
    }
    const std::optional<data::saved_battle_t> battle =
        data::saved_battle_in(os::byte_view_t(image.chunks).subspan(*variables_size));
    if (!battle) {
        return std::nullopt;
    }
    const auto document = std::ranges::search(image.chunks, battle->document);
    const auto found = std::ranges::search(
        document, from, [](std::uint8_t byte, char letter) { return byte == static_cast<std::uint8_t>(letter); });
    if (found.empty()) {
        return std::nullopt;
    }
    std::ranges::copy(to, found.begin());
    return image;
}

/// Empty unless a message box is the newest menu.
std::string box() {
    const auto& menus = frontend::open_menu_list();
    const auto* top = menus.empty() ? nullptr : dynamic_cast<const frontend::messagebox_t*>(menus.back().get());
    return top ? os::to_utf8(top->text()) : "";
}

class DamagedFloorSave : public cellars_fixture_t {
protected:
    DamagedFloorSave() : cellars_fixture_t("damaged_floor_save") {}
};

TEST_F(DamagedFloorSave, IsRefusedBeforeTheRunningFloorEnds) {
    go_straight_down();
    run_command(command::save_slot + slot, command::mode_minus);
    game->frames(10);
    const std::u16string path = data::slot_path(slot);
    const std::optional<data::save_image_t> saved = data::read_save_file(path);
    ASSERT_TRUE(saved.has_value());

    // Each is one damaged byte in a file that reads otherwise.
    const struct {
        std::string_view key;
        std::string_view damaged;
    } damages[] = {
        {"units", "unitz"},     // no unit comes back, the player neither
        {"seeds", "seedz"},     // the floor cannot be laid out as it was
        {"stratum", "strbtum"}, // nor without its source
    };
    for (const auto& damage : damages) {
        const std::optional<data::save_image_t> image = respelled(*saved, damage.key, damage.damaged);
        ASSERT_TRUE(image.has_value()) << damage.key;
        ASSERT_TRUE(data::write_save_file(path, *image));
        data::refresh_slot_table(true);
        const std::weak_ptr<battle::system_t> running = battle::current_battle();
        log.take();
        run_command(command::load_slot + slot, command::mode_minus);
        game->frames(30);
        EXPECT_FALSE(running.expired()) << damage.key << ": the floor that runs goes on";
        EXPECT_THAT(log.take(), HasSubstr("The saved battle is damaged")) << damage.key;
        EXPECT_EQ(box(), os::to_utf8(frontend::text_about(frontend::text_t::load_failed, slot)))
            << damage.key << ": the player is told that the save is damaged";
        shot(std::string("refused_") + std::string(damage.key));
        game->key("Return");
        game->frames(20);
    }
    EXPECT_TRUE(turn_ready()) << "the floor still answers";
}

// Cut short where the sizes around it still agree, as a write left half done: the store ends inside the battle. Loaded
// from the title, such a save would open the story's page before the cellars, its floor gone.
TEST_F(DamagedFloorSave, AStoreCutShortIsRefusedAtTheTitle) {
    go_straight_down();
    run_command(command::save_slot + slot, command::mode_minus);
    game->frames(10);
    const std::u16string path = data::slot_path(slot);
    std::optional<data::save_image_t> image = data::read_save_file(path);
    ASSERT_TRUE(image.has_value());
    script::variable_table_t variables;
    const std::optional<std::size_t> variables_size = ReadNamedValueBlock(variables, image->chunks);
    ASSERT_TRUE(variables_size.has_value());
    image->chunks.resize(*variables_size + (image->chunks.size() - *variables_size) / 2);
    ASSERT_TRUE(data::write_save_file(path, *image));

    std::filesystem::remove(game_folder() / "script" / "start.scb");
    start();
    for (int frame = 0; frame < 600 && top_scene() != "Title"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(top_scene(), "Title");
    log.take();
    run_command(command::load_slot + slot, command::mode_minus);
    game->frames(60);
    shot("store_cut_at_the_title");
    EXPECT_EQ(box(), os::to_utf8(frontend::text_about(frontend::text_t::load_failed, slot)));
    EXPECT_THAT(log.take(), HasSubstr("The game state is damaged"));
    EXPECT_EQ(story_page(), "") << "no page of the story";
}

} // namespace
} // namespace test
