#include "device/model/frame.h"
#include "device/model/object.h"
#include "device/support/x_models.h"
#include "effect/billboard.h"
#include "effect/classes/crush.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace test {
namespace {

using efEffect::CCriticalHit;
using efEffect::CCrush;
using testing::ElementsAre;

class Crush : public effect_recorder_t {
protected:
    Crush() { (void)write_model("obj/crush_break.x", x_square()); }

    // The sounds of the frames since the last call, and those since the last frame.
    std::vector<std::string> heard() {
        std::vector<std::string> all;
        for (; seen_ < frames.size(); ++seen_) {
            all.insert(all.end(), frames[seen_].sounds.begin(), frames[seen_].sounds.end());
        }
        for (std::string& sound : take_sounds()) {
            all.push_back(std::move(sound));
        }
        return all;
    }
    std::size_t seen_ = 0;

    // Steps to `time` in frames of at most 1/20 s, drawing the rock after each.
    void drawn_until(double time, double& at) {
        while (at < time - 1e-9) {
            const double step = std::min(0.05, time - at);
            frame(step);
            at += step;
            CEffect::DrawGroup(0, 1);
        }
    }
};

TEST_F(Crush, RisesStandsBreaksAndFades) {
    CCrush* crush = efEffect::SpawnCrush({0, 0, 0}, {1, 2, 1});
    ASSERT_TRUE(crush->HasModel());
    EXPECT_THAT(take_sounds(), ElementsAre("ef060", "ef061"));
    // Two heights below its rest, which is 0.6 of its height below the ground point.
    EXPECT_FLOAT_EQ(crush->ModelPosition().y, -4 - 1.2f);
    frame(0);
    double at = 0;
    drawn_until(0.05, at);
    // Its "ef060" comes within 0.05 s of the one the rock rose with, and is not heard twice.
    EXPECT_THAT(heard(), ElementsAre("ef073"));
    drawn_until(0.15, at);
    EXPECT_FLOAT_EQ(crush->ModelPosition().y, -1.2f);
    EXPECT_TRUE(crush->Landed());
    EXPECT_FALSE(crush->Broken());
    drawn_until(0.9, at);
    EXPECT_FALSE(crush->Broken());
    drawn_until(1.0, at);
    EXPECT_TRUE(crush->Broken());
    EXPECT_THAT(heard(), ElementsAre("ef060", "ef061"));
    EXPECT_EQ(crush->ModelAlpha(), 255);
    drawn_until(2.2, at);
    // Half way through the fade: 1 - 2 x 0.25.
    EXPECT_EQ(crush->ModelAlpha(), 127);
    drawn_until(2.45, at);
    frame(0.01);
    EXPECT_TRUE(effects_of<CCrush>().empty());
}

TEST_F(Crush, EndsOnTimeWhenNothingDrawsItAndAtOnceWithoutItsModel) {
    efEffect::SpawnCrush({0, 0, 0}, {1, 1, 1});
    frame(0);
    for (int i = 0; i < 48; ++i) {
        frame(0.05);
    }
    EXPECT_EQ(effects_of<CCrush>().size(), 1u) << "2.4 s";
    frame(0.06);
    EXPECT_TRUE(effects_of<CCrush>().empty()) << "past 2.45 s, never drawn";

    auto* bare = new CCrush({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(bare->HasModel());
    frame(0);
    EXPECT_TRUE(effects_of<CCrush>().empty());
}

TEST_F(Crush, AFlatRockStandsAtItsPointFromTheStart) {
    CCrush* crush = efEffect::SpawnCrush({2, 3, 4}, {1, 0, 1});
    EXPECT_EQ(crush->ModelPosition(), (math::vec3_t{2, 3, 4}));
}

TEST_F(Crush, TheSampleRockLoadsWithItsBreakingAnimation) {
    std::ifstream file(SAMPLE_SOURCE_FOLDER "/mesh/obj/crush_break.x", std::ios::binary);
    ASSERT_TRUE(file);
    write_file(game_folder() / "mesh" / "obj" / "crush_break.x",
               std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    CCrush* crush = efEffect::SpawnCrush({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(crush->HasModel());
    const std::shared_ptr<D3DObject> rock = D3DObject::FindFirstByName(u"crush_break");
    ASSERT_NE(rock, nullptr);
    const auto chunk_height = [&rock] {
        const D3DFrame* chunk = D3DFrame_Find(*rock->root(), "ChunkA");
        return chunk != nullptr ? chunk->transform.m[3][1] : std::nanf("");
    };
    frame(0);
    double at = 0;
    drawn_until(0.9, at);
    EXPECT_NEAR(chunk_height(), 0.3f, 1e-4) << "standing";
    // Its pieces fly out and fall below the ground within a second of the break, and stay there while it fades.
    for (const double moment : {1.95, 2.2, 2.4}) {
        drawn_until(moment, at);
        EXPECT_LT(chunk_height(), 0) << moment;
    }
}

TEST_F(Crush, ACriticalHitSlashesTwiceAndEnds) {
    // Each slash lays one flare in group 6; a step over both moments makes both.
    for (const double step : {0.005, 0.2}) {
        SCOPED_TRACE(step);
        auto* hit = new CCriticalHit({0, 0, 0}, 0x7864B4DC, 0xA06464C8, 1);
        frame(0);
        EXPECT_EQ(billboards(6), 0u);
        int frames_run = 0;
        while (!effects_of<CCriticalHit>().empty() && frames_run < 100) {
            const std::int32_t before = hit->Slashes();
            frame(step);
            ++frames_run;
            if (!effects_of<CCriticalHit>().empty()) {
                EXPECT_LE(hit->Slashes() - before, 1);
            }
        }
        EXPECT_TRUE(effects_of<CCriticalHit>().empty());
        EXPECT_EQ(billboards(6), 2u);
        EXPECT_NEAR(frames_run, step > 0.1 ? 1 : 30, 1);
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
