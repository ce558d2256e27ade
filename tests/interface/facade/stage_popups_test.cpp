// The numbers that the stage's facade pops up over units: what the player reads is the value the battle gave.

#include "core/driver/container.h"
#include "data/support/data_folder.h"
#include "data/tables/presentation.h"
#include "effect/classes/popup.h"
#include "effect/effect.h"
#include "foundation/util/grid.h"
#include "interface/stage_facade.h"
#include "interface/support/stage_records.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;
using efEffect::CPopup;

// One actor stands on cell (3, 4), so that a number popped up there has a unit to belong to. The
// popups are read back from the effect table, not from a picture.
class StagePopups : public test::puppet_stage_t {
protected:
    StagePopups() {
        set_floor_grid_size(12, 10);
        data.put_table(actor_table, {test::sprite_record(1)});
        auto init = std::make_shared<unit_actor_init_t>();
        init->unit = unit;
        init->record_id = 1;
        init->cell_x = 3;
        init->cell_y = 4;
        facade.driver()->push(facade.add_actor(init));
    }
    // The table belongs to CEffect as a whole, so a popup left in it would be counted by the next
    // test.
    ~StagePopups() override { CEffect::ClearAll(); }

    static std::vector<CPopup*> popups() {
        std::vector<CPopup*> found;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            // A null entry and an effect of another class both come out of the cast as null and
            // are passed over.
            if (auto* popup = dynamic_cast<CPopup*>(CEffect::TableEntry(slot))) {
                found.push_back(popup);
            }
        }
        return found;
    }

    static constexpr gameid::UNIT_ID unit = 5;
    // Declared before the facade, so the folder is made first and outlives it when members are
    // destroyed in reverse order.
    test::data_folder_t data;
    stage_facade_t facade{layer().core, layer().world};
};

TEST_F(StagePopups, NumbersShowTheTruncatedValueInTheColourOfItsSign) {
    struct row_t {
        double value;
        bool flag;
        const char* digits;
        std::int32_t kind;
    };
    // A loss is the damage colour, a gain the heal colour; 0 takes its colour from the flag.
    for (const row_t& row : {row_t{-12.7, false, "12", CPopup::damage}, row_t{9, false, "9", CPopup::heal},
                             row_t{0, true, "0", CPopup::damage}, row_t{0, false, "0", CPopup::heal}}) {
        // -12.7 must read 12: the sign goes into the colour and the fraction is cut off, where
        // rounding would give 13.
        facade.driver()->push(facade.pop_number({3, 4}, unit, row.value, row.flag));
        const std::vector<CPopup*> shown = popups();
        ASSERT_EQ(shown.size(), 1u) << row.value;
        EXPECT_EQ(shown[0]->Digits(), row.digits) << row.value;
        EXPECT_EQ(shown[0]->Kind(), row.kind) << row.value;
        CEffect::ClearAll();
    }
}

} // namespace
