// Condition icons and emotion marks beside a unit: which image shows when, and how a new set takes over.

#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/conditions.h"
#include "interface/implement.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Puts one sprite actor on the stage. The record table has to be in place before add_actor, which
// looks the record up by its id, and the stage member is declared after the data folder so that it
// is destroyed first.
class Conditions : public test::puppet_stage_t {
protected:
    Conditions() {
        set_floor_grid_size(12, 10);
        actorinf_t record;
        record.id = 1;
        record.kind = body_kind_t::sprite;
        record.number = 1;
        data.put_table(actor_table, {record});
        unit_actor_init_t init;
        init.unit = 1;
        init.record_id = 1;
        init.cell_x = 4;
        init.cell_y = 5;
        actor = stage.add_actor(&init);
    }
    /// The icons shown at each half second.
    std::vector<std::int32_t> shown(int flips) {
        // The icon shown before any time passes comes first, so the result holds one more entry
        // than there are flips.
        std::vector<std::int32_t> ids{actor->conditions()->current()};
        for (int i = 0; i < flips; ++i) {
            frame(0.5);
            ids.push_back(actor->conditions()->current());
        }
        return ids;
    }

    test::data_folder_t data;
    implement_t stage{layer()};
    std::shared_ptr<actor_t> actor;
};

// The ids are sorted and repeats dropped, so 5, 3, 5, 9 becomes 3, 5, 9, and after the last icon
// the walk returns to the first.
TEST_F(Conditions, IconsTurnEveryHalfSecondInOrder) {
    actor->set_conditions({5, 3, 5, 9}, {});
    EXPECT_EQ(actor->conditions()->ids(), (std::vector<std::int32_t>{3, 5, 9}));
    EXPECT_EQ(shown(3), (std::vector<std::int32_t>{3, 5, 9, 3}));
    // This makes 1.75 s in total, and the next flip is due at 2 s.
    frame(0.25);
    EXPECT_EQ(actor->conditions()->current(), 3) << "not before its half second";

    actor->set_conditions({7}, {});
    EXPECT_EQ(shown(3), (std::vector<std::int32_t>{7, 7, 7, 7})) << "a single icon never flips";
}

// A new set keeps the shown icon if it is still a member, and otherwise starts again from its
// smallest id. The exception is a strip that was showing a single icon: going from 4 to 4 and 8
// turns to 8 at once, without a frame in between.
TEST_F(Conditions, ANewSetShowsAtOnceOnlyWhenTheShownIconGoes) {
    actor->set_conditions({3, 5, 9}, {});
    frame(0.5);
    ASSERT_EQ(actor->conditions()->current(), 5);
    actor->set_conditions({5, 12}, {});
    EXPECT_EQ(actor->conditions()->current(), 5) << "5 stays until the next flip";
    frame(0.5);
    EXPECT_EQ(actor->conditions()->current(), 12);

    actor->set_conditions({3, 5}, {});
    ASSERT_EQ(actor->conditions()->current(), 3) << "12 is gone, and the walk starts again from the smallest";
    actor->set_conditions({5, 7}, {});
    EXPECT_EQ(actor->conditions()->current(), 5) << "3 is gone";

    actor->set_conditions({4}, {});
    actor->set_conditions({4, 8}, {});
    EXPECT_EQ(actor->conditions()->current(), 8) << "it was showing a single icon";

    // The weak pointer keeps the strip from being held alive by the test, so its expiry shows that
    // the actor has let go of it.
    const std::weak_ptr<conditions_t> strip = actor->conditions();
    actor->set_conditions({}, {});
    EXPECT_TRUE(strip.expired()) << "no icons, no strip";
}

// The first number of the emotion, 8, is the id under which the actor finds the aura, and 40
// reaches the mark the aura owns. The mark flips between its two images on the same half-second
// beat as the condition icons.
TEST_F(Conditions, TheEmotionAuraHoldsAMarkThatFlapsAndTakesItsSize) {
    actor->set_conditions({}, {{8, 40, 1}});
    const auto* aura = dynamic_cast<const angry_aura_t*>(actor->aura(8));
    ASSERT_NE(aura, nullptr);
    const std::weak_ptr<manpu_t> mark = aura->mark();
    EXPECT_EQ(mark.lock()->ids(), (std::vector<std::int32_t>{1019, 1020}));
    EXPECT_EQ(mark.lock()->current(), 1019);
    frame(0.5);
    EXPECT_EQ(mark.lock()->current(), 1020);
    EXPECT_FLOAT_EQ(mark.lock()->a, 40);
    // The cast is needed because the test holds a pointer to a const aura. The new size reaches
    // the existing mark directly, with no frame run in between.
    const_cast<angry_aura_t*>(aura)->set_params({60, 1});
    EXPECT_FLOAT_EQ(mark.lock()->a, 60);
    // The raw aura pointer is not used after this call; only the weak mark is asked whether it is
    // gone.
    actor->set_conditions({}, {});
    EXPECT_TRUE(mark.expired()) << "the mark goes with its aura";
}

} // namespace
