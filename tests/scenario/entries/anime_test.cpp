/*
 * Tests page animations from the program text to the pixels. The first tests parse programs and
 * drive a player by hand with chosen time steps, without a scene. The Patches tests then use a
 * real stage, where patches and preloaded pages are drawn onto a layer and UpdateScene moves the
 * animation on. An empty layer name there stands for the entry used last.
 */
#include "foundation/files/file_kinds.h"
#include "platform/os/file.h"
#include "scenario/entries/patches.h"
#include "scenario/entries/stage.h"
#include "scenario/support/stage_fixture.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using namespace scenario;

/// Pages as "page@ms", waits as "min-max", jumps as "[names]".
std::string describe(std::string_view program) {
    const auto frames = parse_anime(program);
    std::string text = frames ? "" : "refused ";
    // A refused program is replaced by an empty one, so the loop adds nothing and the result is
    // exactly "refused " with its trailing space.
    for (const anime_frame_t& frame : frames.value_or(anime_t())) {
        using enum anime_frame_t::kind_t;
        text += frame.kind == page   ? std::to_string(frame.page) + "@" + std::to_string(frame.min_ms)
                : frame.kind == wait ? std::to_string(frame.min_ms) + "-" + std::to_string(frame.max_ms)
                                     : testing::PrintToString(frame.names);
        text += " ";
    }
    return text;
}

TEST(Anime, ReadsPrograms) {
    // Pages last 100 ms unless s sets another time, ranges may run downwards, and swapped wait
    // bounds are put in order. Empty parts and unknown letters are skipped, but a huge page range
    // or a number beyond 32 bits refuses the whole program.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"p1-3,7", "1@100 2@100 3@100 7@100 "},
        {"S50 P3-1", "3@50 2@50 1@50 "},
        {"w200w1500-500", "200-200 500-1500 "},
        {"a[pa, wb][c]", R"({ "pa", "wb" } { "c" } )"},
        {"a[] a[,] p w ?", ""},
        {"p0-2147483647", "refused "},
        {"w99999999999", "refused "},
    };
    for (const auto& [program, frames] : cases) {
        EXPECT_EQ(describe(program), frames) << program;
    }
}

TEST(Anime, ShowsEachPageOnceAndTheLastOneEvenInASlowFrame) {
    anime_player_t player;
    player.define("blink", *parse_anime("p1-3 w1000 a[blink]"));
    player.start("blink");
    EXPECT_EQ(player.advance(0), 1);
    EXPECT_EQ(player.advance(0.05), std::nullopt);
    // At 550 ms all three pages are over, so page 2 is passed by and page 3 is reported during the
    // wait. The jump at 1300 ms falls into the next step, and page 1 appears in the step after
    // that.
    EXPECT_EQ(player.advance(0.5), 3);
    EXPECT_EQ(player.advance(1), std::nullopt);
    EXPECT_EQ(player.advance(0), 1);
    player.start("unknown");
    // After 150 ms "blink" would have reached page 2; no page comes, so starting an unknown name
    // has stopped it.
    EXPECT_EQ(player.advance(0.15), std::nullopt);
}

TEST(Anime, DrawsItsWaitsAnewAtEveryStart) {
    anime_player_t player;
    player.define("a", *parse_anime("w500-1500 p1"));
    std::set<bool> shown_after_a_second;
    for (int i = 0; i < 64; ++i) {
        player.start("a");
        ASSERT_EQ(player.advance(0.499), std::nullopt);
        // The steps end at 499, 1000 and 1501 ms, around and between the bounds of the wait. The
        // page must therefore come in exactly one of the last two steps, and 64 starts should show
        // both outcomes if the wait is drawn anew.
        const bool early = player.advance(0.501).has_value();
        ASSERT_EQ(player.advance(0.501).has_value(), !early);
        shown_after_a_second.insert(early);
    }
    EXPECT_EQ(shown_after_a_second.size(), 2u);
}

using Patches = test::stage_fixture_t;

TEST_F(Patches, ChangeOnlyTheirOwnLayerAndLeaveNoMarker) {
    show_image(u"red", u"other");
    FindSceneLayer(u"other")->move_to({100, 250});
    show_image(u"red", u"face");
    patch_layer(u"green", u"", {150, 50});
    EXPECT_EQ(seen_at(150, 50), green);
    EXPECT_EQ(seen_at(149, 50), red);
    // Both layers show the same picture, and this point of "other" is the picture's (150, 50). A
    // patch written into a shared picture would turn it green.
    EXPECT_EQ(seen_at(150, 250), red);
    EXPECT_FALSE(os::file_exists(CreateWriteFileName(WRITE_KIND::plain, patch_marker_file)));
}

TEST_F(Patches, ObeyThePlayersLimit) {
    write_picture("bmp/visual/wide.png", gfx::image_t({1000, 100}, red));
    show_image(u"wide", u"");
    settings::scenario().limit_difference_cg = true;
    patch_layer(u"green", u"", {511, 0});
    patch_layer(u"blue", u"", {512, 0});
    show_anime_page(preload_pages(u"blue", u"", {600, 0}), u"");
    // Green covers x from 511 to 711. Had the patch at 512 or the page at 600 been accepted, this
    // point would be blue.
    EXPECT_EQ(seen_at(650, 0), green);
}

TEST_F(Patches, AnimateALayerFromItsPages) {
    EXPECT_EQ(preload_pages(u"green", u"face", {}), -1);
    show_image(u"red", u"face");
    EXPECT_EQ(preload_pages(u"green", u"", {10, 0}), 0);
    EXPECT_EQ(preload_pages(u"blue", u"", {20, 0}), 1);
    show_anime_page(2, u"");
    show_anime_page(-1, u"");
    EXPECT_EQ(seen_at(20, 0), red);

    define_anime("p0,1,9", "talk", u"");
    // The refused program logs an error and leaves the earlier "talk" in place, which then plays.
    define_anime("p0-999999999", "talk", u"");
    EXPECT_THAT(log.take(), testing::HasSubstr("SetAnime: error."));
    start_anime("talk", u"");
    UpdateScene(0.06);
    EXPECT_EQ(seen_at(20, 0), green);
    UpdateScene(0.06);
    // The time is now 220 ms and page 9 is due. It was never preloaded, so page 1 stays on the
    // layer.
    UpdateScene(0.1);
    EXPECT_EQ(seen_at(20, 0), blue);
}

} // namespace
