// The sample game's bodies, built from its sources as the content builder builds them.

#include "content/sources/sources.h"
#include "platform/os/code_page.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace velmora;

// Paths are relative to the sample source folder. A file that a body or the field needs has to be
// listed here, because only these are handed to the builder.
constexpr const char* sources[] = {"data/btPuppet.kdl.json",
                                   "mesh/party/mira.x",
                                   "mesh/enemy/rat.x",
                                   "mesh/enemy/crab.x",
                                   "mesh/party/mira.svg",
                                   "mesh/enemy/rat.svg",
                                   "mesh/enemy/crab.svg",
                                   "mesh/enemy/moth.x",
                                   "mesh/enemy/moth.svg",
                                   "mesh/party/tib.x",
                                   "mesh/party/tib.svg",
                                   "sprite/UNIT/CH101.sprite.json",
                                   "sprite/UNIT/CH101.svg",
                                   "bmp/shadow.svg",
                                   "mesh/lantern_road.x",
                                   "mesh/lantern_road.txt",
                                   "mesh/lantern_road_env.txt",
                                   "mesh/road.svg",
                                   "mesh/road_n.svg",
                                   "mesh/grass.svg",
                                   "mesh/pond.svg",
                                   "mesh/lamp.svg",
                                   "mesh/waves.svg",
                                   "shader/ShadowMap.fx",
                                   "shader/NormalMap.fx"};
constexpr std::u16string_view bodies[] = {u"PARTY\\MIRA", u"ENEMY\\RAT", u"ENEMY\\CRAB",
                                          u"ENEMY\\MOTH", u"PARTY\\TIB", u"UNIT\\CH101"};
constexpr const char* battle_animations[] = {"STAND", "RUN", "RUN2", "ATTACK0", "DAMAGE", "DEAD"};

// GoogleTest constructs the fixture anew for each test, so the sources are read, built and written
// to the game folder every time.
class SampleBodies : public test::puppet_stage_t {
protected:
    SampleBodies() : puppet_stage_t({960, 540}) {
        std::vector<content::archive_file_t> files;
        for (const char* source : sources) {
            files.push_back({os::to_wide(source, CP_UTF8),
                             test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / source),
                             {}});
        }
        for (const content::archive_file_t& built : content::build_sources(files)) {
            test::write_file(test::game_folder() / os::to_utf8(built.path), built.bytes);
        }
        // Has to come after the files are written: a catalogue read earlier would not know these
        // bodies.
        puppet::reset_catalogue();
    }
};

TEST_F(SampleBodies, EachHasTheBattlesAnimationsOnRealTiming) {
    for (const std::u16string_view name : bodies) {
        const auto body = make(name.starts_with(u"UNIT") ? 'S' : 'M', name);
        puppet::implement_t& implementation = body->implementation();
        // The ASSERT checks leave the whole test, so the bodies after a failing one are not looked
        // at; the EXPECT checks below carry on with the next animation.
        ASSERT_NE(implementation.entry(), nullptr) << os::to_utf8(name);
        // The comparison is case-sensitive: make is given 'M' or 'S', and a lower-case 'm' is a
        // different value that fails here.
        ASSERT_NE(implementation.kind(), 'm') << os::to_utf8(name);
        for (const char* animation : battle_animations) {
            const std::string what = os::to_utf8(name) + " " + animation;
            const puppet::animation_t& entry = implementation.animation(animation);
            const puppet::timing_t& timing = entry.timing;
            EXPECT_FALSE(timing.all_zero()) << what;
            // Neighbours may be equal, as in the fallback timing, where end and tail are both the
            // length.
            EXPECT_TRUE(timing.at_begin <= timing.at_contact && timing.at_contact <= timing.at_impact &&
                        timing.at_impact <= timing.at_end && timing.at_end <= timing.at_tail)
                << what;
            // The small allowance absorbs rounding when the tail lies exactly on the length.
            EXPECT_LE(timing.at_tail, entry.length() + 1e-9) << what;
            // The catalogue's length is the file's, to a frame.
            const std::optional<double> own = implementation.holder()->animation_length(animation);
            // Checked before the value is read below, as a holder without this animation gives an
            // empty optional.
            ASSERT_TRUE(own) << what;
            // One frame at 30 per second is about 0.033, so 0.9 in the catalogue accepts roughly
            // 0.867 to 0.933 in the file.
            EXPECT_NEAR(*own, entry.length(), 1.0 / 30) << what;
            EXPECT_TRUE(implementation.play(animation, 3).started) << what;
        }
    }
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleBodies, StandInTheCellarWithTheirShadows) {
    ASSERT_TRUE(load_field(u"lantern_road"));
    world().set_camera({0, 1.5f, 0}, 0, 0.45f, 22);
    // Shares ownership of the bodies, so that all six outlive their round of the loop and are
    // still there for the draw.
    std::vector<std::shared_ptr<puppet::puppet_t>> kept;
    float x = -6;
    for (const std::u16string_view name : bodies) {
        kept.push_back(make(name.starts_with(u"UNIT") ? 'S' : 'M', name));
        puppet::implement_t& body = kept.back()->implementation();
        body.position = {x, 0, 0};
        body.set_shadow(1, 0.6f, {});
        body.play(name == u"ENEMY\\CRAB" ? "ATTACK0" : "STAND", 6);
        // Sets the bodies 4 apart along x: -6, -2, 2, 6, 10 and 14.
        x += 4;
    }
    // Twenty frames let the animations run on before the picture is taken, so it does not show
    // their first moment.
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    draw();
    keep_screenshot("sample_bodies");
    // The picture is only kept, not compared; what can fail here is loading the field or a logged
    // message.
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleBodies, ModelsShowTheirLooks) {
    ASSERT_TRUE(load_field(u"lantern_road"));
    world().set_camera({0, 2, 0}, 0, 0.3f, 12);
    frame();
    draw();
    // The view without any body is the reference for both ends of the test: the body must change
    // it, and at opacity 0 must leave no trace in it.
    const gfx::image_t road = screenshot();
    const auto mira = make('M', u"PARTY\\MIRA");
    puppet::implement_t& body = mira->implementation();
    frame();
    draw();
    const gfx::image_t plain = screenshot();
    EXPECT_FALSE(std::ranges::equal(plain.pixels(), road.pixels()));

    // Compared with the untinted body and not with the empty road, as a body that ignored the tint
    // would differ from the road too.
    const auto red = body.add_color({1, 0.3f, 0.3f, 1});
    frame();
    draw();
    keep_screenshot("sample_mira_tinted");
    EXPECT_FALSE(std::ranges::equal(screenshot().pixels(), plain.pixels())) << "tinted";
    // The tint is still held here, so the factor of 0 has to hide the tinted body as well.
    const auto gone = body.add_factor(0);
    frame();
    draw();
    // The match is exact, pixel by pixel, though three frames have passed since the reference;
    // anything in the field that moved in view meanwhile would fail it.
    EXPECT_TRUE(std::ranges::equal(screenshot().pixels(), road.pixels())) << "not drawn at opacity 0";
}

} // namespace
