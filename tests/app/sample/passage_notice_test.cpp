// An enemy that Mira meets in a passage takes her by surprise: once its coming has played, an exclamation mark
// springs up over her and the floor run waits on it. FOLGRIN_SHOTS keeps a picture of the mark.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/node/advancer.h"
#include "interface/hud/popups.h"
#include "interface/interface.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

class PassageNotice : public cellars_fixture_t {
protected:
    PassageNotice() : cellars_fixture_t("passage_notice") {}
    ~PassageNotice() override { settings::battle().exclamation = true; }

    [[nodiscard]] static bool mark_shows() {
        bool shows = false;
        scene().advancers().for_each([&shows](advancer::node_t& node) {
            shows = shows || dynamic_cast<Interface::pop_exclamation_t*>(&node) != nullptr;
        });
        return shows;
    }

    /// Holds the key until Mira leaves her cell, and watches the frames until the step and what follows it have
    /// played: whether the mark came up, with a picture of it.
    bool step_watching_for_the_mark(const std::string& key) {
        const math::point_t from = mira()->position();
        game->hold(key);
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release(key);
        bool seen = false;
        for (int frame = 0; frame < 240 && !seen; ++frame) {
            game->frames();
            seen = mark_shows();
        }
        if (seen) {
            game->frames(12);
            shot("mark");
        }
        wait_for_turn();
        return seen;
    }

    /// Mira in a passage, and a rat further down it that she has just lost from sight; null when the floor has no
    /// passage long enough.
    std::shared_ptr<battle::unit::unit_t> rat_out_of_sight() {
        const std::int32_t range = mira()->turn_allowance().count;
        const std::optional<math::point_t> start = passage_run(range + 4);
        if (!start) {
            ADD_FAILURE() << "the floor has no passage long enough";
            return nullptr;
        }
        // A step inside the passage opens her circle of sight there.
        carry_mira_to(*game, *start, 4);
        step_south();
        const math::point_t at = mira()->position();
        EXPECT_EQ(at, (math::point_t{start->x, start->y + 1}));
        auto rat = add_unit_at(cellars_fixture_t::rat, {at.x, at.y + range + 1});
        EXPECT_FALSE(step_watching_for_the_mark("Up")) << "losing an enemy from sight shows nothing";
        return rat;
    }

    /// Puts the rat back just beyond Mira's sight down the passage, since it keeps away from her while unseen, and
    /// steps down towards it: whether the mark came up.
    bool step_towards(battle::unit::unit_t& rat) {
        const math::point_t at = mira()->position();
        const math::point_t beyond{at.x, at.y + mira()->turn_allowance().count + 1};
        rat.rect = {beyond.x, beyond.y, beyond.x + rat.size, beyond.y + rat.size};
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.move2(rat.id(), beyond, rat.dir, 0.1, false, 0));
        game->frames(20);
        return step_watching_for_the_mark("Down");
    }
};

TEST_F(PassageNotice, AnEnemyMetInAPassageRaisesTheMarkOverMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto rat = rat_out_of_sight();
    ASSERT_TRUE(rat);
    ASSERT_TRUE(rat->hide_handle) << "the rat stands beyond her sight";

    EXPECT_TRUE(step_towards(*rat));
    EXPECT_FALSE(rat->hide_handle) << "the rat came into sight";
    EXPECT_THAT(scene().exclamations.alert, testing::IsEmpty()) << "the notice has been shown";
    EXPECT_TRUE(scene().exclamations.guard.expired());
}

TEST_F(PassageNotice, WithTheMarksSwitchedOffTheMeetingShowsNone) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    settings::battle().exclamation = false;
    const auto rat = rat_out_of_sight();
    ASSERT_TRUE(rat);
    ASSERT_TRUE(rat->hide_handle);

    EXPECT_FALSE(step_towards(*rat));
    EXPECT_FALSE(rat->hide_handle) << "the rat came into sight all the same";
}

} // namespace
} // namespace test
