/*
 * Writes the layouts, lists and scripts of a small game whose title screen is driven by Lua. The
 * story loads the lists, shows the "main" layout and yields to the title, then goes on to the
 * story label once a button without a label is chosen. Buttons with a label run the function of
 * that name in the second script text, which is how the gallery opens, turns its page and calls
 * labels in "title_cg".
 */
#pragma once

#include "app/front_end/fixture.h"

namespace test {

/// A title of three buttons, and a gallery of two pages. The story shows the picture "lake".
class title_fixture_t : public front_end_fixture_t {
protected:
    static constexpr gfx::color_t sky = 0xff30507c;
    static constexpr gfx::color_t water = 0xff20a0c0;
    // These points lie inside the gallery's two picture buttons: x 300 is between 140 and 600, x
    // 900 between 680 and 1140, and y 300 between 190 and 450.
    static constexpr math::point_t first_picture{300, 300};
    static constexpr math::point_t second_picture{900, 300};

    title_fixture_t() {
        using item_t = frontend::title_item_t;
        constexpr std::uint32_t button = item_t::button;
        put_picture("sky", sky);
        put_picture("visual/lake", water);
        put_data("back", content::write_title_items({
                             {.area = {0, 0, 1280, 720}, .picture = u"sky"},
                             {.area = {0, 40, 1280, 140}, .text_size = 56, .text = u"The Lake 湖"},
                         }));
        // Start has no label, so choosing it ends the title with its value 11 in Result, which the
        // story copies to started_by. Continue also stays locked until there is a save.
        put_data(
            "main",
            content::write_title_items({
                {.id = 1, .value = 11, .flags = button, .area = {490, 380, 790, 436}, .balloon = 0, .text = u"Start"},
                {.id = 2,
                 .value = 12,
                 .flags = button | item_t::needs_save,
                 .area = {490, 450, 790, 506},
                 .label = "continue",
                 .text = u"Continue"},
                {.id = 3,
                 .value = 13,
                 .flags = button,
                 .area = {490, 520, 790, 576},
                 .label = "gallery",
                 .text = u"Gallery"},
            }));
        // A page of -2 keeps the second button off page 2, while Next with a page of 1 is on page
        // 1 alone. The first button's value 0 is the Result that labels.picture hands to
        // _CallVisual.
        put_data("gallery",
                 content::write_title_items({
                     {.id = 1, .value = 0, .flags = button, .area = {140, 190, 600, 450}, .label = "picture"},
                     {.id = 2,
                      .value = 1,
                      .flags = button,
                      .entry = 1,
                      .area = {680, 190, 1140, 450},
                      .label = "parts",
                      .page = -2},
                     {.id = 1002,
                      .value = 0,
                      .flags = button,
                      .area = {940, 560, 1140, 616},
                      .label = "next",
                      .text = u"Next",
                      .page = 1},
                     {.id = 4,
                      .value = 0,
                      .flags = button | item_t::cancel,
                      .area = {540, 560, 740, 616},
                      .label = "back",
                      .text = u"Back"},
                 }));
        // The story's "page%02d" becomes this name on page 1. It gives the button with id 1 its
        // picture and ties it to entry 0 of the names, "Lake".
        put_data("page01", content::write_title_contents({{.id = 1, .entry = 0, .picture = u"visual\\lake"}}));
        // Each part of an entry has a bit of its own, so in entry 1 day is 1 and night is 2. The
        // star leaves notes out of what counts as complete.
        put_data("names", content::write_gallery_names({u"Lake", u"day+night+*notes"}));
        put_data("balloons", content::write_title_balloons({u"Begins a new game."}));
        // One number for each title mode: mode 0, the main layout, has no pages to turn and mode
        // 1, the gallery, has two.
        put_data("pages", content::write_title_pages({-1, 2}));
        put_data("code", content::write_scramble_code(1234));

        write_script("title_cg", R"(
            local labels = script("title_cg")
            function labels.normal() say(20) end
            function labels.night() say(21) end)");
        // The names have to be loaded before the flags, or LoadTitleFlagData fails and the assert
        // stops the story.
        write_story(R"(
            InitTitle()
            assert(LoadTitleScranbleData("code") and LoadTitleNameData("names") and LoadTitleBalloonData("balloons"))
            assert(LoadTitlePageData("pages") and LoadTitleFlagData(999))
            show("main")
            _ExecTitle()
            yield()
            started_by = GetVar("Result")
            jump("story"))",
                    R"(
            function show(layout)
                BeginAddTitleItem()
                _AddTitleItem("back", -1, "")
                _AddTitleItem(layout, GetTitlePage(), "page%02d")
                EndAddTitleItem()
            end
            function labels.restart() jump("top") end
            function labels.story()
                _save("By the lake", "", false) _layer("lake", "", 255, 255, 255, 255, 0, 1, 1) say(1) say(2)
            end
            function labels.continue() _LoadMenu() end
            function labels.gallery() SetTitleMode(1) SetTitlePage(1) show("gallery") end
            function labels.next() NextTitlePage() show("gallery") end
            function labels.back() SetTitleMode(0) show("main") end
            function labels.picture() _CallVisual(GetVar("Result"), "", "", "") yield() end
            function labels.parts()
                _MeMenu(1, "By day", "At night", "Notes", nil, nil, nil, nil, nil)
                yield()
                if GetVar("Result") >= 0 then _MeCall(GetVar("Result"), "title_cg") yield() end
            end)");
    }

    void start_title() {
        start_story();
        game->frames(2);
    }
};

} // namespace test
