// Frames left undrawn play as drawn ones. The same steps, once undrawn but for the frames of the save's thumbnail and
// the last few, and once drawn throughout, give the same picture, and on a cellar floor the same save and thumbnail.
// Both scenes draw into textures of their own; the camp's hub keeps the blur behind its menus, which is drawn.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "app/support/sample_game.h"
#include "camp/scene/system.h"
#include "platform/os/file.h"
#include "platform/support/graphics_fixture.h"
#include "store/save/slots.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr int slot = 3;
/// Enough for every scene to draw its whole picture again, and few enough to keep the test cheap.
constexpr int last_drawn_frames = 3;

class UndrawnFrames : public cellars_fixture_t {
protected:
    UndrawnFrames() : cellars_fixture_t("undrawn_frames") {}

    struct outcome_t {
        gfx::image_t screen;
        std::optional<os::bytes_t> save;
        std::optional<os::bytes_t> thumbnail;
    };

    /// Plays the opening, which starts the game, and the steps, saves from a script if asked, and draws the last
    /// frames: first
    /// with the steps undrawn, then drawn throughout. The opening is drawn both times when it draws pictures to keep
    /// (the blur behind the camp's menus), else undrawn the first time.
    std::array<outcome_t, 2> play_both_ways(bool draws_opening, const std::function<void()>& opening,
                                            const std::function<void()>& steps, bool saves = true) {
        if (draws_opening) {
            draw_frames();
        }
        std::array<outcome_t, 2> seen;
        for (outcome_t& outcome : seen) {
            const bool drawn = &outcome == &seen[1];
            // The second run must not find the saves of the first.
            std::filesystem::remove_all(write_folder());
            opening();
            if (HasFatalFailure()) {
                break;
            }
            game->set_drawing(drawn);
            steps();
            if (saves) {
                game->lua("_SaveGameFile(" + std::to_string(slot) + ", -1)");
                game->frames(10);
            }
            game->set_drawing(true);
            game->frames(last_drawn_frames);
            outcome = {game->screen(), os::read_file(data::slot_path(slot)), os::read_file(data::thumbnail_path(slot))};
            save_shot(outcome.screen, drawn ? "undrawn_frames_drawn" : "undrawn_frames_undrawn");
            draw_frames();
        }
        return seen;
    }

    static void expect_same(const std::array<outcome_t, 2>& seen) {
        EXPECT_TRUE(seen[0].screen == seen[1].screen) << "the picture";
        EXPECT_EQ(seen[0].save, seen[1].save);
        EXPECT_EQ(seen[0].thumbnail, seen[1].thumbnail);
    }
};

TEST_F(UndrawnFrames, PlayAsDrawnOnesOnAFloorWithTheSamePictureAndSave) {
    const auto seen = play_both_ways(
        false, [&] { go_straight_down(); }, [&] { command("Space"); });
    EXPECT_TRUE(seen[0].save && seen[0].thumbnail) << "the floor was saved, with a thumbnail";
    expect_same(seen);
}

TEST_F(UndrawnFrames, PlayAsDrawnOnesInTheCampsHubWithTheSamePicture) {
    const auto open_hub = [&] {
        install_sample_game();
        start();
        long_frames(*game, 23);
        game->lua("SetVar('Result', -1); _DAT_Camp(1)");
        long_frames(*game, 15);
        ASSERT_TRUE(camp::current_camp()) << log.take();
    };
    const auto move_through_the_rows = [&] {
        for (const char* key : {"Down", "Down", "Down", "Up"}) {
            game->key(key);
            long_frames(*game, 3);
        }
    };
    // A script cannot save over the hub.
    const auto seen = play_both_ways(true, open_hub, move_through_the_rows, false);
    expect_same(seen);
}

} // namespace
} // namespace test
