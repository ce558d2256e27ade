// What drifts over the story's pictures in the chapters that do not have the falling leaves: fireflies in the beech
// wood, a blue drizzle on the dark hill, sparks that rise from the beacon, and the green light that pours into it when
// the fireflies came along. Each chapter is begun from the start script, as a saved game goes on from the start of its
// chapter; the particles that the player sees are the difference between the picture and the same picture with the
// scene hidden. A chapter read on into the next hands its particles over, and the wind at the top of the tower drives
// the drizzle aslant. FOLGRIN_SHOTS keeps a picture of each.

#include "app/sample/play_fixture.h"
#include "effect/billboard.h"
#include "effect/scene_mgr.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// How a chapter's particles look: the kind that the scene runs and the tint of what they add to the picture.
enum class tint_t { pale_green, blue, orange, green };

struct chapter_t {
    std::string_view label;
    bool through_wood;
    std::string_view first_page;
    std::int32_t kind;
    tint_t tint;
};

constexpr chapter_t chapters[] = {
    {"wood", true, "Under the beeches", 1, tint_t::pale_green},
    {"hill", true, "It was night when they reached the top", 3, tint_t::blue},
    {"homecoming", false, "One spark, two sparks, three", 2, tint_t::orange},
    {"homecoming", true, "A thousand fireflies poured", 4, tint_t::green},
};

/// The message window and its page cursor lie below this line.
constexpr int window_top = 470;

/// What the particles add to a picture, above the message window: how many pixels they change, and the sum of the
/// change of each channel.
struct added_t {
    int pixels = 0;
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
};

/// The picture with the particles, and the same picture without them.
struct seen_t {
    gfx::image_t with;
    gfx::image_t without;

    [[nodiscard]] bool changed(int x, int y) const { return with.at(x, y) != without.at(x, y); }

    [[nodiscard]] added_t added() const {
        added_t sum;
        for (int y = 0; y < window_top; ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (!changed(x, y)) {
                    continue;
                }
                const gfx::color_t a = with.at(x, y);
                const gfx::color_t b = without.at(x, y);
                ++sum.pixels;
                sum.red += gfx::red_of(a) - gfx::red_of(b);
                sum.green += gfx::green_of(a) - gfx::green_of(b);
                sum.blue += gfx::blue_of(a) - gfx::blue_of(b);
            }
        }
        return sum;
    }
};

class StoryParticlesAcrossChapters : public play_fixture_t {
protected:
    StoryParticlesAcrossChapters() { draw_frames(); }

    /// Starts the story at the chapter.
    void begin_at(std::string_view label, bool through_wood) {
        write_script("start", "local labels = script('start')\nfunction labels.top()\n SetVar('through_wood', " +
                                  std::string(through_wood ? "1" : "0") + ")\n exec('story', '" + std::string(label) +
                                  "')\nend\n");
        start();
    }

    /// Holds the particles still and photographs them with the scene shown and hidden; they go on afterwards.
    seen_t see(std::string_view shot_name) {
        game->lua("_SceneSetActive(false)");
        long_frames(1);
        seen_t seen{.with = game->screen()};
        save_shot(seen.with, "story_particles_" + std::string(shot_name));
        game->lua("_SceneSetVisible(false)");
        long_frames(1);
        seen.without = game->screen();
        game->lua("_SceneSetVisible(true); _SceneSetActive(true)");
        return seen;
    }
};
class StoryParticles : public StoryParticlesAcrossChapters, public testing::WithParamInterface<chapter_t> {};

TEST_P(StoryParticles, DriftOverTheChaptersPictures) {
    const chapter_t& chapter = GetParam();
    begin_at(chapter.label, chapter.through_wood);
    read_to(chapter.first_page);
    // The picture has come in, and the particles have had time to spread.
    long_frames(30);

    const CSceneMgr* scene = CSceneMgr::Get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GetSceneInfo().mode, chapter.kind);
    EXPECT_GT(scene->LiveParticles(), 20u);

    const added_t sum = see(std::string(chapter.label) + "_" + std::to_string(chapter.kind)).added();
    EXPECT_GT(sum.pixels, 500) << "the particles show";
    switch (chapter.tint) {
    case tint_t::pale_green:
        EXPECT_GT(sum.green, sum.blue);
        EXPECT_GT(sum.red, sum.blue);
        break;
    case tint_t::blue:
        EXPECT_GT(sum.blue, sum.red);
        EXPECT_GT(sum.blue, sum.green);
        break;
    case tint_t::orange:
        EXPECT_GT(sum.red, sum.green);
        EXPECT_GT(sum.green, sum.blue);
        break;
    case tint_t::green:
        EXPECT_GT(sum.green, sum.red);
        EXPECT_GT(sum.green, sum.blue);
        break;
    }
}

// The leaves that fall by the river stop where the hill's drizzle begins: every particle of the hill is a streak, none
// a leaf that went on falling from the chapter before.
TEST_F(StoryParticlesAcrossChapters, TheNextChaptersParticlesTakeTheLastOnesPlace) {
    begin_at("river", false);
    read_to("The moon had reached the river first");
    ASSERT_EQ(GetSceneInfo().mode, 0);
    read_to("It was night when they reached the top");
    const CSceneMgr* scene = CSceneMgr::Get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GetSceneInfo().mode, 3);
    EXPECT_GT(scene->LiveParticles(), 20u);
    std::size_t leaves = 0;
    for (const auto& particle : scene->particles) {
        // A streak is forty to eighty times as tall as it is wide; a leaf is square.
        if (particle && (particle->flags & CBillboard::registered) != 0 &&
            particle->initial.size.y < 10 * particle->initial.size.x) {
            ++leaves;
        }
    }
    EXPECT_EQ(leaves, 0u);
}

// The wind that blows Mira's lantern out at the top of the tower drives the drizzle aslant: the scene's camera rolls
// by 25 degrees over a second and stays there, so that the streaks fall across the picture at that slant. The beacon's
// sparks, in the next chapter, rise straight again.
TEST_F(StoryParticlesAcrossChapters, TheWindAtTheTopOfTheTowerDrivesTheDrizzleAslant) {
    constexpr float wind_roll = 25 * 0.017453292f;
    begin_at("tower", false);
    read_until(scenario::selection_open);
    ASSERT_EQ(GetSceneInfo().mode, 3);
    EXPECT_FLOAT_EQ(GetSceneCamera().to.z, 0);

    press({"Return"});
    read_to("At the very last step");
    long_frames(20);
    const SceneCamera& camera = GetSceneCamera();
    EXPECT_FLOAT_EQ(camera.from.z, 0) << "it turned from upright";
    EXPECT_FLOAT_EQ(camera.to.z, wind_roll);
    EXPECT_DOUBLE_EQ(camera.elapsed, camera.duration) << "the turn is over and the camera stays";
    EXPECT_GT(see("tower_aslant").added().pixels, 500) << "the drizzle goes on";

    read_to("One spark, two sparks, three");
    EXPECT_EQ(GetSceneInfo().mode, 2);
    EXPECT_FLOAT_EQ(GetSceneCamera().from.z, 0);
    EXPECT_FLOAT_EQ(GetSceneCamera().to.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Chapters, StoryParticles, testing::ValuesIn(chapters),
                         [](const testing::TestParamInfo<chapter_t>& info) {
                             return std::string(info.param.label) + "_" + std::to_string(info.param.kind);
                         });

} // namespace
} // namespace test
