/*
 * Plays short scripts that open menus, notices and clickable links, answers them by key, pointer
 * or pad, and reads the outcome back from script variables. The fixture's play starts a script,
 * turn and run_for move it on, and at gives the number its say calls have reached. Menu tests look
 * at the active CMenu, link tests at the patterns of three door sprites. Pixel values are for a
 * 1280 by 720 screen unless a test chooses another.
 */
#include "app/support/story_fixture.h"
#include "content/sprite_writer.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/input.h"
#include "platform/window/pads.h"
#include "scenario/choice/selection.h"
#include "scenario/entries/entry_list.h"
#include "scenario/message/back_log.h"
#include "support/sandbox.h"
#include "ui/frame_menu/menu.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Choices : test::story_fixture_t {
    std::string answer() { return eval("GetVar('Result'), GetVar('Code')"); }

    static math::point_t centre_of_row(int row) {
        const math::rect_t rect = CMenu::Active()->GetItemRect(row).value();
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(Choices, RowsAreChosenByKeyClickOrShortcut) {
    play(R"(
        while true do
            _param("*+Supper", 5, "") _param("&sSoup", 10, "") _param("!&-2Bread", 20, "") _param("@&cCake", 30, "")
            _name("Cook") _text("What will it be?") ask(false)
        end)");
    EXPECT_THAT(scenario::selection_texts(), ElementsAre(u" Supper ", u" Soup(s) ", u" Bread ", u" Cake(c) "));
    run_for(0.3);
    test::save_shot(*game, "choice");
    // The cursor already stands on Bread, the row marked !, so going on at once answers row 2 with
    // its code 20.
    turn();
    EXPECT_EQ(answer(), "2 20");
    game->key("S");
    EXPECT_EQ(answer(), "1 10");
    game->key("Keypad 2");
    EXPECT_EQ(answer(), "2 20");
    game->click(centre_of_row(1));
    EXPECT_EQ(answer(), "1 10");

    // Cake, the row marked @, takes neither key nor click, the heading marked * cannot be clicked,
    // and Escape does nothing because ask was given false; the last answer stands.
    game->key("C");
    game->click(centre_of_row(0));
    game->click(centre_of_row(3));
    game->key("Escape");
    EXPECT_EQ(answer(), "1 10");
    EXPECT_TRUE(exists(write_folder() / "save/save901.dat"));
}

TEST_F(Choices, ACancelAnswersMinusOneAndAScriptHearsOfTheCursor) {
    // An empty text cuts the list: in _param it drops the rows gathered before it, and in ask the
    // rows after it, so a and b are left.
    play("_param('dropped', 0, '') _param('', 0, '') ask(true, '$hover', 'a', 'b', '', 'c') say(1)",
         "function hover(row, code) hovered = row .. '/' .. code end");
    EXPECT_THAT(scenario::selection_texts(), ElementsAre(u" a ", u" b "));
    game->key("Down");
    game->key("Escape");
    EXPECT_EQ(eval("GetVar('Result'), GetVar('Code'), hovered, GetVar('at')"), "-1 -1 1/1 1");
    EXPECT_EQ(scenario::msgwin_state().Count(), 2U);
}

TEST_F(Choices, ALongMenuScrollsAndAPositionHoldsForOneMenu) {
    // A quarter of 1280 puts the first menu at 320, and the next is back in the middle at 640. The
    // third ask has no rows, which is reported in the log.
    play(
        "_SetMenuPos(0.25, 0.5) ask(false, 'a') for n = 1, 40 do _param('Row ' .. n, n, '') end ask(false) ask(false)");
    EXPECT_NEAR(centre_of_row(0).x, 320, 1);
    turn();
    EXPECT_NEAR(centre_of_row(0).x, 640, 1);
    // Forty rows do not fit, so the height stops at 720 - 128 = 592 or less.
    EXPECT_LE(CMenu::Active()->content_rect().height(), 720 - 4 * 32);
    turn();
    EXPECT_THAT(log.take(), HasSubstr("There is nothing to choose from."));
    EXPECT_EQ(at(), -1);
}

TEST_F(Choices, TheMenuGrowsWithTheScreen) {
    choose_screen({1920, 1080});
    play("_text('どちらへ{行/い}きますか？') ask(false, '北の森へ', '南の港へ', 'Stay here')");
    test::save_shot(*game, "choice_1080");
    // The font is 1.1 times 37 pixels high, and a row 1.2 times that.
    EXPECT_EQ(CMenu::Active()->row_height(), 48);
    EXPECT_NEAR(centre_of_row(1).y, 540, 1);
}

TEST_F(Choices, ABranchJumpsToTheLabelOfItsIndex) {
    // Sixteen labels go in, with the indices 0 to 15. So 16 is reported and passed over, 0 finds
    // an empty label and the script goes on, and 1 jumps to there; that one comes last because it
    // leaves the loop.
    play("for _, index in ipairs{16, 0, 1} do _branch(index, unpack({'', 'there'}, 1, 16)) yield() end",
         "function labels.there() say(7) end");
    game->frames(3);
    EXPECT_EQ(at(), 7);
    EXPECT_THAT(log.take(), HasSubstr("Branch(16): error no. (16)"));
}

TEST_F(Choices, NeitherPageUpNorTheWheelButF5ReadsBackAtAChoice) {
    play("say(1) ask(false, 'a', 'b') say(2)");
    turn();
    ASSERT_TRUE(scenario::selection_open());
    game->key("PageUp");
    window::inject_wheel(WHEEL_DELTA);
    game->frames(2);
    EXPECT_FALSE(scenario::msgwin_state().IsOpen());
    EXPECT_TRUE(scenario::selection_open());
    game->key("F5");
    EXPECT_TRUE(scenario::msgwin_state().IsOpen());
}

TEST_F(Choices, ANoticeHoldsTheScriptUntilItIsClosed) {
    // The #0 in the text is filled from Result, here 3, and 0.3 of the height 720 sets the top
    // edge at 216.
    play("SetVar('Result', 3) _Message('*Found/+#0 keys//{01}Go on', false, 0.3) yield() say(1)");
    const auto notice = CMenu::Active();
    ASSERT_EQ(notice->item_count(), 3);
    EXPECT_EQ(notice->GetItem(1).text, u"3 keys");
    EXPECT_THAT((std::array{notice->GetItem(0).flags, notice->GetItem(1).flags, notice->GetItem(2).flags}),
                ElementsAre(10, 6, 2));
    EXPECT_EQ(notice->content_rect().top, 216);
    test::save_shot(*game, "notice");
    scenario::msgwin_state().Dump();
    EXPECT_THAT(log.take(), HasSubstr("Found\n         3 keys\n         Go on\n"));

    game->click({100, 100});
    EXPECT_EQ(at(), 1);
}

struct Links : test::story_fixture_t {
    static constexpr math::point_t left{320, 360};

    Links() {
        // The open pattern lasts 500 ms and in lasts 100 ms, which is why the tests run 0.6 s
        // after a choice and 0.2 s after a door is pointed at.
        test::write_file(test::game_folder() / "sprite/door.spr",
                         content::write_sprite_sheet({
                             .textures = {{"door.png"}},
                             .pieces = {{0, 0, {0, 0, 64, 64}, {-32, -32}}},
                             .patterns = {{"normal", "p0"}, {"lit", "p0"}, {"open", "s500 p0"}, {"in", "s100 p0"}},
                         }));
        test::save_png(test::pattern_image({64, 64}), test::game_folder() / "sprite/door.png");
    }

    /// Two doors of the group 1 on the left, and one of the group 2 on the right.
    void play_doors(std::string_view top) {
        play(top, R"(
            function doors(cancellable, cancel_link)
                for _, door in ipairs{{"a", 0.25, 0.5, 1}, {"b", 0.25, 0.2, 1}, {"c", 0.75, 0.5, 2}} do
                    _sprite("door", door[1], door[2], door[3], "", false)
                    _setlink(door[1], door[4], "normal", "lit", "open", "in", "")
                end
                SetVar("at", 0) _startlink(cancellable, "", cancel_link) yield()
            end)");
    }

    static std::string patterns() {
        std::string names;
        for (const std::u16string_view door : {u"a", u"b", u"c"}) {
            names += std::string(scenario::FindSceneSprite(door)->pattern_name()) + " ";
        }
        return names;
    }
};

TEST_F(Links, AGroupLightsUpTogetherAndItsAnswerIsReplayed) {
    play_doors("_save('', '', false) _layer('', '_a', 255, 9, 9, 9, -1, 9, 9) doors(false) say(GetVar('Code'))");
    EXPECT_EQ(eval("_haslink(''), _haslink('C'), _haslink('d')"), "true true false");
    game->click({640, 100});
    game->key("Escape");
    // The pointer is on door a alone, but b shares its group 1 and changes with it.
    window::inject_pointer(left);
    game->frames();
    EXPECT_EQ(patterns(), "in in normal ");
    EXPECT_EQ(gfx::alpha_of(scenario::FindSceneLayer(u"_a")->pose().color), 0);
    run_for(0.2);
    EXPECT_EQ(patterns(), "lit lit normal ");

    game->click(left);
    EXPECT_EQ(patterns(), "open open normal ");
    EXPECT_EQ(at(), 0);
    run_for(0.6);
    EXPECT_EQ(at(), 1);

    // After the load the script has its answer 1 again and no links are left: the choice is
    // replayed, not asked anew.
    save(0);
    load(0);
    EXPECT_EQ(eval("GetVar('at'), _haslink('')"), "1 false");
}

TEST_F(Links, TheArrowKeysGoFromLinkToLink) {
    play_doors("doors(false) say(GetVar('Code'))");
    // A key puts the pointer on the middle of a door: 0.2 of 720 is 144 and 0.5 is 360. The second
    // Down finds no door below and stays.
    const std::pair<std::string_view, math::point_t> steps[] = {
        {"Left", {320, 144}}, {"Down", left}, {"Down", left}, {"Right", {960, 360}}};
    for (const auto& [key, pointer] : steps) {
        game->key(key);
        EXPECT_EQ(window::pointer_position(), pointer) << key;
    }
    turn();
    run_for(0.6);
    EXPECT_EQ(at(), 2);
}

TEST_F(Links, ThePadWorksAsTheKeys) {
    window::inject_gamepad(0, window::gamepad_t{});
    play_doors("doors(false) say(GetVar('Code'))");
    window::inject_pointer({640, 360});
    // The stick goes right from the middle of the screen to door c and is let go as A is pressed;
    // the empty state then releases A.
    for (const window::gamepad_t& state : {window::gamepad_t{.left_x = 32767}, {.buttons = XINPUT_GAMEPAD_A}, {}}) {
        window::inject_gamepad(0, state);
        game->frames(2);
    }
    run_for(0.6);
    EXPECT_EQ(at(), 2);
    window::inject_gamepad(0, std::nullopt);
}

TEST_F(Links, ACancelNeedsAFreshPressAndMayChooseALink) {
    play_doors("_SetCancelLabel('x') say(9) doors(true) first = GetVar('Code') doors(true, 'c') say(GetVar('Code'))");
    // Keys that stay down do not answer. Of the two presses of Escape further on, the first ends
    // the links with -1, and the second, for which c is the cancel link, answers with its group 2.
    game->hold("Escape");
    game->frames(3);
    game->hold("Space");
    game->frames(3);
    EXPECT_EQ(eval("first"), "nil");
    game->release("Escape");
    game->release("Space");
    game->frames();

    game->key("Escape");
    game->key("Escape");
    run_for(0.6);
    EXPECT_EQ(eval("first, GetVar('at')"), "-1 2");
}

TEST_F(Links, ClearingThemOrTheirSpritesLetsTheScriptGoOn) {
    play_doors("doors(false) say(1) doors(false) say(2)");
    game->lua("_clearlink()");
    game->frames();
    EXPECT_EQ(at(), 1);

    turn();
    // The click starts the half second of the open pattern; once the sprites are gone the script
    // goes on without waiting for it.
    game->click(left);
    game->lua("_clear('')");
    game->frames();
    EXPECT_EQ(at(), 2);
}

TEST_F(Links, APictureAnswersTouchesAndIdlenessWhileItIsOpaque) {
    play(R"(
        _sprite("door", "girl", 0.25, 0.5, "normal", true)
        _stand_touch("", "touched", 0, -100, 40, 40) _stand_free("girl", "bored", 1)
        touches, yawns = 0, 0
        function touched() touches = touches + 1 end
        function bored() yawns = yawns + 1 end)");
    // Left idle for 2.2 s, the picture yawns after one second and after two; the 0.8 s that follow
    // the clicks are too short for a third.
    run_for(2.2);
    // The touch area lies 100 pixels above the picture's own position, so the click at (320, 360)
    // misses it and the one at (330, 270) hits.
    game->click(left);
    game->click({330, 270});
    run_for(0.8);
    EXPECT_EQ(eval("touches, yawns"), "1 2");

    // At 254 of 255 the picture no longer counts as opaque, and neither the click nor the wait
    // adds to the counts.
    scenario::FindSceneSprite(u"girl")->set_opacity(254);
    game->click({330, 270});
    run_for(1.2);
    EXPECT_EQ(eval("touches, yawns"), "1 2");
}

} // namespace
