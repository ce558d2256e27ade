/*
 * Tests the list of scene entries: how names are matched and replaced, how entries are copied,
 * captured and sorted, and when they hold back a snapshot. Names ignore case, and an empty name
 * means "BG" for the commands that make layers but the last used entry for some others. Results
 * are read through entry_names(), which gives the list in order, and through pixels of the drawn
 * scene.
 */
#include "scenario/entries/makers.h"
#include "scenario/entries/stage.h"
#include "scenario/state/hooks.h"
#include "scenario/support/stage_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;
using Entries = test::stage_fixture_t;

TEST_F(Entries, ANameIsNeverDoubledEvenWhenItsMakerFails) {
    show_color(red, u"");
    show_color(red, u"Sky");
    show_image(u"green", u"SKY");
    EXPECT_EQ(entry_names(), "BG SKY");
    EXPECT_EQ(FindSceneEntry(u"bg")->priority, 0);
    EXPECT_EQ(FindSceneEntry(u"sky")->priority, 1);

    // The old "SKY" goes although its replacement cannot be made, and none of the failing makers
    // below leaves an entry behind.
    show_image(u"missing", u"sky");
    show_image(u"#nobody", u"copy");
    place_sprite(u"missing", u"dot", 0, 0, "", false);
    make_model_layer(u"missing", u"model", -1);
    make_capture(u"shot", u"nobody", -1, 1, 0);
    make_capture(u"huge", u"", -1, 1e9f, 0);
    EXPECT_EQ(entry_names(), "BG");
}

TEST_F(Entries, SomeCommandsGoByPrefixAndOthersByTheWholeName) {
    show_image(u"red", u"door_left");
    show_image(u"red", u"door");
    set_entry_priority(u"DOOR", 7);
    // "DOOR" is a prefix of "door_left", which comes first in the list and wins over the exact
    // match. The last entry name keeps the spelling of the command.
    EXPECT_EQ(FindSceneEntry(u"door_left")->priority, 7);
    EXPECT_EQ(last_entry_name(), u"DOOR");
    rename_entry(u"do", u"gate");
    // Clearing needs the whole name, so "ga" removes nothing. A leading star turns the choice
    // round and clears everything but the named entry.
    clear_command(u"ga");
    EXPECT_EQ(entry_names(), "gate door");
    clear_command(u"*DOOR");
    EXPECT_EQ(entry_names(), "door");

    set_background_color(blue);
    EXPECT_EQ(seen_at(500, 500), blue);
    clear_command(u"");
    EXPECT_EQ(seen_at(0, 0), black);
}

TEST_F(Entries, CanBeCopiedOrCapturedOntoTheirOwnName) {
    show_image(u"green", u"");
    show_image(u"#", u"");
    EXPECT_EQ(seen_at(199, 99), green);
    make_capture(u"", u"BG", -1, 0.5f, 0);
    // The half-size capture measures 100 by 50 and is centred on (640, 360), so its left edge is
    // at 590 and its top at 335. The source has the name of the new entry, so it must be read
    // before the old one is lost.
    EXPECT_EQ(seen_at(640 - 50, 360 - 25), green);
    EXPECT_EQ(seen_at(640 - 51, 360), black);

    place_sprite(u"dot", u"dot", 0, 0, "show", true);
    place_sprite(u"#dot", u"dot", 0.25, 0.25, "", false);
    EXPECT_EQ(seen_at(325, 185), white);

    make_model_layer(u"s_mia", u"mia", -1);
    make_model_layer(u"#mia", u"mia", -1);
    EXPECT_EQ(seen_at(99, 199), red);
    EXPECT_EQ(entry_names(), "BG mia dot");
}

TEST_F(Entries, SortByPriorityAndLayersFromTheRight) {
    show_image(u"red", u"left", 5);
    show_image(u"red", u"right", 5);
    FindSceneLayer(u"right")->move_to({900, 0});
    place_sprite(u"dot", u"", 0, 0, "", false);
    show_image(u"red", u"beside", 110);
    show_image(u"red", u"back", 2);
    SortSceneEntries();
    // Among layers of equal priority the one further right comes first: "right" stands at x 900,
    // "left" at 100.
    EXPECT_EQ(entry_names(), "back right left sp0000 beside");
}

TEST_F(Entries, AMixOfLayersAndSpritesDoesNotFlicker) {
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) {
            place_sprite(u"dot", u"", 0, 0, "", false);
        } else {
            // Names of different length keep the layers from replacing one another. Their x
            // positions repeat, for example 7 for both i = 1 and i = 23, so the sort meets ties as
            // well as 14 sprites between 26 layers.
            MakeColorLayer(std::u16string(i, u'x'), red, 110, {1, 1})->move_to({static_cast<float>(i * 7 % 11), 0});
        }
    }
    SortSceneEntries();
    const std::string first = entry_names();
    SortSceneEntries();
    EXPECT_EQ(entry_names(), first);
    EXPECT_EQ(scene_entries().size(), 40u);
}

TEST_F(Entries, ImagesAreMarkedAsSeenAndMayLieOutsideTheirFolder) {
    std::vector<std::u16string> seen;
    hooks().front_end.mark_seen = [&](std::u16string_view name) { seen.emplace_back(name); };
    write_picture("bmp/logo.png", gfx::image_t({10, 10}, blue));
    make_layer(u"..\\logo", u"", 0, -1, {3, -1});
    show_image(u"#", u"copy");
    // The width of 10 is stretched to 30, while -1 leaves the height at 10. Copying the entry
    // afterwards does not mark the image a second time.
    EXPECT_EQ(seen_at(29, 9), blue);
    EXPECT_EQ(seen_at(29, 10), black);
    EXPECT_THAT(seen, testing::ElementsAre(u"..\\logo"));
}

TEST_F(Entries, OnlyShortAnimationsHoldTheSnapshot) {
    show_image(u"red", u"cloud");
    run_effects({{.type = 4, .seconds = 5}});
    EXPECT_FALSE(entries_hold_snapshot());
    run_effects({{.type = 4, .seconds = 2}});
    EXPECT_TRUE(entries_hold_snapshot());
    set_holds_snapshot(u"", false);
    EXPECT_FALSE(entries_hold_snapshot());
    set_holds_snapshot(u"clo", true);
    // The animation ends here, and a finished one holds nothing even though the entry is allowed
    // to.
    UpdateScene(2);
    EXPECT_FALSE(entries_hold_snapshot());
}

} // namespace
