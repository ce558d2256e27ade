/*
 * Checks that a menu created directly by a test is drawn, fed with keys and clicks, and ended by
 * the running game.
 */
#include "app/support/idle_game.h"
#include "ui/frame_menu/menu.h"

namespace {

using GameFrameMenu = test::idle_game_t;

TEST_F(GameFrameMenu, TheRunningGameDrawsWorksAndEndsIt) {
    std::vector<std::int32_t> chosen;
    const auto menu = CMenu::Create();
    menu->Open(100, 30, [&](CMenu&, const CMenu::event_t& event) {
        if (event.code == CMenu::code_t::decide) {
            chosen.push_back(event.value);
        }
        // The menu stays open after this answer, so it can deliver both choices: 1 for Two and 2
        // for Three.
        return false;
    });
    for (const char16_t* text : {u"One", u"Two", u"Three"}) {
        menu->AddTextItem({.text = text});
    }
    menu->Activate();
    game->frames();
    EXPECT_TRUE(menu->has(CMenu::drawn));

    game->key("Down");
    game->key("Return");
    game->click({640, 175});
    EXPECT_EQ(chosen, (std::vector{1, 2}));

    game.reset();
    EXPECT_FALSE(menu->is_alive());
}

} // namespace
