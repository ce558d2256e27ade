// Auras around actors: which aura an id makes, when it bursts and with what, and the effect a resident aura keeps.

#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/auras.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

/// A running effect that the test ends, or that the stage ends.
struct fake_effect_t {
    struct placed_t {
        math::vec3_t position;
        float size = 0;
        double opacity = 0;
    };
    bool ended = false;
    // Set only when the handle ends an effect that was still running, so a test can tell this from
    // an effect that ended by itself.
    bool ended_by_stage = false;
    // One entry for each call to place, in order, so its length counts the steps in which the aura
    // moved its effect.
    std::vector<placed_t> placed;
};

// The stage owns the handle and may destroy it at any time. The state is shared, so the test can
// still read how the effect ended.
class fake_handle_t final : public running_effect_i {
public:
    explicit fake_handle_t(std::shared_ptr<fake_effect_t> effect) : effect_(std::move(effect)) {}
    [[nodiscard]] bool ended() const override { return effect_->ended; }
    void end() override {
        // Ending twice, or ending an effect that is already over, must not look like the stage's
        // doing.
        if (!effect_->ended) {
            effect_->ended = effect_->ended_by_stage = true;
        }
    }
    void place(math::vec3_t position, float size, double opacity) override {
        effect_->placed.push_back({position, size, opacity});
    }

private:
    std::shared_ptr<fake_effect_t> effect_;
};

// A stage whose aura hooks write down what they are asked for instead of drawing it. The hooks and
// the list of auras are shared beyond the fixture, so they are set up here and emptied again at
// the end.
class Auras : public test::puppet_stage_t {
protected:
    Auras() {
        set_floor_grid_size(12, 10);
        actorinf_t record;
        record.id = 1;
        record.kind = body_kind_t::sprite;
        record.number = 1;
        record.width = 1;
        record.height = 1;
        actorinf_t other = record;
        other.id = 2;
        data.put_table(actor_table, {record, other});
        singlyinf_t smoke;
        smoke.id = 33;
        smoke.scale_factor = 2;
        singlyinf_t fixed;
        fixed.id = 97;
        fixed.fixed_scale = 3.5f;
        // With the factor absent, only the fixed scale can give this record its size.
        fixed.scale_factor = nan;
        singlyinf_t twinkle;
        twinkle.id = 38;
        twinkle.effect_number = 500;
        twinkle.scale_factor = 1;
        data.put_table(singly_table, {smoke, twinkle, fixed});
        aura_list().clear();
        aura_effects().burst = [this](const aura_burst_t& burst) { bursts.push_back(burst); };
        aura_effects().start = [this](std::int32_t number, math::vec3_t, float size, bool stage) {
            started.push_back({number, size});
            stage_flags.push_back(stage);
            effects.push_back(std::make_shared<fake_effect_t>());
            // The test keeps one share of the effect and the handle gets the other, so changing
            // the test's copy is what the aura sees.
            return std::make_unique<fake_handle_t>(effects.back());
        };
    }
    ~Auras() override {
        // Runs before the members are destroyed, so no hook that refers to this fixture is left
        // when the stage and its actors go.
        aura_effects() = {};
        aura_list().clear();
    }

    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, std::uint8_t listed = 1) {
        unit_actor_init_t init;
        init.unit = unit;
        init.record_id = 1;
        init.cell_x = 4;
        init.cell_y = 5;
        init.listed = listed;
        return stage.add_actor(&init);
    }
    std::vector<std::int32_t> shown(const actor_t& actor) const {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = 0; id < 22; ++id) {
            if (actor.aura_slot(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    test::data_folder_t data;
    implement_t stage{layer()};
    std::vector<aura_burst_t> bursts;
    std::vector<std::pair<std::int32_t, float>> started;
    std::vector<bool> stage_flags;
    std::vector<std::shared_ptr<fake_effect_t>> effects;
};

TEST_F(Auras, AListKeepsTheLargerParametersAndStopsOnlyWhatItListedBefore) {
    const auto actor = add(1);
    // Applied on its own and not through a list, so the lists below must leave it alone.
    actor->apply_aura(3, 1, 1, true);
    actor->set_aura_list({{5, 1, 2}, {5, 3, 0.5f}, {7, 1, 1}});
    EXPECT_EQ(shown(*actor), (std::vector<std::int32_t>{3, 5, 7}));
    // Id 5 was listed twice. Each parameter takes its own maximum, 3 from the second entry and 2
    // from the first, so the pair comes from no single entry.
    EXPECT_EQ(actor->aura(5)->params().a, 3);
    EXPECT_EQ(actor->aura(5)->params().b, 2);

    frame(0.01);
    // Red (5): a size base of the actor's width, 5, so 5 / 1.75 x a 3; b 2 x 1.2.
    const auto red = std::find_if(bursts.begin(), bursts.end(),
                                  [](const aura_burst_t& b) { return b.spawner == aura_spawner_t::red; });
    ASSERT_NE(red, bursts.end());
    EXPECT_FLOAT_EQ(red->size, 5 / 1.75f * 3);
    EXPECT_FLOAT_EQ(red->strength, 2.4f);
    EXPECT_FALSE(red->spawn_flag);

    actor->set_aura_list({{5, 3, 2}});
    EXPECT_EQ(shown(*actor), (std::vector<std::int32_t>{3, 5})) << "7 stops; 3 was never listed";

    // Re-sending the list starts its auras afresh: they burst on the next frame.
    frame(0.01);
    // Drops the bursts of the restart, so that the next frame shows whether anything fires too
    // early.
    bursts.clear();
    frame(0.01);
    EXPECT_TRUE(bursts.empty()) << "within their periods";
    actor->set_aura_list({{5, 3, 2}});
    frame(0.01);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].spawner, aura_spawner_t::red);
}

TEST_F(Auras, IdsOutsideTheSlotsAreIgnored) {
    const auto actor = add(1);
    actor->apply_aura(1, 2, 3, true);
    // The slots are 0 to 21. Both switching on and switching off have to ignore other ids,
    // including negative ones.
    for (const std::int32_t id : {22, 23, -1, 1000}) {
        actor->apply_aura(id, 9, 9, true);
        actor->apply_aura(id, 9, 9, false);
    }
    actor->set_aura_list({{1, 2, 3}, {40, 9, 9}, {-5, 9, 9}});
    EXPECT_EQ(shown(*actor), (std::vector<std::int32_t>{1}));
    // The ignored calls must not overwrite the last parameters either; they still belong to aura
    // 1.
    EXPECT_EQ(actor->last_aura(), (std::pair{2.0f, 3.0f}));
    EXPECT_EQ(actor->aura(22), nullptr);
}

TEST_F(Auras, PulsesBurstEveryPeriodAndSkipFaintOrFrozenUnits) {
    const auto actor = add(1);
    actor->apply_aura(1, 2, 1, true);
    // Smoke every 0.1 s, from its singly record: a size base of twice the width, 10, so 10 / 1.75 x a 2, and b x 0.7.
    for (int i = 0; i < 5; ++i) {
        // Half a period per frame, so the five frames burst on the first, third and fifth.
        frame(0.05);
    }
    ASSERT_EQ(bursts.size(), 3u) << "at once, then at 0.1 s and 0.2 s";
    EXPECT_FLOAT_EQ(bursts[0].size, 10 / 1.75f * 2);
    EXPECT_FLOAT_EQ(bursts[0].strength, 0.7f);
    EXPECT_EQ(bursts[0].position, actor->body_implementation().position);

    bursts.clear();
    // The aura reads the actor's combined alpha, which this factor pulls down to 0.2. The pointer
    // is kept, so that the value can be changed in place below.
    auto faint = actor->add_alpha(0.2);
    for (int i = 0; i < 4; ++i) {
        frame(0.05);
    }
    EXPECT_TRUE(bursts.empty()) << "at 0.2 it skips";
    *faint = 0.3;
    frame(0.05);
    frame(0.05);
    EXPECT_EQ(bursts.size(), 1u) << "at 0.3 it goes on";
    faint.reset();

    bursts.clear();
    const auto anchor = std::make_shared<int>();
    actor->invert_color(anchor, true);
    for (int i = 0; i < 4; ++i) {
        frame(0.05);
    }
    EXPECT_TRUE(bursts.empty()) << "a listed unit's auras freeze with its colours";

    // An unlisted unit's aura goes on, and bursts with the spawn flag set.
    const auto hidden = add(2, 0);
    hidden->apply_aura(13, 1, 1, true);
    hidden->invert_color(anchor, true);
    frame(0.05);
    // The first actor is still frozen by the same anchor, so this single burst belongs to the
    // unlisted one.
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].spawner, aura_spawner_t::evasion);
    EXPECT_TRUE(bursts[0].spawn_flag);
    EXPECT_FLOAT_EQ(bursts[0].size, 3.5f / 1.75f) << "a fixed size from its record";
}

TEST_F(Auras, EachIdHasItsSpawnerAndVariant) {
    const auto actor = add(1);
    // Each row is id, spawner, variant and strength. The variants do not follow the order of the
    // ids: 7 gives 1, 10 gives 2 and 9 gives 3. With b at 1, the strength is the aura's own
    // multiplier.
    const std::tuple<std::int32_t, aura_spawner_t, std::int32_t, float> rows[] = {
        {2, aura_spawner_t::watery, 0, 1.2f},   {3, aura_spawner_t::smoke2, 0, 0.7f},
        {6, aura_spawner_t::pulse, 4, 1.2f},    {7, aura_spawner_t::pulse, 1, 1.2f},
        {9, aura_spawner_t::pulse, 3, 1.2f},    {10, aura_spawner_t::pulse, 2, 1.2f},
        {11, aura_spawner_t::pulse, 6, 1.2f},   {12, aura_spawner_t::pulse, 7, 1.2f},
        {14, aura_spawner_t::element, 0, 1.2f}, {15, aura_spawner_t::element, 1, 1.2f},
        {20, aura_spawner_t::element, 6, 1.2f}, {21, aura_spawner_t::element, 12, 1.2f}};
    for (const auto& [id, spawner, variant, strength] : rows) {
        // Sending a new list stops the id of the row before, so exactly one aura can burst.
        actor->set_aura_list({{id, 1, 1}});
        bursts.clear();
        frame(0.01);
        ASSERT_EQ(bursts.size(), 1u) << id;
        EXPECT_EQ(bursts[0].spawner, spawner) << id;
        EXPECT_EQ(bursts[0].variant, variant) << id;
        EXPECT_FLOAT_EQ(bursts[0].strength, strength) << id;
    }
    actor->set_aura_list({{3, 1, 1}});
    bursts.clear();
    frame(0.01);
    EXPECT_FLOAT_EQ(bursts[0].position.z, actor->body_implementation().position.z - 1) << "the second smoke, lower";
}

TEST_F(Auras, AResidentAuraKeepsItsEffectThroughHandlesThatKnowWhenItEnded) {
    const auto actor = add(1);
    actor->apply_aura(4, 2, 1, true);
    frame(0.01);
    // Effect 500 of record 38, sized by the actor's width, 5, over 1.75, times a.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, 500);
    // That is 5 / 1.75 * 2, about 5.71.
    EXPECT_FLOAT_EQ(started[0].second, 5 / 1.75f * 2);
    EXPECT_FALSE(stage_flags[0]) << "a listed aura is free of the stage";
    for (int i = 0; i < 5; ++i) {
        frame(0.05);
    }
    EXPECT_EQ(started.size(), 1u) << "one effect while it runs";
    // Meanwhile it follows the actor every step, at the size it started with and the body's full opacity.
    ASSERT_EQ(effects[0]->placed.size(), 5u);
    EXPECT_FLOAT_EQ(effects[0]->placed.back().size, started[0].second);
    EXPECT_EQ(effects[0]->placed.back().opacity, 1.0);

    // A new body: the running effect ends and starts again there.
    actor->transform(2, 1, 1, 0);
    // The old effect has to be ended by the transform itself. Otherwise it would go on running
    // beside the one started for the new body.
    EXPECT_TRUE(effects[0]->ended_by_stage);
    frame(0.01);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(actor->aura(4)->actor().lock(), actor);

    // Changes the shared state directly, without a call to end, as an effect that runs out would.
    effects[1]->ended = true; // the effect ends by itself, and the handle says so
    for (int i = 0; i < 4; ++i) {
        frame(0.05);
    }
    // The aura remembers that its effect has run, so it stays quiet in its slot until it is
    // applied again.
    EXPECT_EQ(started.size(), 2u) << "not started again";
    EXPECT_FALSE(effects[1]->ended_by_stage) << "an ended effect is not touched";
    EXPECT_TRUE(effects[1]->placed.empty()) << "nor placed";

    // Applied anew, the aura starts its effect again, and dropping the aura ends it.
    actor->apply_aura(4, 2, 1, true);
    frame(0.01);
    ASSERT_EQ(started.size(), 3u);
    actor->apply_aura(4, 1, 1, false);
    EXPECT_FALSE(actor->aura_slot(4));
    EXPECT_TRUE(effects[2]->ended_by_stage);
}

TEST_F(Auras, PrewarmingTicksTheListedAurasAndThePullKeepsTheApparentSize) {
    const auto listed = add(1);
    const auto unlisted = add(2, 0);
    listed->apply_aura(1, 1, 1, true);
    unlisted->apply_aura(1, 1, 1, true);
    // Bursts come from this call alone, as no frame has run since the auras were applied.
    prewarm_auras(0);
    ASSERT_EQ(bursts.size(), 1u) << "only the listed one";
    EXPECT_FALSE(bursts[0].spawn_flag);

    math::vec3_t point{0, 0, 10};
    float size = 1;
    // The point moves 2 units towards the camera, from a distance of 10 to 8, and the size shrinks
    // by the same ratio, 8 / 10, so it looks as large as before.
    EXPECT_TRUE(pull_toward_camera(point, size, 2, {0, 0, 0}));
    EXPECT_EQ(point, (math::vec3_t{0, 0, 8}));
    EXPECT_FLOAT_EQ(size, 0.8f);
    point = {0, 6, 0};
    size = 1;
    EXPECT_TRUE(pull_toward_camera(point, size, 2, {0, 0, 0}));
    // Pulling by the full 2 would leave a distance of 4, so the move stops at 5 and the size is
    // scaled by 5 / 6.
    EXPECT_FLOAT_EQ(point.y, 5) << "never nearer than 5";
    EXPECT_FLOAT_EQ(size, 5.0f / 6);
    EXPECT_FALSE(pull_toward_camera(point, size, 0, {0, 0, 0}));
    // With the camera on the point there is no direction to pull in, so the call returns false, as
    // it does for a pull of zero.
    EXPECT_FALSE(pull_toward_camera(point, size, 2, point));
}

} // namespace
