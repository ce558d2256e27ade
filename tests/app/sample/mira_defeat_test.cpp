// Mira can lose in the lighthouse cellars. Her Second Wind answers a fall into a pinch only now and then, so a player
// who strikes on and on at an old crab that she cannot fell, and never heals her, sees her fall: the question after
// the fall comes up, and once it is answered Pip leads her back up to start over. FOLGRIN_SHOTS keeps a picture of
// the question and of Pip's line.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t old_crab = 103;

class MiraDefeat : public cellars_fixture_t {
protected:
    MiraDefeat() : cellars_fixture_t("mira_defeat") {}
};

TEST_F(MiraDefeat, ACarelessFightEndsInHerFallAndPipsWayBackUp) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto crab = add_unit_at(old_crab, below);
    ASSERT_TRUE(crab);
    crab->set_hp(100000.0, false);
    ASSERT_DOUBLE_EQ(mira()->hp(), mira()->max_hp());

    // Return five times a second, as a careless player strikes, until the question after her fall comes up.
    const std::weak_ptr<battle::main_t> run = scene().run();
    bool asked = false;
    constexpr int press_every = 12;
    for (int frame = 0; frame < 6000 && !asked; ++frame) {
        if (frame % press_every == 0 && mira()) {
            game->key("Return");
        } else {
            game->frames();
        }
        const auto live = run.lock();
        asked = live && !live->watch_player && !live->has_player();
    }
    ASSERT_TRUE(asked) << "Mira still stands\n" << log_text();
    game->frames(60);
    shot("question");

    // Not to read the log: the floor ends, and Pip leads her back up.
    game->key("Down");
    game->frames(10);
    game->key("Return");
    for (int frame = 0; frame < 900 && story_page().find("Up we go") == std::string::npos; ++frame) {
        game->frames();
    }
    game->frames(120);
    shot("pip_after_defeat");
    EXPECT_THAT(story_page(), HasSubstr("Up we go, and catch our breath.")) << story_page();
}

} // namespace
} // namespace test
